#pragma once
// The competition manager, as far as a level reaches it. The league competition arrives with the
// special events; until then no iteration is offered: nothing is available, nothing activated,
// and what a won level hands in is only kept.
#include <functional>
#include <string>
#include <vector>

#include "project/util/ServerDate.h"

namespace project::specialEvents::competition {

class CompetitionManager {
public:
    struct ProgressData {
        bool iterationActivated = false;
        bool leaguesDialogShown = false;
        bool iterationInFinalizationProcess = false;
        bool multiplierDialogShown = false;
    };

    bool isEventAvailable() const { return eventAvailable; }
    void addGrabbedResource(int count) { grabbed += count; }
    struct PlayedLevel {
        int level;
        int gameMode;
        bool won;
    };
    void registerPlayedLevel(int level, int gameMode, bool won) {
        playedLevels.push_back({level, gameMode, won});
    }
    bool eventAvailable = false;
    int grabbed = 0;
    std::vector<PlayedLevel> playedLevels;
    bool isOfflineConfigAndEventExist() const { return false; }
    ProgressData progressData;
    // The level whose win starts the competition (the settings' maxDoneLevel); -1 without a
    // configuration, and 0 counts as -1.
    int levelWhenStarts() const { return startLevel > 0 ? startLevel : -1; }
    int startLevel = -1;
    bool wasWelcomeDialogShown = false;
    // The multiplier of a level (`normal`: a normal level, not an event one); 0 means none.
    int getMultiplier(int /*level*/, bool /*normal*/) const { return multiplier; }
    int multiplier = 0;

    // What the level map's start-up asks: the count collected in the current iteration and
    // whether the leaders are due (by session or by place).
    int collectedCount = 0;
    bool leadersDue = false;
    // Requests the leaderboard and queues the main dialog when it is due, then afterSuccess;
    // onError when the request fails. Until the competition brings its request, fetchMainDialog
    // stands in for it; without one the request fails at once.
    void showMainDialogWithData(std::function<void()> onError,
                                std::function<void()> afterSuccess = nullptr) {
        if (fetchMainDialog)
            fetchMainDialog(std::move(onError), std::move(afterSuccess));
        else if (onError)
            onError();
    }
    std::function<void(std::function<void()>, std::function<void()>)> fetchMainDialog;

    // Reminders: the settings enable the competition at the player's level.
    bool isReadyForLocalNotifications() const { return readyForLocalNotifications; }
    bool readyForLocalNotifications = false;
    // Server time now (ms).
    double getNowTime() const { return util::ServerDate().getTime(); }

    // The current iteration as a level sees it: its id ("" for none), the milliseconds left in
    // it and the tile kind it collects.
    std::string currentEventId() const { return eventId; }
    double getTimeBeforeEnd() const { return timeBeforeEnd; }
    int getElementId() const { return elementId; }
    std::string eventId;
    double timeBeforeEnd = 0;
    int elementId = 0;
};

}  // namespace project::specialEvents::competition
