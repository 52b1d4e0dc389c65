// The competition manager and its cloud client against a scripted cloud and a scripted server
// clock: which iteration is current, joining, scoring, the leaderboard answers, the throttle of
// the interface's requests, the end of an iteration, its prize and the league move, and a kill
// between the prize and the finish.
//
// Sections: fixture; configuration; joining and scoring; leaderboard; the end.
#include <gtest/gtest.h>

#include "project/app/Application.h"
#include "project/cloud/Parse.h"
#include "project/data/AppData.h"
#include "project/data/AppDataFixture.h"
#include "project/managers/OnlineTimeManager.h"
#include "project/specialEvents/competition/cloud/CompetitionCloud.h"
#include "project/specialEvents/competition/config/CompConfigManager.h"
#include "project/specialEvents/competition/config/CompetitionSettings.h"
#include "project/specialEvents/competition/data/CompetitionSaveData.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "project/specialEvents/competition/util/CompetitionLog.h"
#include "support/game/CompetitionWorld.h"

namespace {

using nlohmann::json;
using platform::net::Method;
using project::specialEvents::competition::CompetitionManager;
using project::specialEvents::competition::config::CompConfigManager;
using project::specialEvents::competition::config::CompetitionSettings;
using support::game::CompetitionWorld;
using support::net::FakeHttpClient;

// Times in these tests are in milliseconds, so DAY is 86,400,000 and can be added straight to
// now().
constexpr std::int64_t HOUR = 3600000;
constexpr std::int64_t DAY = 24 * HOUR;

// ---- fixture -------------------------------------------------------------------------------
class CompetitionScenarioTest : public support::appdata::AppDataFixture {
protected:
    // The base set-up comes first because the clock and start() used below are inherited from it.
    // The highest level won, 30, lies above the settings' starting level of 20, so the level gate
    // is open unless a case lowers it.
    void SetUp() override {
        AppDataFixture::SetUp();
        // This instant is 2027-01-15 08:00 UTC, one hour after the default update time in
        // member().
        clock->setNowMs(1'800'000'000'000);
        data = start();
        data->setPlayerId("me");
        data->setMaxDoneLevel(30);
        // ExternalSettings is static and outlives a test, so it is assigned here each time. A
        // league row reads league, limit, downgradePlace, upgradePlace: {1, 50, 20, 3} sends limit
        // 50, lets places up to 3 rise and lets places beyond 20 fall.
        CompConfigManager::ExternalSettings =
            CompetitionWorld::settings(20, true, {{1, 50, 20, 3}, {2, 50, 20, 3}, {3, 50, 20, 3}});
    }
    // The manager is released before the base fixture is torn down, so that it does not outlive
    // the app data it works on.
    void TearDown() override {
        manager.reset();
        AppDataFixture::TearDown();
    }
    // A new process: the next case of a table starts from nothing.
    void fresh() {
        // SetUp puts the player id, the level and the external settings back to their defaults. A
        // case that needs other settings must therefore assign them after this call, as the table
        // of final places does.
        manager.reset();
        AppDataFixture::TearDown();
        SetUp();
    }
    // Scripted answers are registered under the full address, while sent() searches the requests
    // for just the path.
    static std::string url(const char* path) { return project::cloud::Parse::baseUrl() + path; }
    // The device clock is read at the moment of the call, so a window built after advanceMs() is
    // placed around the new time.
    std::int64_t now() const { return clock->nowMs(); }
    // The cloud's iteration rows.
    void rows(json list) {
        // Parse wraps the rows of a class query in "results", but the return value of a cloud
        // function in "result", as group() does.
        http->respondFirst(Method::Get, url("classes/CompetitionConfig"),
                           FakeHttpClient::ok(json({{"results", list}}).dump()));
    }
    // The cloud's answer to every score update: these rows of the group.
    void group(json list) {
        http->respondFirst(Method::Post, url("functions/competitionUpdate"),
                           FakeHttpClient::ok(json({{"result", list}}).dump()));
    }
    // The index is the place in the group. An id of "me" makes the row the player's own, because
    // SetUp stores that player id.
    static json member(const char* id, int collected, int index, int league = 1, int group = 4,
                       const char* iso = "2027-01-15T07:00:00.000Z") {
        return {{"playerId", id},   {"playerName", id},
                {"facebookId", ""}, {"collected", collected},
                {"league", league}, {"group", group},
                {"index", index},   {"updatedAt", {{"__type", "Date"}, {"iso", iso}}}};
    }
    // Bodies come back in sending order. A request without a body still adds an entry, a JSON
    // null, and unreadable text adds a discarded value instead of throwing, so the size of the
    // list is the number of matching requests.
    std::vector<json> sent(const char* path) const {
        std::vector<json> bodies;
        for (const auto& s : http->sent())
            if (s.request.url.find(path) != std::string::npos)
                bodies.push_back(json::parse(s.request.body.value_or("null"), nullptr, false));
        return bodies;
    }
    // The external settings, the cloud's answers and the server time must be in place before this
    // call, because the refresh inside it uses them at once. It makes one delivery round; a test
    // that waits for follow-up requests calls settle() as well.
    void make() {
        manager = CompetitionManager::create();
        manager->refreshEventDataFromConfig();
        deliver();
    }
    // An answer may cause another request, whose own answer needs another round. Five rounds cover
    // the chains used here; a longer chain would need a higher number.
    void settle() {
        for (int i = 0; i < 5; ++i)
            deliver();
    }
    // A joined iteration 7 running around now, with this score, through the real path.
    void joined(int score, int league = 1) {
        // The window opened an hour ago and closes in a day, so advancing the clock by DAY + HOUR
        // later puts it one hour past the end.
        rows({CompetitionWorld::row(7, now() - HOUR, now() + DAY, 3,
                                    {CompetitionWorld::reward(league)})});
        // Measured before make(), because without server time the refresh does not ask for the
        // iteration rows at all.
        CompetitionWorld::measureServerTime(*http);
        make();
        // The league goes in before the activation, so that joining already works with the league
        // the case asks for.
        manager->progressData()->currentLeague = league;
        manager->tryToActivateEvent();
        // The score is written straight into the progress instead of going through
        // addGrabbedResource(), then saved so that a test which restarts finds it in the store.
        manager->progressData()->grabbedCount = score;
        manager->saveData();
        settle();
        // With a score of 0 no update is requested here, so a test that starts from 0 can watch
        // its own first score go out.
        if (score > 0) {
            manager->updateCloudData();
            settle();
        }
    }

