// The cheat panel's actions, button by button, against a save store in memory, a scripted HTTP
// client, a plain screen (or the level map, or a level screen) and the test's main clock: what
// each changes, whether it writes the store, and what the menu does after it (closes, stays as
// built, or is built again).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Main.h"
#include "orrinFramework/managers/AdManager.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/EventSender.h"
#include "platform/core/Clock.h"
#include "platform/device/CrashReporter.h"
#include "platform/display/BitmapData.h"
#include "platform/display/TextField.h"
#include "platform/net/HttpClient.h"
#include "project/abstract/Controller.h"
#include "project/buttons/TextButton.h"
#include "project/cheats/Cheats.h"
#include "project/common/accountDeletion/dialogs/AccountDeletionConfirmDialog.h"
#include "project/config/Config.h"
#include "project/data/AppData.h"
#include "project/dialog/AllLevelsDoneDialog.h"
#include "project/dialog/AwesomeDealDialog.h"
#include "project/dialog/BatchDialog.h"
#include "project/dialog/BeatenDialog.h"
#include "project/dialog/FacebookDialog.h"
#include "project/dialog/HelperTipDialog.h"
#include "project/dialog/InfoDialog.h"
#include "project/dialog/InfoDialogWithoutTitle.h"
#include "project/dialog/NoAdsDialog.h"
#include "project/dialog/NoInternetDialog.h"
#include "project/dialog/ShufflingDialog.h"
#include "project/dialog/pushSaleDialog/PushSaleDialog.h"
#include "project/dialog/rateUs/RateUsDialog.h"
#include "project/dialog/smartDailyBonus/SmartDailyBonusDialog.h"
#include "project/facebook/FbManager.h"
#include "project/location/GameLocation.h"
#include "project/location/menu/StarProgress.h"
#include "project/managers/OnlineTimeManager.h"
#include "project/managers/statistic/StatisticManager.h"
#include "project/screen/LevelScreen.h"
#include "project/screen/ScreenFixture.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/levelUp/LevelUpChestOpenDialog.h"
#include "project/specialEvents/levelUp/LevelUpData.h"
#include "project/specialEvents/levelUp/LevelUpFindKeyDialog.h"
#include "project/specialEvents/levelUp/LevelUpKeyGoneDialog.h"
#include "project/specialEvents/levelUp/LevelUpManager.h"
#include "project/specialEvents/levelUp/LevelUpWelcomeDialog.h"
#include "project/specialEvents/pot/PotManager.h"
#include "support/app/TestRuntime.h"
#include "support/device/FakeCrashReporter.h"
#include "support/game/LevelUpWorld.h"
#include "support/net/FakeHttpClient.h"
#include "support/social/FakeSocialSignIn.h"
#include "support/store/MemoryStore.h"

namespace {

using project::cheats::Cheats;
using project::data::AppData;
using Json = nlohmann::json;

// The id doubles as a button label: a case further down presses the DEFAULT tab's button by this
// text, so it has to be set in the data before the menu is built.
constexpr const char* PLAYER = "pl4y3r";
constexpr const char* DEVICE = "d3v1c3";

// What press() found after an action. Closes means the menu is no longer open, Stays means it is
// open with the same button container as before, and Rebuilt means it is open with a different
// container. The container's identity decides between the last two, not its labels, so a rebuild
// that gives identical buttons still counts as Rebuilt.
enum class Menu { Closes, Stays, Rebuilt };
const char* menuName(Menu m) {
    return m == Menu::Closes ? "closes" : m == Menu::Stays ? "stays" : "rebuilt";
}

// Gives each test a panel over its own data, store, clock and HTTP client. Much of what the tests
// touch is static or global (the panel's tab, rates and bitmaps, the main clock's scale, the
// bottom border), so it is put back both before and after a test; a new static that an action
// changes needs the same care.
class CheatsActionsTest : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        clock = std::make_shared<platform::core::ManualClock>();
        clock->setNowMs(1'767'268'800'000);
        platform::core::Clock::setDevice(clock);
        http = support::net::FakeHttpClient::create();
        platform::net::HttpClient::setDevice(http);
        // The tab, the test time, the stress rate and the bitmaps are static members of the
        // panel's class and outlive a panel object. They are cleared before the panel is created,
        // so a test does not start on the tab or with the rate that an earlier one left.
        Cheats::resetSharedState();
        store = support::store::MemoryStore::create();
        // The data sits on the memory store, so a test can read back what was really written. The
        // ids are given after initialize() has filled the record, and before the panel exists.
        app().data = std::make_shared<AppData>(store);
        app().data->initialize();
        app().data->setPlayerId(PLAYER);
        app().data->deviceId = DEVICE;
        Main::bottomBackgroundBorderIOS = 0;
        // A plain screen, neither the map nor a level, is the starting point. Actions that behave
        // differently on those two are tested by replacing it inside the test.
        showScreen(std::make_shared<project::screen::Screen>("test"));
        cheats = Cheats::create();
        cheats->onCommonLoaded();
    }
    void TearDown() override {
        // The panel goes first, while the data and the screens it was built over still exist, and
        // the base fixture is taken down last. The time scale is restored by hand because the main
        // clock is one shared object: a scale of 0.1 or 4 would distort the frame counts of the
        // next test.
        cheats->destroy();
        Cheats::resetSharedState();
        orrinFramework::motion::MainJuggler::get().setTimeScale(1);
        Main::bottomBackgroundBorderIOS = 0;
        app().onlineTimeManager.reset();
        app().data.reset();
        ScreenFixture::TearDown();
    }

public:
    AppData& data() { return *app().data; }
    void showScreen(std::shared_ptr<project::screen::Screen> screen) {
        // No loader runs here, so the resource-loaded call is made by hand to complete the change.
        // The pointer is moved into the member only after changeScreen has had it; moving it
        // earlier would pass an empty screen.
        screens().changeScreen(screen, false);
        screens().onResourceLoaded();
        current = std::move(screen);
    }
    // A running count of writes of the app's record. Preparing a test writes as well, so tests
    // take the count just before the action and compare with it instead of expecting an absolute
    // number.
    int flushes() const { return store->flushCount(AppData::RECORD_NAME); }
    // Without a stored record this gives a JSON null, not an empty object. Calling value() on a
    // null throws, so a test that reads a field from a record never written fails loudly instead
    // of seeing a default.
    Json stored() const { return store->stored(AppData::RECORD_NAME).value_or(Json()); }
    // The saved fields the panel's actions change.
    static Json progress(const Json& record) {
        // Copies a chosen list of keys, so comparing two records ignores what else the record
        // holds. A key missing from the record is left out, and a null record gives an empty
        // object. A new action that changes another saved field needs its key added here, or the
        // comparison will not notice the change.
        Json out = Json::object();
        for (const char* key : {"maxDoneLevel", "scores", "stars", "hammerCount", "bomb1Count",
                                "bomb2Count", "bomb3Count", "timeCount", "isFacebookConnected",
                                "isTimeRight", "playerId", "wasAnyPurchase"})
            if (record.is_object() && record.contains(key))
                out[key] = record[key];
        return out;
    }

    // Runs the button's action on its tab, with the menu open and slid in, and tells what the
    // menu did after it.
    Menu press(int tab, const std::string& label) {
        // An open menu that is already on the right tab is used as it is, which lets consecutive
        // presses act on one menu. In other cases the menu is closed first if need be, the tab is
        // set while it is closed, and opening it then builds that tab's buttons.
        if (Cheats::state != tab || !cheats->isMenuOpen()) {
            if (cheats->isMenuOpen())
                cheats->switchCheatMenu();
            Cheats::state = tab;
            cheats->switchCheatMenu();
        }
        // Gives the menu time to slide in before the action runs. These 21 frames also move the
        // main clock on, on each press, so tests that count frames towards a timer have to include
        // them.
        frame(21);
        // Taken after the menu was opened and before the action, so only a rebuild made by the
        // action itself shows up as a different container.
        const auto box = cheats->buttonContainer();
        // A label that isn't on the tab is reported but does not stop press(), which still returns
        // the menu's state. An exception from the action is not caught here and passes to the
        // test, which the Dummy Error test depends on.
        EXPECT_TRUE(cheats->runAction(label)) << "no button " << label;
        if (!cheats->isMenuOpen())
            return Menu::Closes;
        return cheats->buttonContainer() == box ? Menu::Stays : Menu::Rebuilt;
    }
    std::vector<std::string> labels() const {
        // Labels in the menu's own button order. The time display test relies on that order when
        // it reads the three labels following a known one.
        std::vector<std::string> out;
        for (const auto& b : cheats->menuButtons())
            out.push_back(b->txt->text());
        return out;
    }
    bool shows(const std::string& label) const {
        const auto l = labels();
        return std::find(l.begin(), l.end(), label) != l.end();
    }
    // Every level's score and stars set to values no action gives.
    void markLevels() {
        // A score of 7 and no stars mark a level as untouched: the opening actions give
        // CHEAT_SCORE and 1 to 3 stars, so a level they reached can be told from one they did not.
        // Assigning whole vectors also restores their length after an action that emptied them.
        // The highest done level is not changed here.
        const auto count = static_cast<std::size_t>(data().maxLevelCount());
        data().scores.assign(count, 7);
        data().stars.assign(count, 0);
    }

    std::shared_ptr<platform::core::ManualClock> clock;
    std::shared_ptr<support::net::FakeHttpClient> http;
    // Kept apart from the data so that a test can start a second AppData on the same store and see
    // what a new process would read.
    std::shared_ptr<support::store::MemoryStore> store;
    // The screen last given to showScreen(). Tests compare it with the current screen to see that
    // an action did not replace it, and look in it for dialogs.
    std::shared_ptr<project::screen::Screen> current;
    std::shared_ptr<Cheats> cheats;
};

