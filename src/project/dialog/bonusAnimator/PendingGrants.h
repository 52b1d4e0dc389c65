#pragma once
// Booster gifts owed to the player: a gift whose flight has begun is recorded here whole (with
// the state change that starts it, in one write), and each landing credits one unit to the
// stock and takes it from the record in the same write. A gift cut short (the process killed
// mid-flight) is so paid once: its rest is still here at the next start, and what landed is not.
//
// The record is AppData's "pendingGrants": { source : [bomb1, bomb2, bomb3, hammer, time] }.
// A stored record is read with limits (at most MAX_SOURCES sources, counts 0..MAX_COUNT; anything
// else reads as nothing owed).
#include <cstdint>
#include <string_view>
#include <vector>

#include "project/data/GiftBoosterData.h"

namespace project::data {
class AppData;
}

namespace project::dialog::bonusAnimator {

class PendingGrants {
public:
    PendingGrants() = delete;

    static constexpr std::size_t MAX_SOURCES = 16;
    static constexpr std::int32_t MAX_COUNT = 1'000'000;
    // The boosters in the record's order.
    static constexpr const char* NAMES[] = {"bomb1", "bomb2", "bomb3", "hammer", "time"};

    using AppData = data::AppData;
    using GiftBoosterData = data::GiftBoosterData;

    // The whole gift owed (counts of one name add up; names outside NAMES are left out). The
    // caller writes the store. The record stays, paid down to nothing, until clear(): a gift
    // started and fully landed is told apart from one never started.
    static void set(AppData& data, std::string_view source,
                    const std::vector<GiftBoosterData>& gifts);
    // What is still owed, positive counts only, in the record's order; empty when nothing is.
    static std::vector<GiftBoosterData> owed(const AppData& data, std::string_view source);
    // A gift of the source was started and not cleared (it may be fully paid).
    static bool has(const AppData& data, std::string_view source);
    // One unit of the booster: added to the stock, and taken from the record when owed there
    // (down to zero). False when the name is no booster (nothing added).
    // The caller writes the store once.
    static bool creditUnit(AppData& data, std::string_view source, std::string_view booster);
    static void clear(AppData& data, std::string_view source);
};

}  // namespace project::dialog::bonusAnimator
