/*
 * Runs the level-up cycle: a chest is reached and hides, a key must be reached in time, and the
 * opened chest pays boosters before the wait for the next one. A refresh joins the remote settings
 * with the saved record and sets up the controller; after that updates, cloud signals and the
 * controller move the state. The manager works on its own copy of the record, so a change reaches
 * the app data only through saveData. Gifts still owed and the player's segment are kept as well,
 * so that a restart goes on from them.
 */
#include "project/specialEvents/levelUp/LevelUpManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "orrinFramework/util/DynamicValue.h"
#include "orrinFramework/util/NumberRules.h"
#include "orrinFramework/util/TimeUtils.h"
#include "platform/core/Log.h"
#include "platform/core/ServiceContext.h"
#include "project/app/Application.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/ParseDB.h"
#include "project/config/Config.h"
#include "project/data/ActionGE.h"
#include "project/data/AppData.h"
#include "project/data/ItemTypeGE.h"
#include "project/managers/statistic/StatisticManager.h"
#include "project/dialog/bonusAnimator/PendingGrants.h"
#include "project/specialEvents/competition/config/CommonGiftParser.h"
#include "project/specialEvents/levelUp/LevelUpEventController.h"
#include "project/specialEvents/levelUp/LevelUpSavableData.h"
#include "project/util/LogHelper.h"

