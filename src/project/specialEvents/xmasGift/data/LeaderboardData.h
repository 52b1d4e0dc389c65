#pragma once
// One row of the gift quest's iteration leaderboard (an "Event1Board" row).
#include <cstdint>
#include <string>

namespace project::specialEvents::xmasGift::data {

struct LeaderboardData {
    std::string objectId;
    std::string playerId;  // "" for a row without a player
    std::int32_t iteration = 0;
    std::string name;
    std::int32_t scores = 0;
};

}  // namespace project::specialEvents::xmasGift::data
