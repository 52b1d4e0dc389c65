#pragma once
// The competition settings ("competition_config" of the remote configuration, and its saved
// copy): on or off, the won level from which it opens, and the leagues.
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "project/specialEvents/competition/config/CompetitionLeagueConfig.h"

namespace project::specialEvents::competition::config {

class CompetitionEventConfig {
public:
    bool enabled = false;
    std::int32_t maxDoneLevel = 0;
    std::vector<CompetitionLeagueConfig> leagues;

    // Never fails. Off unless the object says "enabled", names "maxDoneLevel" and has at least
    // one league; a null object gives the defaults.
    static CompetitionEventConfig fromObject(const nlohmann::json& o);
    nlohmann::json toObject() const;
    // The row of that league, or none.
    const CompetitionLeagueConfig* leagueRow(std::int32_t league) const;
};

}  // namespace project::specialEvents::competition::config
