#pragma once
// The gift quest's built-in settings: event levels per iteration and the cup scores by try.
#include <cstdint>

namespace project::specialEvents::xmasGift::config {

class SantaQuestEventConfig {
public:
    SantaQuestEventConfig() = delete;

    static constexpr std::int32_t LevelsPerEvent = 1;
    static constexpr std::int32_t GoldCupScore = 30;
    static constexpr std::int32_t SilverCupScore = 20;
    static constexpr std::int32_t BronzeCupScore = 20;
};

}  // namespace project::specialEvents::xmasGift::config