namespace project::specialEvents::levelUp {

using nlohmann::json;
using orrinFramework::util::NumberRules;
using orrinFramework::util::TimeUtils;
using D = LevelUpData;

namespace {

constexpr const char* LOG_TAG = "levelUp";

// The remote settings of the process are forgotten with the process's services (tests).
[[maybe_unused]] const bool registered =
    platform::core::ServiceContext::atReset([] { LevelUpManager::ParseConfig = nullptr; });

// A chest or key past the last level (-1) is never reached: it has no icon to hide, so the
// state waits for a later anchor instead of a hiding that never ends.
bool isReachedLevel(std::int64_t nextLevel, std::int64_t level) {
    return level > 0 && nextLevel >= level;
}

}  // namespace

LevelUpManager::LevelUpManager() : stateChangedEvent(orrinFramework::util::EventSender::create()) {}

LevelUpManager::~LevelUpManager() {
    // The cloud's events hold this object by plain pointer, so they must let go of it before it is
    // gone.
    if (!_listensToCloud)
        return;
    if (const auto cloud = cloudManager()) {
        cloud->maxDoneLevelUpdatedEvent->removeListener(this, &LevelUpManager::onMaxDoneLevelUpdated);
        cloud->switchPlayerEvent->removeListener(this, &LevelUpManager::onSwitchPlayer);
    }
}

// ---- the registry's interface -------------------------------------------------------------
void LevelUpManager::refreshEventDataFromConfig() {
    // 1.
    if (_eventData && _ready)
        updateEvent();
    // Moves already due were made and saved above under the old settings, before the stored record
    // is read again.
    const auto data = appData();
    if (!data)
        return;
    if (!data->levelUp)
        data->levelUp = std::make_shared<LevelUpSavableData>();
    auto& record = *data->levelUp;
    // 2.
    if (ParseConfig.is_null() && !record.hasConfig()) {
        // No settings, remote or stored: the event rests until a later refresh brings some.
        _ready = false;
        return;
    }
    // 3.
    if (ParseConfig.is_object() && LevelUpConfig::isWithinLimits(ParseConfig) &&
        LevelUpConfig::isAdoptable(ParseConfig, config::Config::VERSION,
                                   app::Application::getDevicePlatform()))
        record.config = ParseConfig;
    // 4.
    _config = LevelUpConfig::parseFromObject(record.config);
    // Remote settings that fail the tests above leave the stored ones in use. The record is a copy
    // and is replaced at each refresh, so take it from the manager each time instead of keeping a
    // pointer to it.
    _eventData = record.data ? std::make_shared<LevelUpData>(*record.data)
                             : std::make_shared<LevelUpData>();
    // weak_from_this gives an empty pointer unless a shared_ptr owns the manager, and the record
    // would then have no host.
    _eventData->setHost(weak_from_this());
    // Changes the parsed settings only, not the stored ones, so each refresh starts again from the
    // plain values. It comes before the update, which reads the key's duration.
    applySegment();
    data->write();
    // 5.
    if (!isEnabled())
        return;
    if (!_controller)
        _controller = LevelUpEventController::create(weak_from_this());
    updateEvent();
    listenCloud();
    // Set last. While it is false updateEvent returns at once, so the first refresh only prepares
    // and moves by time begin with a later update.
    _ready = true;
}

bool LevelUpManager::isEnabled() const {
    if (!_config || !_config->isSwitchedOn())
        return false;
    if (_config->cycleMs() > 0)
        return true;
    // The question is asked often, so the warning is given once for each manager.
    if (!_loggedBadCycle) {
        platform::core::Log::warning(
            LOG_TAG, "settings switched off: key time plus restore time is not positive");
        _loggedBadCycle = true;
    }
    return false;
}

bool LevelUpManager::isLevelReached() const {
    // The level itself must be done: with availableFromLevel at 20, the event opens once level 20
    // is completed, not when it is reached.
    return _config && maxDoneLevel() >= _config->availableFromLevel;
}

// ---- moves ------------------------------------------------------------------------------------
void LevelUpManager::updateEvent() {
    // The steps run in a fixed order and each reads the state again, so a later step sees what an
    // earlier one changed.
    if (!_eventData || !_ready || !isOnAndReached())
        return;
    auto& e = *_eventData;
    // 1. The long-absence correction.
    bool moved = false;
    try {
        moved = e.updateTimeValues();
    } catch (const std::runtime_error& error) {
        // The update ends here with nothing saved by it; the next one tries again.
        platform::core::Log::error(LOG_TAG, error.what());
        return;
    }
    if (moved) {
        saveData();
        // The corrected dates tell which half of the cycle is running. With now at 120, a show
        // time of 100 and a restore start of 50 mean a new search; a show time of 100 and a
        // restore start of 110 mean the key is being restored.
        const auto now = LevelUpConfig::nowDate();
        const bool newSearchBegun =
            e.keyStartRestoreTime < e.keyShowTime && e.keyShowTime < now;
        const bool restoreRunning =
            e.keyShowTime < e.keyStartRestoreTime && e.keyStartRestoreTime < now;
        if (e.chestState == D::STATE_KEY_ON_STAGE) {
            if (newSearchBegun) {
                // Starts the search anew from this moment, so the player gets the whole key time.
                // The dates come before the state, so that whoever answers the new state reads the
                // new search.
                defineKeyPositionAndTime();
                e.changeState(D::STATE_CHEST_HIDED);
                saveData();
            } else if (restoreRunning) {
                // The key was lost during the absence, so the state goes straight to the wait,
                // without the vanishing on the map.
                e.changeState(D::STATE_KEY_LOST);
                saveData();
            }
        } else if ((e.chestState == D::STATE_KEY_LOST || e.chestState == D::STATE_KEY_LOST_INFO) &&
                   newSearchBegun) {
            defineKeyPositionAndTime();
            e.changeState(D::STATE_CHEST_HIDED);
            saveData();
        }
    }
    // 2.
    nextLevelReached();
    // 3. and 4.: the chest delay ends in a later update than the one that starts it.
    if (e.chestState == D::STATE_WAIT_NEXT_CHEST && e.isChestRestore()) {
        e.chestOpenTime = D::CLEARED_DATE;
        // Lets the welcome dialog be offered again for the next chest.
        e.welcomeShowed = false;
        e.changeState(D::STATE_NORMAL);
        saveData();
    }
    if (e.chestState == D::STATE_GIFT_TOOK) {
        // The wait for the next chest is counted from here, when the gift has been taken.
        e.chestOpenTime = LevelUpConfig::nowDate();
        e.changeState(D::STATE_WAIT_NEXT_CHEST);
        saveData();
    }
    // 5.
    if (e.chestState == D::STATE_KEY_LOST && e.isKeyRestored()) {
        // The returned key is placed from the level the player has reached by now, and the
        // find-key dialog is offered again.
        defineKeyPositionAndTime();
        e.changeState(D::STATE_CHEST_HIDED);
        saveData();
    }
    // 6.
    if (e.chestState == D::STATE_KEY_ON_STAGE && !e.isKeyValidByTime()) {
        // Not KEY_LOST at once: this state lets the key on the map play its vanishing, after which
        // the dialog tells of the loss.
        e.changeState(D::STATE_KEY_START_LOST);
        saveData();
    }
}

void LevelUpManager::nextLevelReached() {
    if (!_eventData || !isOnAndReached())
        return;
    auto& e = *_eventData;
    // The level to be played next. With 11 levels done it is 12, so a chest at level 12 counts as
    // reached on arrival, before that level is completed.
    const std::int64_t next = static_cast<std::int64_t>(maxDoneLevel()) + 1;
    if (e.chestState == D::STATE_CHEST_ON_STAGE && isReachedLevel(next, e.getChestLevelNumber())) {
        // The key's time starts here, while the chest is still on the map, so its hiding and the
        // find-key dialog use up part of it.
        defineKeyPositionAndTime();
        e.changeState(D::STATE_CHEST_READY_TO_HIDE);
        saveData();
    } else if (e.chestState == D::STATE_KEY_ON_STAGE &&
               isReachedLevel(next, e.getKeyLevelNumber()) && e.isKeyValidByTime()) {
        // Only a key reached in time gets here. One reached too late is left alone, and the last
        // step of updateEvent starts its loss.
        e.keyShowTime = D::CLEARED_DATE;
        e.changeState(D::STATE_KEY_FOUND);
        saveData();
    }
}

void LevelUpManager::welcomeDialogShowed() {
    if (!_eventData)
        return;
    _eventData->welcomeShowed = true;
    // Kept within the map: with 200 levels and all of them done it is 200, not 201.
    _eventData->levelStartNum = std::min(maxDoneLevel() + 1, maxLevelCount());
    _eventData->changeState(D::STATE_ACTIVE);
    saveData();
}

void LevelUpManager::defineKeyPositionChangeState() {
    if (!_eventData)
        return;
    // Only the state moves here; the key's level and dates were fixed by defineKeyPositionAndTime
    // when the search began.
    _eventData->changeState(D::STATE_KEY_START_SHOW);
    saveData();
}

void LevelUpManager::boostersTook() {
    if (!_eventData)
        return;
    // Whatever landed is paid; nothing more is owed once the gift counts as taken.
    if (const auto data = appData())
        project::dialog::bonusAnimator::PendingGrants::clear(*data, GRANT_SOURCE);
    // Not saved on its own: while the event is on and ready, updateEvent turns this state into
    // WAIT_NEXT_CHEST and saves that.
    _eventData->changeState(D::STATE_GIFT_TOOK);
    updateEvent();
}

void LevelUpManager::defineKeyPositionAndTime() {
    // Callers must have checked that there is a record.
    auto& e = *_eventData;
    const auto now = LevelUpConfig::nowDate();
    e.keyLevel = maxDoneLevel();
    // A key time of 30 minutes puts the restore start 1,800,000 ms after this. Without settings
    // the two dates are equal.
    e.keyShowTime = now;
    // In reals, saturating: a remote key time of any size never overflows the date.
    e.keyStartRestoreTime = NumberRules::toInt64(
        static_cast<double>(now) + TimeUtils::minutesToMs(_config ? _config->keyFoundDuration : 0));
    saveData();
}

void LevelUpManager::saveData() {
    const auto data = appData();
    if (!data || !_eventData)
        return;
    if (!data->levelUp)
        data->levelUp = std::make_shared<LevelUpSavableData>();
    // A new copy each time, so later changes to the manager's record do not show in the app data
    // before the next save.
    data->levelUp->data = std::make_shared<LevelUpData>(*_eventData);
    data->write();
}

void LevelUpManager::clearProgress() {
    if (!_eventData)
        return;
    _eventData->clearProgress();
    saveData();
}

void LevelUpManager::onStateChanged() {
    // One line per move, so a scripted run's log shows the cycle it went through.
    if (_eventData)
        platform::core::Log::info(LOG_TAG, "state " + std::to_string(_eventData->chestState));
    stateChangedEvent->dispatch();
    // The player's segment is marked active when a key begins to show.
    if (_eventData && _eventData->chestState == D::STATE_KEY_START_SHOW)
        updateSegmentRow();
}

// ---- questions ----------------------------------------------------------------------------------
bool LevelUpManager::canShowWelcomeDialog() const {
    // With 100 levels the welcome is offered up to 92 done, since 92 < 93.
    return _eventData && isOnAndReached() && !_eventData->welcomeShowed &&
           maxDoneLevel() < maxLevelCount() - 7;
}

bool LevelUpManager::canShowFindKeyDialog() const {
    // This state follows a chest that has just hidden as well as a lost key that came back, so the
    // dialog serves both.
    return isOnAndReached() && chestState() == D::STATE_CHEST_HIDED;
}

bool LevelUpManager::canShowLostKeyDialog() const {
    // The state lasts until the key-gone dialog is built, so an app closed before that can still
    // offer it.
    return isOnAndReached() && chestState() == D::STATE_KEY_LOST_INFO;
}

bool LevelUpManager::canShowOpenChestDialog() const {
    // The range test leans on the numeric order of the states, from KEY_HIDED (10) to
    // GIFT_START_TAKE (13); a new state numbered in between would be let in too.
    const auto s = chestState();
    // 11 to 13: an opening cut short; the dialog starts again from the closed chest and pays
    // what is still owed.
    return isOnAndReached() && s >= D::STATE_KEY_HIDED && s <= D::STATE_GIFT_START_TAKE;
}

bool LevelUpManager::canHideChest() const { return chestState() == D::STATE_CHEST_READY_TO_HIDE; }

bool LevelUpManager::canHideKey() const { return chestState() == D::STATE_KEY_FOUND; }

bool LevelUpManager::isLevelMapIconAvailable() const {
    const auto s = chestState();
    return isOnAndReached() &&
           (s == D::STATE_CHEST_HIDED || s == D::STATE_KEY_START_SHOW ||
            s == D::STATE_KEY_ON_STAGE || s == D::STATE_KEY_LOST || s == D::STATE_KEY_LOST_INFO);
}

bool LevelUpManager::isKeyActive(bool afterLevelCompleted) const {
    // A key level of 0 or below means there is no level for the key to stand on.
    if (!_ready || !_controller || !_eventData || !isOnAndReached() ||
        _eventData->getKeyLevelNumber() <= 0)
        return false;
    // After a completed level nextLevelReached may already have turned KEY_ON_STAGE into
    // KEY_FOUND, so the found states count only then. A key still on the map must also be in time
    // then.
    switch (_eventData->chestState) {
        case D::STATE_KEY_START_SHOW:
        case D::STATE_KEY_ON_STAGE:
            return !afterLevelCompleted || _eventData->isKeyValidByTime();
        case D::STATE_KEY_FOUND:
        case D::STATE_KEY_START_HIDE:
            return afterLevelCompleted;
        default:
            return false;
    }
}

bool LevelUpManager::isLevelInChestRange(std::int64_t levelNum) const {
    // Both ends belong to the range: a start of 10 and a chest at 15 take in 10 to 15. A chest
    // level of -1 leaves the range empty for real levels.
    return _eventData && _eventData->levelStartNum <= levelNum &&
           levelNum <= _eventData->getChestLevelNumber();
}

bool LevelUpManager::isLevelInKeyRange(std::int64_t levelNum) const {
    return _eventData && _eventData->keyLevel <= levelNum &&
           levelNum <= _eventData->getKeyLevelNumber();
}

bool LevelUpManager::isReadyForLocalNotifications() const {
    if (!_ready || !_controller || !_eventData || !isOnAndReached())
        return false;
    switch (_eventData->chestState) {
        case D::STATE_KEY_START_SHOW:
        case D::STATE_KEY_ON_STAGE:
        case D::STATE_KEY_FOUND:
        case D::STATE_KEY_START_HIDE:
        case D::STATE_KEY_LOST:
        case D::STATE_KEY_LOST_INFO:
            return true;
        default:
            return false;
    }
}

// ---- gifts --------------------------------------------------------------------------------------
std::vector<project::data::GiftBoosterData> LevelUpManager::chooseGiftSet() {
    using competition::config::CommonGiftParser;
    if (!_config || !_eventData)
        return {};
    // Without rotation the first set is paid each time and the stored set number stays as it is.
    if (!_config->hasGiftRotation())
        return CommonGiftParser::parseGiftFromConfig(_config->giftConfig);
    const json* sets[] = {&_config->giftConfig, &_config->giftConfig2, &_config->giftConfig3};
    // A stored set number outside 0..2 is read as 0, so there is always a set.
    const int id = std::clamp(_eventData->prizeSetId, 0, 2);
    auto gifts = CommonGiftParser::parseGiftFromConfig(*sets[id]);
    // The next gift takes the following set: after 2 comes (2 + 1) % 3 = 0. Saving is left to the
    // callers.
    _eventData->prizeSetId = (id + 1) % 3;
    return gifts;
}

std::vector<project::data::GiftBoosterData> LevelUpManager::getGiftData() {
    if (!_config || !_eventData)
        return {};
    const bool rotates = _config->hasGiftRotation();
    // Not a plain getter: each call logs a chest and, with rotation, moves on to the next set, so
    // do not call it just to look.
    logChestEconomy();
    auto gifts = chooseGiftSet();
    if (rotates)
        saveData();
    return gifts;
}

std::vector<project::data::GiftBoosterData> LevelUpManager::startTakeGift() {
    using project::dialog::bonusAnimator::PendingGrants;
    if (!_eventData)
        return {};
    const auto data = appData();
    std::vector<project::data::GiftBoosterData> gifts;
    // A gift started before (the process went during its flight): only its rest is paid.
    const bool resumed = data && PendingGrants::has(*data, GRANT_SOURCE);
    if (resumed) {
        // The rest of the earlier gift is paid as it was recorded; the rotation does not move and
        // the chest is not logged twice.
        gifts = PendingGrants::owed(*data, GRANT_SOURCE);
    } else {
        gifts = chooseGiftSet();
        // Recorded before the state moves, so if the app goes while the boosters fly, the next
        // opening finds what is owed.
        if (data)
            PendingGrants::set(*data, GRANT_SOURCE, gifts);
    }
    _eventData->changeState(D::STATE_GIFT_START_TAKE);
    saveData();
    if (!resumed)
        logChestEconomy();
    return gifts;
}

void LevelUpManager::logChestEconomy() {
    const auto cloud = cloudManager();
    if (!cloud)
        return;
    const auto& log = app().logHelper;
    cloud->logGameEconomy({{"action", project::data::ActionGE::Got},
                           {"itemType", project::data::ItemTypeGE::LevelUpChest},
                           {"itemAmount", 1},
                           {"location", "levelMap"},
                           {"levelNum", log ? log->lastPlayedLevel : 0}});
}

// ---- segments ------------------------------------------------------------------------------------
void LevelUpManager::applySegment() {
    if (!_config || !_config->segmentationEnabled || !_eventData)
        return;
    const auto s = _eventData->chestState;
    // While a key is on the map (states 6 to 9) the stored segment stays in force, so the goal and
    // the time do not change in the middle of a search.
    const bool keyOnMap = s >= D::STATE_KEY_START_SHOW && s <= D::STATE_KEY_START_HIDE;
    const std::int32_t segment = keyOnMap ? _eventData->userSegment : chooseSegment();
    // No segment chosen: the settings keep their own goal and time.
    if (segment < 0)
        return;
    // Segment 3 looks for the group "wins3lvl". A group without both a goal and a timer changes
    // neither value.
    const auto it = _config->groupsConfig.find("wins" + std::to_string(segment) + "lvl");
    if (it == _config->groupsConfig.end() || !it->is_object() || !it->contains("goal") ||
        !it->contains("timer"))
        return;
    using orrinFramework::util::DynamicValue;
    _config->levelsFoundKey = NumberRules::toInt32(DynamicValue::toNumber(it->at("goal")));
    const double timer = DynamicValue::toNumber(it->at("timer"));
    // A timer that is not a finite number becomes 0. If that leaves the whole cycle without
    // length, isEnabled switches the event off.
    _config->keyFoundDuration = NumberRules::isFiniteNumber(timer) ? timer : 0;
}

std::int32_t LevelUpManager::chooseSegment() {
    auto& e = *_eventData;
    const auto now = LevelUpConfig::nowDate();
    // The segment is chosen at most once a day; later calls on that day return the stored one.
    if (TimeUtils::isTheSameDays(e.userSegmentDate, now))
        return e.userSegment;
    // Too few days of play give -1, and the stored segment and its date stay untouched.
    const auto& statistics = app().statisticManager;
    if (!statistics || statistics->getSavedDaysCount(false) < ADAPTIVE_SYSTEM_MIN_DAYS)
        return -1;
    const double average = statistics->getAveragePassedLevelsCount(false, ADAPTIVE_SYSTEM_MIN_DAYS);
    // Rounded first, then limited: an average of 2.5 becomes 3, and the result never passes
    // MAX_SEGMENT.
    e.userSegment = NumberRules::toInt32(
        NumberRules::clamp(NumberRules::roundHalfUp(average), 0, MAX_SEGMENT));
    e.userSegmentDate = now;
    // The old id names the row of an earlier choice; kept, it would make updateSegmentRow write to
    // that row.
    e.userSegmentRecordId.clear();
    saveData();
    postSegmentRow(false);
    return e.userSegment;
}

void LevelUpManager::postSegmentRow(bool activeLevelUp) {
    const auto& e = *_eventData;
    json row = {{"segment", e.userSegment}, {"activeLevelUp", activeLevelUp}};
    // The reply belongs to the segment of that day; a newer choice or another player's record
    // keeps its own id.
    const std::weak_ptr<LevelUpManager> weak = weak_from_this();
    const auto segment = e.userSegment;
    const auto date = e.userSegmentDate;
    cloud::ParseDB::saveLevelUpData(
        row,
        [weak, segment, date](const json& reply) {
            const auto self = weak.lock();
            if (!self || !self->_eventData)
                return;
            auto& d = *self->_eventData;
            if (d.userSegment != segment || d.userSegmentDate != date)
                return;
            const auto it = reply.is_object() ? reply.find("objectId") : reply.end();
            // An id that is missing, not a string or too long is stored as empty, and the next
            // update then posts a new row.
            d.userSegmentRecordId =
                reply.is_object() && it != reply.end() && it->is_string() &&
                        it->get_ref<const std::string&>().size() <= D::MAX_RECORD_ID_LENGTH
                    ? it->get<std::string>()
                    : std::string();
            self->saveData();
        },
        [](const auto&) {});
}

void LevelUpManager::updateSegmentRow() {
    // The caller must have checked the record; a negative segment means none was chosen.
    if (!_config || !_config->segmentationEnabled || _eventData->userSegment < 0)
        return;
    // Without an id, because no usable reply has come, a new row is posted already marked active.
    if (_eventData->userSegmentRecordId.empty())
        postSegmentRow(true);
    else
        cloud::ParseDB::updateLevelUpData({{"activeLevelUp", true}},
                                          _eventData->userSegmentRecordId);
}

// ---- cloud events --------------------------------------------------------------------------------
void LevelUpManager::listenCloud() {
    // Each successful refresh comes through here, and the flag keeps the listeners from being
    // added twice.
    if (_listensToCloud)
        return;
    // Without a cloud the flag stays false, so the next refresh tries again.
    const auto cloud = cloudManager();
    if (!cloud)
        return;
    cloud->maxDoneLevelUpdatedEvent->addListener(this, &LevelUpManager::onMaxDoneLevelUpdated);
    cloud->switchPlayerEvent->addListener(this, &LevelUpManager::onSwitchPlayer);
    _listensToCloud = true;
}

// A level count that grows through the cloud can reach the chest or the key; the steps that depend
// on time wait for the next update.
void LevelUpManager::onMaxDoneLevelUpdated() { nextLevelReached(); }

// The progress belongs to the player who left, so it is cleared and saved at once; the settings
// stay.
void LevelUpManager::onSwitchPlayer() { clearProgress(); }

// ---- the state record's host ---------------------------------------------------------------------
std::int32_t LevelUpManager::maxDoneLevel() const {
    const auto data = appData();
    return data ? data->maxDoneLevel() : 0;
}

std::int32_t LevelUpManager::maxLevelCount() const {
    // Without app data both counts are 0, and since 0 < 0 - 7 is false, no welcome is offered.
    const auto data = appData();
    return data ? data->maxLevelCount() : 0;
}

}  // namespace project::specialEvents::levelUp
