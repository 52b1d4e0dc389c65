// The gift quest: its configuration reader and chest tables, the iteration arithmetic, the key
// count's events, the slot rules of the saved record (tries, waits, icon states, stamps), the
// score row of each iteration on a scripted cloud, the manager's refreshes and top ten, and
// the quest level's game mode.
//
// Sections: fixture; configuration; iterations; keys; the saved record's rules; cloud rows;
// manager; game mode.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Main.h"
#include "platform/core/DateText.h"
#include "platform/core/TimeZone.h"
#include "project/app/Application.h"
#include "project/app/GameMode.h"
#include "project/app/GameStates.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/Parse.h"
#include "project/cloud/ParseDB.h"
#include "project/data/AppData.h"
#include "project/data/AppDataFixture.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/config/CompetitionSettings.h"
#include "project/specialEvents/xmasGift/SantaQuestEventManager.h"
#include "project/specialEvents/xmasGift/config/ChestsConfig.h"
#include "project/specialEvents/xmasGift/data/SantaEventData.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableDataHelper.h"

namespace {

using nlohmann::json;
using platform::core::DateText;
using platform::core::TimeZone;
using platform::net::Method;
using project::specialEvents::competition::config::CompetitionSettings;
using project::specialEvents::xmasGift::SantaQuestEventManager;
using project::specialEvents::xmasGift::config::ChestsConfig;
using project::specialEvents::xmasGift::data::EventLevelData;
using project::specialEvents::xmasGift::data::IconStates;
using project::specialEvents::xmasGift::data::SantaEventData;
using project::specialEvents::xmasGift::data::SantaQuestSavableData;
using project::specialEvents::xmasGift::data::SantaQuestSavableDataHelper;
using support::net::FakeHttpClient;

// The moment most cases count from, in the milliseconds the manual clock takes. It falls on a
// whole minute, so texts without milliseconds, such as 2027/01/15 08:00:00, name it exactly.
constexpr std::int64_t T0 = 1'800'000'000'000;  // 2027-01-15 08:00:00 UTC
constexpr std::int64_t SEC = 1000;
constexpr std::int64_t MIN = 60 * SEC;
constexpr std::int64_t HOUR = 60 * MIN;

// ---- fixture -------------------------------------------------------------------------------
class GiftQuestTest : public support::appdata::AppDataFixture {
protected:
    // The base class comes first because it provides the clock and the HTTP client used here. The
    // zone and the time are fixed before start() loads the data, so everything that reads the
    // clock or writes local text already works from T0 at offset 0.
    void SetUp() override {
        AppDataFixture::SetUp();
        TimeZone::setFixed(0);
        clock->setNowMs(T0);
        data = start();
        auto& app = project::app::Application::instance();
        app.cloudManager = std::make_shared<project::cloud::CloudManager>();
        manager = std::make_shared<SantaQuestEventManager>();
        app.santaEventManager = manager;
        // The configuration is static and outlives a test, so it is kept for TearDown. Null means
        // the manager has no event until a test calls begin().
        keptConfig = Main::SantaEventConfig;
        Main::SantaEventConfig = nullptr;
    }
    // Puts back what is shared by the whole process: the configuration, the zone and the cloud
    // database instance. The base class goes last, since it was set up first.
    void TearDown() override {
        Main::SantaEventConfig = keptConfig;
        TimeZone::setFixed(std::nullopt);
        project::cloud::ParseDB::resetInstance();
        AppDataFixture::TearDown();
    }
    // A usable configuration starting at T0 + startOffset.
    static json config(std::int64_t startOffset = 0, int duration = 12, int delay = 12) {
        // The start is written as local text and read back in the same fixed zone. The duration
        // and all three delays are in hours, so 0.5 is a wait of 30 minutes between tries and 24
        // is a full day between openings of a chest.
        return {{"name", "quest"},
                {"startTime", DateText::localIso(T0 + startOffset)},
                {"duration", duration},
                {"delay", delay},
                {"availableFromLevel", 12},
                {"levelsId", {101, 102, 103}},
                {"freeGift", {{{"name", "hammer"}, {"count", 1}}}},
                {"levels_delay", 0.5},
                {"level_repeats", 2},
                {"chests_delay", 24}};
    }
    // Installs the configuration and refreshes the manager: its first event, timed.
    std::shared_ptr<SantaEventData> begin(const json& c = config()) {
        // The configuration is set before the refresh reads it. Each refresh makes a new event
        // object, and the manager times it at once when it had no event before; after a second
        // begin() in a row the test must call updateData() itself.
        Main::SantaEventConfig = c;
        manager->refreshEventDataFromConfig();
        return manager->CurrentEvent();
    }
    // Best called again for each use: a new iteration gives the record fresh slots, and a slot
    // reference held across it may no longer be valid.
    SantaQuestSavableData& record() { return *data->santaQuestEventData; }
    static std::string url(const char* path) { return project::cloud::Parse::baseUrl() + path; }
    // The bodies sent to Event1Board, as (method, body).
    std::vector<std::pair<Method, json>> boardCalls() const {
        std::vector<std::pair<Method, json>> out;
        // Keeps the order of sending, which the tests rely on. A missing body becomes JSON null
        // and a malformed one a discarded value, as parsing here doesn't throw; the checks on its
        // fields then decide.
        for (const auto& s : http->sent())
            if (s.request.url.find("classes/Event1Board") != std::string::npos)
                out.emplace_back(s.request.method,
                                 json::parse(s.request.body.value_or("null"), nullptr, false));
        return out;
    }

