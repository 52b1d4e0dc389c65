#pragma once
// The cross bomb's icon (shop tab 2).
#include "project/location/menu/BombIcon.h"

namespace project::location::menu {

class Bomb2Icon : public BombIcon {
public:
    explicit Bomb2Icon(double y, int firstLevel, bool touchable = true)
        : BombIcon(2, "bomb2ShopIcon", y, firstLevel, touchable) {}
};

}  // namespace project::location::menu
