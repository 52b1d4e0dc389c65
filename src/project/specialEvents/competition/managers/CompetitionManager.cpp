/*
 * Takes the player through a competition iteration: a configuration fetch tells whether one is
 * current, joining marks the progress record, scores are added to it and exchanged with the cloud,
 * and the end leads to prize, league move and reset. The state lives in _progress, which is shared
 * with the save store's record and the cloud client and is null until the first
 * refreshEventDataFromConfig. Callbacks that re-enter the manager hold weak pointers, so a late
 * answer after its destruction does nothing. takePrize has to come before finishCurrentIteration,
 * whose reset wipes the place and score the prize is computed from.
 */
#include "project/specialEvents/competition/managers/CompetitionManager.h"

#include <algorithm>

#include "orrinFramework/util/DynamicValue.h"
#include "project/app/Application.h"
#include "project/app/GameBlocker.h"
#include "project/app/GameMode.h"
#include "project/cloud/ParseDB.h"
#include "project/data/AppData.h"
#include "project/dialog/bonusAnimator/BoosterCredit.h"
#include "project/managers/OnlineTimeManager.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/specialEvents/competition/CompetitionMainDialog.h"
#include "project/specialEvents/competition/CompetitionPrizeDialog.h"
#include "project/specialEvents/competition/cloud/CompetitionCloud.h"
#include "project/specialEvents/competition/config/CompConfigManager.h"
#include "project/specialEvents/competition/config/CompetitionLeagueRewardConfig.h"
#include "project/specialEvents/competition/config/CompetitionSettings.h"
#include "project/specialEvents/competition/data/CompetitionSaveData.h"