    std::shared_ptr<project::data::AppData> data;
    std::shared_ptr<SantaQuestEventManager> manager;
    json keptConfig;
};

// ---- configuration -------------------------------------------------------------------------
TEST_F(GiftQuestTest, TheReaderConvertsEachKeyByItsType) {
    // Starts from a usable configuration and bends single keys, so each result below can be traced
    // to one change.
    json c = config();
    // A fraction is cut, not rounded, so 12.9 gives 12; a number written as text, like the 6 on
    // the next line, is read as that number.
    c["duration"] = 12.9;
    c["delay"] = "6";
    // The list keeps its length: "7" gives 7, 8.7 gives 8, and the unreadable "x" gives 0 in its
    // place. Dropping an entry would shift the level offered by later iterations.
    c["levelsId"] = {"7", 8.7, "x"};
    c["levels_delay"] = 0.5;
    c["useFirst"] = 1;
    // The second entry is a bare number, not an object. It still makes a gift entry, with count 0,
    // so the list has two.
    c["freeGift"] = {{{"name", "bomb1"}, {"count", "3"}}, 5};
    c.erase("chests_delay");
    c.erase("level_repeats");
    const auto e = SantaEventData::ParseEventData(c);
    EXPECT_EQ(e->duration, 12);
    EXPECT_EQ(e->delay, 6);
    EXPECT_EQ(e->levelsId, (std::vector<std::int32_t>{7, 8, 0}));
    EXPECT_DOUBLE_EQ(e->levels_delay, 0.5);
    EXPECT_TRUE(std::isnan(e->chests_delay)) << "a missing real is not a number";
    EXPECT_EQ(e->level_repeats, 0) << "a missing integer is 0";
    EXPECT_TRUE(e->useFirst);
    ASSERT_EQ(e->freeGift.size(), 2u);
    EXPECT_EQ(e->freeGift[0].name, "bomb1");
    EXPECT_EQ(e->freeGift[0].count, 3);
    EXPECT_EQ(e->freeGift[1].count, 0);
    EXPECT_EQ(e->startTime, static_cast<double>(T0));
    EXPECT_EQ(e->CurrentIteration(), 0) << "not timed before updateData";
    // Parsing fills in the configured values alone; the iteration, the validity and the level list
    // come from updateData().
    EXPECT_FALSE(e->IsEventValid());
    EXPECT_TRUE(e->Levels().empty());
}

TEST_F(GiftQuestTest, StartTimeFormsAndUsability) {
    struct Case {
        const char* name;
        json start;
        double at;  // NaN: unreadable
    };
    const double nan = SantaEventData::NaN;
    // The first form has no zone and is read as local time, which equals T0 because the zone is
    // fixed at 0. The offset form names its own: 10:00 at +02:00 is 08:00 UTC. The discarded value
    // marks the row whose key is removed, since null would be a value of its own.
    const Case cases[] = {
        {"slashed local", "2027/01/15 08:00:00", double(T0)},
        {"ISO with Z", "2027-01-15T08:00:00.000Z", double(T0)},
        {"ISO with offset", "2027-01-15T10:00:00+02:00", double(T0)},
        {"milliseconds", T0, double(T0)},
        {"nonsense", "next week", nan},
        {"missing", json(json::value_t::discarded), nan},
    };
    for (const auto& c : cases) {
        json o = config();
        if (c.start.is_discarded())
            o.erase("startTime");
        else
            o["startTime"] = c.start;
        const auto e = SantaEventData::ParseEventData(o);
        // NaN is not equal to itself, so the unreadable forms need isnan instead of a comparison.
        if (std::isnan(c.at))
            EXPECT_TRUE(std::isnan(e->startTime)) << c.name;
        else
            EXPECT_EQ(e->startTime, c.at) << c.name;
    }
    struct Usable {
        const char* name;
        const char* drop;
        json levels;
        bool usable;
    };
    // levelsId must be a list with at least one entry, and freeGift must be there. The loop sets
    // the levels first and drops the named key afterwards, so the row without levelsId really has
    // none.
    const Usable usable[] = {
        {"complete", nullptr, {1}, true},
        {"empty levelsId", nullptr, json::array(), false},
        {"levelsId not a list", nullptr, 5, false},
        {"no levelsId", "levelsId", {1}, false},
        {"no freeGift", "freeGift", {1}, false},
    };
    for (const auto& u : usable) {
        json o = config();
        o["levelsId"] = u.levels;
        if (u.drop)
            o.erase(u.drop);
        EXPECT_EQ(SantaEventData::ParseEventData(o)->isUsable(), u.usable) << u.name;
    }
    // A configuration that is not an object must also come back as an unusable event instead of
    // failing.
    EXPECT_FALSE(SantaEventData::ParseEventData(json::array())->isUsable());
}

TEST_F(GiftQuestTest, ChestPricesAndContents) {
    const auto& cost = ChestsConfig::ChestOpenCost();
    ASSERT_EQ(cost.size(), 3u);
    // The two tables are tied together by name: a chest's price row must have a row of contents.
    // Ids follow the position and prices run one above them, so chest 0 costs 1 key and chest 2
    // costs 3.
    for (std::size_t i = 0; i < cost.size(); ++i) {
        EXPECT_EQ(cost[i].id, static_cast<std::int32_t>(i));
        EXPECT_EQ(cost[i].keysCount, static_cast<std::int32_t>(i + 1));
        const auto* contents = ChestsConfig::getObjectData(cost[i].name);
        ASSERT_NE(contents, nullptr) << cost[i].name;
        EXPECT_EQ(contents->name, cost[i].name);
    }
    const auto* silver = ChestsConfig::getObjectData("gfm_chestSilver");
    ASSERT_NE(silver, nullptr);
    EXPECT_EQ(silver->bomb2, 1);
    EXPECT_EQ(silver->hammer, 1);
    EXPECT_EQ(silver->bomb1 + silver->bomb3 + silver->time, 0);
    const auto* gold = ChestsConfig::getObjectData(ChestsConfig::GOLD_CHEST_PACK);
    ASSERT_NE(gold, nullptr);
    // Checks the total of the three kinds, not the share of each.
    EXPECT_EQ(gold->bomb1 + gold->bomb3 + gold->time, 3);
    // An unknown name gives a null pointer and no exception, so a caller has to test the result.
    EXPECT_EQ(ChestsConfig::getObjectData("gfm_chestPlatinum"), nullptr);
    struct Score {
        int tries, score;
    };
    // A single try earns 30 and any other count here 20, including 0, which is treated like
    // several tries.
    for (const auto s : {Score{1, 30}, Score{2, 20}, Score{3, 20}, Score{0, 20}})
        EXPECT_EQ(SantaEventData::GetScoreByRepeats(s.tries), s.score) << s.tries;
}

// ---- iterations ----------------------------------------------------------------------------
TEST_F(GiftQuestTest, IterationsAndWindowsFromTheDeviceClock) {
    struct Case {
        const char* name;
        std::int64_t now;  // from T0; the start is T0, 12 h window + 12 h pause
        int iteration;
        bool valid;
        double left, next;
        int level;
    };
    // One iteration lasts 24 hours. At 53 hours two are over and the third is 5 hours old, which
    // leaves 7 hours of the window and 19 to the next one. The window's last moment still counts
    // as valid, with 0 left. Inside an iteration times are cut to whole seconds, so half a second
    // in, 11:59:59.5 reads as 11:59:59; before the start the milliseconds are kept.
    const Case cases[] = {
        {"at the start", 0, 1, true, 12.0 * HOUR, 24.0 * HOUR, 101},
        {"half a second in", 500, 1, true, 12.0 * HOUR - SEC, 24.0 * HOUR - SEC, 101},
        {"at the window's end", 12 * HOUR, 1, true, 0, 12.0 * HOUR, 101},
        {"one second later", 12 * HOUR + SEC, 1, false, 0, 12.0 * HOUR - SEC, 101},
        {"second iteration", 24 * HOUR, 2, true, 12.0 * HOUR, 24.0 * HOUR, 102},
        {"third", 48 * HOUR + 5 * HOUR, 3, true, 7.0 * HOUR, 19.0 * HOUR, 103},
        {"fourth wraps to the first level", 72 * HOUR, 4, true, 12.0 * HOUR, 24.0 * HOUR, 101},
        {"before the start", -90 * MIN - 250, 0, false, 0, 90.0 * MIN + 250, 101},
    };
    for (const auto& c : cases) {
        clock->setNowMs(T0 + c.now);
        const auto e = SantaEventData::ParseEventData(config());
        e->updateData();
        EXPECT_EQ(e->CurrentIteration(), c.iteration) << c.name;
        EXPECT_EQ(e->IsEventValid(), c.valid) << c.name;
        EXPECT_DOUBLE_EQ(e->TimeLeftMs(), c.left) << c.name;
        EXPECT_DOUBLE_EQ(e->TimeForNewMs(), c.next) << c.name;
        ASSERT_EQ(e->Levels().size(), 1u) << c.name;
        // The level follows from the iteration less one, modulo the three levels: iteration 4
        // gives 3 % 3 = 0, the first level again. Iteration 0, before the start, also gives the
        // first.
        EXPECT_EQ(e->Levels()[0], c.level) << c.name;
    }
}

TEST_F(GiftQuestTest, OddTimings) {
    // No length: iteration 1, never valid, both times 0.
    auto zero = SantaEventData::ParseEventData(config(-HOUR, 0, 0));
    // Window and pause together are 0, so there is no cycle length to divide the elapsed time by;
    // the event has to settle on fixed values.
    zero->updateData();
    EXPECT_EQ(zero->CurrentIteration(), 1);
    EXPECT_FALSE(zero->IsEventValid());
    EXPECT_EQ(zero->TimeLeftMs(), 0);
    EXPECT_EQ(zero->TimeForNewMs(), 0);
    // A negative length behaves the same (never a negative iteration or level index).
    auto negative = SantaEventData::ParseEventData(config(-HOUR, 2, -5));
    // The window of 2 hours and the pause of -5 add up to -3, and the start lies an hour back.
    negative->updateData();
    EXPECT_EQ(negative->CurrentIteration(), 1);
    EXPECT_FALSE(negative->IsEventValid());
    EXPECT_EQ(negative->Levels(), (std::vector<std::int32_t>{101}));
    // A start that does not read: iteration 0, not valid, time to the next not a number.
    json bad = config();
    bad["startTime"] = "someday";
    auto unread = SantaEventData::ParseEventData(bad);
    unread->updateData();
    EXPECT_EQ(unread->CurrentIteration(), 0);
    EXPECT_FALSE(unread->IsEventValid());
    EXPECT_TRUE(std::isnan(unread->TimeForNewMs()));
    // useFirst: every iteration offers the first level.
    json first = config();
    // The clock moves a day at a time, so the iterations run from 1 to 4, which without this flag
    // would offer 101, 102, 103 and 101.
    first["useFirst"] = true;
    for (int day = 0; day < 4; ++day) {
        clock->setNowMs(T0 + day * 24 * HOUR);
        auto e = SantaEventData::ParseEventData(first);
        e->updateData();
        EXPECT_EQ(e->CurrentIteration(), day + 1);
        EXPECT_EQ(e->Levels(), (std::vector<std::int32_t>{101})) << day;
    }
    // A start years ago keeps to the iteration counter.
    clock->setNowMs(T0 + 3000LL * 24 * HOUR);
    auto old = SantaEventData::ParseEventData(config(0, 1, 0));
    old->updateData();
    // The cycle is one hour here, so 3000 days hold 72000 whole cycles and the running one is
    // 72001. 72000 % 3 is 0, which makes the level 101.
    EXPECT_EQ(old->CurrentIteration(), 3000 * 24 + 1);
    EXPECT_EQ(old->Levels(), (std::vector<std::int32_t>{101 + (3000 * 24) % 3}));
}

// ---- keys ----------------------------------------------------------------------------------
TEST_F(GiftQuestTest, KeyEventsComeBeforeTheCountIsStored) {
    const auto e = begin();
    std::vector<std::string> seen;
    // Makes a listener that notes its event's name with the count stored at that moment, so "up@0"
    // means the event came while the old count was still in place. The std::function type is
    // spelled out for addListener, and the listener refers to the local list, which outlives the
    // calls made here.
    auto note = [&](const char* what) {
        return std::function<void()>([&seen, what] {
            seen.push_back(std::string(what) + "@" + std::to_string(SantaEventData::KeysCount()));
        });
    };
    e->increasingKeysEvent->addListener(note("up"));
    e->decreasingKeysEvent->addListener(note("down"));
    e->keysCountChanged->addListener(note("changed"));
    struct Case {
        int value;
        std::vector<std::string> expect;
    };
    // The cases build on each other: the count goes from 0 to 2, stays at 2, then drops to 1.
    // Setting the same value raises neither direction's event, but the change event and the store
    // write still happen.
    const Case cases[] = {
        {2, {"up@0", "changed@2"}},
        {2, {"changed@2"}},
        {1, {"down@2", "changed@1"}},
    };
    for (const auto& c : cases) {
        seen.clear();
        const int before = flushes();
        e->setKeysCount(c.value);
        EXPECT_EQ(seen, c.expect) << c.value;
        EXPECT_EQ(flushes(), before + 1) << "every write of the count writes the store";
        EXPECT_EQ(stored()["xmasGiftEventData"]["goldKeysCount"], c.value);
    }
}

// ---- the saved record's rules ------------------------------------------------------------
TEST_F(GiftQuestTest, IconStatesOfTheEventLevel) {
    struct Case {
        const char* name;
        std::int64_t now;    // from T0 (window 12 h from T0)
        int plays;           // tries started
        std::int64_t stamp;  // last play, from T0; INT64_MIN: never
        bool completed;
        int state;
    };
    constexpr std::int64_t NEVER = INT64_MIN;
    // At 11:50 of the window, a try one minute ago leaves 29 minutes to wait but 10 minutes of
    // window, so the level can't be played again and shows Disable instead of a timer. Used-up
    // tries disable the icon even without a stamp, a stamp in the future causes no wait, and a
    // closed window outranks a win.
    const Case cases[] = {
        {"never played", HOUR, 0, NEVER, false, IconStates::Active},
        {"waiting", HOUR, 1, HOUR - 10 * MIN, false, IconStates::DisableAndTimer},
        {"wait over", HOUR, 1, HOUR - 31 * MIN, false, IconStates::Active},
        {"tries used up", HOUR, 2, HOUR - 31 * MIN, false, IconStates::Disable},
        {"tries used up, never stamped", HOUR, 2, NEVER, false, IconStates::Disable},
        {"wait longer than the window", 12 * HOUR - 10 * MIN, 1, 12 * HOUR - 11 * MIN, false,
         IconStates::Disable},
        {"a stamp in the future", HOUR, 1, 2 * HOUR, false, IconStates::Active},
        {"won", HOUR, 1, HOUR - MIN, true, IconStates::Done},
        {"won, window closed", 13 * HOUR, 1, HOUR, true, IconStates::Disable},
        {"before the start", -HOUR, 0, NEVER, false, IconStates::Disable},
    };
    // Called once, with the clock at T0. The cases then move the clock without a new refresh, so
    // GetLevelIconState() has to work out the window from the time of its own call.
    begin();
    for (const auto& c : cases) {
        clock->setNowMs(T0 + c.now);
        auto& slot = record().levelsData[0];
        slot.playCount = c.plays;
        slot.isCompleted = c.completed;
        slot.lastPlayTime = c.stamp == NEVER ? "" : DateText::localIso(T0 + c.stamp);
        EXPECT_EQ(EventLevelData::GetLevelIconState(0), c.state) << c.name;
    }
    // EXPECT_THROW sees the type alone, so the inner block checks the text first and throws the
    // exception on.
    EXPECT_THROW(
        {
            try {
                EventLevelData::GetLevelIconState(7);
            } catch (const std::exception& e) {
                EXPECT_STREQ(e.what(), "No have EventLevelData with index: 7");
                throw;
            }
        },
        std::runtime_error);
}

TEST_F(GiftQuestTest, WaitsOfTriesAndChests) {
    // Without a current event the waits are -1.
    EXPECT_EQ(record().levelsData[0].GetTimeForStartLevel(), -1);
    EXPECT_EQ(record().chestsData[1].GetTimeForOpenChest(), -1);
    // The number of tries comes from the event's configuration, so without an event there is no
    // further try, even for an untouched slot.
    EXPECT_FALSE(record().levelsData[0].IsHaveAnotherTry());
    begin();
    auto& slot = record().levelsData[0];
    struct Case {
        const char* name;
        std::string stamp;
        double wait;
    };
    // The wait is 30 minutes from the stamp, so 10 minutes ago leaves 20. The older text form
    // carries no zone and is read as local, here 07:50 at offset 0. Empty, "0", unreadable and
    // future stamps all give 0, which leaves the level open instead of locking it.
    const Case cases[] = {
        {"never", "", 0},
        {"never, old form", "0", 0},
        {"10 minutes ago", DateText::localIso(T0 - 10 * MIN), 20.0 * MIN},
        {"old local text, 10 minutes ago", "2027/01/15 07:50:00", 20.0 * MIN},
        {"31 minutes ago", DateText::localIso(T0 - 31 * MIN), 0},
        {"in the future", DateText::localIso(T0 + MIN), 0},
        {"unreadable", "yesterday", 0},
    };
    for (const auto& c : cases) {
        slot.lastPlayTime = c.stamp;
        EXPECT_DOUBLE_EQ(slot.GetTimeForStartLevel(), c.wait) << c.name;
    }
    // A chest opened a second ago waits the rest of chests_delay.
    const int before = flushes();
    // Stamps the chest with the current time and writes the store itself, so the caller needs no
    // save of its own.
    record().chestsData[2].SetOpenTime();
    EXPECT_EQ(flushes(), before + 1);
    clock->setNowMs(T0 + SEC);
    EXPECT_DOUBLE_EQ(record().chestsData[2].GetTimeForOpenChest(), 24.0 * HOUR - SEC);
    // 23 of the 24 hours have passed since the stamp at T0, which leaves one.
    clock->setNowMs(T0 + 23 * HOUR);
    EXPECT_DOUBLE_EQ(record().chestsData[2].GetTimeForOpenChest(), 1.0 * HOUR);

    // Without levels_delay a tried level waits for ever: its icon is Disable.
    json noDelay = config();
    noDelay.erase("levels_delay");
    clock->setNowMs(T0 + HOUR);
    begin(noDelay);
    // The slot reference is still good here, as a refresh replaces the manager's event and leaves
    // the saved record alone. The stamp is an hour old, so with the usual half-hour delay the wait
    // would be over.
    slot.lastPlayTime = DateText::localIso(T0);
    slot.playCount = 1;
    // The missing key is read as NaN, and any sum with it is NaN as well. Comparisons with NaN are
    // false, so code that uses this wait must not take "not above 0" to mean that it is over.
    EXPECT_TRUE(std::isnan(slot.GetTimeForStartLevel()));
    EXPECT_EQ(EventLevelData::GetLevelIconState(0), IconStates::Disable);
}

TEST_F(GiftQuestTest, TriesAndStampsOfTheSlot) {
    begin();
    auto& slot = record().levelsData[0];
    EXPECT_TRUE(slot.IsHaveAnotherTry());
    // Counts a try, stamps the current time and writes the store in one call. level_repeats is 2,
    // so the second call uses up the slot.
    slot.SetLevelStartTime();
    EXPECT_TRUE(slot.IsHaveAnotherTry()) << "two tries: one left";
    // The stamp is written with its offset from UTC, which the zone change at the end of this test
    // depends on.
    EXPECT_EQ(stored()["xmasGiftEventData"]["levelsData"][0]["lastPlayTime"],
              "2027-01-15T08:00:00.000+00:00");
    clock->setNowMs(T0 + HOUR);
    slot.SetLevelStartTime();
    EXPECT_FALSE(slot.IsHaveAnotherTry());
    EXPECT_EQ(EventLevelData::GetLevelIconState(0), IconStates::Disable);
    // A failure stamps the time again, so the wait runs from it.
    clock->setNowMs(T0 + 2 * HOUR);
    // Moves the stamp to the time of the failure but leaves the number of tries alone: the stored
    // count is still 2 afterwards.
    slot.SetTimeForLevelFailure();
    EXPECT_FALSE(slot.isCompleted);
    EXPECT_EQ(DateText::parse(slot.lastPlayTime), T0 + 2 * HOUR);
    EXPECT_EQ(stored()["xmasGiftEventData"]["levelsData"][0]["playCount"], 2);
    // Stamps name their moment: read in another zone, the wait is the same.
    TimeZone::setFixed(-180);
    // The stamp was made at two hours past T0, so 10 minutes later 20 of the 30 remain. A text
    // without its offset would be read in the new zone and give a different wait.
    clock->setNowMs(T0 + 2 * HOUR + 10 * MIN);
    EXPECT_DOUBLE_EQ(slot.GetTimeForStartLevel(), 20.0 * MIN);
}

TEST_F(GiftQuestTest, TheSavedRecordReadsOldAndOddRecords) {
    struct Case {
        const char* name;
        json stored;
        int levels, chests, iteration;
        std::string id;
    };
    // A list that is missing or null is filled with three default slots, while a list that is
    // there keeps its own length, be it 1 or 0. 500 chests are cut to MAX_SLOTS. A row id saved
    // without its iteration is kept, with the iteration marked unknown.
    const Case cases[] = {
        {"before chests existed",
         {{"levelsData", json::array({json::object()})}, {"board1RecordId", "r1"}},
         1,
         3,
         SantaQuestSavableData::UNKNOWN_ITERATION,
         "r1"},
        {"with its iteration",
         {{"board1RecordId", "r2"}, {"board1RecordIteration", 4}},
         3,
         3,
         4,
         "r2"},
        {"null values",
         {{"board1RecordId", nullptr}, {"levelsData", nullptr}},
         3,
         3,
         SantaQuestSavableData::UNKNOWN_ITERATION,
         ""},
        {"too many slots",
         {{"levelsData", json::array()}, {"chestsData", std::vector<json>(500, json::object())}},
         0,
         int(SantaQuestSavableDataHelper::MAX_SLOTS),
         SantaQuestSavableData::UNKNOWN_ITERATION,
         ""},
        {"not an object", json::array({1, 2}), 3, 3, SantaQuestSavableData::UNKNOWN_ITERATION, ""},
    };
    for (const auto& c : cases) {
        const auto r = SantaQuestSavableDataHelper::Parse(c.stored);
        EXPECT_EQ(int(r->levelsData.size()), c.levels) << c.name;
        EXPECT_EQ(int(r->chestsData.size()), c.chests) << c.name;
        EXPECT_EQ(r->board1RecordIteration, c.iteration) << c.name;
        EXPECT_EQ(r->board1RecordId, c.id) << c.name;
        // The index is checked against the position even where the stored slots are empty objects
        // or missing, so the reader itself has to number them.
        for (std::size_t i = 0; i < r->chestsData.size(); ++i)
            EXPECT_EQ(r->chestsData[i].chestIndx, int(i)) << c.name;
        // Written and read again, the record is the same.
        const auto back = SantaQuestSavableDataHelper::Parse(r->toObject());
        EXPECT_EQ(back->toObject(), r->toObject()) << c.name;
    }
    // A long name is cut before the character it would split, so the record still writes.
    const std::string name = std::string(255, 'a') + "\xC3\xA9" + "tail";
    // The accented letter takes bytes 256 and 257. A plain cut after 256 would leave its first
    // half, which is not valid UTF-8, so the whole letter goes and 255 bytes remain.
    const auto named = SantaQuestSavableDataHelper::Parse({{"eventPlayerName", name}});
    EXPECT_EQ(named->eventPlayerName, std::string(255, 'a'));
    // dump() throws on text that is not valid UTF-8, so a name cut in the wrong place would stop
    // the whole record from being saved.
    EXPECT_NO_THROW((void)named->toObject().dump());
    const auto shortName =
        SantaQuestSavableDataHelper::Parse({{"eventPlayerName", "\xC3\xA9t\xC3\xA9"}});
    EXPECT_EQ(shortName->eventPlayerName, "\xC3\xA9t\xC3\xA9");

    // The launched flag is written as true but read as false: a level that was running when the
    // record was saved does not count as launched after a restart.
    json launched = SantaQuestSavableDataHelper::DefineDefaultData()->toObject();
    launched["isSantaQuestLevelLaunched"] = true;
    EXPECT_FALSE(SantaQuestSavableDataHelper::Parse(launched)->isSantaQuestLevelLaunched);
}

// ---- cloud rows ----------------------------------------------------------------------------
TEST_F(GiftQuestTest, AScoreLandsInTheRowOfItsIteration) {
    // Set before the first row is created, because the row carries a pointer to the player.
    data->setPlayerId("player1");
    const auto e = begin();
    http->respond(Method::Post, url("classes/Event1Board"),
                  FakeHttpClient::ok(R"({"objectId":"rowA"})", 201));
    http->respond(Method::Put, url("classes/Event1Board"), FakeHttpClient::ok("{}"));
    e->CheckIteration();  // iteration 1 begins: a row with score 0
    // Replies are handed out by poll(), so the row's id is in the record from here on. Without it
    // the victory below would find no id to update.
    http->poll();
    EXPECT_EQ(record().board1RecordId, "rowA");
    EXPECT_EQ(record().board1RecordIteration, 1);
    EXPECT_EQ(record().lastIterationPlay, 1);

    // Tells SetLevelVictory() which slot was won. It is the caller's part to set this before the
    // level ends.
    record().lastPlayedEventLevelIndex = 0;
    record().levelsData[0].SetLevelStartTime();
    const int keys = SantaEventData::KeysCount();
    int raised = 0;
    e->increasingKeysEvent->addListener(std::function<void()>([&raised] { ++raised; }));
    e->SetLevelVictory(4200);
    http->poll();
    // The victory is worth one key, on top of whatever was held before.
    EXPECT_EQ(SantaEventData::KeysCount(), keys + 1);
    EXPECT_EQ(raised, 0) << "a victory adds its key without the event";
    EXPECT_TRUE(record().levelsData[0].isCompleted);
    EXPECT_EQ(record().levelsData[0].currentScore, 4200);

    // The next iteration: its victory makes a row of its own, the old one is left.
    clock->setNowMs(T0 + 24 * HOUR + HOUR);
    const auto next = begin();
    EXPECT_NE(next, e) << "a new event object per refresh";
    // The manager had an event already, so this new one is not timed yet. CheckIteration()
    // compares the event's iteration with the saved one, and without this call that would still be
    // 0.
    next->updateData();
    // Removes the answers that give rowA. No answer is set for the update that follows later, as
    // the test checks what was sent and not the reply.
    http->clearRules();
    http->respond(Method::Post, url("classes/Event1Board"),
                  FakeHttpClient::ok(R"({"objectId":"rowB"})", 201));
    next->CheckIteration();
    EXPECT_EQ(record().levelsData[0].currentScore, 0) << "fresh slots";
    EXPECT_EQ(SantaEventData::KeysCount(), keys + 1) << "keys carry over";
    http->poll();
    // Set again for the new iteration's slot, just before its victory.
    record().lastPlayedEventLevelIndex = 0;
    next->SetLevelVictory(900);
    http->poll();

    // Four requests in order: a row made and updated for iteration 1, then the same for iteration
    // 2. The scores are 0, 4200, 0 and 900.
    const auto calls = boardCalls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].first, Method::Post);
    EXPECT_EQ(calls[0].second["eventNum"], 1);
    EXPECT_EQ(calls[0].second["scores"], 0);
    EXPECT_EQ(calls[0].second["name"], "player_1_def");
    EXPECT_EQ(calls[0].second["playerId"]["objectId"], "player1");
    EXPECT_EQ(calls[0].second["version"], 374);
    EXPECT_EQ(calls[1].first, Method::Put);
    EXPECT_EQ(calls[1].second["scores"], 4200);
    EXPECT_FALSE(calls[1].second.contains("eventNum")) << "an update never moves the row";
    EXPECT_EQ(calls[2].first, Method::Post);
    EXPECT_EQ(calls[2].second["eventNum"], 2);
    EXPECT_EQ(calls[3].first, Method::Put);
    EXPECT_EQ(calls[3].second["scores"], 900);
    ASSERT_GE(http->sent().size(), 1u);
    // The last update must go to the second iteration's row; an address with rowA would overwrite
    // the score of the first.
    EXPECT_NE(http->sent().back().request.url.find("rowB"), std::string::npos);
}

