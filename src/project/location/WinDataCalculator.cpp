/*
 * Turns a finished level into a score and passes it to the saved progress, the statistics, the
 * competition and the cloud. The static helpers read the current GameLocation and accept its
 * absence, so a score, star count or row can be taken without a calculator object.
 * calculateAndWriteData takes one snapshot of score and stars, copies it to the fields, then lets
 * the game state decide which records change. Competition and cloud follow outside that choice,
 * with the cloud last so that the saved lists are already up to date.
 */
#include "project/location/WinDataCalculator.h"

#include <cmath>

#include "DIZeroroRezor.h"
#include "project/app/Application.h"
#include "project/app/GameMode.h"
#include "project/app/GameStates.h"
#include "project/cloud/CloudManager.h"
#include "project/data/AppData.h"
#include "project/location/GameLocation.h"
#include "project/location/menu/StarProgress.h"
#include "project/managers/statistic/StatisticManager.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/CompetitionGameplayController.h"
#include "project/util/LogHelper.h"

namespace project::location {

namespace {
// A win in the SANTA_EVENT state is recorded with this many stars, whatever the countdown holds.
constexpr int GIFT_QUEST_STARS = 3;

// Grows the per-level list so that index level - 1 exists; false for a level below 1.
bool reach(std::vector<std::int32_t>& list, std::int32_t level) {
    // Tested before the casts below, where a negative level would turn into a huge size.
    if (level < 1)
        return false;
    // The list only grows, and new slots hold 0, so a first positive result beats them. With 3
    // entries and level 5 it becomes 5 long and index 4 is valid.
    if (list.size() < static_cast<std::size_t>(level))
        list.resize(static_cast<std::size_t>(level), 0);
    return true;
}
}  // namespace

WinDataCalculator::Score WinDataCalculator::score(std::int32_t treeStarFrames,
                                                  std::int32_t framesLeft,
                                                  std::int32_t matchCount,
                                                  std::int32_t bombCount) {
    Score s;
    // Done in whole numbers wide enough for any level: (3 T3 - left) / 60 truncated.
    const std::int64_t used = 3 * static_cast<std::int64_t>(treeStarFrames) - framesLeft;
    // With 1200 three-star frames and 550 left this is (3600 - 550) / 60 = 50.83, cut to 50. The
    // result turns negative once the frames left exceed three times the three-star frames by a
    // full 60.
    s.time = static_cast<std::int32_t>(used / 60);
    s.match = matchCount;
    s.bomb = 10 * bombCount;
    return s;
}

WinDataCalculator::Score WinDataCalculator::currentScore() {
    const auto& data = app::Application::instance().data;
    const auto* level = GameLocation::instance();
    // The running countdown decides first, then the stored time of the current level, then 0 when
    // neither exists.
    const std::int32_t t3 =
        level && level->starProgress ? level->starProgress->treeStarScore()
        : data                       ? data->getTreeStarTimeByNum(data->levelNum)
                                     : 0;
    // Without a countdown no time counts as left, so the time part takes its full value: 1200
    // three-star frames give 60.
    const std::int32_t left = level && level->starProgress ? level->starProgress->index : 0;
    return score(t3, left, level ? level->matchCount : 0, level ? level->bombCount : 0);
}

std::int32_t WinDataCalculator::currentStars() {
    const auto* level = GameLocation::instance();
    return level && level->starProgress ? level->starProgress->starCount : 3;
}

nlohmann::json WinDataCalculator::recordFields(std::int32_t levelScore, std::int32_t stars) {
    auto& application = app::Application::instance();
    const auto& data = application.data;
    const auto* level = GameLocation::instance();
    const std::int32_t num = data ? data->levelNum : 0;
    // Reads one counter through a member pointer, so the missing level is handled once and gives 0
    // for every counter in the row.
    auto used = [level](int GameLocation::*field) { return level ? level->*field : 0; };
    return {
        {"levelNum", num},
        {"levelVersion", data ? data->getVersionByNum(num) : 0},
        {"scores", levelScore},
        {"stars", stars},
        {"bomb1", used(&GameLocation::bomb1Used)},
        {"bomb2", used(&GameLocation::bomb2Used)},
        {"bomb3", used(&GameLocation::bomb3Used)},
        {"continues", used(&GameLocation::continuesUsed)},
        {"continues2", used(&GameLocation::continuesSecondUsed)},
        {"mitten", used(&GameLocation::mittenUsed)},
        {"levelMode", application.logHelper ? application.logHelper->getLevelMode()
                                            : util::LogHelper::DEFAULT_LEVEL_MODE},
    };
}

void WinDataCalculator::calculateAndWriteData() {
    auto& application = app();
    const auto data = application.data;
    const int state = app::GameStates::GetGameState();

    // Taken once, so the fields, the saved best and the victory row all carry the same score.
    const Score s = currentScore();
    timeScore = s.time;
    matchScore = s.match;
    bombScore = s.bomb;
    levelSore = s.total();
    const std::int32_t stars = state == app::GameStates::SANTA_EVENT ? GIFT_QUEST_STARS
                                                                      : currentStars();
    const std::int32_t num = data ? data->levelNum : 0;
    const auto& events = application.eventsManager;

    if (state == app::GameStates::NORMAL && data) {
        // reach stands first because it makes the index valid; for level 0 it is false and index
        // -1 is never formed. Stars and score are compared apart: a saved 3 stars and 50 points,
        // replayed with 2 stars and 70, leaves 3 and 70.
        if (reach(data->stars, num) && data->stars[static_cast<std::size_t>(num - 1)] < stars) {
            data->stars[static_cast<std::size_t>(num - 1)] = stars;
            data->write();
        }
        if (reach(data->scores, num) &&
            data->scores[static_cast<std::size_t>(num - 1)] < levelSore) {
            data->scores[static_cast<std::size_t>(num - 1)] = levelSore;
            data->write();
        }
        // Entered only when the win passes the highest level done, so a replay of an earlier level
        // registers no tutorial or achievement event.
        if (num > data->maxDoneLevel()) {
            data->setMaxDoneLevel(num);
            data->write();
            if (num == TUTORIAL_LEVEL)
                DIZeroroRezor::registerTutorialComplete();
            else if (num == ACHIEVED_LEVEL)
                DIZeroroRezor::registerLevelAchieved(ACHIEVED_LEVEL);
        }
        // Outside the test above, so replays count towards the level-up event too.
        if (events && events->levelUp && events->levelUp->IsEventReady())
            events->levelUp->nextLevelReached();
        if (application.statisticManager)
            application.statisticManager->onCommonLevelWon();
    } else if (state == app::GameStates::SANTA_EVENT && application.statisticManager) {
        application.statisticManager->onEventLevelWon();
    }

    const auto* level = GameLocation::instance();
    const auto& competition = events ? events->competitions : nullptr;
    // Counts in whatever state the level was won. The level's own controller must confirm that its
    // event still runs, or tiles gathered for one event could be added to the next.
    if (competition &&
        (competition->isEventAvailable() || competition->isOfflineConfigAndEventExist()) && level &&
        level->competitionController && level->competitionController->isSameEventStillHappening()) {
        competition->addGrabbedResource(level->competitionController->currentCount());
        competition->registerPlayedLevel(num, app::GameMode::GetMode(), true);
    }

    if (application.cloudManager) {
        application.cloudManager->sync();
        application.cloudManager->logVictory(recordFields(levelSore, stars));
    }
}

}  // namespace project::location