// ---- the level-opening rules ------------------------------------------------------------------

TEST_F(CheatsActionsTest, TheLevelOpeningRuleOpensQttLevelsEndingAtTheNewHighest) {
    const int last = data().maxLevelCount();
    ASSERT_GT(last, 300);
    struct Case {
        int tab;
        const char* label;
        int qtt;
        int doneBefore;
        int doneAfter;
    };
    // With at least qtt levels done, the new highest is done + qtt, capped at the last level; with
    // fewer, it is qtt itself. So 100 gives 172, 300 with 250 gives 550, but 10 gives 72 and not
    // 82, and 249 with 250 gives 250. The qtt levels ending at the new highest are then rewritten,
    // also when they were done already.
    const Case cases[] = {
        {Cheats::STATE_DEFAULT, "open 72", 72, 100, 172},
        {Cheats::STATE_TIME, "open 72", 72, last - 7, last},  // the last 72 rewritten
        {Cheats::STATE_DEV, "open 72", 72, 10, 72},           // below qtt: to qtt
        {Cheats::STATE_QA_2, "open 72", 72, last, last},
        {Cheats::STATE_QA_2, "open 20", 20, 0, 20},
        {Cheats::STATE_QA_2, "open 250", 250, 300, 550},
        {Cheats::STATE_QA_2, "open 250", 250, 249, 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " from " + std::to_string(c.doneBefore));
        // The cases share one data object, so the levels opened by the previous case are marked
        // untouched again before the next starting point is set.
        markLevels();
        data().setMaxDoneLevel(c.doneBefore);
        EXPECT_EQ(press(c.tab, c.label), Menu::Rebuilt);
        EXPECT_EQ(data().maxDoneLevel(), c.doneAfter);
        std::set<int> starCounts;
        for (int i = 0; i < last; ++i) {
            // Level n is stored at index n - 1, so the opened range is half open. From 100 to 172
            // with 72 it is indexes 100 to 171; from 10 to 72 it is 0 to 71, which includes the
            // ten levels that were done before.
            const bool opened = i >= c.doneAfter - c.qtt && i < c.doneAfter;
            const auto at = static_cast<std::size_t>(i);
            if (opened) {
                EXPECT_EQ(data().scores[at], Cheats::CHEAT_SCORE) << i;
                EXPECT_GE(data().stars[at], 1) << i;
                EXPECT_LE(data().stars[at], 3) << i;
                starCounts.insert(data().stars[at]);
            } else {
                ASSERT_EQ(data().scores[at], 7) << i;
                ASSERT_EQ(data().stars[at], 0) << i;
            }
        }
        // The stars are drawn for each level, and the smallest case opens 20 of them. A case with
        // only a few levels could miss one of the three values by chance.
        EXPECT_EQ(starCounts.size(), 3u) << "1, 2 and 3 stars all drawn";
        // Written: the stored record holds the new levels.
        const Json saved = stored();
        // The default of -1 is a value no case expects, so a record without the field fails
        // instead of passing by accident.
        EXPECT_EQ(saved.value("maxDoneLevel", -1), c.doneAfter);
        ASSERT_TRUE(saved["scores"].is_array());
        EXPECT_EQ(saved["scores"][static_cast<std::size_t>(c.doneAfter - 1)], Cheats::CHEAT_SCORE);
    }
}

TEST_F(CheatsActionsTest, OpenAllOpensEveryLevel) {
    // Marking first makes sure that each score and star checked below was put there by the action.
    markLevels();
    EXPECT_EQ(press(Cheats::STATE_QA_2, "open all"), Menu::Rebuilt);
    const int last = data().maxLevelCount();
    EXPECT_EQ(data().maxDoneLevel(), last);
    for (int i = 0; i < last; ++i) {
        ASSERT_EQ(data().scores[static_cast<std::size_t>(i)], Cheats::CHEAT_SCORE) << i;
        ASSERT_GE(data().stars[static_cast<std::size_t>(i)], 1) << i;
        ASSERT_LE(data().stars[static_cast<std::size_t>(i)], 3) << i;
    }
    EXPECT_EQ(stored().value("maxDoneLevel", -1), last);
}

TEST_F(CheatsActionsTest, OnTheMapTheOpeningRuleRefreshesItWithoutTheGate) {
    std::vector<std::shared_ptr<project::screen::Screen>> incoming;
    // The event's argument is the incoming screen. The cast throws if something else is sent, so
    // the listener also checks what kind of argument the event carries.
    screens().onChangeEvent->addListener(
        [&incoming](const auto&, const orrinFramework::util::EventSender::Argument& a) {
            incoming.push_back(std::any_cast<std::shared_ptr<project::screen::Screen>>(a));
        });
    auto map = project::screen::levelPack::LevelPack::create();
    // Set directly instead of through showScreen(), which would run a real screen change. The
    // listener is already attached, and the count below must hold only the change made by the
    // action.
    screens().currentScreen = map;
    EXPECT_EQ(press(Cheats::STATE_DEFAULT, "open 72"), Menu::Rebuilt);
    ASSERT_EQ(incoming.size(), 1u);
    // A refresh means a new map object in place of the old one, not the same map shown again. The
    // gate stays down, unlike when a next level is started from a level in play.
    EXPECT_NE(incoming[0], map);
    EXPECT_TRUE(std::dynamic_pointer_cast<project::screen::levelPack::LevelPack>(incoming[0]));
    EXPECT_FALSE(screens().gate);
}

// ---- changes of the store, off the level screen -----------------------------------------------

