// The level-up event's manager on a save store in memory, a scripted cloud and a device clock of
// the test's: adoption of the remote settings, the state machine as one table (under two time
// zones), whole cycles driven the way the map and the dialogs drive them, segments, gift sets
// and the reminder.
//
// Sections: fixture; adoption; the state record; the state machine; whole cycles; segments;
// gift sets; the reminder; the cloud's events.
#include "project/specialEvents/levelUp/LevelUpManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Log.h"
#include "platform/notifications/NotificationServices.h"
#include "platform/store/Date.h"
#include "project/app/Application.h"
#include "project/cloud/CloudManager.h"
#include "project/config/NotificationsConfig.h"
#include "project/data/AppDataFixture.h"
#include "project/managers/statistic/StatisticManager.h"
#include "project/managers/statistic/data/StatisticSavableData.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/levelUp/LevelUpConfig.h"
#include "project/specialEvents/levelUp/LevelUpEventController.h"
#include "project/specialEvents/levelUp/LevelUpNotificationManager.h"
#include "project/specialEvents/levelUp/LevelUpSavableData.h"
#include "support/game/LevelUpWorld.h"
#include "support/notifications/FakeLocalNotifications.h"

namespace {

using nlohmann::json;
using platform::net::Method;
using project::specialEvents::levelUp::LevelUpConfig;
using project::specialEvents::levelUp::LevelUpData;
using project::specialEvents::levelUp::LevelUpManager;
using project::specialEvents::levelUp::LevelUpSavableData;
using support::game::LevelUpSettings;
using support::game::LevelUpWorld;
using D = LevelUpData;

// Milliseconds, the unit of the device clock and of the record's dates. The tables below give
// their times in minutes and multiply by this.
constexpr std::int64_t MIN = 60'000;
constexpr std::int64_t HOUR = 60 * MIN;

// Runs under a given time zone and restores the previous one.
class ZoneGuard {
public:
    // The old value is copied into a string before setenv(), because the pointer from getenv() may
    // no longer be valid once the environment changes. `_had` keeps "not set" apart from "set to
    // an empty string", so the destructor can put back exactly what was there.
    explicit ZoneGuard(const char* tz) {
        const char* old = std::getenv("TZ");
        _had = old != nullptr;
        if (_had)
            _old = old;
        setenv("TZ", tz, 1);
        // The C library may keep the zone it read earlier, so changing the variable is not enough.
        // tzset() makes it read TZ again, here and once more after the restore.
        tzset();
    }
    ~ZoneGuard() {
        if (_had)
            setenv("TZ", _old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool _had = false;
    std::string _old;
};

// ---- fixture -------------------------------------------------------------------------------
class LevelUpManagerTest : public support::appdata::AppDataFixture {
protected:
    // 2027-03-14 08:00 UTC: three hours after New York moved its clocks, so the rows' dates of
    // the night before lie on both sides of the change there.
    static constexpr std::int64_t NOW = 1'805'011'200'000;

    // The base comes first, as it provides the clock and the store. The clock is set before
    // start(), so the app data is loaded at NOW and not at some other time. The fake notifications
    // are registered last, in time for a test that creates the reminder's manager.
    void SetUp() override {
        AppDataFixture::SetUp();
        clock->setNowMs(NOW);
        data = start();
        data->setPlayerId("me");
        acceptPosts();
        platform::notifications::NotificationServices::setLocal(local);
    }
    // The manager is let go while the app data it works on still exists. ParseConfig is static and
    // the statistic manager hangs on the application singleton, so both would outlive the test and
    // reach the next one, or the next case after fresh(), if they were not cleared here.
    void TearDown() override {
        manager.reset();
        LevelUpManager::ParseConfig = nullptr;
        project::app::Application::instance().statisticManager.reset();
        AppDataFixture::TearDown();
    }
    // A new process over a fresh store: the next case of a table starts from nothing.
    void fresh() {
        TearDown();
        SetUp();
    }
    std::int64_t now() const { return clock->nowMs(); }
    // Builds the manager over a prepared record and a number of finished levels, and keeps it in
    // the member so that TearDown() can release it. Without a third argument the settings are the
    // standard ones: chest 2 levels on, key 4 levels on, 120 minutes to find the key, 2 hours to
    // restore it, 72 hours between chests.
    std::shared_ptr<LevelUpManager> make(std::int32_t maxDone, const D& record,
                                         const json& settings = LevelUpWorld::settings()) {
        manager = LevelUpWorld::make(maxDone, record, settings);
        return manager;
    }
    // The state as the save store holds it after the last flush.
    std::optional<json> savedData() const {
        // The checks run from the outer key inwards, because reading an absent key of a const json
        // object is undefined. A record saved as null counts as no record, as in a new store.
        const auto s = stored();
        if (!s.contains("levelUp") || !s["levelUp"].contains("data") || s["levelUp"]["data"].is_null())
            return std::nullopt;
        return s["levelUp"]["data"];
    }
    int savedState() const {
        const auto d = savedData();
        // Without a saved record the answer is -100, so a comparison reports a plain number and no
        // empty optional is dereferenced.
        return d ? (*d)["chestState"].get<int>() : -100;
    }
    // Needs a saved record, since the optional is dereferenced unchecked. A value that cannot be
    // read as a date gives -1.
    std::int64_t savedDate(const char* key) const {
        return platform::store::dateMs((*savedData())[key]).value_or(-1);
    }
    // Filters everything sent so far, not just what is new, so a count grows through a test: 2
    // after an earlier 1 means one more row. Parsing is told not to throw, so a body that is no
    // JSON still takes its place in the count as a discarded value.
    std::vector<json> segmentRows(Method method) const {
        std::vector<json> rows;
        for (const auto& s : http->sent())
            if (s.request.method == method &&
                s.request.url.find("classes/LevelUpSegmentation") != std::string::npos)
                rows.push_back(json::parse(s.request.body.value_or("null"), nullptr, false));
        return rows;
    }
    // Days of play before today with these wins each (the newest last).
    void playedDays(const std::vector<int>& wins) {
        // The history is replaced and not extended, so a second call within a test describes the
        // days afresh, relative to the clock as it then stands.
        data->statisticData->pastDaysData.clear();
        for (std::size_t i = 0; i < wins.size(); ++i) {
            // With three wins the days lie 72, 48 and 24 hours before now: index 0 gives 3 - 0 = 3
            // days back, index 2 gives 1. Today itself gets no entry.
            project::managers::statistic::data::OneDayData day(
                now() - static_cast<std::int64_t>(wins.size() - i) * 24 * HOUR);
            day.winCount = wins[i];
            data->statisticData->pastDaysData.push_back(day);
        }
        data->write();
        // A new statistic manager is made after the history has been written, so it starts out
        // with these days and not with those of an earlier call.
        project::app::Application::instance().statisticManager =
            std::make_shared<project::managers::statistic::StatisticManager>();
    }

    std::shared_ptr<project::data::AppData> data;
    std::shared_ptr<LevelUpManager> manager;
    // Made once per test object. fresh() registers this same object again, so a reminder from an
    // earlier case may still be in it.
    std::shared_ptr<support::notifications::FakeLocalNotifications> local =
        std::make_shared<support::notifications::FakeLocalNotifications>();
};

// ---- adoption ------------------------------------------------------------------------------
TEST_F(LevelUpManagerTest, AdoptsTheRemoteSettingsOnlyWhenTheBuildMayRunThem) {
    // The standard settings open the event from level 10. The variants below say 5, so the number
    // found later tells which settings are in force, the kept ones or the received ones.
    const json good = LevelUpWorld::settings();
    json noIos = good;
    noIos.erase("minIos");
    noIos["availableFromLevel"] = 5;
    json tooNew = good;
    tooNew["minAndroid"] = 375;
    tooNew["availableFromLevel"] = 5;
    json exact = good;
    exact["minAndroid"] = 374;
    exact["availableFromLevel"] = 5;
    // A null `received` stands for a run in which the cloud delivered no settings. In rows that
    // end not ready, the 0 in `availableFromLevel` is a filler and is not compared.
    struct Case {
        const char* name;
        std::optional<json> adoptedBefore;  // what an earlier run left in the store
        json received;
        bool ready;
        std::int32_t availableFromLevel;  // of the settings in force
    };
    const Case cases[] = {
        {"nothing received, nothing kept", std::nullopt, nullptr, false, 0},
        {"received and adoptable", std::nullopt, good, true, 10},
        {"received without minIos, nothing kept", std::nullopt, noIos, false, 0},
        {"received without minIos, one kept", good, noIos, true, 10},
        {"minAndroid 375 stays out", good, tooNew, true, 10},
        {"minAndroid 374 comes in", good, exact, true, 5},
        {"offline: the kept one", good, nullptr, true, 10},
    };
    for (const auto& c : cases) {
        fresh();
        if (c.adoptedBefore) {
            // The earlier run is played through the store: its settings are written, then
            // restart() loads them again. `data` has to take the new object, or the steps below
            // would change the app data of the process that has ended.
            data->levelUp->config = *c.adoptedBefore;
            data->write();
            data = restart();
        }
        // Set before the refresh, which takes the received settings from here. Twelve finished
        // levels lie past both 5 and 10, so the level does not separate the cases.
        LevelUpManager::ParseConfig = c.received;
        data->setMaxDoneLevel(12);
        manager = std::make_shared<LevelUpManager>();
        manager->refreshEventDataFromConfig();
        EXPECT_EQ(manager->IsEventReady(), c.ready) << c.name;
        if (c.ready) {
            EXPECT_EQ(manager->config()->availableFromLevel, c.availableFromLevel) << c.name;
            // The store must agree with the live settings, both when new ones were adopted and
            // when the kept ones stayed. The next start without a connection depends on it, as the
            // "offline" row shows.
            EXPECT_EQ(stored()["levelUp"]["config"]["availableFromLevel"], c.availableFromLevel)
                << c.name;
            EXPECT_TRUE(manager->controller()) << c.name;
        }
    }
}

TEST_F(LevelUpManagerTest, AZeroCycleCountsAsOffAndIsLoggedOnce) {
    int warnings = 0;
    // The sink counts warnings under the event's tag and ignores other output. It holds a
    // reference to a local variable, so it has to be taken off again before this test returns.
    platform::core::Log::setSink([&](platform::core::LogLevel level, std::string_view tag,
                                     std::string_view) {
        if (level == platform::core::LogLevel::Warning && tag == "levelUp")
            ++warnings;
    });
    // Nine hours away would normally move this record: with the standard cycle of 2 + 2 hours the
    // state machine table expects CHEST_HIDED after an update. Here it must stay put, which shows
    // that a zero cycle stops the event and does not merely find nothing to do.
    const D keyOnMap = LevelUpWorld::record(D::STATE_KEY_ON_STAGE, [&](D& d) {
        d.keyShowTime = now() - 9 * HOUR;
        d.keyStartRestoreTime = now() - 9 * HOUR;
    });
    make(20, keyOnMap, LevelUpWorld::settings({.keyHours = 0, .restoreHours = 0}));
    // Three rounds of refresh and update, each of which meets the zero cycle again, while the
    // warning is expected once in all.
    for (int i = 0; i < 3; ++i) {
        manager->refreshEventDataFromConfig();
        manager->updateEvent();
    }
    platform::core::Log::setSink(nullptr);
    EXPECT_FALSE(manager->IsEventReady());
    EXPECT_FALSE(manager->isEnabled());
    EXPECT_EQ(manager->chestState(), D::STATE_KEY_ON_STAGE) << "nothing moves";
    EXPECT_EQ(savedDate("keyShowTime"), now() - 9 * HOUR);
    EXPECT_EQ(warnings, 1);
    // The record's own correction still refuses such a cycle, changing nothing.
    EXPECT_THROW(manager->eventData()->updateTimeValues(), std::runtime_error);
    EXPECT_EQ(manager->eventData()->keyShowTime, now() - 9 * HOUR);
}

// ---- the state record -----------------------------------------------------------------------
TEST_F(LevelUpManagerTest, ANewRecordAndItsDerivedValues) {
    // A default record has no start level, so there is no chest level and the answer is -1. Its
    // key anchor is 0, which still yields a key level: 0 + 4 + 1 = 5.
    make(20, D());
    const auto& e = *manager->eventData();
    EXPECT_EQ(e.getChestLevelNumber(), -1);
    EXPECT_EQ(e.getKeyLevelNumber(), 4 + 1);
    EXPECT_EQ(e.getTimeTillKeyEnd(), 0);
    EXPECT_EQ(e.getTimeTillKeyRestore(), 0);
    EXPECT_TRUE(e.isKeyRestored());
    EXPECT_FALSE(e.isKeyValidByTime());

    // The live record is edited in place from here on, without saving. That is enough, because the
    // derived values are computed from the fields at the time of the call.
    auto& live = *manager->eventData();
    live.keyShowTime = now();
    // At zero elapsed time the key does not count as running, and a show time in the future is
    // treated the same way. Callers therefore get -1 for "no valid countdown" and not the full 120
    // minutes or more.
    EXPECT_EQ(live.getTimeTillKeyEnd(), -1) << "a key shown exactly now";
    EXPECT_FALSE(live.isKeyValidByTime());
    live.keyShowTime = now() + HOUR;
    EXPECT_EQ(live.getTimeTillKeyEnd(), -1) << "a clock set back";
    live.keyShowTime = now() - 30 * MIN;
    // 120 minutes to find the key less the 30 that have passed.
    EXPECT_EQ(live.getTimeTillKeyEnd(), 90 * MIN);
    // The key would stand on maxLevelCount - 4 + 4 + 1, one past the last level, so there is no
    // key level.
    live.keyLevel = data->maxLevelCount() - 4;
    EXPECT_EQ(live.getKeyLevelNumber(), -1) << "beyond the last level";
    // The largest 32-bit value: adding the chest's 2 levels in that width would overflow, which is
    // undefined for signed numbers. The answer has to be -1 and not a wrapped negative level.
    live.levelStartNum = 2147483647;
    EXPECT_EQ(live.getChestLevelNumber(), -1) << "no overflow";
    // Two levels further on is maxLevelCount - 5, still inside the game, so the real number comes
    // back.
    live.levelStartNum = data->maxLevelCount() - 7;
    EXPECT_EQ(manager->config()->levelsFoundChest, 2);
    EXPECT_EQ(live.getChestLevelNumber(), data->maxLevelCount() - 5);
}

TEST_F(LevelUpManagerTest, TheStoredRecordReadsBack) {
    // The fields get values unlike those of a default record, so one that toObject() or
    // parseFromObject() dropped would show up as a difference after the round trip.
    D d = LevelUpWorld::record(D::STATE_KEY_LOST, [&](D& r) {
        r.levelStartNum = 21;
        r.keyLevel = 22;
        r.chestOpenTime = now() - HOUR;
        r.keyShowTime = now() - 2 * HOUR;
        r.keyStartRestoreTime = now() - MIN;
        r.welcomeShowed = true;
        r.userSegment = 3;
        r.userSegmentDate = now() - 24 * HOUR;
        r.userSegmentRecordId = "abc";
        r.prizeSetId = 2;
    });
    // The trip goes through text and not just through a json object, as it does with a real save.
    const auto back = D::parseFromObject(json::parse(d.toObject().dump()));
    EXPECT_EQ(back->toObject(), d.toObject());
    // Pins the number of keys in the saved form. Adding or removing a field has to be reflected
    // here and in the record built above.
    EXPECT_EQ(back->toObject().size(), 12u);

    // Damaged or partial input, one fault per row. A bad field falls back to its cleared or
    // default value while the rest of the record is still read, so one broken value does not cost
    // the player the whole record. An over-long row id is dropped altogether and not cut short.
    struct Case {
        const char* name;
        json in;
        std::function<void(const D&)> check;
    };
    const Case cases[] = {
        {"null", nullptr, [](const D& r) { EXPECT_EQ(r.toObject(), D().toObject()); }},
        {"missing keys are cleared", {{"chestState", 5}},
         [](const D& r) {
             EXPECT_EQ(r.chestState, 5);
             EXPECT_EQ(r.levelStartNum, D::CLEARED_LEVEL_START);
             EXPECT_EQ(r.keyShowTime, D::CLEARED_DATE);
         }},
        {"a state no record holds", {{"chestState", 42}},
         [](const D& r) { EXPECT_EQ(r.chestState, D::STATE_NONE); }},
        {"a segment beyond 6", {{"userSegment", 9}},
         [](const D& r) { EXPECT_EQ(r.userSegment, -1); }},
        {"a gift set beyond 2", {{"prizeSetId", 5}},
         [](const D& r) { EXPECT_EQ(r.prizeSetId, 0); }},
        {"a date as plain milliseconds", {{"keyShowTime", 123456}},
         [](const D& r) { EXPECT_EQ(r.keyShowTime, 123456); }},
        {"a date that is text", {{"keyShowTime", "yesterday"}},
         [](const D& r) { EXPECT_EQ(r.keyShowTime, D::CLEARED_DATE); }},
        {"an over-long row id", {{"userSegmentRecordId", std::string(500, 'x')}},
         [](const D& r) { EXPECT_EQ(r.userSegmentRecordId, ""); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(*D::parseFromObject(c.in));
    }

    // The saved record of the store: both members null when new.
    EXPECT_EQ(LevelUpSavableData().toObject(), json({{"config", nullptr}, {"data", nullptr}}));
    // The settings are kept as the raw json they arrived as, here with a single key, while the
    // state is turned into a typed record.
    const auto saved = LevelUpSavableData::fromObject({{"config", {{"name", "levelUp"}}},
                                                      {"data", d.toObject()}});
    EXPECT_EQ(saved->config, json({{"name", "levelUp"}}));
    ASSERT_TRUE(saved->data);
    EXPECT_EQ(saved->data->toObject(), d.toObject());
    // Input of the wrong shape as a whole, and members of the wrong type inside an object, both
    // end as a saved record without settings or state. Reading does not throw.
    for (const json& bad : {json(nullptr), json("x"), json({{"config", 3}, {"data", "y"}})}) {
        const auto r = LevelUpSavableData::fromObject(bad);
        EXPECT_FALSE(r->hasConfig());
        EXPECT_FALSE(r->hasData());
    }
}

TEST_F(LevelUpManagerTest, ClearingKeepsTheKeysAnchorAndTellsNoOne) {
    // A record in the middle of a search, with a start level, dates and the welcome flag set, so
    // that clearing has something to remove from each of them.
    make(26, LevelUpWorld::record(D::STATE_KEY_ON_STAGE, [&](D& d) {
             d.keyLevel = 22;
             d.levelStartNum = 21;
             d.keyShowTime = now() - MIN;
             d.keyStartRestoreTime = now() + 119 * MIN;
             d.welcomeShowed = true;
         }));
    int raised = 0;
    manager->stateChangedEvent->addListener([&] { ++raised; });
    // The saved values checked below are there without a call to saveData(), so clearing writes
    // the record itself. The anchor 22 stays, and the key level is still 22 + 4 + 1 = 27.
    manager->clearProgress();
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(savedState(), D::STATE_NONE);
    EXPECT_EQ((*savedData())["keyLevel"], 22);
    EXPECT_EQ(manager->eventData()->getKeyLevelNumber(), 22 + 4 + 1);
    EXPECT_EQ((*savedData())["welcomeShowed"], false);
    EXPECT_EQ(savedDate("keyShowTime"), D::CLEARED_DATE);
}

// ---- the state machine -------------------------------------------------------------------------
enum class Act {
    Update,
    NextLevel,
    Welcome,
    ChestOnStage,
    HideChest,
    ChestHided,
    KeyFindDialog,
    KeyOnStage,
    HideKey,
    KeyHided,
    ChestStartOpen,
    GaveBoosters,
    TakeGift,
    BoostersTook,
    KeyLostByTime,
    ShowInfo,
    KeyLostInfo,
    RestoreTimer,
    Clear,
};

// Update and Clear go to the manager, RestoreTimer is two manager calls, and the rest go through
// the controller, as they do in the game. The controller is dereferenced before the switch, so
// even Update needs a manager that is ready; the table asserts that first.
void act(LevelUpManager& m, Act a) {
    auto& c = *m.controller();
    switch (a) {
        case Act::Update: m.updateEvent(); break;
        case Act::NextLevel: c.nextLevelReached(); break;
        case Act::Welcome: c.welcomeDialogShowed(); break;
        case Act::ChestOnStage: c.chestOnStage(); break;
        case Act::HideChest: c.startHideChestAnimation(); break;
        case Act::ChestHided: c.chestHided(); break;
        case Act::KeyFindDialog: c.keyFindDialogShowed(); break;
        case Act::KeyOnStage: c.keyOnStage(); break;
        case Act::HideKey: c.startHideKeyNormalAnimation(); break;
        case Act::KeyHided: c.keyHided(); break;
        case Act::ChestStartOpen: c.chestStartOpen(); break;
        case Act::GaveBoosters: c.chestReadyGaveBoosters(); break;
        case Act::TakeGift: c.startTakeGift(); break;
        case Act::BoostersTook: c.boostersTook(); break;
        case Act::KeyLostByTime: c.keyLostByTime(); break;
        case Act::ShowInfo: c.changeStateToShowInfo(); break;
        case Act::KeyLostInfo: c.keyLostInfoShowed(); break;
        case Act::RestoreTimer:
            // The order matters. The update notices that the restore time is over and moves
            // KEY_LOST to CHEST_HIDED; the second call then takes it on to KEY_START_SHOW. Without
            // the update first, the record would still be waiting for its key.
            m.updateEvent();
            m.defineKeyPositionChangeState();
            break;
        case Act::Clear: m.clearProgress(); break;
    }
}

// One transition: the state before, the action, the state after. Rows fill the fields by position,
// so the order here is part of the table, and a new field belongs at the end with a default. Times
// are offsets from now, because fresh() sets the clock again for every row.
struct Row {
    const char* name;
    int from;
    Act action;
    int to;
    int maxDone = 22;
    // The record's dates, minutes from now (nullopt: cleared).
    std::optional<std::int64_t> keyShow = std::nullopt;
    // When the key's own time runs out and the restore wait begins. With the standard settings it
    // lies 120 minutes after the key was shown, as in -10 and 110.
    std::optional<std::int64_t> restoreStart = std::nullopt;
    std::optional<std::int64_t> chestOpen = std::nullopt;
    // Expected afterwards, minutes from now (nullopt: not checked; INT64_MIN: cleared).
    std::optional<std::int64_t> keyShowAfter = std::nullopt;
    std::optional<std::int64_t> restoreStartAfter = std::nullopt;
    std::optional<std::int64_t> chestOpenAfter = std::nullopt;
    // The level from which the key's distance is counted; nullopt leaves it unchecked.
    std::optional<int> keyLevelAfter = std::nullopt;
    int stateEvents = -1;  // -1: at least one when the state changed
};

// Marks an expected date as "cleared". It is far outside the offsets the rows use and is replaced
// by the record's own constant before comparing, so it is not multiplied into minutes.
constexpr std::int64_t CLEARED = INT64_MIN;

// The body shared by the two time zones. The fixture's helpers are protected, so a free function
// cannot call them; the tests pass them in as lambdas made inside the class.
void runStateMachine(LevelUpManagerTest& t, const std::function<void()>& fresh,
                     const std::function<std::shared_ptr<LevelUpManager>(int, const D&)>& make,
                     const std::function<std::int64_t()>& now,
                     const std::function<int()>& savedState,
                     const std::function<std::optional<json>()>& savedData) {
    (void)t;
    // Settings: chest 2 levels on, key 4 levels on, key time 120 min, restore 2 h, delay 72 h.
    const Row rows[] = {
        {"welcome from none", D::STATE_NONE, Act::Welcome, D::STATE_ACTIVE},
        {"welcome from normal", D::STATE_NORMAL, Act::Welcome, D::STATE_ACTIVE},
        {"chest appears", D::STATE_ACTIVE, Act::ChestOnStage, D::STATE_CHEST_ON_STAGE},
        {"chest level reached", D::STATE_CHEST_ON_STAGE, Act::NextLevel,
         D::STATE_CHEST_READY_TO_HIDE, 22, {}, {}, {}, 0, 120, {}, 22},
        {"chest level not yet", D::STATE_CHEST_ON_STAGE, Act::NextLevel, D::STATE_CHEST_ON_STAGE,
         21, {}, {}, {}, CLEARED, CLEARED, {}, {}, 0},
        {"chest hides", D::STATE_CHEST_READY_TO_HIDE, Act::HideChest, D::STATE_CHEST_START_HIDE},
        {"chest gone", D::STATE_CHEST_START_HIDE, Act::ChestHided, D::STATE_CHEST_HIDED},
        {"find key, time left", D::STATE_CHEST_HIDED, Act::KeyFindDialog, D::STATE_KEY_START_SHOW,
         22, -10, 110},
        {"find key, time over", D::STATE_CHEST_HIDED, Act::KeyFindDialog, D::STATE_KEY_LOST_INFO,
         22, -130, -10},
        {"key appears", D::STATE_KEY_START_SHOW, Act::KeyOnStage, D::STATE_KEY_ON_STAGE},
        {"key level reached in time", D::STATE_KEY_ON_STAGE, Act::NextLevel, D::STATE_KEY_FOUND,
         26, -10, 110, {}, CLEARED},
        {"key level not yet", D::STATE_KEY_ON_STAGE, Act::NextLevel, D::STATE_KEY_ON_STAGE, 25,
         -10, 110, {}, -10, {}, {}, {}, 0},
        {"key level reached too late", D::STATE_KEY_ON_STAGE, Act::NextLevel,
         D::STATE_KEY_ON_STAGE, 26, -130, -10, {}, -130, {}, {}, {}, 0},
        {"key time over", D::STATE_KEY_ON_STAGE, Act::Update, D::STATE_KEY_START_LOST, 22, -130,
         -10},
        {"key countdown ends", D::STATE_KEY_ON_STAGE, Act::KeyLostByTime,
         D::STATE_KEY_START_LOST, 22, -10, 110},
        {"long absence, a new search began", D::STATE_KEY_ON_STAGE, Act::Update,
         D::STATE_CHEST_HIDED, 22, -9 * 60, -7 * 60, {}, 0, 120, {}, 22},
        {"long absence, a restore wait runs", D::STATE_KEY_ON_STAGE, Act::Update, D::STATE_KEY_LOST,
         22, -7 * 60, -5 * 60, {}, -3 * 60, -60},
        {"key hides", D::STATE_KEY_FOUND, Act::HideKey, D::STATE_KEY_START_HIDE},
        {"key gone", D::STATE_KEY_START_HIDE, Act::KeyHided, D::STATE_KEY_HIDED},
        {"chest opens", D::STATE_KEY_HIDED, Act::ChestStartOpen, D::STATE_CHEST_START_OPEN},
        {"chest open", D::STATE_CHEST_START_OPEN, Act::GaveBoosters,
         D::STATE_CHEST_READY_GAVE_BOOSTERS},
        {"gift flies", D::STATE_CHEST_READY_GAVE_BOOSTERS, Act::TakeGift, D::STATE_GIFT_START_TAKE},
        {"gift taken, then the delay", D::STATE_GIFT_START_TAKE, Act::BoostersTook,
         D::STATE_WAIT_NEXT_CHEST, 22, {}, {}, {}, {}, {}, 0},
        {"taken, the update starts the delay", D::STATE_GIFT_TOOK, Act::Update,
         D::STATE_WAIT_NEXT_CHEST, 22, {}, {}, {}, {}, {}, 0},
        {"delay over", D::STATE_WAIT_NEXT_CHEST, Act::Update, D::STATE_NORMAL, 22, {}, {}, -73 * 60,
         {}, {}, CLEARED},
        {"delay running", D::STATE_WAIT_NEXT_CHEST, Act::Update, D::STATE_WAIT_NEXT_CHEST, 22, {},
         {}, -71 * 60, {}, {}, -71 * 60, {}, 0},
        {"loss shown", D::STATE_KEY_START_LOST, Act::ShowInfo, D::STATE_KEY_LOST_INFO},
        {"loss told, from 18", D::STATE_KEY_LOST_INFO, Act::KeyLostInfo, D::STATE_KEY_LOST},
        {"loss told, from 17", D::STATE_KEY_START_LOST, Act::KeyLostInfo, D::STATE_KEY_LOST},
        {"loss told, from 7", D::STATE_KEY_ON_STAGE, Act::KeyLostInfo, D::STATE_KEY_LOST, 22, -10,
         110},
        {"key restored", D::STATE_KEY_LOST, Act::Update, D::STATE_CHEST_HIDED, 22, -200, -125, {},
         0, 120, {}, 22},
        {"key not yet restored", D::STATE_KEY_LOST, Act::Update, D::STATE_KEY_LOST, 22, -180, -60,
         {}, -180, -60, {}, {}, 0},
        {"long absence in 15", D::STATE_KEY_LOST, Act::Update, D::STATE_CHEST_HIDED, 22, -9 * 60,
         -7 * 60, {}, 0, 120, {}, 22},
        {"long absence in 18", D::STATE_KEY_LOST_INFO, Act::Update, D::STATE_CHEST_HIDED, 22,
         -9 * 60, -7 * 60, {}, 0, 120, {}, 22},
        {"restore timer in 15", D::STATE_KEY_LOST, Act::RestoreTimer, D::STATE_KEY_START_SHOW, 22,
         -200, -125},
        {"cleared", D::STATE_KEY_ON_STAGE, Act::Clear, D::STATE_NONE, 22, -10, 110, {}, CLEARED,
         CLEARED, {}, 22, 0},
    };
    // Turns a row's offset into a date. The clock does not move while a row runs, so dates made
    // before the action and those expected after it share the same now.
    const auto minutes = [&](std::int64_t m) { return now() + m * MIN; };
    for (const auto& r : rows) {
        fresh();
        D record = LevelUpWorld::record(r.from, [&](D& d) {
            d.levelStartNum = 21;
            d.keyLevel = 22;
            // The states are ordered numbers, and those beyond NORMAL are reached after the
            // welcome, so the flag is set to match the state.
            d.welcomeShowed = r.from > D::STATE_NORMAL;
            if (r.keyShow)
                d.keyShowTime = minutes(*r.keyShow);
            if (r.restoreStart)
                d.keyStartRestoreTime = minutes(*r.restoreStart);
            if (r.chestOpen)
                d.chestOpenTime = minutes(*r.chestOpen);
        });
        auto m = make(r.maxDone, record);
        // Stops here if the manager is not ready, since act() would dereference a controller that
        // may not exist. The assertion leaves this function, so the remaining rows are not run.
        ASSERT_TRUE(m->IsEventReady()) << r.name;
        int events = 0;
        // Added after make(), so that only what the action raises is counted and not what happened
        // while the manager was set up.
        m->stateChangedEvent->addListener([&] { ++events; });
        act(*m, r.action);
        EXPECT_EQ(m->chestState(), r.to) << r.name;
        // Read from the store and not from memory: the test has not saved anything, so the action
        // must have done it.
        EXPECT_EQ(savedState(), r.to) << r.name << ": saved";
        // An exact count where the row gives one, mostly 0 for actions that must go unnoticed.
        // Otherwise a change of state needs at least one event, as a single action may pass
        // through more than one state.
        if (r.stateEvents >= 0) {
            EXPECT_EQ(events, r.stateEvents) << r.name;
        } else if (r.to != r.from) {
            EXPECT_GE(events, 1) << r.name;
        }
        const auto& e = *m->eventData();
        const auto expectDate = [&](std::optional<std::int64_t> want, std::int64_t got,
                                    const char* what) {
            if (!want)
                return;
            // Compared to the millisecond, with no tolerance, which the unmoving clock makes
            // possible.
            EXPECT_EQ(got, *want == CLEARED ? D::CLEARED_DATE : minutes(*want)) << r.name << ": " << what;
        };
        expectDate(r.keyShowAfter, e.keyShowTime, "keyShowTime");
        expectDate(r.restoreStartAfter, e.keyStartRestoreTime, "keyStartRestoreTime");
        expectDate(r.chestOpenAfter, e.chestOpenTime, "chestOpenTime");
        if (r.keyLevelAfter) {
            EXPECT_EQ(e.keyLevel, *r.keyLevelAfter) << r.name;
        }
        if (r.action == Act::Welcome) {
            EXPECT_TRUE(e.welcomeShowed) << r.name;
            // The welcome opens the cycle on the next level to play: with 22 done it starts at 23,
            // whatever start level the record held before.
            EXPECT_EQ(e.levelStartNum, r.maxDone + 1) << r.name;
        }
        const auto saved = savedData();
        ASSERT_TRUE(saved) << r.name;
        // Compares all the fields, including those the row says nothing about, so a transition
        // that changes the live record after its last save is caught.
        EXPECT_EQ(*saved, e.toObject()) << r.name << ": the store holds the live record";
    }
}

TEST_F(LevelUpManagerTest, StateMachineUnderUtc) {
    // The guard lives until the end of the test, so the zone holds for the whole table and is put
    // back even if an assertion leaves early.
    ZoneGuard zone("UTC");
    runStateMachine(
        *this, [this] { fresh(); },
        [this](int maxDone, const D& d) { return make(maxDone, d); }, [this] { return now(); },
        [this] { return savedState(); }, [this] { return savedData(); });
}

TEST_F(LevelUpManagerTest, StateMachineAcrossADaylightSavingChange) {
    // Nine hours before now is 18:00 on the evening before in New York, and now is 04:00, ten
    // hours apart by the wall clock. The rows expect the same dates as under UTC, so time away has
    // to be counted in elapsed milliseconds and not in local hours.
    ZoneGuard zone("America/New_York");
    runStateMachine(
        *this, [this] { fresh(); },
        [this](int maxDone, const D& d) { return make(maxDone, d); }, [this] { return now(); },
        [this] { return savedState(); }, [this] { return savedData(); });
}

TEST_F(LevelUpManagerTest, NextLevelActsOnlyWhileOnAndReached) {
    // In all the cases the chest's level has been reached; the settings alone decide whether the
    // event may act on it.
    struct Case {
        const char* name;
        LevelUpSettings settings;
        int to;
    };
    const Case cases[] = {
        {"on and reached", {}, D::STATE_CHEST_READY_TO_HIDE},
        {"below the first level", {.availableFromLevel = 31}, D::STATE_CHEST_ON_STAGE},
        {"switched off", {.enabled = false}, D::STATE_CHEST_ON_STAGE},
    };
    for (const auto& c : cases) {
        fresh();
        // The chest stands on level 31. Once ready, a later refresh with other settings keeps
        // the manager ready.
        make(22, LevelUpWorld::record(D::STATE_CHEST_ON_STAGE, [](D& d) { d.levelStartNum = 29; }));
        // Replaces the settings of a manager that is already ready, as a later answer from the
        // cloud would.
        LevelUpManager::ParseConfig = LevelUpWorld::settings(c.settings);
        manager->refreshEventDataFromConfig();
        EXPECT_TRUE(manager->IsEventReady()) << c.name;
        // With 30 done, level 31 is next and is the chest's (29 + 2). In the second row the event
        // opens from 31, and 30 finished levels are still below that, so the first level is
        // measured against levels done and not against the next one.
        data->setMaxDoneLevel(30);
        manager->nextLevelReached();
        EXPECT_EQ(manager->chestState(), c.to) << c.name;
    }
}

TEST_F(LevelUpManagerTest, ALevelPastTheLastIsNeverReached) {
    // Chest 2 levels after the start, key 4 levels after its anchor + 1.
    const int last = data->maxLevelCount();
    // Each of the two kinds is tried on the last level and one beyond it. Chest: last - 2 + 2 =
    // last, and last - 1 + 2 = last + 1. Key: last - 5 + 4 + 1 = last, and last - 4 + 4 + 1 = last
    // + 1. With all levels won the next level would itself be last + 1, and this must not count as
    // a match.
    struct Case {
        const char* name;
        int state;
        int levelStartNum, keyLevel, maxDone;
        int to;
    };
    const Case cases[] = {
        {"chest on the last level", D::STATE_CHEST_ON_STAGE, last - 2, 22, last - 1,
         D::STATE_CHEST_READY_TO_HIDE},
        {"chest past the last level", D::STATE_CHEST_ON_STAGE, last - 1, 22, last - 1,
         D::STATE_CHEST_ON_STAGE},
        {"chest past the last, all levels won", D::STATE_CHEST_ON_STAGE, last - 1, 22, last,
         D::STATE_CHEST_ON_STAGE},
        {"key on the last level", D::STATE_KEY_ON_STAGE, 21, last - 5, last - 1,
         D::STATE_KEY_FOUND},
        {"key past the last level", D::STATE_KEY_ON_STAGE, 21, last - 4, last - 1,
         D::STATE_KEY_ON_STAGE},
    };
    for (const auto& c : cases) {
        fresh();
        make(c.maxDone, LevelUpWorld::record(c.state, [&](D& d) {
                 d.welcomeShowed = true;
                 d.levelStartNum = c.levelStartNum;
                 d.keyLevel = c.keyLevel;
                 // Ten minutes into the key's 120, so in the key rows the time cannot be what
                 // keeps the state from moving.
                 d.keyShowTime = now() - 10 * MIN;
                 d.keyStartRestoreTime = now() + 110 * MIN;
             }));
        ASSERT_TRUE(manager->IsEventReady()) << c.name;
        // A row whose state stays the same is one whose target lies beyond the last level; there
        // the derived level has to be -1 as well.
        const bool past = c.to == c.state;
        const auto level = c.state == D::STATE_CHEST_ON_STAGE
                               ? manager->eventData()->getChestLevelNumber()
                               : manager->eventData()->getKeyLevelNumber();
        EXPECT_EQ(level, past ? -1 : last) << c.name;
        manager->nextLevelReached();
        EXPECT_EQ(manager->chestState(), c.to) << c.name;
        EXPECT_EQ(savedState(), c.to) << c.name << ": saved";
    }
}

TEST_F(LevelUpManagerTest, Predicates) {
    // What the map may show in a given state. `activeBefore` is the answer of isKeyActive(false),
    // asked before a level, and `activeAfter` that of isKeyActive(true), asked after it, when a
    // key just found or on its way out counts too.
    struct Case {
        int state;
        bool iconAvailable, activeBefore, activeAfter, reminders;
    };
    // Key shown ten minutes ago, 110 minutes left.
    const Case cases[] = {
        {D::STATE_CHEST_ON_STAGE, false, false, false, false},
        {D::STATE_CHEST_HIDED, true, false, false, false},
        {D::STATE_KEY_START_SHOW, true, true, true, true},
        {D::STATE_KEY_ON_STAGE, true, true, true, true},
        {D::STATE_KEY_FOUND, false, false, true, true},
        {D::STATE_KEY_START_HIDE, false, false, true, true},
        {D::STATE_KEY_LOST, true, false, false, true},
        {D::STATE_WAIT_NEXT_CHEST, false, false, false, false},
        {D::STATE_KEY_LOST_INFO, true, false, false, true},
    };
    for (const auto& c : cases) {
        fresh();
        make(24, LevelUpWorld::record(c.state, [&](D& d) {
                 d.keyLevel = 22;
                 d.keyShowTime = now() - 10 * MIN;
                 d.keyStartRestoreTime = now() + 110 * MIN;
             }));
        EXPECT_EQ(manager->isLevelMapIconAvailable(), c.iconAvailable) << c.state;
        EXPECT_EQ(manager->isKeyActive(false), c.activeBefore) << c.state;
        EXPECT_EQ(manager->isKeyActive(true), c.activeAfter) << c.state;
        EXPECT_EQ(manager->isReadyForLocalNotifications(), c.reminders) << c.state;
        // The two dialogs belong to one state each, so the expectation is worked out from the
        // state and needs no column.
        EXPECT_EQ(manager->canShowFindKeyDialog(), c.state == D::STATE_CHEST_HIDED) << c.state;
        EXPECT_EQ(manager->canShowLostKeyDialog(), c.state == D::STATE_KEY_LOST_INFO) << c.state;
    }
    // In 7 with the time over: active before a level, not after it.
    fresh();
    make(24, LevelUpWorld::record(D::STATE_KEY_ON_STAGE, [&](D& d) {
             d.keyLevel = 22;
             d.keyShowTime = now() - 130 * MIN;
             d.keyStartRestoreTime = now() - 10 * MIN;
         }));
    // The same state with the key's 120 minutes exceeded by ten. The answer before a level goes by
    // the state, and the one after it takes the time into account as well.
    EXPECT_TRUE(manager->isKeyActive(false));
    EXPECT_FALSE(manager->isKeyActive(true));
    // Ranges: chest from the cycle's first level to the chest, key from its anchor to the key.
    manager->eventData()->levelStartNum = 21;
    using R = std::tuple<int, bool, bool>;
    // The chest range is 21 to 21 + 2 = 23 and the key range 22 to 22 + 4 + 1 = 27, both ends
    // included. The numbers sit on the edges and just outside them, and 22 and 23 belong to both.
    for (auto [n, chest, key] : {R{20, false, false}, R{21, true, false}, R{22, true, true},
                                 R{23, true, true}, R{24, false, true}, R{27, false, true},
                                 R{28, false, false}}) {
        EXPECT_EQ(manager->isLevelInChestRange(n), chest) << n;
        EXPECT_EQ(manager->isLevelInKeyRange(n), key) << n;
    }
    // The welcome: not seven levels or fewer before the end.
    fresh();
    // These two records differ by a single finished level, which puts the limit exactly between
    // eight and seven levels before the end.
    make(data->maxLevelCount() - 8, LevelUpWorld::record(D::STATE_NORMAL));
    EXPECT_TRUE(manager->canShowWelcomeDialog());
    fresh();
    make(data->maxLevelCount() - 7, LevelUpWorld::record(D::STATE_NORMAL));
    EXPECT_FALSE(manager->canShowWelcomeDialog());
}

// ---- whole cycles ------------------------------------------------------------------------------
TEST_F(LevelUpManagerTest, ANormalCycleAndALostKeyCycle) {
    // The cycle starts from an empty record with 19 levels done, and from here on it is moved by
    // the controller's calls, the clock and refreshes, with no field set by hand.
    make(19, D());
    auto& c = *manager->controller();
    // A win raises the number of finished levels first and reports it afterwards, since
    // nextLevelReached() compares the stored number with the chest's or the key's level.
    const auto won = [&](int levels) {
        for (int i = 0; i < levels; ++i) {
            data->setMaxDoneLevel(data->maxDoneLevel() + 1);
            c.nextLevelReached();
        }
    };
    ASSERT_TRUE(c.canShowWelcomeDialog());
    // The next level, 20, becomes the start, so the chest stands on 22. One win leaves 21 as the
    // next level, one short of it.
    c.welcomeDialogShowed();
    EXPECT_EQ(manager->eventData()->getChestLevelNumber(), 22);
    c.chestOnStage();
    won(1);
    EXPECT_EQ(manager->chestState(), D::STATE_CHEST_ON_STAGE);
    won(1);  // 21 done: the next level is the chest's
    ASSERT_TRUE(manager->canHideChest());
    c.startHideChestAnimation();
    c.chestHided();
    ASSERT_TRUE(manager->canShowFindKeyDialog());
    // The key's time began when the chest's level was reached. The clock has to leave that moment,
    // because at zero elapsed time the key does not count as valid.
    clock->advanceMs(5 * MIN);
    c.keyFindDialogShowed();
    c.keyOnStage();
    EXPECT_EQ(manager->eventData()->getKeyLevelNumber(), 21 + 4 + 1);
    // The key is on 26. Three wins make 24 done with 25 next; the fourth, below, makes 26 the next
    // level.
    won(3);
    EXPECT_EQ(manager->chestState(), D::STATE_KEY_ON_STAGE);
    // 65 minutes have gone by since the key's time began, well within the 120, so the following
    // win finds the key.
    clock->advanceMs(60 * MIN);
    won(1);
    ASSERT_TRUE(manager->canHideKey());
    c.startHideKeyNormalAnimation();
    c.keyHided();
    ASSERT_TRUE(manager->canShowOpenChestDialog());
    c.chestStartOpen();
    c.chestReadyGaveBoosters();
    c.startTakeGift();
    // Asked once on purpose: the call hands out the gift of this chest and moves on to the next
    // set, so it is no plain getter.
    EXPECT_FALSE(manager->getGiftData().empty());
    c.boostersTook();
    EXPECT_EQ(manager->chestState(), D::STATE_WAIT_NEXT_CHEST);
    // One millisecond more than the 72 hours counted from boostersTook(), to be past the end of
    // the delay and not on it. The refresh then brings the event up to date.
    clock->advanceMs(72 * HOUR + 1);
    manager->refreshEventDataFromConfig();
    EXPECT_EQ(manager->chestState(), D::STATE_NORMAL);
    EXPECT_TRUE(manager->canShowWelcomeDialog());

    // Second cycle: the key is lost, told, restored and then found.
    c.welcomeDialogShowed();
    c.chestOnStage();
    // This cycle starts at level 26 with 25 done, so the chest is on 28, and two wins make it the
    // next level.
    won(2);
    c.startHideChestAnimation();
    c.chestHided();
    clock->advanceMs(MIN);
    c.keyFindDialogShowed();
    c.keyOnStage();
    // With the minute above, 122 of the key's 120 minutes are gone. The key is lost and the
    // restore wait has been running for 2 minutes.
    clock->advanceMs(121 * MIN);
    manager->refreshEventDataFromConfig();
    EXPECT_EQ(manager->chestState(), D::STATE_KEY_START_LOST);
    c.changeStateToShowInfo();
    ASSERT_TRUE(manager->canShowLostKeyDialog());
    // About 118 of the restore's 120 minutes remain.
    EXPECT_GT(manager->eventData()->getTimeTillKeyRestore(), 10 * MIN);
    c.keyLostInfoShowed();
    // The restore wait is now 122 minutes old and over, so the refresh sends the event back to the
    // hidden chest for a new search.
    clock->advanceMs(2 * HOUR);
    manager->refreshEventDataFromConfig();
    EXPECT_EQ(manager->chestState(), D::STATE_CHEST_HIDED) << "the key is back";
    clock->advanceMs(MIN);
    c.keyFindDialogShowed();
    c.keyOnStage();
    // The anchor is 27 and the key stands on 32. The fourth win makes that the next level, and the
    // fifth leaves the found key as it is.
    won(5);
    EXPECT_EQ(manager->chestState(), D::STATE_KEY_FOUND);
}

// ---- segments ----------------------------------------------------------------------------------
TEST_F(LevelUpManagerTest, SegmentsFromTheLastDaysWins) {
    // The wins are given oldest first. The last two columns are the distance and the minutes the
    // settings must hold afterwards, which for segment -1 are the general 4 and 120.
    struct Case {
        const char* name;
        std::vector<int> wins;
        int segment;  // -1: none
        int levelsFoundKey;
        double keyMinutes;
    };
    // Groups: 0 {3, 60}, 1 {3, 90}, 2 {4, 90}, 3 {5, 90}, 4 {6, 90}, 5 {6, 75}, 6 {6, 30}.
    const Case cases[] = {
        {"4, 5, 7", {4, 5, 7}, 5, 6, 75},
        {"30, 25, 20", {30, 25, 20}, 6, 6, 30},
        {"two days", {9, 9}, -1, 4, 120},
        {"2.67 rounds to 3, the oldest of four days left out", {9, 2, 3, 3}, 3, 5, 90},
        {"no wins", {0, 0, 0}, 0, 3, 60},
    };
    // The segment is the rounded average of the last three days, at most 6: 4, 5, 7 give 5.33 and
    // so 5; 30, 25, 20 give 25 and are held at 6. In the four-day row 2, 3, 3 give 3, while
    // counting the 9 as well would give 4.25 and so 4. Two days are too few for a segment.
    for (const auto& c : cases) {
        fresh();
        playedDays(c.wins);
        // Five finished levels are below the event's first level, 10, and still a segment is
        // chosen and reported, so this does not wait for the event to open.
        make(5, D(), LevelUpWorld::settings({.segmentation = true}));
        EXPECT_EQ(manager->eventData()->userSegment, c.segment) << c.name;
        EXPECT_EQ(manager->config()->levelsFoundKey, c.levelsFoundKey) << c.name;
        EXPECT_DOUBLE_EQ(manager->config()->keyFoundDuration, c.keyMinutes) << c.name;
        // Lets the cloud's answers arrive. The row id comes with the answer to the post, so it can
        // be checked only after this.
        deliver();
        const auto posts = segmentRows(Method::Post);
        ASSERT_EQ(posts.size(), c.segment >= 0 ? 1u : 0u) << c.name;
        if (!posts.empty()) {
            EXPECT_EQ(posts[0]["segment"], c.segment) << c.name;
            EXPECT_EQ(posts[0]["activeLevelUp"], false) << c.name;
            EXPECT_EQ(posts[0]["platform"], 2) << c.name;
            EXPECT_EQ(manager->eventData()->userSegmentRecordId, "x1") << c.name;
            EXPECT_EQ((*savedData())["userSegmentRecordId"], "x1") << c.name;
        }
    }
}

TEST_F(LevelUpManagerTest, ASegmentIsChosenOnceADayAndKeptWhileAKeyStands) {
    // The average of these days is 5.33, so the day starts with segment 5 and its row.
    playedDays({4, 5, 7});
    make(5, D(), LevelUpWorld::settings({.segmentation = true}));
    deliver();
    ASSERT_EQ(segmentRows(Method::Post).size(), 1u);
    manager->refreshEventDataFromConfig();
    deliver();
    EXPECT_EQ(segmentRows(Method::Post).size(), 1u) << "same day: no second row";

    // The next day with other wins: a new segment and a new row.
    clock->advanceMs(24 * HOUR);
    playedDays({30, 25, 20});
    manager->refreshEventDataFromConfig();
    deliver();
    EXPECT_EQ(manager->eventData()->userSegment, 6);
    EXPECT_EQ(segmentRows(Method::Post).size(), 2u);

    // A key on the map keeps its segment, whatever the days say.
    manager->eventData()->chestState = D::STATE_KEY_FOUND;
    manager->saveData();
    // Another day passes, so the date alone would allow a new choice, and three days of one win
    // each would give segment 1. What keeps 6 in place is the key.
    clock->advanceMs(24 * HOUR);
    playedDays({1, 1, 1});
    manager->refreshEventDataFromConfig();
    deliver();
    EXPECT_EQ(manager->eventData()->userSegment, 6);
    EXPECT_EQ(segmentRows(Method::Post).size(), 2u);
}

TEST_F(LevelUpManagerTest, TheSegmentRowIsFlaggedWhenAKeyShows) {
    // With a known row id the row in the cloud is updated by PUT; with an empty one a new row is
    // posted, already flagged. Either way exactly one request goes out.
    struct Case {
        const char* name;
        std::string recordId;
        std::size_t posts, puts;
    };
    const Case cases[] = {{"row known: updated", "row7", 0, 1}, {"no row: posted", "", 1, 0}};
    for (const auto& c : cases) {
        fresh();
        make(22, LevelUpWorld::record(D::STATE_CHEST_HIDED, [&](D& d) {
                 d.userSegment = 2;
                 // Chosen today, so no new segment is worked out on the way and the requests
                 // counted below come from the key alone.
                 d.userSegmentDate = now();
                 d.userSegmentRecordId = c.recordId;
                 d.keyShowTime = now() - MIN;
                 // Segment 2 gives the key 90 minutes. One of them is gone, so 89 remain and the
                 // dialog leads to a key that can still be found.
                 d.keyStartRestoreTime = now() + 89 * MIN;
             }),
             LevelUpWorld::settings({.segmentation = true}));
        manager->controller()->keyFindDialogShowed();
        deliver();
        EXPECT_EQ(manager->chestState(), D::STATE_KEY_START_SHOW) << c.name;
        const auto posts = segmentRows(Method::Post);
        const auto puts = segmentRows(Method::Put);
        ASSERT_EQ(posts.size(), c.posts) << c.name;
        ASSERT_EQ(puts.size(), c.puts) << c.name;
        for (const auto& row : posts) {
            EXPECT_EQ(row["activeLevelUp"], true) << c.name;
            EXPECT_EQ(row["segment"], 2) << c.name;
        }
        for (const auto& row : puts)
            EXPECT_EQ(row["activeLevelUp"], true) << c.name;
    }
}

// ---- gift sets ---------------------------------------------------------------------------------
TEST_F(LevelUpManagerTest, GiftSetsRotateOnlyWithAllThree) {
    // The gifts are listed in the order the chests are opened. A fourth chest is included to show
    // the return to the first set.
    struct Case {
        const char* name;
        bool threeSets;
        std::vector<std::string> gifts;  // the booster of each chest in turn
    };
    const Case cases[] = {
        {"three sets", true, {"bomb1", "bomb2", "bomb3", "bomb1"}},
        {"a set missing", false, {"bomb1", "bomb1", "bomb1", "bomb1"}},
    };
    for (const auto& c : cases) {
        fresh();
        make(22, LevelUpWorld::record(D::STATE_GIFT_START_TAKE),
             LevelUpWorld::settings({.threeSets = c.threeSets}));
        // Needed here because each gift is also reported to the cloud as a row of the game's
        // economy, which is counted further down.
        project::app::Application::instance().cloudManager =
            std::make_shared<project::cloud::CloudManager>();
        for (std::size_t i = 0; i < c.gifts.size(); ++i) {
            // The call returns the current set and stores the number of the next: with three sets
            // the saved number runs 1, 2, 0, 1. With a set left out it stays at 0 and the same
            // gift comes again.
            const auto gifts = manager->getGiftData();
            ASSERT_EQ(gifts.size(), 1u) << c.name;
            EXPECT_EQ(gifts[0].bonusName, c.gifts[i]) << c.name << " chest " << i;
            EXPECT_EQ(gifts[0].count, 5) << c.name;
            EXPECT_EQ((*savedData())["prizeSetId"], c.threeSets ? int((i + 1) % 3) : 0) << c.name;
        }
        deliver();
        int economy = 0;
        for (const auto& s : http->sent())
            if (s.request.url.find("classes/GameEconomy") != std::string::npos) {
                const auto row = json::parse(s.request.body.value_or("{}"));
                EXPECT_EQ(row["action"], 3) << c.name;
                EXPECT_EQ(row["itemType"], 50) << c.name;
                EXPECT_EQ(row["itemAmount"], 1) << c.name;
                EXPECT_EQ(row["location"], "levelMap") << c.name;
                ++economy;
            }
        // One row per chest, so asking for the gift twice would report it twice.
        EXPECT_EQ(economy, int(c.gifts.size())) << c.name;
        project::app::Application::instance().cloudManager.reset();
    }
}

// ---- the reminder ------------------------------------------------------------------------------
TEST_F(LevelUpManagerTest, TheReminderFollowsTheKeysReturn) {
    using project::config::NotificationsConfig;
    // The reminder is due when the key comes back, which is the start of the restore plus 120
    // minutes: 60 minutes from now for -60, and 220 for a key still on the map with 100.
    struct Case {
        const char* name;
        int state;
        std::int64_t restoreStart;  // minutes from now; the restore takes 2 hours
        bool scheduled;
    };
    const Case cases[] = {
        {"key lost, back in an hour", D::STATE_KEY_LOST, -60, true},
        {"key lost and not yet told", D::STATE_KEY_LOST_INFO, -60, true},
        {"key on the map", D::STATE_KEY_ON_STAGE, 100, true},
        {"waiting for the next chest", D::STATE_WAIT_NEXT_CHEST, -60, false},
        {"chest on the map", D::STATE_CHEST_ON_STAGE, -60, false},
    };
    for (const auto& c : cases) {
        fresh();
        // A reminder left over from an earlier run under the same id. The rows that expect none
        // show that it is withdrawn, and the row with 220 minutes shows that it is replaced, since
        // the old one was due after 60.
        platform::notifications::LocalNotification left;
        left.id = NotificationsConfig::ID_LevelUp;
        left.fireAtMs = now() + HOUR;
        local->schedule(left);
        make(22, LevelUpWorld::record(c.state, [&](D& d) {
                 d.keyLevel = 22;
                 d.keyShowTime = now() + (c.restoreStart - 120) * MIN;
                 d.keyStartRestoreTime = now() + c.restoreStart * MIN;
             }));
        // Called once the manager exists, as the reminder is worked out from the event's state and
        // dates.
        project::specialEvents::levelUp::LevelUpNotificationManager::create();
        const auto* n = local->find(NotificationsConfig::ID_LevelUp);
        EXPECT_EQ(n != nullptr, c.scheduled) << c.name;
        if (n) {
            EXPECT_EQ(n->fireAtMs, now() + (c.restoreStart + 120) * MIN) << c.name;
        }
    }
}

// ---- the cloud's events ------------------------------------------------------------------------
TEST_F(LevelUpManagerTest, TheCloudsEventsReachTheEvent) {
    auto& application = project::app::Application::instance();
    // In place before the manager is made, so that its events are there to be listened to from the
    // start.
    application.cloudManager = std::make_shared<project::cloud::CloudManager>();
    make(21, LevelUpWorld::record(D::STATE_CHEST_ON_STAGE, [](D& d) { d.levelStartNum = 21; }));
    int raised = 0;
    manager->stateChangedEvent->addListener([&] { ++raised; });
    // The chest is on 21 + 2 = 23, and 22 finished levels make that the next one. The number is
    // set before the event is raised, because the event itself carries no level.
    data->setMaxDoneLevel(22);
    application.cloudManager->maxDoneLevelUpdatedEvent->dispatch();
    EXPECT_EQ(manager->chestState(), D::STATE_CHEST_READY_TO_HIDE);
    EXPECT_EQ(raised, 1);
    // Another player must not inherit this one's cycle, so the record is cleared and saved. The
    // count stays at 1, as clearing raises no event.
    application.cloudManager->switchPlayerEvent->dispatch();
    EXPECT_EQ(manager->chestState(), D::STATE_NONE);
    EXPECT_EQ(savedState(), D::STATE_NONE);
    EXPECT_EQ(raised, 1) << "a cleared record raises nothing";
    // The listening side is released first and the cloud manager, whose events it was driven by,
    // last. Both application members belong to a singleton and would otherwise carry over into
    // later tests.
    manager.reset();
    application.eventsManager.reset();
    application.cloudManager.reset();
}

}  // namespace
