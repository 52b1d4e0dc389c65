#pragma once
// The golden pot's constants: from which level it exists, when it can be bought and when it is
// full, the cap of each booster type, the store product and its fallback price, and how often a
// full pot greets the player by itself.
#include <array>
#include <cstdint>
#include <span>

namespace project::specialEvents::pot {

class PotConfig {
public:
    PotConfig() = delete;

    // The pot exists once maxDoneLevel is at least this.
    static constexpr std::int32_t POT_FROM_LEVEL = 10;
    // From this total on the pot can be bought; at MAX it is full.
    static constexpr std::int32_t MIDDLE_BOOSTERS_IN_POT = 25;
    static constexpr std::int32_t MAX_BOOSTERS_IN_POT = 35;
    // The booster types are 1 to BOOSTERS_QUANTITY (hammer, bomb, cross bomb, colour bomb,
    // extra time).
    static constexpr std::int32_t BOOSTERS_QUANTITY = 5;
    // Cap per booster type; element 0 holds no type.
    static constexpr std::array<std::int32_t, BOOSTERS_QUANTITY + 1> MAX_WIN_QUANTITY = {0, 5, 7,
                                                                                         7, 7, 9};
    static constexpr const char* STORE_ID = "gfl_golden_pot";
    // US dollars: the dialog's caption price while the store has none, and the price the
    // purchase record reports.
    static constexpr double STORE_PRICE = 9.99;
    // Least time between two automatic openings of the dialog for a full pot (ms).
    static constexpr std::int64_t POT_DIALOG_SHOW_INTERVAL = 10800000;

    // Fails with "Pot Config sum does not match 35 <sum>" when the caps do not add up to a
    // full pot.
    static void checkIfCorrect();
    // The same check over other caps (element 0 counts nothing).
    static void checkIfCorrect(std::span<const std::int32_t> caps);
};

}  // namespace project::specialEvents::pot