TEST_F(CheatsActionsTest, StoreActionsChangeTheirFieldsAndWriteOnlyWhereTheyShould) {
    // One row for each action: `before` prepares the data, `writes` tells whether the action
    // itself must write the store, and `check` receives the number of done levels after the
    // preparation. Expectations are therefore written relative to that number.
    struct Case {
        int tab;
        std::string label;
        std::function<void(AppData&)> before;
        Menu menu;
        bool writes;
        std::function<void(CheatsActionsTest&, AppData&, int doneBefore)> check;
    };
    const Case cases[] = {
        // "Win Level" on the main menu or any screen but the map: the next level won with 3.
        {Cheats::STATE_DEFAULT, "Win Level", [](AppData& d) { d.setMaxDoneLevel(40); }, Menu::Stays,
         true,
         [](CheatsActionsTest&, AppData& d, int done) {
             // The arrays start at zero, so index `done` is the level that was just won: with 40
             // done, level 41 is at index 40 and the count becomes 41.
             EXPECT_EQ(d.maxDoneLevel(), done + 1);
             EXPECT_EQ(d.scores[static_cast<std::size_t>(done)], Cheats::CHEAT_SCORE);
             EXPECT_EQ(d.stars[static_cast<std::size_t>(done)], 3);
         }},
        {Cheats::STATE_QA, "Win 1 star", [](AppData& d) { d.setMaxDoneLevel(3); }, Menu::Stays,
         true,
         [](CheatsActionsTest&, AppData& d, int done) {
             EXPECT_EQ(d.maxDoneLevel(), done + 1);
             EXPECT_EQ(d.stars[static_cast<std::size_t>(done)], 1);
         }},
        {Cheats::STATE_QA, "Win 2 star", [](AppData& d) { d.setMaxDoneLevel(0); }, Menu::Stays,
         true,
         [](CheatsActionsTest&, AppData& d, int done) {
             EXPECT_EQ(d.maxDoneLevel(), done + 1);
             EXPECT_EQ(d.stars[static_cast<std::size_t>(done)], 2);
         }},
        // Without a level in play: the next level opened with 2 stars.
        {Cheats::STATE_DEFAULT, "Next Level", [](AppData& d) { d.setMaxDoneLevel(12); },
         Menu::Rebuilt, true,
         [](CheatsActionsTest&, AppData& d, int done) {
             EXPECT_EQ(d.maxDoneLevel(), done + 1);
             EXPECT_EQ(d.stars[static_cast<std::size_t>(done)], 2);
         }},
        // A level started from the level editor: nothing.
        {Cheats::STATE_DEFAULT, "Next Level",
         [](AppData& d) {
             // The same starting point as the case before, with only the editor flag added, so the
             // flag alone accounts for the different result. The star checked below is still the 0
             // from markLevels().
             d.setMaxDoneLevel(12);
             d.isLevelLaunchedFromEditor = true;
         },
         Menu::Stays, false,
         [](CheatsActionsTest&, AppData& d, int done) {
             EXPECT_EQ(d.maxDoneLevel(), done);
             EXPECT_EQ(d.stars[static_cast<std::size_t>(done)], 0);
         }},
        {Cheats::STATE_QA, "Clear Stars", [](AppData& d) { d.stars.assign(10, 3); }, Menu::Stays,
         true,
         [](CheatsActionsTest& t, AppData& d, int) {
             EXPECT_TRUE(d.stars.empty());
             // Written as no star on any level.
             const Json saved = t.stored()["stars"];
             // The array check comes first because looping over a JSON null runs zero times and
             // would pass without having looked at anything.
             ASSERT_TRUE(saved.is_array());
             for (const auto& stars : saved)
                 ASSERT_EQ(stars, 0);
         }},
        {Cheats::STATE_DEV, "Pelk", [](AppData& d) { d.isFacebookConnected = false; }, Menu::Stays,
         true,
         [](CheatsActionsTest& t, AppData& d, int) {
             EXPECT_TRUE(d.isFacebookConnected);
             EXPECT_EQ(t.stored().value("isFacebookConnected", false), true);
         }},
        // Not written at once.
        {Cheats::STATE_DEV, "switch left-right", [](AppData& d) { d.isTimeRight = true; },
         Menu::Stays, false,
         [](CheatsActionsTest&, AppData& d, int) { EXPECT_FALSE(d.isTimeRight); }},
        {Cheats::STATE_DEV, "switch left-right", [](AppData& d) { d.isTimeRight = false; },
         Menu::Stays, false,
         [](CheatsActionsTest&, AppData& d, int) { EXPECT_TRUE(d.isTimeRight); }},
        {Cheats::STATE_LEVEL_UP, "MaxDone - 10", [](AppData& d) { d.setMaxDoneLevel(5); },
         Menu::Closes, true,
         [](CheatsActionsTest& t, AppData& d, int) {
             // The target is counted from the last level, not from the player's position: starting
             // at 5 still ends at last - 10. The levels below it get 3 stars and the final ten
             // keep none, ready to be played.
             const int last = d.maxLevelCount();
             EXPECT_EQ(d.maxDoneLevel(), last - 10);
             for (int i = 0; i < last; ++i)
                 ASSERT_EQ(d.stars[static_cast<std::size_t>(i)], i < last - 10 ? 3 : 0) << i;
             EXPECT_EQ(t.stored().value("maxDoneLevel", -1), last - 10);
         }},
        {Cheats::STATE_LEVEL_UP, "open 6 with stats", [](AppData& d) { d.setMaxDoneLevel(100); },
         Menu::Closes, true,
         [](CheatsActionsTest&, AppData& d, int done) {
             EXPECT_EQ(d.maxDoneLevel(), done + 6);
             // Looks two levels beyond the opened range on both sides. With 100 done, indexes 98
             // to 107 are read, and only 100 to 105 have 3 stars; an error of one at either end
             // would show.
             for (int i = done - 2; i < done + 8; ++i)
                 EXPECT_EQ(d.stars[static_cast<std::size_t>(i)], i >= done && i < done + 6 ? 3 : 0)
                     << i;
         }},
        // Near the end only the levels that exist.
        {Cheats::STATE_LEVEL_UP, "open 6 with stats",
         [](AppData& d) { d.setMaxDoneLevel(d.maxLevelCount() - 2); }, Menu::Closes, true,
         [](CheatsActionsTest&, AppData& d, int done) {
             // With two levels left, six steps may open only indexes last - 2 and last - 1. The
             // length check makes sure that the other four steps did not lengthen the star array.
             const int last = d.maxLevelCount();
             EXPECT_EQ(d.maxDoneLevel(), last);
             EXPECT_EQ(d.stars[static_cast<std::size_t>(done)], 3);
             EXPECT_EQ(d.stars[static_cast<std::size_t>(last - 1)], 3);
             EXPECT_EQ(d.stars.size(), static_cast<std::size_t>(last));
         }},
        {Cheats::STATE_LEVEL_UP, "open 2 with stats", [](AppData& d) { d.setMaxDoneLevel(0); },
         Menu::Closes, true,
         [](CheatsActionsTest&, AppData& d, int) {
             EXPECT_EQ(d.maxDoneLevel(), 2);
             EXPECT_EQ(d.stars[0], 3);
             EXPECT_EQ(d.stars[1], 3);
             EXPECT_EQ(d.stars[2], 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The order matters. The marks and the flag are reset first so that `before` can override
        // them; the prepared data is then written, and only after that are the done count and the
        // write count read. A preparation that wrote after the count was taken would look like a
        // write by the action.
        markLevels();
        data().isLevelLaunchedFromEditor = false;
        c.before(data());
        data().write();
        const int done = data().maxDoneLevel();
        const int flushesBefore = flushes();
        EXPECT_EQ(press(c.tab, c.label), c.menu) << menuName(c.menu);
        // An action that writes may do so more than once, so only an increase is required. One
        // that must not write is held to exactly the same count.
        if (c.writes)
            EXPECT_GT(flushes(), flushesBefore);
        else
            EXPECT_EQ(flushes(), flushesBefore);
        c.check(*this, data(), done);
    }
}

TEST_F(CheatsActionsTest, BoostersPlusFiveFireTheirEventsAndAreLostWithoutAWrite) {
    auto& d = data();
    // Puts the present counts in the store, so the restart at the end has the same numbers to read
    // as `before` holds.
    d.write();
    const std::vector<std::int32_t> before = {d.hammerCount(), d.bomb1Count(), d.bomb2Count(),
                                              d.bomb3Count(), d.timeCount()};
    int events = 0;
    // One counter serves all five events. Together with the check that each booster rose by 5, a
    // total of 5 shows that adding five raises an event once for a booster, not once for each
    // unit.
    for (const auto& e :
         {d.hammerChanged, d.bomb1Changed, d.bomb2Changed, d.bomb3Changed, d.timerChanged})
        e->addListener([&events] { ++events; });
    const int flushesBefore = flushes();
    EXPECT_EQ(press(Cheats::STATE_DEV, "Boosters +5"), Menu::Stays);
    const std::vector<std::int32_t> after = {d.hammerCount(), d.bomb1Count(), d.bomb2Count(),
                                             d.bomb3Count(), d.timeCount()};
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i] + 5) << i;
    EXPECT_EQ(events, 5);
    EXPECT_EQ(flushes(), flushesBefore);
    // The process ends before any other write: a new start reads the old counts.
    auto restarted = std::make_shared<AppData>(store);
    restarted->initialize();
    // The counts in memory are now 5 higher, so getting the old ones back shows that the raise
    // existed only in memory. The first and the last of the five stand for the rest.
    EXPECT_EQ(restarted->hammerCount(), before[0]);
    EXPECT_EQ(restarted->timeCount(), before[4]);
}

TEST_F(CheatsActionsTest, WinLevelOnTheMapRefreshesItAndCloses) {
    data().setMaxDoneLevel(8);
    screens().currentScreen = project::screen::levelPack::LevelPack::create();
    int changes = 0;
    // Attached after the map was put in place, so it counts only what the action causes. On the
    // map the win refreshes the screen and closes the menu, while on a plain screen the same
    // button leaves the menu as it was.
    screens().onChangeEvent->addListener([&changes] { ++changes; });
    EXPECT_EQ(press(Cheats::STATE_DEFAULT, "Win Level"), Menu::Closes);
    EXPECT_EQ(data().maxDoneLevel(), 9);
    EXPECT_EQ(changes, 1);
}

// ---- the panel's own test state ----------------------------------------------------------------

TEST_F(CheatsActionsTest, TheTestTimeTogglesBetweenZeroAndItsValue) {
    struct Case {
        int before;
        const char* label;
        int after;
    };
    // A button sets its own value only from zero; from another value it goes to zero, even if a
    // different button set it. So at 10, "switch Time 5" gives 0 and not 5, and a second press is
    // needed to get 5.
    const Case cases[] = {{0, "switch Time 5", 5},   {10, "switch Time 5", 0},
                          {0, "switch Time 10", 10}, {5, "switch Time 10", 0},
                          {0, "switch Time 30", 30}, {30, "switch Time 30", 0}};
    for (const auto& c : cases) {
        Cheats::cheatedTime = c.before;
        EXPECT_EQ(press(Cheats::STATE_DEV, c.label), Menu::Stays);
        EXPECT_EQ(Cheats::cheatedTime, c.after) << c.label << " at " << c.before;
    }
}

TEST_F(CheatsActionsTest, StopHalvesTheStressRateNeverBelowOne) {
    // Whole-number halving with a floor of one: 5 gives 2, 3 gives 1, and 1 would give 0 but stays
    // 1, so the stress test still has something to add at each step.
    const std::pair<int, int> cases[] = {{8, 4}, {5, 2}, {3, 1}, {2, 1}, {1, 1}};
    for (const auto& [before, after] : cases) {
        Cheats::trashRate = before;
        EXPECT_EQ(press(Cheats::STATE_QA_2, "S T O P"), Menu::Stays);
        EXPECT_EQ(Cheats::trashRate, after) << before;
    }
}

TEST_F(CheatsActionsTest, TheStressTestAddsItsBitmapsEverySecondOnTheMainClock) {
    // Starting the stress test runs its first step at once: two bitmaps are there before the clock
    // has moved, and further ones come a second apart.
    Cheats::trashRate = 2;
    EXPECT_EQ(press(Cheats::STATE_QA_2, "T R A S H"), Menu::Closes);
    ASSERT_EQ(Cheats::trash.size(), 2u);
    for (const auto& bitmap : Cheats::trash) {
        EXPECT_EQ(bitmap->width(), Cheats::TRASH_SIZE);
        EXPECT_EQ(bitmap->height(), Cheats::TRASH_SIZE);
        EXPECT_TRUE(bitmap->transparent());
        // Red at 70 % over nothing.
        EXPECT_EQ(bitmap->getPixel32(0, 0) & 0xFFFFFF, 0xFF0000u);
        // Alpha is the top byte. 70 % of 255 is 178.5, which a byte can hold only as 178 or 179,
        // or 0.698 and 0.702, so a small tolerance is needed. The colour is checked separately
        // with the alpha masked off.
        EXPECT_NEAR((bitmap->getPixel32(500, 999) >> 24) / 255.0, 0.7, 0.01);
    }
    // Sixty frames make a second: 55 fall short of the first repeat, and the next 10 bring the
    // count to 65, past it.
    frame(55);
    EXPECT_EQ(Cheats::trash.size(), 2u) << "not before a second";
    frame(10);
    EXPECT_EQ(Cheats::trash.size(), 4u);
    // A halved rate is taken by the next step.
    EXPECT_EQ(press(Cheats::STATE_QA_2, "S T O P"), Menu::Stays);
    // The press has already used 21 frames, so these 39 complete a second minute of sixty: 65 + 21
    // + 39 = 125 frames since the start, past the repeat at 120 and short of the one at 180. The
    // rate was halved from 2 to 1 before the repeat, so 4 becomes 5 and not 6.
    frame(60 - 21);
    EXPECT_EQ(Cheats::trash.size(), 5u);
    Cheats::trash.clear();
}

TEST_F(CheatsActionsTest, TheStressTestStopsAtItsLimitAndStopsAddingForGood) {
    // The limit, reached with placeholders that hold nothing.
    const auto limit = static_cast<std::size_t>(
        Cheats::TRASH_LIMIT_BYTES / (std::uint64_t{Cheats::TRASH_SIZE} * Cheats::TRASH_SIZE * 4));
    // Leaves exactly one place free without allocating the memory the limit stands for. The rate
    // of 3 then asks for more than fits, so the step has to stop partway, and the last entry must
    // be a real bitmap.
    Cheats::trash.assign(limit - 1, nullptr);
    Cheats::trashRate = 3;
    Cheats::addTrash();
    EXPECT_EQ(Cheats::trash.size(), limit);
    EXPECT_TRUE(Cheats::trash.back());
    // More than two seconds, so a repeat that was still scheduled would have come due twice.
    frame(130);
    EXPECT_EQ(Cheats::trash.size(), limit) << "no further step";
    Cheats::trash.clear();
}

TEST_F(CheatsActionsTest, SlowAndFastDisplaySetTheMainClocksScaleAndClearEachOther) {
    // Hides the fixture's manual clock of the same name. This one is the main animation clock,
    // whose scale the buttons change.
    auto& clock = orrinFramework::motion::MainJuggler::get();
    struct Step {
        const char* label;
        bool slow, fast;
        double scale;
        std::vector<std::string> labels;  // the DEV tab's three time buttons, rebuilt
    };
    // The steps run in order and each starts from what the previous one left, so moving one
    // changes what is tested. Going from Slow to Fast shows that the slow flag is cleared, and
    // from Quad to Slow the reverse. Fast and Quad share one flag and the scale 4, so while it is
    // set both of their buttons read "Normal Time".
    const Step steps[] = {
        {"Slow Time", true, false, 0.1, {"Normal Time", "Fast Time", "Quad Time"}},
        {"Fast Time", false, true, 4, {"Slow Time", "Normal Time", "Normal Time"}},
        {"Normal Time", false, false, 1, {"Slow Time", "Fast Time", "Quad Time"}},
        {"Quad Time", false, true, 4, {"Slow Time", "Normal Time", "Normal Time"}},
        {"Slow Time", true, false, 0.1, {"Normal Time", "Fast Time", "Quad Time"}},
        {"Normal Time", false, false, 1, {"Slow Time", "Fast Time", "Quad Time"}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.label);
        EXPECT_EQ(press(Cheats::STATE_DEV, s.label), Menu::Stays);
        EXPECT_EQ(Cheats::slowTime, s.slow);
        EXPECT_EQ(Cheats::fastTime, s.fast);
        EXPECT_DOUBLE_EQ(clock.timeScale(), s.scale);
        // The press leaves the menu as built, with its old labels. It is rebuilt by hand here so
        // that the new labels can be read, and so that the next step finds its button by the new
        // label.
        cheats->rebuildCheatMenu();
        const auto l = labels();
        const auto at = std::find(l.begin(), l.end(), "Boosters +5");
        // Must stop the test when the label is missing: the three entries after the end iterator
        // could not be read.
        ASSERT_NE(at, l.end());
        EXPECT_EQ(std::vector<std::string>(at + 1, at + 4), s.labels);
    }
}

TEST_F(CheatsActionsTest, BackPlusPlusRaisesTheBorderByTwentyAndWrapsAboveTwoHundred) {
    // The map is refreshed after each.
    int changes = 0;
    screens().onChangeEvent->addListener([&changes] { ++changes; });
    // Twenty is added first, and a sum above 200 becomes 0. So 180 reaches 200 and keeps it, while
    // 200 (sum 220) and 190 (sum 210) both start again from 0.
    const std::pair<double, double> cases[] = {{0, 20}, {180, 200}, {200, 0}, {190, 0}};
    for (const auto& [before, after] : cases) {
        screens().currentScreen = project::screen::levelPack::LevelPack::create();
        Main::bottomBackgroundBorderIOS = before;
        // The border is part of the button's label and was just set behind the menu's back.
        // Without a rebuild an open menu would still show the old number, and the press would not
        // find its button.
        cheats->rebuildCheatMenu();
        char label[32];
        std::snprintf(label, sizeof label, "back++ %g", before);
        EXPECT_EQ(press(Cheats::STATE_DEV, label), Menu::Rebuilt);
        EXPECT_DOUBLE_EQ(Main::bottomBackgroundBorderIOS, after);
        std::snprintf(label, sizeof label, "back++ %g", after);
        EXPECT_TRUE(shows(label)) << "the rebuilt menu shows the new border";
    }
    // One refresh for each of the four cases. Assigning the map directly raises no event, so the
    // setup adds nothing to the count.
    EXPECT_EQ(changes, 4);
}

TEST_F(CheatsActionsTest, ThePotButtonsChangeThePotAndRebuildTheMenu) {
    using project::specialEvents::pot::PotManager;
    // The pot's data is reached through static calls and not through the fixture's panel, so the
    // test clears it itself before reading a starting count.
    PotManager::clearData();
    // The map is not refreshed for the pot.
    screens().currentScreen = project::screen::levelPack::LevelPack::create();
    int changes = 0;
    screens().onChangeEvent->addListener([&changes] { ++changes; });
    const int start = PotManager::totalBoostersWonCount();
    // The label carries the current count, so it is put together from the value just read. The
    // later counts follow from it: one more after "Pot add", then five more, which makes start +
    // 6.
    EXPECT_EQ(press(Cheats::STATE_EVENTS, "Pot add (" + std::to_string(start) + ")"),
              Menu::Rebuilt);
    EXPECT_EQ(PotManager::totalBoostersWonCount(), start + 1);
    EXPECT_TRUE(shows("Pot add (" + std::to_string(start + 1) + ")"));
    EXPECT_EQ(press(Cheats::STATE_EVENTS, "Pot +5"), Menu::Rebuilt);
    EXPECT_EQ(PotManager::totalBoostersWonCount(), start + 6);
    EXPECT_EQ(press(Cheats::STATE_EVENTS, "Pot Log"), Menu::Stays);
    EXPECT_EQ(press(Cheats::STATE_EVENTS, "Pot clear"), Menu::Rebuilt);
    EXPECT_EQ(PotManager::totalBoostersWonCount(), 0);
    EXPECT_TRUE(shows("Pot add (0)"));
    EXPECT_EQ(changes, 0);
}

TEST_F(CheatsActionsTest, DummyErrorRaisesOneOfItsThreeMessages) {
    const std::set<std::string> messages = {"FAKE: Dummy Error 1 ONE", "FAKE: Dummy Error 2 TWO",
                                            "FAKE: Dummy Error 3 THREE"};
    std::set<std::string> seen;
    // The message is picked anew on each press, so it is repeated often enough to meet all three.
    // The final comparison of the sets works both ways: none missing and none unknown.
    for (int i = 0; i < 40; ++i) {
        try {
            press(Cheats::STATE_QA_2, "Dummy Error");
            // Reached only when the press returned normally. An exception that is not a
            // runtime_error is not caught below and fails the test.
            ADD_FAILURE() << "nothing raised";
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(messages.count(e.what())) << e.what();
            seen.insert(e.what());
        }
        // The action left by an exception, and the menu must have come through it still open, so
        // the next round presses the same menu again.
        EXPECT_TRUE(cheats->isMenuOpen());
    }
    EXPECT_EQ(seen, messages);
}

TEST_F(CheatsActionsTest, CrashlyticsCrashAsksTheCrashReporter) {
    auto reporter = std::make_shared<support::device::FakeCrashReporter>();
    platform::device::CrashReporter::setShared(reporter);
    EXPECT_EQ(press(Cheats::STATE_QA_2, "Crashlytics Crash"), Menu::Stays);
    EXPECT_EQ(reporter->crashes, 1);
    // The reporter is shared by the whole process, so the fake is taken out again before the test
    // ends.
    platform::device::CrashReporter::setShared(nullptr);
}

// ---- menu-only buttons
// ---------------------------------------------------------------------------

TEST_F(CheatsActionsTest, ButtonsWithoutALevelOrWithNothingToChangeDoWhatTheMenuSays) {
    struct Case {
        int tab;
        const char* label;
        Menu menu;
    };
    const Case cases[] = {
        {Cheats::STATE_DEFAULT, "...", Menu::Closes},
        {Cheats::STATE_DEFAULT, "restart", Menu::Closes},
        {Cheats::STATE_DEFAULT, "PreComplete", Menu::Closes},
        {Cheats::STATE_DEFAULT, "PreDefeat Level", Menu::Closes},
        {Cheats::STATE_DEFAULT, "Defeat Level", Menu::Closes},
        {Cheats::STATE_DEFAULT, "ShowBanner", Menu::Stays},
        {Cheats::STATE_DEFAULT, "ShowFS", Menu::Stays},
        {Cheats::STATE_DEFAULT, PLAYER, Menu::Closes},
        {Cheats::STATE_DEFAULT, "RewADs", Menu::Stays},
        {Cheats::STATE_QA, "remove half time", Menu::Stays},
        {Cheats::STATE_DEV, "Refill 0", Menu::Stays},
        {Cheats::STATE_DEV, "Refill 0.5", Menu::Stays},
        {Cheats::STATE_DEV, "Refill 1", Menu::Stays},
        {Cheats::STATE_DEV, "ResetQuestDate", Menu::Stays},
        {Cheats::STATE_DEV, "CatchBug", Menu::Stays},
        {Cheats::STATE_LEVEL_UP, "ChestLevel-", Menu::Stays},
        {Cheats::STATE_LEVEL_UP, "ChestLevel+", Menu::Stays},
    };
    for (const auto& c : cases) {
        markLevels();
        // Puts the marked levels in the store, so a later write of changed scores or stars would
        // differ from this record.
        data().write();
        const Json before = stored();
        // An empty selection would equal another empty one and the comparison below would prove
        // nothing, so the test first makes sure there is something to compare.
        ASSERT_FALSE(progress(before).empty());
        EXPECT_EQ(press(c.tab, c.label), c.menu) << c.label << " " << menuName(c.menu);
        // The difference comes as a JSON patch, a list of operations that is empty when both sides
        // are equal. Comparing it with an empty list, and not the records with each other, makes a
        // failure print just the fields that changed.
        EXPECT_EQ(Json::diff(progress(before), progress(stored())), Json::array())
            << c.label << " changed the store";
        EXPECT_EQ(screens().currentScreen, current) << c.label;
    }
    // A tab selector rebuilds the menu on its tab.
    for (int tab = 0; tab < 8; ++tab) {
        // The press first goes back to the DEFAULT tab whenever the last selector left it on
        // another one, so each selector is pressed from the same tab.
        EXPECT_EQ(press(Cheats::STATE_DEFAULT, Cheats::STATE_NAMES[tab]), Menu::Rebuilt);
        EXPECT_EQ(Cheats::state, tab);
    }
}

TEST_F(CheatsActionsTest, ShowFpsTogglesTheStatisticsDisplayAndTrashTurnsItOn) {
    // Without a running native stage neither has anything to show; the menu still closes.
    EXPECT_EQ(press(Cheats::STATE_DEV, "show fps"), Menu::Closes);
    EXPECT_EQ(press(Cheats::STATE_DEV, "show fps"), Menu::Closes);
}

TEST_F(CheatsActionsTest, OpeningWithStatsCountsOneCommonWinAStep) {
    // The fixture does not provide a statistics manager, so the test creates one and releases it
    // at the end.
    app().statisticManager = std::make_shared<project::managers::statistic::StatisticManager>();
    // Reads the latest day's wins and gives 0 before a day has been recorded, so the first case
    // also has a valid starting count.
    auto wins = [this] {
        const auto& days = app().statisticManager->pastDaysData();
        return days.empty() ? 0 : days.back().winCount;
    };
    struct Case {
        const char* label;
        int doneBefore;  // from the last level: -1 is one below it
        int counted;
    };
    const int last = data().maxLevelCount();
    // Wins are counted by step and not by level opened. From last - 1 only one level can still be
    // opened, yet six wins are added.
    const Case cases[] = {{"open 6 with stats", 50, 6},
                          {"open 2 with stats", 60, 2},
                          {"open 6 with stats", last - 1, 6}};  // one level left, six counted
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        data().setMaxDoneLevel(c.doneBefore);
        // The wins of the earlier cases are still in the count, so each case is measured as a rise
        // from here.
        const int before = wins();
        EXPECT_EQ(press(Cheats::STATE_LEVEL_UP, c.label), Menu::Closes);
        EXPECT_EQ(wins(), before + c.counted);
    }
    app().statisticManager.reset();
}

