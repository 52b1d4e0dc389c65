#pragma once
// The league competition, the second event of the registry. It decides whether the competition
// runs for the player, lets the player join the current iteration, keeps the score and league
// (the saved "competitionData"), sends the score to the cloud and takes the leaderboard answers,
// notices the end of an iteration and leads its finalization: leaderboard, prize, league move,
// and a fresh start with the next iteration.
//
// Sections: state and configuration; joining and scoring; leaderboard; the end of an iteration;
// saving; the dialogs' seams.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orrinFramework/util/EventSender.h"
#include "project/data/GiftBoosterData.h"
#include "project/specialEvents/abstract/EventsAppHelper.h"
#include "project/specialEvents/abstract/IEventsManager.h"
#include "project/specialEvents/competition/config/CompConfigManager.h"
#include "project/specialEvents/competition/data/CompetitionPlayerData.h"
#include "project/specialEvents/competition/data/CompetitionProgressData.h"

namespace project::specialEvents::competition::cloud {
class CompetitionCloud;
}

namespace project::specialEvents::competition::managers {

class CompetitionManager : public abstract::EventsAppHelper,
                           public abstract::IEventsManager,
                           public std::enable_shared_from_this<CompetitionManager> {
public:
    using Rows = data::CompetitionPlayerData::Rows;
    using Row = std::shared_ptr<data::CompetitionPlayerData>;
    using Gifts = std::vector<project::data::GiftBoosterData>;

    // Makes the configuration manager and the cloud client and listens to the save store's
    // player-id change.
    static std::shared_ptr<CompetitionManager> create();
    CompetitionManager();
    ~CompetitionManager() override;

    // ---- state and configuration ------------------------------------------------------
    bool IsEventReady() const override { return _ready; }
    void refreshEventDataFromConfig() override;
    // False until ready; also notices the end of a joined iteration. True while a current,
    // cloud-confirmed iteration is held and isEventEnabled() holds.
    bool isEventAvailable();
    bool isEventEnabled() const;
    // isEventEnabled() and the player has joined an iteration (also offline).
    bool isOfflineConfigAndEventExist() const;
    // Either of the two tests above: the competition runs for the player.
    bool isRunningForPlayer() { return isEventAvailable() || isOfflineConfigAndEventExist(); }
    bool isReadyForLocalNotifications() const;
    // The settings' start level while an iteration is current; -1 otherwise (0 counts as -1).
    std::int32_t levelWhenStarts() const;
    const std::shared_ptr<config::CompConfigManager>& configManager() const {
        return _configManager;
    }
    // The progress bound at the last refresh (none before the first).
    const std::shared_ptr<data::CompetitionProgressData>& progressData() const { return _progress; }
    const std::shared_ptr<cloud::CompetitionCloud>& competitionCloud() const { return _cloud; }
    // The current iteration's eventId as text; "" without one.
    std::string currentEventId() const;
    // The rows of the last leaderboard answer, or none.
    const std::optional<Rows>& lastStateOfLeaders() const;
    bool wasWelcomeDialogShown() const;
    void setWasWelcomeDialogShown(bool value);

    bool needToShowLeadersBySession = true;
    bool needToShowLeadersByPlace = false;
    // Raised at the end of a fetch that leaves a current iteration.
    const std::shared_ptr<orrinFramework::util::EventSender> configReadyEvent =
        orrinFramework::util::EventSender::create();
    // Raised when a joined iteration with a score ends.
    const std::shared_ptr<orrinFramework::util::EventSender> iterationEndedEvent =
        orrinFramework::util::EventSender::create();

    // ---- joining and scoring ----------------------------------------------------------
    bool canActivateIteration() { return isEventAvailable(); }
    void tryToActivateEvent();
    void activateIteration();
    void addGrabbedResource(std::int32_t count);
    void updateCloudData();
    void cloudProgressReceived(const nlohmann::json& data);
    std::int32_t getElementId() const;
    std::int32_t getCurrentLeague() const;
    std::int32_t getGrabbedResourceCount() const;
    // 25 on a gift-quest level (unless forButtons), else the normal level's 1, 14 or 50.
    std::int32_t getMultiplier(std::int32_t levelNum, bool forButtons = false) const;
    // Milliseconds to the current iteration's end (0 without one; negative once passed).
    std::int64_t getTimeBeforeEnd() const;
    std::int32_t levelEventStartedAt();
    void checkLevelStartedAt(std::int32_t levelIncrement = 1);
    void registerPlayedLevel(std::int32_t levelNum, std::int32_t gameMode, bool isLevelWon);

    // ---- leaderboard ------------------------------------------------------------------
    void showMainDialogWithData(std::function<void()> onError,
                                std::function<void()> afterSuccess = nullptr);
    // Takes a leaderboard answer (rows and own row, either may be missing).
    void onLeaderboard(const std::optional<Rows>& rows, const Row& own);
    // The player's place in the last leaderboard, counted in the leaderboard order; the saved
    // place without one.
    std::int32_t correctedPlace() const;

    // ---- the end of an iteration ------------------------------------------------------
    void checkForFinishedIteration();
    bool isEventEnded() const;
    bool isNeedToShowPrizeDialog() const;
    // 0 gold (place 1), 1 silver, 2 bronze, 3 copper (4 to 10); -1 without a prize band.
    std::int32_t prizeChestType() const;
    void showPrizeDialog();
    std::optional<Gifts> tryGetPreviousPrizeConfig();
    // Credits the prize once: the boosters and the "prize taken" mark go into one write of the
    // save store, so a kill before the finish neither loses the prize nor gives it again.
    // The boosters credited; none when there was no prize or it was taken already.
    std::optional<Gifts> takePrize();
    void finishCurrentIteration();
    void tryToChangeLeague();
    // A prize taken (credited) by an earlier run of the game, whose iteration that run did not
    // finish, only finishes that iteration once its end is known (no iteration is current):
    // neither its dialog nor its leaderboard comes back. A prize taken in this run is the open
    // prize dialog's, which finishes the iteration itself when it goes.
    void finishIterationOfTakenPrize();

    // ---- saving -----------------------------------------------------------------------
    void saveData();
    void clearSave();
    void clearAllSave();

    // ---- the dialogs' seams -----------------------------------------------------------
    // Filled by the competition's dialogs: open the leaderboard dialog (on the level map, once
    // at a time), and add the prize dialog with a chest type to the current screen.
    static inline std::function<void()> openMainDialog;
    static inline std::function<void(std::int32_t chestType)> openPrizeDialog;

private:
    void onFetchDone();
    void onFetchError(const std::string& state);
    void onTimeReceived();
    void onPlayerIdChanged();
    void subscribeToPlayerId();
    std::shared_ptr<data::CompetitionProgressData> boundOrSaved() const;

    bool _ready = false;
    bool _timeSubscribed = false;
    bool _prizeTakenHere = false;
    std::shared_ptr<config::CompConfigManager> _configManager;
    std::shared_ptr<cloud::CompetitionCloud> _cloud;
    std::shared_ptr<data::CompetitionProgressData> _progress;
    std::weak_ptr<orrinFramework::util::EventSender> _playerIdEvent;
    std::weak_ptr<orrinFramework::util::EventSender> _timeEvent;
    std::optional<orrinFramework::util::EventSender::Listener> _playerIdListener;
    std::optional<orrinFramework::util::EventSender::Listener> _timeListener;
};

}  // namespace project::specialEvents::competition::managers

namespace project::specialEvents::competition {
using managers::CompetitionManager;
}
