#pragma once
// One button of the competition's play-button row: the level it starts, its back colour (set by
// the row from the button's place), the multiplier it shows, whether it is enabled, and what a
// tap calls (with the level number, without arguments, or nothing).
#include <cstdint>
#include <functional>
#include <variant>

namespace project::specialEvents::competition::data {

struct CompetitionLevelActionData {
    using Callback = std::variant<std::monostate, std::function<void()>,
                                  std::function<void(std::int32_t levelNum)>>;
    std::int32_t levelNum = -1;
    std::int32_t backId = 0;
    std::int32_t gameMode = -1;
    Callback actionCallBack{};
    std::int32_t multiplier = 0;
    bool active = true;

    // Calls the callback in its own shape; without one nothing happens.
    void call() const {
        if (const auto* withLevel = std::get_if<2>(&actionCallBack); withLevel && *withLevel)
            (*withLevel)(levelNum);
        else if (const auto* plain = std::get_if<1>(&actionCallBack); plain && *plain)
            (*plain)();
    }
};

}  // namespace project::specialEvents::competition::data
