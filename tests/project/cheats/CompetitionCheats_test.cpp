// The cheat panel's COMPETITION tab on the level map: each tap closes the menu first; the
// leaderboard with the last answer or the test rows on the refreshed map; the level setters
// (which may lower the progress); the score setters; the forced times; the group fill of invented
// players against a scripted cloud.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/CivilDate.h"
#include "platform/core/TimeZone.h"
#include "project/app/Application.h"
#include "project/buttons/TextButton.h"
#include "project/cheats/Cheats.h"
#include "project/cheats/CompetitionCheats.h"
#include "project/cloud/Parse.h"
#include "project/cloud/ParseDB.h"
#include "project/data/AppData.h"
#include "project/screen/levelPack/StartUpFixture.h"
#include "project/specialEvents/competition/CompetitionMainDialog.h"
#include "project/specialEvents/competition/data/CompetitionSaveData.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "project/specialEvents/competition/util/CompetitionLog.h"
#include "project/util/ServerDate.h"
#include "support/game/CompetitionWorld.h"
#include "support/store/MemoryStore.h"

namespace {

using nlohmann::json;
using platform::net::Method;
using project::cheats::Cheats;
using project::cheats::CompetitionCheats;
using project::specialEvents::competition::CompetitionMainDialog;
using support::game::CompetitionOptions;
using support::game::CompetitionWorld;
using support::net::FakeHttpClient;

// Drives the panel the way a player would: a label is looked up, its button is pressed at its
// centre on the stage, and the effect is read from the application data, the current screen or the
// requests sent. The panel and the forced time live in static state, so both ends of a test reset
// them.
class CompetitionCheatsTest : public startup_test::StartUpFixture {
protected:
    // The shared panel state is reset first, and the data and cloud table are set on the
    // application before the map is opened, so the map and the panel both work on this test's
    // store.
    void SetUp() override {
        StartUpFixture::SetUp();
        Cheats::resetSharedState();
        store = support::store::MemoryStore::create();
        app().data = std::make_shared<project::data::AppData>(store);
        app().data->initialize();
        app().parseDB = &project::cloud::ParseDB::instance();
        // The application's part of a screen change: the new screen's art is there at once.
        screens().onChangeEvent->addListener([this] { screens().onResourceLoaded(); });
        open(20);
        cheats = Cheats::create();
        cheats->onCommonLoaded();
        Cheats::state = Cheats::STATE_COMPETITION;
    }
    // A forced time outlives the fixture because it is static; -1 is the value for no forced time.
    void TearDown() override {
        cheats->destroy();
        Cheats::resetSharedState();
        project::util::ServerDate::setupForceTime(-1);
        StartUpFixture::TearDown();
    }
    // The match is exact, trailing spaces included, so "30 levels hard " must keep its last blank.
    // Buttons without a text are skipped, and a missing label gives null.
    std::shared_ptr<project::buttons::TextButton> button(const std::string& label) const {
        for (const auto& b : cheats->menuButtons())
            if (b->txt && b->txt->text() == label)
                return b;
        return nullptr;
    }
    // Opens the menu on the tab and taps the button with that label.
    void tapButton(const std::string& label) {
        // The switch toggles, so calling it while the menu is already open, as it is after a map
        // refresh, would close the menu instead.
        if (!cheats->isMenuOpen())
            cheats->switchCheatMenu();
        seconds(0.4);  // slid in
        auto b = button(label);
        // A failed ASSERT leaves this helper but not the test that called it; the test goes on and
        // fails again on its own checks.
        ASSERT_TRUE(b) << label;
        // The bounds are taken in stage coordinates and after the slide, because a position read
        // earlier would make the press miss the button.
        const auto r = b->getBounds(stage.get());
        press(r.x + r.width / 2, r.y + r.height / 2);
        release(r.x + r.width / 2, r.y + r.height / 2);
    }
    // Gives the first competition dialog among those of the current screen, or null when there is
    // no screen or no such dialog.
    std::shared_ptr<CompetitionMainDialog> leaderboardOnScreen() {
        const auto& current = screens().currentScreen;
        if (!current)
            return nullptr;
        for (const auto& d : current->dialogs)
            if (auto board = std::dynamic_pointer_cast<CompetitionMainDialog>(d))
                return board;
        return nullptr;
    }
    // Returns the bodies in the order sent, counted from the start of the test. A request without
    // a body becomes a JSON null, and an unparsable one a discarded value instead of an exception.
    std::vector<json> sentUpdates() const {
        std::vector<json> bodies;
        for (const auto& s : http->sent())
            if (s.request.url.find("functions/competitionUpdate") != std::string::npos)
                bodies.push_back(json::parse(s.request.body.value_or("null"), nullptr, false));
        return bodies;
    }
    // An answer can set off the next request, so polling goes on while something is pending. The
    // limit of 20 keeps a stuck request from hanging the test; the helper then returns without
    // failing.
    void settle() {
        for (int i = 0; i < 20 && http->pending() > 0; ++i)
            http->poll();
    }
    static std::string updateUrl() {
        return project::cloud::Parse::baseUrl() + "functions/competitionUpdate";
    }

