/*
 * Computes a level's place from the slot table and its group number, then shifts and stretches it
 * for the stage. The raw position builds on the internal one; nothing is stored, so a changed
 * stage width counts at the next call.
 */
#include "project/screen/levelPack/LevelPositions.h"

#include "Main.h"
#include "orrinFramework/util/DeviceAdapt.h"

namespace project::screen::levelPack {

using orrinFramework::util::DeviceAdapt;
using platform::display::Point;

Point LevelPositions::getInternalPositionByLevelNum(std::int32_t num) {
    if (num < 1)
        num = 1;
    Point p;
    if (num <= SLOTS) {
        p = SLOT_TABLE[static_cast<std::size_t>(num - 1)];
    } else {
        std::int32_t group = (num - num % SLOTS) / SLOTS;
        std::int32_t slot = num % SLOTS;
        // A multiple of 12 closes its own group: 24 gives group 2, slot 0, corrected to group 1,
        // slot 12.
        if (slot == 0) {
            --group;
            slot = SLOTS;
        }
        const Point& s = SLOT_TABLE[static_cast<std::size_t>(slot - 1)];
        p = {s.x, s.y - static_cast<double>(DISTANCE_BETWEEN_PACKS) * group};
    }
    p.y += MARGIN;
    return p;
}

double LevelPositions::stretchX(double x) {
    // Widths in whole stage units, x in design units: at factor 2 the slope stays and the
    // offset halves, as the map's other pieces expect.
    const double l = static_cast<std::int32_t>(DeviceAdapt::adaptSize(400));
    const double L = static_cast<std::int32_t>(DeviceAdapt::adaptSize(2048));
    const double L1 = static_cast<std::int32_t>(Main::stageWidth);
    // At factor 1 and stage width 2448, x 400 stays 400 and 1648 becomes 2048.
    return (l * (L1 - L) + x * (2 * l - L1)) / (2 * l - L);
}

Point LevelPositions::getRawPositionByLevel(std::int32_t levelNum) {
    const Point p = getInternalPositionByLevelNum(levelNum);
    const double y = p.y + 7680 - DeviceAdapt::deAdaptsize(Main::iOSBottomOffset()) - 50;
    return {stretchX(p.x - 100), y};
}

}  // namespace project::screen::levelPack