TEST_F(GiftQuestTest, FailedRowsAndLateReplies) {
    const auto e = begin();
    record().lastPlayedEventLevelIndex = 0;
    // A failed creation leaves no id: the next victory creates again.
    http->respond(Method::Post, url("classes/Event1Board"), FakeHttpClient::ioError());
    // No row has been made yet, so the victory creates one itself instead of updating.
    e->SetLevelVictory(10);
    http->poll();
    EXPECT_EQ(record().board1RecordId, "");
    // A failed update falls back to a new row, whose id replaces the old one.
    http->clearRules();
    // An id that the cloud will refuse. The iteration is set to the running one, so that the
    // victory takes the row as its own and tries an update first.
    record().board1RecordId = "gone";
    record().board1RecordIteration = 1;
    http->respond(Method::Put, url("classes/Event1Board"),
                  FakeHttpClient::httpError(404, R"({"code":101,"error":"Object not found."})"));
    http->respond(Method::Post, url("classes/Event1Board"),
                  FakeHttpClient::ok(R"({"objectId":"fresh"})", 201));
    e->SetLevelVictory(20);
    http->poll();  // the refused update
    http->poll();  // the new row
    EXPECT_EQ(record().board1RecordId, "fresh");
    int posts = 0;
    for (const auto& call : boardCalls())
        posts += call.first == Method::Post;
    // The creation that failed at the start and the one that replaced the refused update.
    EXPECT_EQ(posts, 2);

    // Two creations in flight: iteration 3's reply comes first, iteration 2's late.
    http->clearRules();
    // With the rules cleared no request is answered on its own, so both creations stay open until
    // the test completes them.
    clock->setNowMs(T0 + 24 * HOUR + HOUR);
    const auto second = begin();
    second->updateData();
    second->CheckIteration();
    clock->setNowMs(T0 + 48 * HOUR + HOUR);
    const auto third = begin();
    third->updateData();
    third->CheckIteration();
    // Listed in the order of sending: entry 0 belongs to iteration 2 and entry 1 to iteration 3.
    // They are completed the other way round below.
    auto waiting = http->waiting();
    ASSERT_EQ(waiting.size(), 2u);
    http->complete(waiting[1], FakeHttpClient::ok(R"({"objectId":"row3"})", 201));
    http->poll();
    http->complete(waiting[0], FakeHttpClient::ok(R"({"objectId":"row2"})", 201));
    http->poll();
    // The reply has to be judged by the iteration it was sent for. Taking whichever arrives last
    // would put row2 in the record and send later scores to the old iteration.
    EXPECT_EQ(record().board1RecordId, "row3") << "a late reply never replaces a newer row";
    EXPECT_EQ(record().board1RecordIteration, 3);
    // A lower or equal iteration starts nothing.
    const auto calls = boardCalls().size();
    // Iteration 3 is equal to the saved one and iteration 2 lies below it, so both calls leave the
    // row and the slots alone.
    third->CheckIteration();
    second->CheckIteration();
    EXPECT_EQ(boardCalls().size(), calls);
    EXPECT_EQ(record().lastIterationPlay, 3);
}