    std::shared_ptr<project::data::AppData> data;
    std::shared_ptr<CompetitionManager> manager;
};

// ---- configuration ---------------------------------------------------------------------------
TEST_F(CompetitionScenarioTest, WhichIterationIsCurrent) {
    // The windows are offsets from now(), turned into absolute times only after fresh() has reset
    // the clock.
    struct Case {
        const char* name;
        std::vector<std::pair<std::int64_t, std::int64_t>> windows;  // from now, ms
        int current;  // eventId (the row's index + 1); 0: none
        bool ready;
    };
    // A window includes its start and excludes its end: {0, DAY} is current at offset 0, {-DAY, 0}
    // no longer is. Two windows that share an end point make the whole list invalid, so even the
    // one starting now is not chosen.
    const Case cases[] = {
        {"starts now", {{0, DAY}}, 1, true},
        {"ends now", {{-DAY, 0}}, 0, true},
        {"the latest of two apart", {{-3 * DAY, -2 * DAY}, {-HOUR, DAY}}, 2, true},
        {"touching windows refuse the list", {{-DAY, 0}, {0, DAY}}, 0, false},
        {"only a coming one", {{HOUR, DAY}}, 0, true},
    };
    for (const auto& c : cases) {
        fresh();
        json list = json::array();
        for (std::size_t i = 0; i < c.windows.size(); ++i)
            list.push_back(CompetitionWorld::row(int(i + 1), now() + c.windows[i].first,
                                                 now() + c.windows[i].second));
        rows(list);
        CompetitionWorld::measureServerTime(*http);
        make();
        // The configuration pointer is null when no iteration is current, which the table writes
        // as 0.
        const auto& current = manager->configManager()->config();
        EXPECT_EQ(current ? current->eventId : 0, c.current) << c.name;
        // Ready means that a usable list was loaded, not that something is running: a list whose
        // single window has ended is ready with no current iteration, while a refused list is not
        // ready.
        EXPECT_EQ(manager->IsEventReady(), c.ready) << c.name;
        EXPECT_EQ(manager->isEventAvailable(), c.current != 0) << c.name;
        // The starting level comes from the settings (20) and is reported only while there is a
        // current iteration; otherwise the answer is -1.
        EXPECT_EQ(manager->levelWhenStarts(), c.current != 0 ? 20 : -1) << c.name;
        if (current) {
            EXPECT_FALSE(current->isOffline);
            EXPECT_EQ(data->competitionData->iterationConfig.eventId, c.current) << "saved";
        }
    }
}

TEST_F(CompetitionScenarioTest, SettingsSwitchTheCompetitionOffAndTheLevelGatesIt) {
    struct Case {
        const char* name;
        json settings;
        int maxDone;
        bool available;
    };
    // The level gate is inclusive: 20 levels done pass a maxDoneLevel of 20, 19 do not. Settings
    // that lack maxDoneLevel or have an empty league list count as switched off even though they
    // say enabled.
    const Case cases[] = {
        {"on, level reached", CompetitionWorld::settings(20), 20, true},
        {"on, level not reached", CompetitionWorld::settings(20), 19, false},
        {"without maxDoneLevel", {{"enabled", true}, {"leagues", {{{"league", 1}}}}}, 30, false},
        {"with no leagues",
         {{"enabled", true}, {"maxDoneLevel", 1}, {"leagues", json::array()}},
         30,
         false},
        {"switched off", CompetitionWorld::settings(20, false), 30, false},
    };
    // One manager and one running iteration serve the whole table, so a change in availability can
    // come only from the settings or the level.
    rows({CompetitionWorld::row(7, now() - HOUR, now() + DAY)});
    CompetitionWorld::measureServerTime(*http);
    make();
    for (const auto& c : cases) {
        // Both values must be changed before the refresh, which is what makes the manager take
        // them up.
        CompConfigManager::ExternalSettings = c.settings;
        data->setMaxDoneLevel(c.maxDone);
        manager->refreshEventDataFromConfig();
        settle();
        EXPECT_EQ(manager->isEventAvailable(), c.available) << c.name;
        EXPECT_EQ(manager->isReadyForLocalNotifications(), c.available) << c.name;
        // The saved flag follows the validity of the settings, not the player's level. With level
        // 19 of 20 the event is unavailable yet saved as enabled; with an empty league list it is
        // saved as disabled although the input said true.
        EXPECT_EQ(data->competitionData->eventConfig.enabled,
                  CompConfigManager::ExternalSettings.value("enabled", false) &&
                      c.settings.contains("maxDoneLevel") && c.settings.contains("leagues") &&
                      !c.settings["leagues"].empty())
            << c.name << ": saved";
    }
}

TEST_F(CompetitionScenarioTest, WithoutServerTimeOnlyAJoinedSavedIterationStays) {
    for (bool joinedBefore : {false, true}) {
        fresh();
        // What an earlier session saved.
        auto& saved = *data->competitionData;
        saved.iterationConfig =
            project::specialEvents::competition::config::CompetitionIterationConfig::fromObject(
                CompetitionWorld::row(7, now() - HOUR, now() + DAY));
        // Cleared by hand so that the stored copy counts as a real iteration and the joined flag
        // is the one thing that decides whether it is kept.
        saved.iterationConfig.isEmpty = false;
        saved.progressData->iterationActivated = joinedBefore;
        // The progress must name the same iteration as the stored configuration, here 7, to count
        // as joined; -1 means no iteration.
        saved.progressData->currentIterationId = joinedBefore ? 7 : -1;
        saved.progressData->grabbedCount = joinedBefore ? 40 : 0;
        data->write();
        make();  // no server time: nothing is loaded
        EXPECT_TRUE(sent("classes/CompetitionConfig").empty());
        EXPECT_TRUE(manager->IsEventReady());
        // An iteration that was never joined is dropped when its window cannot be checked against
        // server time. A joined one survives as an offline copy: it keeps the player's progress
        // but does not make the event available.
        EXPECT_EQ(manager->configManager()->config() != nullptr, joinedBefore) << joinedBefore;
        EXPECT_FALSE(manager->isEventAvailable()) << "an offline copy is not available";
        EXPECT_EQ(manager->isOfflineConfigAndEventExist(), joinedBefore);
        if (joinedBefore) {
            EXPECT_TRUE(manager->configManager()->config()->isOffline);
        }
    }
}

TEST_F(CompetitionScenarioTest, TheFirstRefreshBeforeTheBindAsksTheCloudsProgress) {
    auto& saved = *data->competitionData;
    saved.iterationConfig =
        project::specialEvents::competition::config::CompetitionIterationConfig::fromObject(
            CompetitionWorld::row(7, now() - HOUR, now() + DAY));
    saved.iterationConfig.isEmpty = false;
    saved.progressData->iterationActivated = true;
    saved.progressData->currentIterationId = 7;
    saved.progressData->grabbedCount = 40;
    data->write();
    // The answer's 55 differs from the stored 40, so the count checked below shows which side won:
    // the cloud's progress replaces the local one, both in memory and in the saved data.
    http->respondFirst(Method::Post, url("functions/competitionFindPlayerProgress"),
                       FakeHttpClient::ok(R"({"result":{"collected":55,"league":3}})"));
    make();
    EXPECT_TRUE(sent("functions/competitionUpdate").empty()) << "the score was not bound yet";
    const auto asked = sent("functions/competitionFindPlayerProgress");
    // An ASSERT, because the next lines index the first element and must not run on an empty list.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["playerId"], "me");
    EXPECT_EQ(asked[0]["eventId"], 7);
    EXPECT_EQ(manager->getGrabbedResourceCount(), 55);
    EXPECT_EQ(manager->getCurrentLeague(), 3);
    EXPECT_EQ(data->competitionData->progressData->grabbedCount, 55) << "saved";
}

TEST_F(CompetitionScenarioTest, AFailedLoadKeepsAJoinedIterationOffline) {
    joined(30);
    ASSERT_TRUE(manager->isEventAvailable());
    // The next start: the cloud cannot be reached.
    http->clearRules();
    // The server time is known in this test, so the rows are asked for and the request itself
    // fails. That is another way to the offline copy than a missing server time, where nothing is
    // asked.
    http->respond(Method::Get, url("classes/CompetitionConfig"), FakeHttpClient::ioError());
    http->respond(Method::Post, "", FakeHttpClient::ioError());
    // restart() returns the data read again from the store, and the member must be replaced with
    // it, or the checks would look at the data of the earlier run.
    data = restart();
    CompetitionWorld::measureServerTime(*http);
    make();
    EXPECT_TRUE(manager->configManager()->config());
    EXPECT_TRUE(manager->configManager()->config()->isOffline);
    EXPECT_FALSE(manager->isEventAvailable());
    EXPECT_TRUE(manager->isOfflineConfigAndEventExist());
    // The 30 points come from the store, where joined() saved them; every scripted request in this
    // run fails.
    EXPECT_EQ(manager->getGrabbedResourceCount(), 30);
}

// ---- joining and scoring -------------------------------------------------------------------
TEST_F(CompetitionScenarioTest, JoiningAndAWinSendTheScoreWithTheLeaguesLimit) {
    struct Case {
        const char* name;
        int league;
        int limit;
    };
    // The set-up has rows for leagues 1 to 3. League 2 finds its limit of 50 there, while league 5
    // has no row and falls back to 1000.
    for (const auto& c : {Case{"a league row", 2, 50}, Case{"no league row", 5, 1000}}) {
        fresh();
        group({member("me", 42, 1, c.league, 6)});
        // Joining with 0 leaves the first score to addGrabbedResource() below, which has to send
        // it without an explicit updateCloudData().
        joined(0, c.league);
        EXPECT_EQ(manager->progressData()->currentIterationId, 7);
        EXPECT_EQ(manager->getElementId(), 3);
        manager->addGrabbedResource(42);
        settle();
        const auto updates = sent("functions/competitionUpdate");
        ASSERT_FALSE(updates.empty()) << c.name;
        // The body was built before its own answer arrived, so it still carries group -1, while
        // the progress checked afterwards already holds group 6. The level is the highest won plus
        // one: 30 + 1 = 31.
        const json& body = updates.back();
        EXPECT_EQ(body["playerId"], "me");
        EXPECT_EQ(body["eventId"], 7);
        EXPECT_EQ(body["collected"], 42);
        EXPECT_EQ(body["league"], c.league);
        EXPECT_EQ(body["group"], -1) << "no group before the first answer";
        EXPECT_EQ(body["limit"], c.limit) << c.name;
        EXPECT_EQ(body["level"], 31) << "the level after the highest won at the first update";
        EXPECT_EQ(body["version"], 374);
        EXPECT_EQ(manager->progressData()->group, 6) << "taken from the answer";
        EXPECT_EQ(manager->progressData()->currentPlace, 1);
    }
}

TEST_F(CompetitionScenarioTest, AnAnswerWithoutTheOwnRowAddsASubstituteOnlyWithPoints) {
    for (int score : {120, 0}) {
        fresh();
        group({member("other", 300, 1), member("third", 100, 2)});
        joined(score);
        // Set by hand, because an answer without the player's own row brings no place. The index 2
        // checked below agrees with this value and also with where 120 points fall between 300 and
        // 100.
        manager->progressData()->currentPlace = 2;
        auto cloud = manager->competitionCloud();
        // The optional tells a callback that never ran from one that delivered an empty list. The
        // callback writes to these locals, so it must have run by the time they go out of scope;
        // settle() sees to that.
        std::optional<CompetitionManager::Rows> got;
        CompetitionManager::Row own;
        cloud->getCloudData([&](const auto& rows, const auto& o) {
            got = rows;
            own = o;
        });
        settle();
        ASSERT_TRUE(got);
        // With points the list grows from two rows to three, the third being the player's
        // substitute. With a score of 0 it stays at two and the own row is null.
        if (score > 0) {
            ASSERT_TRUE(own);
            EXPECT_TRUE(own->isYou);
            EXPECT_EQ(own->score, 120);
            EXPECT_EQ(own->index, 2);
            EXPECT_EQ(got->size(), 3u);
        } else {
            EXPECT_FALSE(own);
            EXPECT_EQ(got->size(), 2u);
        }
    }
}

// ---- leaderboard ---------------------------------------------------------------------------
TEST_F(CompetitionScenarioTest, TheInterfacesRequestsAreThrottledInServerTime) {
    struct Case {
        const char* name;
        bool serverTime;
        std::int64_t apart;  // ms between the two requests
        int sentByTheSecond;
        bool shown;
    };
    // The waiting time lies between 20 and 31 seconds. A request that comes too early still opens
    // the dialog, from the board already held, and so does one made without server time, however
    // long ago the first was.
    const Case cases[] = {
        {"20 s apart", true, 20000, 0, true},
        {"31 s apart", true, 31000, 1, true},
        {"no server time, held board", false, 31000, 0, true},
    };
    for (const auto& c : cases) {
        fresh();
        int opened = 0;
        CompetitionManager::openMainDialog = [&] { ++opened; };
        group({member("me", 80, 2), member("other", 90, 1)});
        joined(80);
        manager->showMainDialogWithData(nullptr);
        settle();
        ASSERT_EQ(opened, 1) << c.name;
        if (!c.serverTime)
            project::app::Application::instance()
                .onDeActivatedEvent->dispatch();  // away: the measurement is gone
        clock->advanceMs(c.apart);
        // Counted after the first dialog, so that the updates sent by joining and by the first
        // request do not enter the difference.
        const auto before = sent("functions/competitionUpdate").size();
        int failed = 0;
        manager->showMainDialogWithData([&] { ++failed; });
        settle();
        EXPECT_EQ(int(sent("functions/competitionUpdate").size() - before), c.sentByTheSecond)
            << c.name;
        EXPECT_EQ(opened, c.shown ? 2 : 1) << c.name;
        EXPECT_EQ(failed, c.shown ? 0 : 1) << c.name;
        // The hook is static and its lambda refers to the counter of this round, so it is emptied
        // before that counter goes away.
        CompetitionManager::openMainDialog = nullptr;
    }
}

TEST_F(CompetitionScenarioTest, WithoutServerTimeAndNoBoardTheRequestFails) {
    joined(80);
    project::app::Application::instance().onDeActivatedEvent->dispatch();
    int failed = 0, shown = 0;
    CompetitionManager::openMainDialog = [&] { ++shown; };
    // The board held since joining is removed. With it, the missing server time would still open
    // the dialog, as the last case of the throttle table shows; without it, nothing can be shown
    // and the failure callback runs instead.
    manager->competitionCloud()->setLeaders(std::nullopt);
    const auto before = sent("functions/competitionUpdate").size();
    manager->showMainDialogWithData([&] { ++failed; });
    settle();
    EXPECT_EQ(sent("functions/competitionUpdate").size(), before);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(shown, 0);
    CompetitionManager::openMainDialog = nullptr;
}

TEST_F(CompetitionScenarioTest, APlaceChangeIsNotedAndABackgroundUpdateOpensNothing) {
    int opened = 0;
    CompetitionManager::openMainDialog = [&] { ++opened; };
    group({member("other", 90, 1), member("me", 80, 2)});
    joined(80);
    EXPECT_TRUE(manager->needToShowLeadersByPlace) << "from -1 to 2";
    EXPECT_EQ(manager->progressData()->currentPlace, 2);
    // The flag is not lowered by the manager in this sequence, so the test lowers it to see
    // whether the next update raises it again.
    manager->needToShowLeadersByPlace = false;
    // The scripted answer stays the same whatever score is sent, so the player is second again and
    // no change of place is noted.
    manager->addGrabbedResource(5);  // a win
    settle();
    EXPECT_FALSE(manager->needToShowLeadersByPlace) << "still second";
    EXPECT_EQ(opened, 0);
    CompetitionManager::openMainDialog = nullptr;
}

// ---- the end ---------------------------------------------------------------------------------
TEST_F(CompetitionScenarioTest, AnIterationEndedWithoutPointsIsFinishedAtOnce) {
    joined(0, 2);
    // Counts the PUT requests to the player's row that carry league 2, over the whole test. The
    // result of 1 therefore also says that joining sent none.
    const auto puts = [&] {
        int n = 0;
        for (const auto& s : http->sent())
            n += s.request.method == Method::Put &&
                 s.request.url.find("classes/Player") != std::string::npos && s.request.body &&
                 s.request.body->find("\"leagueId\":2") != std::string::npos;
        return n;
    };
    clock->advanceMs(DAY + HOUR);  // past the end, in server time too
    // This query is what notices that the window has closed, so it has to come before the
    // questions about the ended iteration. With no points there is nothing to show, and the
    // iteration is finished within these calls.
    EXPECT_FALSE(manager->isEventAvailable());
    EXPECT_FALSE(manager->isEventEnded()) << "no leaderboard for a score of 0";
    EXPECT_EQ(manager->getCurrentLeague(), 2);
    EXPECT_EQ(manager->progressData()->currentIterationId, -1);
    EXPECT_FALSE(manager->progressData()->iterationActivated);
    EXPECT_EQ(puts(), 1) << "the league goes to the player's row";
}

TEST_F(CompetitionScenarioTest, FinalPlacesMoveLeaguesAndGiveTheirChest) {
    // The chest is numbered by place: 0 for the first, 1 for the second, 2 for the third, 3 for
    // the copper one, and -1 when there is no prize.
    struct Case {
        const char* name;
        int league, place;  // final place in a group of 30
        std::vector<std::vector<std::int32_t>> leagues;
        int leagueAfter, chest;
    };
    const std::vector<std::vector<std::int32_t>> three = {
        {1, 50, 20, 3}, {2, 50, 20, 3}, {3, 50, 20, 3}};
    // Place 3 still rises with an upgradePlace of 3, and place 25 falls because it is beyond 20.
    // Leagues 1 and 3 are the ends of the range, so nobody leaves them downwards or upwards. A
    // league without a row has no limits to compare with, so even first place stays, yet the chest
    // is still given.
    const Case cases[] = {
        {"third with upgradePlace 3 rises", 1, 3, three, 2, 2},
        {"first in the highest league stays", 3, 1, three, 3, 0},
        {"25th with downgradePlace 20 falls", 2, 25, three, 1, -1},
        {"25th in league 1 stays", 1, 25, three, 1, -1},
        {"second", 2, 2, three, 3, 1},
        {"seventh stays and gets copper", 2, 7, three, 2, 3},
        {"eleventh: no prize", 2, 11, three, 2, -1},
        {"no row for the league: no move", 2, 1, {{1, 50, 20, 3}}, 2, 0},
    };
    for (const auto& c : cases) {
        fresh();
        CompConfigManager::ExternalSettings = CompetitionWorld::settings(20, true, c.leagues);
        json members = json::array();
        // Scores fall as places rise, 999 for the first down to 970 for the thirtieth. The
        // player's own score follows the same rule, so place 3 joins with 997 and the local score
        // matches the cloud's row.
        for (int i = 1; i <= 30; ++i)
            members.push_back(
                i == c.place ? member("me", 1000 - i, i, c.league)
                             : member(("p" + std::to_string(i)).c_str(), 1000 - i, i, c.league));
        group(members);
        joined(1000 - c.place, c.league);
        clock->advanceMs(DAY + HOUR);
        EXPECT_FALSE(manager->isEventAvailable()) << c.name;
        ASSERT_TRUE(manager->isEventEnded()) << c.name;
        EXPECT_EQ(manager->isNeedToShowPrizeDialog(), c.chest >= 0) << c.name;
        EXPECT_EQ(manager->prizeChestType(), c.chest) << c.name;
        const auto prize = manager->tryGetPreviousPrizeConfig();
        EXPECT_EQ(prize.has_value(), c.chest >= 0) << c.name;
        // The league changes here, not when the end is noticed. The prize is asked for beforehand
        // because the ended iteration is gone after this call.
        manager->finishCurrentIteration();
        EXPECT_EQ(manager->getCurrentLeague(), c.leagueAfter) << c.name;
        EXPECT_EQ(data->competitionData->progressData->currentLeague, c.leagueAfter) << "saved";
        EXPECT_FALSE(manager->isEventEnded()) << c.name;
    }
}

TEST_F(CompetitionScenarioTest, TheLaterRewardEntryOfTheLeagueGivesThePrize) {
    // League 1 appears twice, and the second entry wins outright: the prize has the single item
    // bomb3 with count 9, not a mixture of both entries. The entry for league 2 is there to be
    // passed over.
    json reward = {CompetitionWorld::reward(2),
                   CompetitionWorld::reward(1),
                   {{"leagueId", 1}, {"giftData", {{{"bomb3", 9}}}}}};
    rows({CompetitionWorld::row(7, now() - HOUR, now() + DAY, 3, reward)});
    group({member("me", 50, 1)});
    CompetitionWorld::measureServerTime(*http);
    make();
    // The steps of joined() are repeated by hand, since that helper builds a row with just one
    // reward entry.
    manager->tryToActivateEvent();
    manager->addGrabbedResource(50);
    settle();
    clock->advanceMs(DAY + HOUR);
    ASSERT_FALSE(manager->isEventAvailable());
    const auto prize = manager->tryGetPreviousPrizeConfig();
    ASSERT_TRUE(prize);
    ASSERT_EQ(prize->size(), 1u);
    EXPECT_EQ((*prize)[0].bonusName, "bomb3");
    EXPECT_EQ((*prize)[0].count, 9);
    // Place 5 of league 1 in iteration 7.
    const json row = project::specialEvents::competition::util::CompetitionLog::prizeEconomyRow(
        project::specialEvents::competition::config::CompetitionLeagueRewardConfig::getIndexByPlace(
            5));
    // The row depends on the place passed in, not on the manager, whose player finished first in
    // this test.
    EXPECT_EQ(row["itemType"], 34);
    EXPECT_EQ(row["levelMode"], 31);
    EXPECT_EQ(row["action"], 3);
}

// Killed after the prize was taken, the next start finishes the iteration without the prize
// or its leaderboard again; killed before, the prize is still owed.
TEST_F(CompetitionScenarioTest, AKillAroundThePrizeGivesItExactlyOnce) {
    for (const bool taken : {true, false}) {
        SCOPED_TRACE(taken ? "killed after the prize was taken" : "killed before");
        fresh();
        group({member("me", 500, 1)});
        joined(500);
        clock->advanceMs(DAY + HOUR);
        ASSERT_FALSE(manager->isEventAvailable());
        ASSERT_TRUE(manager->isEventEnded());
        // Hammers are compared with this starting amount, so the checks do not depend on what a
        // new player owns. One prize adds 4.
        const int hammers = data->hammerCount();
        const int league = manager->getCurrentLeague();
        if (taken) {
            // Taking the prize does not finish the iteration. The kill falls between the two
            // steps, and the next start has to learn from the saved data that the prize was
            // already given.
            ASSERT_TRUE(manager->takePrize());
            EXPECT_EQ(data->hammerCount(), hammers + 4);
        }
        // Killed here: the store holds what the last write flushed. The next start knows the
        // server time and the cloud's rows again.
        const auto restartAndLearnTheEnd = [&] {
            data = restart();
            // The window is moved to end an hour ago under the same id 7, so the restarted manager
            // recognises the saved iteration and sees it as over.
            rows({CompetitionWorld::row(7, now() - 2 * DAY, now() - HOUR, 3,
                                        {CompetitionWorld::reward(league)})});
            CompetitionWorld::measureServerTime(*http);
            manager = CompetitionManager::create();
            manager->refreshEventDataFromConfig();
            settle();
            manager->isEventAvailable();  // as the map asks: notices the end
        };
        restartAndLearnTheEnd();
        if (taken) {
            EXPECT_EQ(data->hammerCount(), hammers + 4) << "the prize is kept";
            // The start completes what was left: the league moves from 1 to 2 and prizeTaken is
            // cleared. The second takePrize() returns false because no ended iteration is left.
            EXPECT_FALSE(manager->isEventEnded()) << "the iteration was finished at the start";
            EXPECT_EQ(manager->getCurrentLeague(), league + 1) << "place 1 moves up";
            EXPECT_FALSE(manager->progressData()->prizeTaken) << "ready for the next prize";
            EXPECT_FALSE(manager->isNeedToShowPrizeDialog());
            EXPECT_FALSE(manager->takePrize());
            EXPECT_EQ(data->hammerCount(), hammers + 4);
            // Another start changes nothing more.
            restartAndLearnTheEnd();
            // The finish itself must be saved as well, or this second restart would move the
            // player up once more.
            EXPECT_EQ(manager->getCurrentLeague(), league + 1);
            EXPECT_EQ(data->hammerCount(), hammers + 4);
        } else {
            EXPECT_EQ(data->hammerCount(), hammers);
            EXPECT_TRUE(manager->isEventEnded()) << "the leaderboard and prize are still due";
            EXPECT_TRUE(manager->isNeedToShowPrizeDialog());
            // Nothing was taken before the kill, so the prize is still available after the restart
            // and brings the same 4 hammers.
            ASSERT_TRUE(manager->takePrize());
            EXPECT_EQ(data->hammerCount(), hammers + 4);
        }
    }
}

}  // namespace