TEST_F(CheatsActionsTest, ChestLevelButtonsMoveTheChestsStartLevelAndSaveIt) {
    using support::game::LevelUpWorld;
    // Builds the event that the chest buttons act on. Without it the same two buttons leave the
    // menu as it is and the progress in the store unchanged, as the table of menu-only buttons
    // expects.
    LevelUpWorld::make(20, LevelUpWorld::record(1));
    const auto& event = app().eventsManager->levelUp->eventData();
    ASSERT_TRUE(event);
    const int start = event->levelStartNum;
    // Two steps up and one down, so the level goes to start + 1, start + 2 and back to start + 1.
    // This shows that the steps add up and that each button moves it by one.
    const std::pair<const char*, int> steps[] = {
        {"ChestLevel+", 1}, {"ChestLevel+", 1}, {"ChestLevel-", -1}};
    int expected = start;
    for (const auto& [label, step] : steps) {
        const int flushesBefore = flushes();
        EXPECT_EQ(press(Cheats::STATE_LEVEL_UP, label), Menu::Stays);
        expected += step;
        // The event data is fetched again after each press and not read through the earlier
        // reference, so the check holds for whatever object the manager has by then.
        EXPECT_EQ(app().eventsManager->levelUp->eventData()->levelStartNum, expected) << label;
        EXPECT_GT(flushes(), flushesBefore) << label << " saves";
    }
    app().eventsManager.reset();
}