// ---- manager -------------------------------------------------------------------------------
TEST_F(GiftQuestTest, TheManagerMakesANewEventPerRefresh) {
    Main::SantaEventConfig = nullptr;
    EXPECT_FALSE(manager->IsEventReady());
    // Compared as a difference, since the set-up may already have caused refreshes.
    const int before = manager->refreshes;
    EXPECT_EQ(manager->CurrentEvent(), nullptr);
    EXPECT_EQ(manager->CurrentEvent(), nullptr);
    EXPECT_EQ(manager->refreshes, before + 2) << "every read without an event tries a refresh";

    clock->setNowMs(T0 + HOUR);
    const auto first = begin();
    ASSERT_TRUE(first);
    EXPECT_TRUE(manager->IsEventReady());
    EXPECT_EQ(first->CurrentIteration(), 1) << "the first event is timed at once";
    EXPECT_TRUE(first->IsEventValid());
    // Same configuration, refreshed again while an event is present; this is the case in which the
    // new object stays untimed.
    manager->refreshEventDataFromConfig();
    const auto second = manager->CurrentEvent();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->CurrentIteration(), 0) << "later events wait for their first update";
    EXPECT_EQ(second->levelsId, first->levelsId);
    // Callers may still hold the earlier object through its shared pointer, and the refresh
    // doesn't alter it.
    EXPECT_EQ(first->CurrentIteration(), 1) << "an earlier object stays usable";

    // An unusable configuration leaves the quest not ready and without an event.
    json broken = config();
    broken["levelsId"] = json::array();
    // The event goes away here, which also ends the state in which later events stay untimed: the
    // next usable configuration counts as a first one again.
    begin(broken);
    EXPECT_FALSE(manager->IsEventReady());
    EXPECT_EQ(manager->CurrentEvent(), nullptr);
    begin();
    EXPECT_TRUE(manager->IsEventReady());
    EXPECT_EQ(manager->CurrentEvent()->CurrentIteration(), 1) << "ready again: timed again";
}

