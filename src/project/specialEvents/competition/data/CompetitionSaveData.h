#pragma once
// The competition's saved record (key "competitionData"): the last current iteration, the last
// settings, and the player's progress, written whole by every write of the save store.
#include <memory>

#include <nlohmann/json.hpp>

#include "project/specialEvents/competition/config/CompetitionEventConfig.h"
#include "project/specialEvents/competition/config/CompetitionIterationConfig.h"
#include "project/specialEvents/competition/data/CompetitionProgressData.h"

namespace project::specialEvents::competition::data {

class CompetitionSaveData {
public:
    config::CompetitionIterationConfig iterationConfig;
    config::CompetitionEventConfig eventConfig;
    // Shared: the competition manager works on this very record, so every write keeps it.
    std::shared_ptr<CompetitionProgressData> progressData =
        std::make_shared<CompetitionProgressData>();

    // Each of the three keys the object holds, read by its own reader; the defaults otherwise.
    static std::shared_ptr<CompetitionSaveData> fromObject(const nlohmann::json& map);
    nlohmann::json toObject() const;
};

}  // namespace project::specialEvents::competition::data
