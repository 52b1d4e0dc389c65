#pragma once
// Where the seven day circles of the daily bonus stand inside its panel (design units): a
// zig-zag, odd days in the upper row with their label above, even days in the lower row.
#include <array>

namespace project::dialog::smartDailyBonus {

struct ViewDaysPositions {
    struct Slot {
        double x;
        double y;
        bool isTop;
    };
    static constexpr std::array<Slot, 7> config{{
        {192, 576, true},
        {334, 828, false},
        {476, 576, true},
        {616, 828, false},
        {758, 576, true},
        {900, 828, false},
        {1024, 576, true},
    }};
};

}  // namespace project::dialog::smartDailyBonus