TEST_F(GiftQuestTest, TheTopTenOfTheIteration) {
    // A full day after the start, so the board asked for is that of iteration 2.
    clock->setNowMs(T0 + 24 * HOUR);
    begin();
    int ready = 0;
    manager->Event_LeaderReady->addListener(std::function<void()>([&ready] { ++ready; }));
    // Answers one request and is then used up, so the second load below gets the rows and not the
    // empty list again.
    http->respondOnce(Method::Get, url("classes/Event1Board"),
                      FakeHttpClient::ok(R"({"results":[]})"));
    manager->loadEventLeaderboard();
    http->poll();
    EXPECT_EQ(ready, 0) << "an empty reply changes nothing";
    json rows = json::array();
    // Twelve rows, two more than were asked for, to show that the list is also cut on arrival.
    // Scores fall from 100 by one per row, so the tenth has 91. Row 1 has no player, which must
    // give an empty id and not lose the row.
    for (int i = 0; i < 12; ++i)
        rows.push_back({{"objectId", "r" + std::to_string(i)},
                        {"name", "n" + std::to_string(i)},
                        {"scores", 100 - i},
                        {"eventNum", 2},
                        {"playerId", i == 1 ? json(nullptr)
                                            : json({{"__type", "Pointer"},
                                                    {"className", "Player"},
                                                    {"objectId", "p" + std::to_string(i)}})}});
    http->respondOnce(Method::Get, url("classes/Event1Board"),
                      FakeHttpClient::ok(json({{"results", rows}}).dump()));
    manager->loadEventLeaderboard();
    http->poll();
    EXPECT_EQ(ready, 1);
    ASSERT_EQ(manager->leaderboardList.size(), 10u);
    EXPECT_EQ(manager->leaderboardList[0].playerId, "p0");
    EXPECT_EQ(manager->leaderboardList[1].playerId, "");
    EXPECT_EQ(manager->leaderboardList[9].scores, 91);
    EXPECT_EQ(manager->leaderboardList[9].iteration, 2);
    // A reference to the last request sent, so nothing else may be sent before the checks on it
    // are done.
    const auto& asked = http->sent().back().request;
    const std::string full = FakeHttpClient::fullUrl(asked);
    EXPECT_NE(full.find("-scores"), std::string::npos) << full;
    EXPECT_NE(full.find("eventNum"), std::string::npos) << full;
    EXPECT_NE(full.find("limit=10"), std::string::npos) << full;
}