    // Kept as a member so that a test can build a second AppData on it and see what was really
    // written.
    std::shared_ptr<support::store::MemoryStore> store;
    std::shared_ptr<Cheats> cheats;
};

TEST_F(CompetitionCheatsTest, ATapClosesTheMenuBeforeItsAction) {
    struct Case {
        const char* label;
        int before;
        int after;
    };
    // One button sets the count and the other adds to it: 400 becomes 1 in the first case and 400
    // + 1000 = 1400 in the second.
    for (const Case& c : {Case{"collected = 1", 400, 1}, Case{"collected+1000", 400, 1400}}) {
        SCOPED_TRACE(c.label);
        app().data->competitionData->progressData->grabbedCount = c.before;
        tapButton(c.label);
        EXPECT_FALSE(cheats->isMenuOpen());
        EXPECT_EQ(app().data->competitionData->progressData->grabbedCount, c.after);
        // Written: a restart reads it back.
        auto again = std::make_shared<project::data::AppData>(store);
        again->initialize();
        EXPECT_EQ(again->competitionData->progressData->grabbedCount, c.after);
        // Lets the closing menu finish its slide before the next case opens it again.
        seconds(0.4);
    }
}

TEST_F(CompetitionCheatsTest, TheLeaderboardShowsTheLastAnswerOrElseTheTestRowsOnTheNewMap) {
    for (const bool answered : {false, true}) {
        SCOPED_TRACE(answered ? "answered" : "no answer");
        CompetitionOptions o;
        o.startLevel = 0;
        o.joined = true;
        o.welcomeShown = true;
        o.grabbed = 30;  // a score to send
        auto competition = CompetitionWorld::make(o);
        if (answered) {
            // The id matches the second row of the answer below, so one of the two rows belongs to
            // this player.
            app().data->setPlayerId("me");
            http->respondFirst(Method::Post, updateUrl(),
                               FakeHttpClient::ok(json({{"result",
                                                         {{{"playerId", "rival"},
                                                           {"playerName", "Rival"},
                                                           {"collected", 90},
                                                           {"index", 1}},
                                                          {{"playerId", "me"},
                                                           {"playerName", "Me"},
                                                           {"collected", 30},
                                                           {"index", 2}}}}})
                                                      .dump()),
                               true);
            // Posts the score of 30; the scripted reply is what lastStateOfLeaders holds
            // afterwards. The other run skips this step, so no answer exists there.
            competition->updateCloudData();
            settle();
            ASSERT_TRUE(competition->lastStateOfLeaders());
        } else {
            ASSERT_FALSE(competition->lastStateOfLeaders());
        }
        // Holding the old map by shared pointer keeps it alive, so the later comparison cannot be
        // fooled by a new screen at the same address.
        const auto oldMap = screens().currentScreen;
        tapButton("mainDialog");
        EXPECT_NE(screens().currentScreen, oldMap) << "the map is refreshed";
        EXPECT_TRUE(std::dynamic_pointer_cast<project::screen::levelPack::LevelPack>(
            screens().currentScreen));
        EXPECT_TRUE(cheats->isMenuOpen()) << "the refresh opens the menu again";
        auto board = leaderboardOnScreen();
        ASSERT_TRUE(board);
        // A set ignores the order of the rows; what counts here is which source they came from.
        std::set<std::string> names;
        for (const auto& row : board->playersData())
            names.insert(row->playerName);
        if (answered) {
            EXPECT_EQ(names, (std::set<std::string>{"Rival", "Me"}));
        } else {
            EXPECT_EQ(board->playersData().size(),
                      CompetitionMainDialog::generateTestData().size());
            EXPECT_TRUE(names.count("AI EARLIEST") && names.count("YOU"));
        }
        // The refresh left the menu open, so it is closed and the board destroyed before the next
        // case.
        cheats->switchCheatMenu();
        seconds(0.4);
        board->destroy();
    }
}

TEST_F(CompetitionCheatsTest, TheLevelSettersSetTheProgressWhateverItWasAndRefreshTheMap) {
    struct Case {
        const char* label;
        int before;
        int expected;
        bool randomStars;
    };
    // The starting levels lie on both sides of the targets: 10 rises to 30, 200 drops to 50 and 5
    // rises to 50. The labels must match the buttons letter by letter.
    const Case cases[] = {{"30 levels hard ", 10, 30, false},
                          {"50 levels 3Start ", 200, 50, false},
                          {"50 levels rndStart ", 5, 50, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto& data = *app().data;
        data.setMaxDoneLevel(c.before);
        // Every level starts at one star, so a 3 can only come from the setter and an untouched
        // level is still recognisable.
        std::fill(data.stars.begin(), data.stars.end(), 1);
        const auto oldMap = screens().currentScreen;
        tapButton(c.label);
        EXPECT_EQ(data.maxDoneLevel(), c.expected);
        std::set<int> seen;
        for (int level = 1; level <= c.expected; ++level) {
            // Levels count from 1 and the stars from index 0, so level 30 is at index 29, and
            // index 30, checked after the loop, is the first level beyond the range.
            const int stars = data.stars[static_cast<std::size_t>(level - 1)];
            seen.insert(stars);
            if (!c.randomStars) {
                EXPECT_EQ(stars, 3) << level;
            } else {
                EXPECT_TRUE(stars >= 0 && stars <= 3) << level;
            }
        }
        if (c.randomStars) {
            EXPECT_GT(seen.size(), 1u) << "drawn, not one value for all";
        }
        EXPECT_EQ(data.stars[static_cast<std::size_t>(c.expected)], 1) << "the next is untouched";
        auto again = std::make_shared<project::data::AppData>(store);
        again->initialize();
        EXPECT_EQ(again->maxDoneLevel(), c.expected) << "written";
        // With random stars the expected value is unknown, so the stored value of the last changed
        // level is compared with the one in memory.
        EXPECT_EQ(again->stars[static_cast<std::size_t>(c.expected - 1)],
                  data.stars[static_cast<std::size_t>(c.expected - 1)]);
        EXPECT_NE(screens().currentScreen, oldMap) << "the map is refreshed";
        EXPECT_TRUE(cheats->isMenuOpen()) << "and the menu opens again";
        cheats->switchCheatMenu();
        seconds(0.4);
    }
}

TEST_F(CompetitionCheatsTest, TheForcedTimesAreTheLocalMomentsOfTheTwentySixthOfSeptember) {
    struct Case {
        const char* label;
        int minutesBehindUtc;
        int h, m, s;  // local; -1 for no forced time
    };
    // The offset counts minutes behind UTC, so -120 is a zone two hours ahead and 300 one five
    // hours behind.
    const Case cases[] = {{"EventEndAfter15sec", -120, 9, 59, 45},
                          {"TimeEventEnd", 300, 11, 0, 0},
                          {"setNow", 0, -1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        platform::core::TimeZone::setFixed(c.minutesBehindUtc);
        // Some other time is forced first, so the -1 expected after "setNow" must come from the
        // tap.
        project::util::ServerDate::setupForceTime(12345);
        tapButton(c.label);
        if (c.h < 0) {
            EXPECT_EQ(project::util::ServerDate::forcedTime(), -1);
        } else {
            // The local time is first written as if it were UTC, then the offset is added:
            // 09:59:45 at -120 gives 07:59:45 UTC, and 11:00:00 at 300 gives 16:00:00 UTC.
            const std::int64_t utcWall = platform::core::CivilDate::daysFromCivil(2020, 9, 26) *
                                             platform::core::CivilDate::MS_PER_DAY +
                                         ((c.h * 60 + c.m) * 60 + c.s) * 1000LL;
            EXPECT_EQ(project::util::ServerDate::forcedTime(),
                      static_cast<double>(utcWall + c.minutesBehindUtc * 60000LL));
        }
        seconds(0.4);
    }
}

TEST_F(CompetitionCheatsTest, TheLogSwitchFlipsAndTheLogTextNamesTheIterations) {
    using project::specialEvents::competition::util::CompetitionLog;
    // The flag is static, so the test compares with the value it found; the second tap puts that
    // value back for later tests.
    const bool was = CompetitionLog::logToDev;
    tapButton("Competition logs");
    EXPECT_EQ(CompetitionLog::logToDev, !was);
    tapButton("Competition logs");
    EXPECT_EQ(CompetitionLog::logToDev, was);

    CompetitionOptions o;
    o.joined = true;
    o.grabbed = 77;
    auto competition = CompetitionWorld::make(o);
    // The 77 comes from the grabbed count set above. The pieces are matched by their exact
    // spelling, "nexConfig" included.
    const std::string text = CompetitionCheats::devLogText();
    EXPECT_NE(text.find("collected: 77"), std::string::npos) << text;
    EXPECT_NE(text.find("\"other\":\"bla-bla-bla\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"eventId\":7"), std::string::npos) << text;
    EXPECT_NE(text.find("nexConfig: {\"state\":\"EMPTY\"}"), std::string::npos) << text;
}

TEST_F(CompetitionCheatsTest, TheGroupFillSendsInventedPlayersUntilTheFirstFailure) {
    struct Case {
        const char* name;
        int succeeding;  // calls that succeed before the first failure (5: none fails)
    };
    const Case cases[] = {{"the second fails", 1}, {"the fourth fails", 3}, {"none fails", 5}};
    auto& progress = *app().data->competitionData->progressData;
    // Three different numbers, so that a mix-up of iteration, league and group would show in the
    // request bodies.
    progress.currentIterationId = 12;
    progress.currentLeague = 3;
    progress.group = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        http->clearRules();
        // The refusal is the standing rule. Each success added below goes in front of it and is
        // used up by one call, so the first call after the last success gets the 403.
        http->respond(Method::Post, updateUrl(),
                      FakeHttpClient::httpError(403, R"({"code":119,"error":"not allowed"})"));
        for (int i = 0; i < c.succeeding; ++i)
            http->respondFirst(Method::Post, updateUrl(), FakeHttpClient::ok(R"({"result":[]})"),
                               true);
        // The client's record grows over the cases, so the earlier requests are counted and cut
        // off below.
        const auto before = sentUpdates().size();
        tapButton("my group +5");
        EXPECT_FALSE(cheats->isMenuOpen());
        settle();
        const auto all = sentUpdates();
        const std::vector<json> sent(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        // The failing call is sent too: one success gives two posts and three give four. With five
        // successes no call fails, and FILL_MAX ends the fill.
        const int expected = std::min(c.succeeding + 1, CompetitionCheats::FILL_MAX);
        ASSERT_EQ(static_cast<int>(sent.size()), expected);
        // The counter includes the failed call and starts afresh with each tap, as do the player
        // numbers, which begin at test0 in every case.
        EXPECT_EQ(CompetitionCheats::fillCounter(), expected);
        for (int i = 0; i < expected; ++i) {
            const json& body = sent[static_cast<std::size_t>(i)];
            EXPECT_EQ(body["playerId"], "test" + std::to_string(i));
            EXPECT_EQ(body["playerName"], "name" + std::to_string(i));
            EXPECT_EQ(body["eventId"], 12);
            EXPECT_EQ(body["league"], 3);
            EXPECT_EQ(body["group"], 8);
            EXPECT_EQ(body["limit"], 100);
            EXPECT_TRUE(body["collected"].is_number_integer());
            // The score and the level are drawn at random, so just their limits can be checked,
            // both ends included.
            EXPECT_GE(body["collected"].get<int>(), 500);
            EXPECT_LE(body["collected"].get<int>(), 1500);
            EXPECT_GE(body["level"].get<int>(), 10);
            EXPECT_LE(body["level"].get<int>(), 110);
            EXPECT_TRUE(body.contains("version") && body.contains("platform"));
        }
        seconds(0.4);
    }
}

// Everything the tests use of this class is static, and its constructor throws so that no instance
// can be made.
TEST_F(CompetitionCheatsTest, ConstructingTheStaticClassFails) {
    EXPECT_THROW({ CompetitionCheats c; }, std::logic_error);
}

}  // namespace
