#pragma once
// The colour bomb's icon (shop tab 3).
#include "project/location/menu/BombIcon.h"

namespace project::location::menu {

class Bomb3Icon : public BombIcon {
public:
    explicit Bomb3Icon(double y, int firstLevel, bool touchable = true)
        : BombIcon(3, "bomb3", y, firstLevel, touchable) {}
};

}  // namespace project::location::menu