// ---- game mode -----------------------------------------------------------------------------
TEST_F(GiftQuestTest, TheQuestLevelCountsOnlyWhileTheQuestIsReady) {
    auto& app = project::app::Application::instance();
    // The game mode and the event multiplier look for the quest through the application, so the
    // manager is also placed in an events manager here.
    app.eventsManager = std::make_shared<project::specialEvents::SpecialEventsManager>();
    app.eventsManager->XmasEvent = manager;
    struct Case {
        bool configured, launched;
        int mode, state;
    };
    // The two results follow different rules. The state looks at the launched flag alone, so it is
    // SANTA_EVENT even without a configuration; the mode also needs the quest to be ready, and
    // falls back to NORMAL when it is not.
    const Case cases[] = {
        {false, false, project::app::GameMode::NORMAL, project::app::GameStates::NORMAL},
        {false, true, project::app::GameMode::NORMAL, project::app::GameStates::SANTA_EVENT},
        {true, false, project::app::GameMode::NORMAL, project::app::GameStates::NORMAL},
        {true, true, project::app::GameMode::SANTA_DAILY_QUEST,
         project::app::GameStates::SANTA_EVENT},
    };
    for (const auto& c : cases) {
        Main::SantaEventConfig = c.configured ? config() : json(nullptr);
        // The refresh comes after the configuration has changed, since readiness is decided there;
        // the launched flag is read from the record at the calls below.
        manager->refreshEventDataFromConfig();
        record().isSantaQuestLevelLaunched = c.launched;
        EXPECT_EQ(project::app::GameMode::GetMode(), c.mode) << c.configured << c.launched;
        EXPECT_EQ(project::app::GameStates::GetGameState(), c.state) << c.configured << c.launched;
        const bool quest = c.mode == project::app::GameMode::SANTA_DAILY_QUEST;
        // The multiplier goes with the mode and not with the state: a launched level without a
        // ready quest gets 0.
        EXPECT_EQ(CompetitionSettings::getMultiplierForEvent(), quest ? 25 : 0)
            << c.configured << c.launched;
    }
}

}  // namespace
