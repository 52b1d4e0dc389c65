#pragma once
// The bomb's icon (shop tab 1).
#include "project/location/menu/BombIcon.h"

namespace project::location::menu {

class Bomb1Icon : public BombIcon {
public:
    explicit Bomb1Icon(double y, int firstLevel, bool touchable = true)
        : BombIcon(1, "bomb1ShopIcon", y, firstLevel, touchable) {}
};

}  // namespace project::location::menu
