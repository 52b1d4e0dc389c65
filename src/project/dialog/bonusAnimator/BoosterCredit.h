#pragma once
// Adds gifted boosters to the save store's counters by their gift name; each counter raises its
// change event, so every icon showing it follows. The caller writes the store.
#include <cstdint>
#include <string_view>

namespace project::data {
class AppData;
}

namespace project::dialog::bonusAnimator {

class BoosterCredit {
public:
    BoosterCredit() = delete;

    // "hammer" to hammerCount, "bomb1".."bomb3" to bomb1Count..bomb3Count, "time" to timeCount;
    // false (nothing added) for any other name.
    static bool add(data::AppData& data, std::string_view name, std::int32_t count);
};

}  // namespace project::dialog::bonusAnimator
