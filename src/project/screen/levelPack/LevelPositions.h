#pragma once
// Where every level sits on the level map: a path of 12 slots drawn once in design units and
// repeated upward every DISTANCE_BETWEEN_PACKS, level 1 at the bottom. The raw position also
// stretches the path's x to the stage: the band 400 .. 2048 - 400 of the design maps onto
// 400 .. stage width - 400 and the slope is kept outside it, so buttons, avatars and ropes stay
// on the path together on any screen shape.
#include <array>
#include <cstdint>

#include "platform/display/Point.h"

namespace project::screen::levelPack {

class LevelPositions {
public:
    LevelPositions() = delete;

    // Added to every internal y.
    static constexpr std::int32_t MARGIN = 0;
    // The height of one group of 12 levels, design units.
    static constexpr std::int32_t DISTANCE_BETWEEN_PACKS = 926;
    static constexpr std::int32_t SLOTS = 12;
    // The 12 slots of a group (design units, y down): 1 to 7 left to right, 8 to 12 back left.
    static constexpr std::array<platform::display::Point, SLOTS> SLOT_TABLE = {{
        {412, 1164},
        {634, 1228},
        {882, 1232},
        {1130, 1174},
        {1336, 1058},
        {1532, 906},
        {1634, 692},
        {1398, 746},
        {1154, 744},
        {912, 684},
        {682, 578},
        {482, 444},
    }};

    // The level's point on the repeated path, design units; n below 1 is level 1.
    static platform::display::Point getInternalPositionByLevelNum(std::int32_t num);
    // The top-left corner of the level's button in the map's scroll content, design units (the
    // caller converts it); x stretched to the stage width.
    static platform::display::Point getRawPositionByLevel(std::int32_t levelNum);
    // x of the raw position for a path x in design units (ropes and avatars use the same rule).
    static double stretchX(double x);
    // Slot 1 of its group.
    static bool isLeftest(std::int32_t levelNum) { return (levelNum - 1) % SLOTS == 0; }
    // Slot 7 of its group (the remainder keeps the sign of the left side).
    static bool isRightest(std::int32_t levelNum) { return (levelNum - 7) % SLOTS == 0; }
};

}  // namespace project::screen::levelPack
