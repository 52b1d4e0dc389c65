#pragma once
// The player's progress in the competition (part of the saved "competitionData"): the league,
// which iteration was joined and its score, the leaderboard place and the dialog flags.
#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "project/specialEvents/competition/data/CompetitionPlayedLevelData.h"

namespace project::specialEvents::competition::data {

class CompetitionProgressData {
public:
    std::int32_t currentLeague = 1;
    std::int32_t currentIterationId = -1;
    std::int32_t grabbedCount = 0;
    double multiplier = 1;
    std::int32_t group = -1;
    bool iterationActivated = false;
    bool iterationInFinalizationProcess = false;
    std::int32_t currentPlace = -1;
    std::int32_t currentPlaceShown = 0;
    std::int32_t previousPlace = -1;
    bool multiplierDialogShown = false;
    bool leaguesDialogShown = false;
    bool wasWelcomeDialogShown = false;
    bool wasWelcomeDialogLogged = false;
    std::int32_t levelEventStarted = 0;
    std::int32_t elementId = -1;
    std::vector<CompetitionPlayedLevelData> playedLevelData;
    // The ended iteration's prize has been credited (written with the boosters it gave).
    bool prizeTaken = false;

    // Every key of the object that the record has; the defaults for anything but an object.
    static std::shared_ptr<CompetitionProgressData> fromObject(const nlohmann::json& o);
    nlohmann::json toObject() const;
    // Back to the defaults, except the league, the shown place, the welcome's log flag and the
    // level of the first update, which carry over to the next iteration.
    void resetCurrentEventIteration();
};

}  // namespace project::specialEvents::competition::data
