#pragma once
// Losses of one level in one game mode since it was last won.
#include <cstdint>

#include <nlohmann/json.hpp>

namespace project::specialEvents::competition::data {

struct CompetitionPlayedLevelData {
    std::int32_t levelNum = -1;
    std::int32_t gameMode = -1;
    std::int32_t looseCount = 0;

    static CompetitionPlayedLevelData fromObject(const nlohmann::json& o);
    nlohmann::json toObject() const {
        return {{"levelNum", levelNum}, {"gameMode", gameMode}, {"looseCount", looseCount}};
    }
};

}  // namespace project::specialEvents::competition::data