namespace project::specialEvents::competition::managers {

using config::CompetitionLeagueRewardConfig;
using config::CompetitionSettings;
using orrinFramework::util::DynamicValue;
using orrinFramework::util::EventSender;

// ---- making ------------------------------------------------------------------------------
std::shared_ptr<CompetitionManager> CompetitionManager::create() {
    // The steps after construction need a shared pointer that already owns the object:
    // weak_from_this gives an empty pointer inside a constructor, and the listener would then
    // never reach the manager.
    auto manager = std::make_shared<CompetitionManager>();
    // The openers are static and are filled only while empty, so one that was set beforehand stays
    // in use.
    if (!openMainDialog)
        openMainDialog = [] { CompetitionMainDialog::show(); };
    if (!openPrizeDialog)
        openPrizeDialog = [](std::int32_t chestType) {
            // Looked up when the dialog is asked for, not when the opener is made, because the
            // current screen changes; without a live one the call does nothing.
            const auto& screens = app().screenManager;
            if (screens && screens->currentScreen && !screens->currentScreen->isDisposed)
                screens->currentScreen->addDialog(
                    dialog::Dialog::create<CompetitionPrizeDialog>(chestType));
        };
    manager->_cloud->setManager(manager);
    manager->subscribeToPlayerId();
    return manager;
}

CompetitionManager::CompetitionManager()
    : _configManager(std::make_shared<config::CompConfigManager>()),
      _cloud(std::make_shared<cloud::CompetitionCloud>()) {}

CompetitionManager::~CompetitionManager() {
    // Only the events themselves: the application may be going as well.
    if (auto event = _playerIdEvent.lock(); event && _playerIdListener)
        event->removeListener(*_playerIdListener);
    if (auto event = _timeEvent.lock(); event && _timeListener)
        event->removeListener(*_timeListener);
}

// Called once, from create, so the save store has to exist by then; without it or its event no
// listener is added.
void CompetitionManager::subscribeToPlayerId() {
    const auto d = appData();
    if (!d || !d->onPlayerIdChanged)
        return;
    std::weak_ptr<CompetitionManager> weak = weak_from_this();
    _playerIdListener = d->onPlayerIdChanged->addListener([weak] {
        if (auto self = weak.lock())
            self->onPlayerIdChanged();
    });
    _playerIdEvent = d->onPlayerIdChanged;
}

void CompetitionManager::onPlayerIdChanged() {
    updateCloudData();
}

// ---- state and configuration -------------------------------------------------------------
void CompetitionManager::refreshEventDataFromConfig() {
    // While the online time is unknown, one listener waits for it and then runs this whole method
    // again. The flag keeps repeated refreshes from adding further listeners, and the refresh that
    // finds the time received takes the listener away.
    if (const auto& time = app().onlineTimeManager) {
        if (!time->isOnlineTimeReceived()) {
            if (!_timeSubscribed) {
                std::weak_ptr<CompetitionManager> weak = weak_from_this();
                _timeListener = time->onTimeReceivedEvent->addListener([weak] {
                    if (auto self = weak.lock())
                        self->onTimeReceived();
                });
                _timeEvent = time->onTimeReceivedEvent;
                _timeSubscribed = true;
            }
        } else if (_timeSubscribed && _timeListener) {
            time->onTimeReceivedEvent->removeListener(*_timeListener);
            _timeSubscribed = false;
        }
    }
    std::weak_ptr<CompetitionManager> weak = weak_from_this();
    _configManager->fetch(
        [weak] {
            if (auto self = weak.lock())
                self->onFetchDone();
        },
        [weak](const std::string& state) {
            if (auto self = weak.lock())
                self->onFetchError(state);
        });
    // Bound after the fetch call: a fetch that ends at once runs before the progress is known,
    // so its exchange asks the cloud's progress instead of sending a score.
    const auto d = appData();
    // Taken anew on each refresh, so a record that the save store has replaced since is followed.
    // The cloud client must get the same pointer, or the two would work on different scores.
    _progress = d && d->competitionData ? d->competitionData->progressData : nullptr;
    _cloud->setProgress(_progress);
    // Repeated here because a fetch that ends at once runs onFetchDone while the progress is still
    // unbound on the first refresh, and the same call there then does nothing. When the fetch is
    // still running on that refresh, _ready is false and this call is the one without effect.
    finishIterationOfTakenPrize();
}

void CompetitionManager::onTimeReceived() {
    refreshEventDataFromConfig();
}

// _ready comes first because updateCloudData asks isEventAvailable, which refuses until it is set.
// The end check comes before the branch, so that the branch sees the configuration as that check
// leaves it: one that is still current starts an exchange and is announced, none may mean that the
// joined iteration has ended.
void CompetitionManager::onFetchDone() {
    _ready = true;
    _configManager->checkToEventEnd();
    finishIterationOfTakenPrize();
    if (_configManager->config()) {
        updateCloudData();
        configReadyEvent->dispatch();
    } else {
        checkForFinishedIteration();
    }
}

// A failed fetch changes no state here: a manager that was not ready stays so until a later fetch
// succeeds.
void CompetitionManager::onFetchError(const std::string&) {}

// More than a query: through checkForFinishedIteration it can raise iterationEndedEvent or finish
// the iteration, and callers such as updateCloudData and canActivateIteration bring that about as
// well.
bool CompetitionManager::isEventAvailable() {
    if (!_ready)
        return false;
    _configManager->checkToEventEnd();
    if (!_configManager->config())
        checkForFinishedIteration();
    // Read after the end check, because finishing an iteration refreshes the configuration and may
    // change what is held.
    const auto& current = _configManager->config();
    return current && !current->isOffline && isEventEnabled();
}

bool CompetitionManager::isEventEnabled() const {
    return _configManager->config() && _configManager->isAvailableBySettingsAndLevel();
}

bool CompetitionManager::isOfflineConfigAndEventExist() const {
    return isEventEnabled() && _configManager->isOfflineButExist();
}

bool CompetitionManager::isReadyForLocalNotifications() const {
    return _configManager->isAvailableBySettingsAndLevel();
}

std::int32_t CompetitionManager::levelWhenStarts() const {
    if (!_configManager->config())
        return -1;
    const std::int32_t level = _configManager->levelWhenStarts();
    return level == 0 ? -1 : level;
}

std::string CompetitionManager::currentEventId() const {
    const auto& current = _configManager->config();
    return current ? std::to_string(current->eventId) : std::string();
}

const std::optional<CompetitionManager::Rows>& CompetitionManager::lastStateOfLeaders() const {
    return _cloud->leaders();
}

// Lets correctedPlace read the saved place before the first refresh has bound the progress.
std::shared_ptr<data::CompetitionProgressData> CompetitionManager::boundOrSaved() const {
    if (_progress)
        return _progress;
    const auto d = appData();
    return d && d->competitionData ? d->competitionData->progressData : nullptr;
}

bool CompetitionManager::wasWelcomeDialogShown() const {
    return _progress && _progress->wasWelcomeDialogShown;
}

// A value set before the progress is bound is dropped, not kept for later.
void CompetitionManager::setWasWelcomeDialogShown(bool value) {
    if (!_progress)
        return;
    _progress->wasWelcomeDialogShown = value;
    saveData();
}

// ---- joining and scoring -----------------------------------------------------------------
void CompetitionManager::tryToActivateEvent() {
    if (_configManager->config() && _progress && !_progress->iterationActivated &&
        canActivateIteration())
        activateIteration();
}

void CompetitionManager::activateIteration() {
    // This method can be called without tryToActivateEvent's tests, so it checks for itself what
    // it dereferences.
    const auto& current = _configManager->config();
    if (!current || !_progress)
        return;
    _progress->currentIterationId = current->eventId;
    _progress->iterationActivated = true;
    // Copied into the saved record so that getElementId still answers for the joined iteration
    // once its configuration is gone.
    _progress->elementId = current->elementType;
    saveData();
    updateCloudData();
}

void CompetitionManager::addGrabbedResource(std::int32_t count) {
    if (!_progress)
        return;
    // Saturates rather than wraps: a score never turns negative.
    const std::int64_t sum = std::int64_t(_progress->grabbedCount) + count;
    // The count may be negative, so both ends matter: 2147483640 plus 10 is 2147483650 in 64 bits
    // and is held at 2147483647, while 3 plus -5 ends at 0.
    _progress->grabbedCount = std::int32_t(std::clamp<std::int64_t>(sum, 0, INT32_MAX));
    saveData();
    updateCloudData();
}

void CompetitionManager::updateCloudData() {
    if (!isRunningForPlayer())
        return;
    std::weak_ptr<CompetitionManager> weak = weak_from_this();
    // Chooses the direction of the exchange. With valid data the leaderboard is requested and
    // onLeaderboard takes the answer; otherwise the cloud's stored progress is requested and
    // cloudProgressReceived copies it into the record.
    if (_cloud->isDataValidToSendToServer()) {
        _cloud->getCloudData([weak](const std::optional<Rows>& rows, const Row& own) {
            if (auto self = weak.lock())
                self->onLeaderboard(rows, own);
        });
    } else {
        _cloud->getCloudProgress([weak](const nlohmann::json& answer) {
            if (auto self = weak.lock())
                self->cloudProgressReceived(answer);
        });
    }
}

void CompetitionManager::cloudProgressReceived(const nlohmann::json& answer) {
    if (!answer.is_object() || !DynamicValue::has(answer, "result") || !_progress)
        return;
    const auto& result = DynamicValue::get(answer, "result");
    if (!result.is_object())
        return;
    if (DynamicValue::has(result, "collected")) {
        const std::int32_t collected = DynamicValue::toInt(DynamicValue::get(result, "collected"));
        // A cloud score of 0 or less does not wipe what is held locally: with 40 held, an answer
        // of 0 leaves 40, while 55 replaces it.
        if (collected > 0)
            _progress->grabbedCount = collected;
    }
    if (DynamicValue::has(result, "league"))
        _progress->currentLeague = DynamicValue::toInt(DynamicValue::get(result, "league"));
    saveData();
}

std::int32_t CompetitionManager::getElementId() const {
    // The joined iteration's saved type wins over the current configuration. A record without one
    // (-1) falls through to the configuration, and 1 is the last resort.
    if (_progress && _progress->iterationActivated && _progress->elementId > 0)
        return _progress->elementId;
    if (const auto& current = _configManager->config())
        return current->elementType;
    return 1;
}

std::int32_t CompetitionManager::getCurrentLeague() const {
    return _progress ? _progress->currentLeague : 1;
}

std::int32_t CompetitionManager::getGrabbedResourceCount() const {
    return _progress ? _progress->grabbedCount : 0;
}

std::int32_t CompetitionManager::getMultiplier(std::int32_t levelNum, bool forButtons) const {
    if (!app::GameMode::isNormal() && !forButtons)
        return CompetitionSettings::getMultiplierForEvent(1);
    return CompetitionSettings::getMultiplierForNormalLevel(levelNum);
}

std::int64_t CompetitionManager::getTimeBeforeEnd() const {
    const auto& current = _configManager->config();
    // A current iteration without an end date also gives 0, so 0 alone does not tell that the time
    // has run out.
    if (!current || !current->endAt)
        return 0;
    return *current->endAt - CompetitionSettings::getNowTime();
}

// Fills the value in before reading it, so this getter may write the save store.
std::int32_t CompetitionManager::levelEventStartedAt() {
    checkLevelStartedAt();
    return _progress ? _progress->levelEventStarted : 0;
}

void CompetitionManager::checkLevelStartedAt(std::int32_t levelIncrement) {
    const auto d = appData();
    if (!_progress || !d || _progress->levelEventStarted > 0)
        return;
    // Set once: with 24 as the highest level done and the default increment, 25 is stored, and
    // later calls return early because the value is above 0. The iteration reset leaves it alone.
    _progress->levelEventStarted = d->maxDoneLevel() + levelIncrement;
    saveData();
}

void CompetitionManager::registerPlayedLevel(std::int32_t levelNum, std::int32_t gameMode,
                                             bool isLevelWon) {
    if (!_progress)
        return;
    auto& played = _progress->playedLevelData;
    // Level and mode together identify an entry, so the same level number in two modes is counted
    // apart. The results lost, lost, won, lost give the counts 1, 2, 0, 1; a win on a level
    // without an entry adds none. Nothing is written here, so the change goes out with the next
    // save.
    const auto it = std::find_if(played.begin(), played.end(), [&](const auto& p) {
        return p.levelNum == levelNum && p.gameMode == gameMode;
    });
    if (it != played.end()) {
        it->looseCount = isLevelWon ? 0 : it->looseCount + 1;
    } else if (!isLevelWon) {
        played.push_back({levelNum, gameMode, 1});
    }
}

// ---- leaderboard -------------------------------------------------------------------------
void CompetitionManager::showMainDialogWithData(std::function<void()> onError,
                                                std::function<void()> afterSuccess) {
    // An older block is removed first, so that this request starts with a single new one.
    // onLeaderboard lifts it on success and the error callback on failure.
    if (const auto& blocker = app().gameBlocker) {
        blocker->destroyBlock();
        blocker->createBlock();
    }
    std::weak_ptr<CompetitionManager> weak = weak_from_this();
    // Two updates in flight both answer the later callback: this request is answered once.
    auto answered = std::make_shared<bool>(false);
    _cloud->updateFromIcon(
        [weak, afterSuccess, answered](const Rows& rows, const Row& own) {
            auto self = weak.lock();
            if (!self || *answered)
                return;
            *answered = true;
            // Taken before afterSuccess, so that the caller's callback finds the new place, score
            // and league in the progress.
            self->onLeaderboard(rows, own);
            if (afterSuccess)
                afterSuccess();
        },
        [onError, answered] {
            // This path does not need the manager, so the block is lifted and the caller told even
            // when the manager is gone by then.
            if (*answered)
                return;
            *answered = true;
            if (const auto& blocker = app().gameBlocker)
                blocker->destroyBlock();
            if (onError)
                onError();
        });
}

void CompetitionManager::onLeaderboard(const std::optional<Rows>& rows, const Row& own) {
    // Lifted before the tests below, so an answer without rows also releases the screen.
    if (const auto& blocker = app().gameBlocker)
        blocker->destroyBlock();
    if (!rows || !own || !_progress)
        return;
    // Compared before the place is overwritten. With 7 saved and 5 in the answer the flag is set,
    // previousPlace becomes 7 and currentPlace 5; an unchanged place leaves the flag as it was and
    // makes both places equal.
    if (_progress->currentPlace != own->index)
        needToShowLeadersByPlace = true;
    // A row of the player's own in the answer counts as having joined, even when the local record
    // did not say so.
    _progress->iterationActivated = true;
    _progress->grabbedCount = own->collected;
    _progress->currentLeague = own->league < 1 ? 1 : own->league;
    _progress->group = own->group;
    _progress->previousPlace = _progress->currentPlace;
    _progress->currentPlace = own->index;
    saveData();
    if (_cloud->needToShowMainDialog) {
        // Cleared before the dialog opens, so that a further answer does not open it a second
        // time. The save above comes first, so the dialog starts from the new values.
        _cloud->needToShowMainDialog = false;
        if (openMainDialog)
            openMainDialog();
    }
}

std::int32_t CompetitionManager::correctedPlace() const {
    const auto progress = boundOrSaved();
    std::int32_t place = progress ? progress->currentPlace : -1;
    const auto& leaders = _cloud->leaders();
    if (!leaders)
        return place;
    // Sorting a copy keeps the cloud client's own order; the row objects are shared, but only
    // read. The result can differ from the answer's index: with scores 90, 70 and 70, the last
    // being the player's, the tie puts the player second and not third. Without a row of the
    // player's the saved place stands.
    Rows copy = *leaders;
    data::CompetitionPlayerData::sortRows(copy);
    for (std::size_t i = 0; i < copy.size(); ++i)
        if (copy[i]->isYou)
            return std::int32_t(i + 1);
    return place;
}

// ---- the end of an iteration -------------------------------------------------------------
void CompetitionManager::checkForFinishedIteration() {
    // isEventAvailable comes through here again and again, so an iteration that is already being
    // finalized, or that was not joined, has to drop out at once.
    if (!_progress || _progress->iterationInFinalizationProcess ||
        _progress->currentIterationId < 0 || !_progress->iterationActivated)
        return;
    if (_progress->grabbedCount > 0) {
        // Set before the dispatch, so a listener that asks isEventAvailable does not raise the
        // event again.
        _progress->iterationInFinalizationProcess = true;
        iterationEndedEvent->dispatch();
    } else {
        // Without a score there is no prize to show, so the iteration closes directly; the reset
        // puts its id back to -1, which stops the next check.
        finishCurrentIteration();
    }
}

bool CompetitionManager::isEventEnded() const {
    return _progress && _progress->iterationInFinalizationProcess;
}

bool CompetitionManager::isNeedToShowPrizeDialog() const {
    if (_progress && _progress->prizeTaken)
        return false;
    // Rests on the place alone: place 4 gives index 3 and true, place 11 gives -1 and false.
    // Whether there are gifts for it is decided in tryGetPreviousPrizeConfig.
    return CompetitionLeagueRewardConfig::getIndexByPlace(correctedPlace()) >= 0;
}

std::int32_t CompetitionManager::prizeChestType() const {
    return CompetitionLeagueRewardConfig::getIndexByPlace(correctedPlace());
}

void CompetitionManager::showPrizeDialog() {
    const std::int32_t chest = prizeChestType();
    if (chest >= 0 && openPrizeDialog)
        openPrizeDialog(chest);
}

std::optional<CompetitionManager::Gifts> CompetitionManager::tryGetPreviousPrizeConfig() {
    if (_configManager->config() || !_progress || _progress->prizeTaken)
        return std::nullopt;
    const bool scored = _progress->iterationActivated && _progress->grabbedCount > 0;
    _configManager->setPreviousConfig();
    // The gifts follow the rules of the iteration that ended: the previous configuration if one is
    // held, else the iteration in the save store, which can still answer after a restart of the
    // game.
    std::optional<config::CompetitionIterationConfig> ended;
    if (const auto& previous = _configManager->prevConfig())
        ended = *previous;
    else if (const auto d = appData(); d && d->competitionData)
        ended = d->competitionData->iterationConfig;
    if (!ended || !scored)
        return std::nullopt;
    std::optional<Gifts> prize;
    bool matched = false;
    const std::int32_t place = correctedPlace();
    for (const auto& entry : ended->rewardConfig) {
        if (entry.leagueId != _progress->currentLeague)
            continue;
        matched = true;
        // The loop goes on after a match, so if two entries name the player's league, the later
        // one decides, even when it has no gift for the place.
        prize = CompetitionLeagueRewardConfig::getPrizeByPlace(place, entry.giftWithPlace);
    }
    return matched ? prize : std::nullopt;
}

std::optional<CompetitionManager::Gifts> CompetitionManager::takePrize() {
    auto prize = tryGetPreviousPrizeConfig();
    const auto d = appData();
    if (!prize || !d || !_progress)
        return std::nullopt;
    // Holds what was really added, so the caller does not show a gift with no count or one that
    // the credit call refused.
    Gifts credited;
    for (const auto& gift : *prize)
        if (gift.count > 0 &&
            dialog::bonusAnimator::BoosterCredit::add(*d, gift.bonusName, gift.count))
            credited.push_back(gift);
    // Marked even when no gift was credited, so the prize is not worked out a second time.
    // _prizeTakenHere is not saved: it tells the run that took the prize from a later one, which
    // finds only the saved mark and finishes the iteration by itself.
    _progress->prizeTaken = true;
    _prizeTakenHere = true;
    d->write();
    if (credited.empty())
        return std::nullopt;
    return credited;
}

void CompetitionManager::finishCurrentIteration() {
    // The order is fixed: the league move reads the score, the place and the joined flag, the
    // reset then wipes them, and the refresh comes last so that the next iteration starts from the
    // clean record.
    tryToChangeLeague();
    if (_progress) {
        _progress->resetCurrentEventIteration();
        saveData();
    }
    refreshEventDataFromConfig();
}

// finishCurrentIteration leads back here through the refresh, but its reset has cleared prizeTaken
// by then, so the second pass returns at once.
void CompetitionManager::finishIterationOfTakenPrize() {
    if (_prizeTakenHere || !_ready || !_progress || !_progress->prizeTaken ||
        !_progress->iterationActivated || _configManager->config())
        return;
    finishCurrentIteration();
}

void CompetitionManager::tryToChangeLeague() {
    if (_configManager->config() || !_progress)
        return;
    // Stays null for a player who did not join or score: the league is then kept, while the joined
    // flag is still cleared and the league still sent.
    const config::CompetitionLeagueConfig* row = nullptr;
    if (_progress->iterationActivated && _progress->grabbedCount > 0)
        row = _configManager->getCurrentLeagueSettings();
    if (row) {
        _progress->currentPlace = correctedPlace();
        // The highest league number in the settings is the ceiling for a promotion, so adding a
        // league there needs no change here.
        std::int32_t highest = 1;
        for (const auto& l : _configManager->settings()->leagues)
            highest = std::max(highest, l.league);
        // Say the upgrade place is 3 and the downgrade place 8: from league 2, place 2 moves up to
        // 3, place 9 drops to 1 and place 5 stays. League 1 cannot drop further. The upgrade is
        // tested first, so it wins where the two ranges overlap.
        if (_progress->currentPlace <= row->upgradePlace)
            _progress->currentLeague = std::min(_progress->currentLeague + 1, highest);
        else if (_progress->currentPlace >= row->downgradePlace)
            _progress->currentLeague = std::max(_progress->currentLeague - 1, 1);
    }
    _progress->iterationActivated = false;
    saveData();
    project::cloud::ParseDB::instance().updatePlayer({{"leagueId", _progress->currentLeague}});
}

// ---- saving ------------------------------------------------------------------------------
void CompetitionManager::saveData() {
    const auto d = appData();
    if (!d || !d->competitionData)
        return;
    // Puts the manager's record back into the store before the write, so that a store which has
    // replaced its own object does not save that one instead.
    if (_progress)
        d->competitionData->progressData = _progress;
    d->write();
}

void CompetitionManager::clearSave() {
    const auto d = appData();
    if (!d || !d->competitionData)
        return;
    // Only the progress is replaced; the saved iteration and event settings stay. As this is a new
    // object, the cloud client has to be handed it too, and saveData then attaches it to the
    // store.
    _progress = std::make_shared<data::CompetitionProgressData>();
    _cloud->setProgress(_progress);
    saveData();
}

void CompetitionManager::clearAllSave() {
    const auto d = appData();
    if (!d)
        return;
    // Drops the saved iteration and event settings as well. The progress is taken from the new
    // record, so that the store, the manager and the cloud client share one object again, and a
    // plain write is enough.
    d->competitionData = std::make_shared<data::CompetitionSaveData>();
    _progress = d->competitionData->progressData;
    _cloud->setProgress(_progress);
    d->write();
}

}  // namespace project::specialEvents::competition::managers
