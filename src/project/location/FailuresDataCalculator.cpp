/*
 * Reports one failed level to two optional receivers: the statistics manager, on its normal or its
 * event counter by game mode, and the cloud log.
 */
#include "project/location/FailuresDataCalculator.h"

#include "project/app/Application.h"
#include "project/app/GameMode.h"
#include "project/cloud/CloudManager.h"
#include "project/location/WinDataCalculator.h"
#include "project/managers/statistic/StatisticManager.h"

namespace project::location {

void FailuresDataCalculator::calculateFailure() {
    auto& application = app();
    if (const auto& stats = application.statisticManager) {
        if (app::GameMode::isNormal())
            stats->onCommonLevelFail();
        else
            stats->onEventLevelFail();
    }
    // The score is worked out even without a cloud manager; only the log call depends on it.
    const auto score = WinDataCalculator::currentScore();
    if (application.cloudManager)
        application.cloudManager->logFailure(
            WinDataCalculator::recordFields(score.total(), WinDataCalculator::currentStars()));
}

}  // namespace project::location
