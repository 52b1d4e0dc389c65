#pragma once
// The seven-day gift table of the daily bonus (day 1 at index 0). Fixed in the application:
// nothing of it comes from the remote configuration.
#include <array>
#include <cstdint>

namespace project::dialog::smartDailyBonus {

// One day's counts, named as the boosters are named in gifts.
struct SmartDailyBonusDay {
    std::int32_t hammer = 0;
    std::int32_t bomb1 = 0;
    std::int32_t bomb2 = 0;
    std::int32_t bomb3 = 0;
    std::int32_t time = 0;
};

struct SmartDailyBonusConfig {
    using Day = SmartDailyBonusDay;
    static constexpr std::int32_t DAYS = 7;
    // Every day gives exactly one kind of booster.
    static constexpr std::array<Day, DAYS> CONFIG{{
        {.hammer = 1},
        {.bomb1 = 1},
        {.bomb2 = 1},
        {.time = 1},
        {.hammer = 2},
        {.bomb3 = 1},
        {.time = 1},
    }};
};

}  // namespace project::dialog::smartDailyBonus
