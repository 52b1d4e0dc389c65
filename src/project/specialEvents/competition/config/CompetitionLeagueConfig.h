#pragma once
// One league of the competition settings: its group size and the places that move a player up
// or down at the end of an iteration.
#include <cstdint>

#include <nlohmann/json.hpp>

namespace project::specialEvents::competition::config {

class CompetitionLeagueConfig {
public:
    std::int32_t league = 0;
    std::int32_t groupMaxCount = 0;
    std::int32_t downgradePlace = 0;
    std::int32_t upgradePlace = 0;

    // The defaults for anything but an object; each of the four keys the object holds.
    static CompetitionLeagueConfig fromObject(const nlohmann::json& o);
    nlohmann::json toObject() const;
};

}  // namespace project::specialEvents::competition::config