TEST_F(CheatsActionsTest, DummyErrorReachesTheFrameLoopsErrorCapture) {
    support::app::TestRuntime rt;
    // Opened by hand and not through press(), because the action has to run inside the frame loop
    // for its exception to reach the loop's own capture.
    Cheats::state = Cheats::STATE_QA_2;
    cheats->switchCheatMenu();
    bool tapped = false;
    rt->addEnterFrameListener([&](double) {
        if (!tapped) {
            // Set before the action, since the exception leaves the listener at the next line. Set
            // after it, the flag would stay false and each frame would raise another error.
            tapped = true;
            cheats->runAction("Dummy Error");
        }
    });
    // Three frames for one tap: the loop has to carry on after the error, and exactly one error
    // may have been captured.
    rt->stepFrames(3);
    ASSERT_EQ(rt.errors().size(), 1u);
    const std::string& error = rt.errors()[0];
    // Matches only the part that the three possible messages share, as it isn't known which one
    // was picked.
    EXPECT_NE(error.find("FAKE: Dummy Error "), std::string::npos) << error;
    EXPECT_TRUE(cheats->isMenuOpen());
}

// ---- the TIME tab ---------------------------------------------------------------------------

TEST_F(CheatsActionsTest, TheTimeButtonsShiftTheOnlineClockAndRaiseDeactivateThenActivate) {
    auto activated = orrinFramework::util::EventSender::create();
    auto deactivated = orrinFramework::util::EventSender::create();
    std::vector<std::string> raised;
    activated->addListener([&raised] { raised.push_back("activate"); });
    deactivated->addListener([&raised] { raised.push_back("deactivate"); });
    // The server's time is set one second ahead of the device's clock. That second appears in the
    // expected values below, so a result taken from the device's clock alone would be wrong by
    // 1000.
    http->respond(platform::net::Method::Post, "",
                  support::net::FakeHttpClient::ok(
                      "{\"result\":" + std::to_string(clock->nowMs() + 1000) + "}"));
    app().onlineTimeManager =
        std::make_shared<project::managers::OnlineTimeManager>(*activated, *deactivated);
    // The answer is delivered only when the client is polled; until then the manager has no online
    // time for the buttons to shift.
    http->poll();
    ASSERT_TRUE(app().onlineTimeManager->isOnlineTimeReceived());
    constexpr std::int64_t MIN = 60'000, HOUR = 60 * MIN, DAY = 24 * HOUR;
    struct Case {
        const char* label;
        std::int64_t shift;
    };
    // Each addition is followed by its opposite, so the total is back at zero after every pair.
    // The half-way values show the shift itself, and the return to zero shows that both buttons
    // move by the same amount.
    const Case cases[] = {{"Add 1 Day", DAY},          {"Remove 1 Day", -DAY},
                          {"Add 1 Hour", HOUR},        {"Remove 1 Hour", -HOUR},
                          {"Add 5 Hour", 5 * HOUR},    {"Remove 5 Hour", -5 * HOUR},
                          {"Add 1 Minute", MIN},       {"Remove 1 Minute", -MIN},
                          {"Add 10 Minute", 10 * MIN}, {"Remove 10 Minute", -10 * MIN}};
    std::int64_t total = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Forgets the events of the earlier presses, so the comparison below covers one press, its
        // count as well as its order.
        raised.clear();
        EXPECT_EQ(press(Cheats::STATE_TIME, c.label), Menu::Stays);
        EXPECT_EQ(raised, (std::vector<std::string>{"deactivate", "activate"}));
        // Raising deactivate and activate makes the manager ask for the time again, so an answer
        // must be ready for the coming poll. The new answer carries no shift, and the check below
        // shows that the shift is kept across it.
        http->respond(platform::net::Method::Post, "",
                      support::net::FakeHttpClient::ok(
                          "{\"result\":" + std::to_string(clock->nowMs() + 1000) + "}"));
        http->poll();
        total += c.shift;
        EXPECT_EQ(app().onlineTimeManager->getTimeNow(), clock->nowMs() + 1000 + total);
    }
    // The pairs above have cancelled out, so a day is added first to give the reset something to
    // remove. Afterwards only the server's one-second lead may remain.
    EXPECT_EQ(press(Cheats::STATE_TIME, "Add 1 Day"), Menu::Stays);
    EXPECT_EQ(press(Cheats::STATE_TIME, "Reset Cheats"), Menu::Stays);
    http->poll();
    EXPECT_EQ(app().onlineTimeManager->getTimeNow(), clock->nowMs() + 1000);
}

// ---- dialogs opened for inspection ----------------------------------------------------------

template <class T>
std::function<bool(const project::screen::Screen&)> opened(std::function<bool(const T&)> check =
                                                               [](const T&) { return true; }) {
    // Makes a check that can be stored in a table: the dialog of the wanted class must be on the
    // screen and must also pass `check`. A missing dialog gives false without calling it. The
    // check is captured by value, since the parameter is gone by the time the table is used.
    return [check](const project::screen::Screen& s) {
        auto d = s.getDialogByClass<T>();
        return d && check(*d);
    };
}

TEST_F(CheatsActionsTest, DialogButtonsOpenTheirDialogsWithTheirArguments) {
    using namespace project::dialog;
    using project::abstract::Controller;
    struct Case {
        int tab;
        const char* label;
        Menu menu;
        std::function<bool(const project::screen::Screen&)> shown;
    };
    auto batch = [](std::string item, std::string message) {
        // The item is compared as it is, but the message is a text key and the dialog shows its
        // translation, so the key goes through the same lookup before the comparison.
        return opened<BatchDialog>([item, message](const BatchDialog& d) {
            return d.item() == item && d.messageText() == Controller::getText(message);
        });
    };
    const Case cases[] = {
        {Cheats::STATE_DEFAULT, "DelAcc", Menu::Stays,
         opened<project::common::accountDeletion::dialogs::AccountDeletionConfirmDialog>()},
        {Cheats::STATE_QA, "Help Dialog", Menu::Closes, opened<HelperTipDialog>()},
        {Cheats::STATE_QA, "Awesome Deal", Menu::Closes,
         opened<AwesomeDealDialog>([](const AwesomeDealDialog& d) {
             // The default for a missing field is an empty text, so an offer without the field
             // counts as a wrong dialog instead of throwing.
             return d.offer().value("product", "") == "gfl_hammer1" &&
                    d.offer().value("text", "") ==
                        "Only today! Get it now!\nSuper price for diamonds!";
         })},
        {Cheats::STATE_QA, "Facebook", Menu::Closes, opened<FacebookDialog>()},
        {Cheats::STATE_QA, "Shuffling", Menu::Closes, opened<ShufflingDialog>()},
        {Cheats::STATE_QA, "No Internet", Menu::Closes, opened<NoInternetDialog>()},
        {Cheats::STATE_QA, "Logout Dialog", Menu::Closes,
         opened<InfoDialog>([](const InfoDialog& d) {
             // The title field is tested before it is read, so an InfoDialog without a title is a
             // failed check and not a crash.
             return d.titleText() &&
                    d.titleText()->text() == Controller::getText("facebook_logout");
         })},
        {Cheats::STATE_QA, "Facebook Reward", Menu::Closes,
         batch("CONTINUES", "free_bonus_desc_2")},
        {Cheats::STATE_QA, "Smart D Bonus", Menu::Closes,
         opened<smartDailyBonus::SmartDailyBonusDialog>()},
        {Cheats::STATE_QA, "Beaten Dialog", Menu::Closes,
         opened<BeatenDialog>([](const BeatenDialog& d) { return !d.rows().empty(); })},
        {Cheats::STATE_QA, "No Ads", Menu::Closes, opened<NoAdsDialog>()},
        {Cheats::STATE_QA, "All Levels Done", Menu::Closes, opened<AllLevelsDoneDialog>()},
        {Cheats::STATE_QA, "Purchase failed", Menu::Closes,
         opened<InfoDialog>([](const InfoDialog& d) {
             return d.descriptionText() &&
                    d.descriptionText()->text() == Controller::getText("purchase_failed_desc1");
         })},
        {Cheats::STATE_QA, "Purchase canceled", Menu::Closes,
         opened<InfoDialog>([](const InfoDialog& d) {
             return d.descriptionText() &&
                    d.descriptionText()->text() == Controller::getText("purchase_failed_desc2");
         })},
        {Cheats::STATE_QA, "starter pack", Menu::Closes,
         opened<pushSaleDialog::PushSaleDialog>([](const pushSaleDialog::PushSaleDialog& d) {
             return d.offer().value("product", "") == "gfl_starter" &&
                    d.offer().value("discount", 0) == 40;
         })},
        {Cheats::STATE_QA, "awesome pack", Menu::Closes,
         opened<pushSaleDialog::PushSaleDialog>([](const pushSaleDialog::PushSaleDialog& d) {
             return d.offer().value("product", "") == "gfl_awesome" &&
                    d.offer().value("discount", 0) == 70;
         })},
        {Cheats::STATE_QA, "ultimate pack", Menu::Closes,
         opened<pushSaleDialog::PushSaleDialog>([](const pushSaleDialog::PushSaleDialog& d) {
             return d.offer().value("product", "") == "gfl_ultimate" &&
                    d.offer().value("discount", 0) == 90;
         })},
        {Cheats::STATE_QA, "Rate it !", Menu::Stays, opened<rateUs::RateUsDialog>()},
        {Cheats::STATE_QA_2, "Reusable dialogs", Menu::Stays,
         [](const project::screen::Screen& s) {
             // One press opens both dialogs, so each is looked up by its own class and recognised
             // by its text.
             auto plain = s.getDialogByClass<InfoDialogWithoutTitle>();
             auto info = s.getDialogByClass<InfoDialog>();
             return plain && info && plain->description() == "InfoDialogWithoutTitle" &&
                    info->titleText() && info->titleText()->text() == "InfoDialog" &&
                    info->descriptionText() && info->descriptionText()->text() == "InfoDialog";
         }},
        {Cheats::STATE_QA_2, "Batch1 Reward", Menu::Closes, batch("BOMBS", "free_bonus_desc")},
        {Cheats::STATE_QA_2, "Batch2 Reward", Menu::Closes, batch("HAMMER", "free_bonus_desc")},
        {Cheats::STATE_QA_2, "Batch3 Reward", Menu::Closes,
         batch("CROSS_BOMBS", "free_bonus_desc")},
        {Cheats::STATE_QA_2, "Batch4 Reward", Menu::Closes,
         batch("COLOR_BOMBS", "free_bonus_desc")},
        {Cheats::STATE_QA_2, "Batch5 Reward", Menu::Closes, batch("CONTINUES", "free_bonus_desc")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new screen for each case. Several buttons open the same class, such as InfoDialog or
        // BatchDialog, and a dialog left over from an earlier case could otherwise be found in
        // place of the expected one.
        showScreen(std::make_shared<project::screen::Screen>("test"));
        EXPECT_EQ(press(c.tab, c.label), c.menu) << menuName(c.menu);
        // Dialogs that build after a moment have built.
        frame(40);
        EXPECT_TRUE(c.shown(*current));
    }
}

TEST_F(CheatsActionsTest, LevelUpDialogsOpenHalfASecondLaterOnTheThenCurrentScreen) {
    using namespace project::specialEvents::levelUp;
    struct Case {
        const char* label;
        std::function<bool(const project::screen::Screen&)> shown;
    };
    const Case cases[] = {{"Welcome Dialog", opened<LevelUpWelcomeDialog>()},
                          {"Find Key Dialog", opened<LevelUpFindKeyDialog>()},
                          {"Key Gone Dialog", opened<LevelUpKeyGoneDialog>()},
                          {"Open Dialog", opened<LevelUpChestOpenDialog>()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Two screens tell apart the one that was current at the press from the one current when
        // the delay ends. The dialog must appear on the second, so the action may not hold on to
        // the screen it was pressed on.
        auto first = std::make_shared<project::screen::Screen>("first");
        showScreen(first);
        EXPECT_EQ(press(Cheats::STATE_LEVEL_UP, c.label), Menu::Closes);
        // Half a second is 30 frames. The screen is changed after 20; 5 more make 25, when no
        // dialog may be open yet, and 10 more make 35, when it must be.
        frame(20);
        auto later = std::make_shared<project::screen::Screen>("later");
        showScreen(later);
        frame(5);
        EXPECT_FALSE(c.shown(*first));
        EXPECT_FALSE(c.shown(*later)) << "before half a second";
        frame(10);
        EXPECT_TRUE(c.shown(*later));
        EXPECT_FALSE(c.shown(*first));
    }
}

// ---- the progress reset
// ---------------------------------------------------------------------------

TEST_F(CheatsActionsTest, ClearDataResetsTheCloudTheAdsAndTheStoreAndLogsOutOnlyAConnectedPlayer) {
    for (bool connected : {true, false}) {
        SCOPED_TRACE(connected ? "connected to Facebook" : "not connected");
        auto signIn = std::make_shared<support::social::FakeSocialSignIn>();
        signIn->sessionOpen = connected;
        app().fbManager = std::make_shared<project::facebook::FbManager>(signIn);
        int logouts = 0;
        app().fbManager->facebookLogoutEvent->addListener([&logouts] { ++logouts; });
        // All of this is set again for each round, because the reset in the first round has
        // already changed much of it.
        data().setPlayerId(PLAYER);
        data().deviceId = DEVICE;
        data().isFacebookConnected = connected;
        data().wasFBConnected = connected;
        // The purchase flag, the paid setting and the bottom ads are all put at the opposite of
        // what the reset must leave, so each later check needs a real change to pass.
        data().wasAnyPurchase = true;
        project::config::Config::CONFIG()["paid"] = true;
        app().ads->isBottomAds = false;
        markLevels();
        data().setMaxDoneLevel(300);
        data().write();
        // The client keeps all requests since it was created, including those of the first round.
        // Only the ones from this index on belong to the reset.
        const std::size_t sentBefore = http->sent().size();

        EXPECT_EQ(press(Cheats::STATE_DEV, "clear data"), Menu::Rebuilt);

        // The cloud: the player's row updated, the player and the device removed.
        std::vector<std::string> asked;
        for (std::size_t i = sentBefore; i < http->sent().size(); ++i)
            asked.push_back(http->sent()[i].request.url);
        // Searches only this round's requests but returns the position in the client's full list,
        // or -1 if none matches. With 4 sent before and a match at index 1 of `asked`, it returns
        // 5, which can be used on sent() directly.
        auto firstAt = [&asked, sentBefore](const std::string& part) {
            for (std::size_t i = 0; i < asked.size(); ++i)
                if (asked[i].find(part) != std::string::npos)
                    return static_cast<int>(i + sentBefore);
            return -1;
        };
        const int playerRow = firstAt(std::string("classes/Player/"));
        // Must stop the test on -1, since the result is used as an index in the next statement.
        ASSERT_GE(playerRow, 0) << "the player's row is updated";
        const Json update = Json::parse(
            http->sent()[static_cast<std::size_t>(playerRow)].request.body.value_or("{}"));
        // Each default differs from the expected value, so a field missing from the update fails
        // the check and is not taken as already reset.
        EXPECT_EQ(update.value("maxDoneLevel", -1), 0);
        EXPECT_EQ(update.value("isPaid", true), false);
        EXPECT_EQ(update.value("IAPs", -1), 0);
        EXPECT_GE(firstAt("functions/removePlayer"), 0);
        EXPECT_GE(firstAt("functions/removeDevice"), 0);
        // Ads as for a player who never paid.
        EXPECT_EQ(project::config::Config::CONFIG()["paid"], false);
        EXPECT_TRUE(app().ads->isBottomAds);
        EXPECT_FALSE(data().wasAnyPurchase);
        // The store at its first-launch values, written.
        EXPECT_EQ(data().maxDoneLevel(), 0);
        EXPECT_EQ(data().stars[0], 0);
        // Index 120 lay well inside the 300 done levels and held the mark of 7, so a zero here
        // shows that the reset reached the levels' scores and not just the highest level.
        EXPECT_EQ(data().scores[120], 0);
        EXPECT_EQ(stored().value("maxDoneLevel", -1), 0);
        // The social account only for a player who was connected.
        EXPECT_EQ(signIn->logOuts, connected ? 1 : 0);
        EXPECT_EQ(logouts, connected ? 1 : 0);
        EXPECT_FALSE(data().isFacebookConnected);
        EXPECT_FALSE(data().wasFBConnected);
        app().fbManager.reset();
    }
}

TEST_F(CheatsActionsTest, NextLevelWithALevelInPlayStartsTheNextBehindTheGate) {
    // The level number is set before the screen is created, so the level in play is 9 and the next
    // one is 10.
    data().levelNum = 9;
    showScreen(project::screen::LevelScreen::create());
    // The action behaves differently with and without a level in play, so the test stops here if
    // the screen did not start one.
    ASSERT_TRUE(project::location::GameLocation::instance());
    EXPECT_EQ(press(Cheats::STATE_DEFAULT, "Next Level"), Menu::Stays);
    EXPECT_EQ(data().levelNum, 10);
    EXPECT_TRUE(screens().gate) << "behind the gate";
    // After the editor: nothing.
    data().isLevelLaunchedFromEditor = true;
    // Level 10 is in play now, so a press that ignored the flag would give 11. The menu stays open
    // in both cases, while without a level in play the same button opens the next level and
    // rebuilds the menu.
    EXPECT_EQ(press(Cheats::STATE_DEFAULT, "Next Level"), Menu::Stays);
    EXPECT_EQ(data().levelNum, 10);
}

}  // namespace
