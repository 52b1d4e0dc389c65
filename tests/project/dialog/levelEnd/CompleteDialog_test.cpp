/*
 * Checks the dialog that opens when a level is won: its texts and stars, which buttons it shows,
 * where they lead, and the notice of a lost level-up key. Apart from the two tests of static
 * helpers, a test sets the app's state, plays a level, dispatches completedEvent, then moves time
 * on with seconds() and reads the dialog or the screens. State has to be set before the event,
 * because the dialog opens on it. The level, the GameLocation instance and the app's managers are
 * shared, so tests that play several levels tear them down between rounds.
 */
#include "platform/core/ServiceContext.h"
#include "project/dialog/levelEnd/CompleteDialog.h"
#include "project/managers/statistic/TodayCounts.h"
#include "support/game/ToldRateUsManager.h"

#include <gtest/gtest.h>

#include "project/buttons/FacebookButton.h"
#include "project/buttons/LargeButton.h"
#include "project/config/Config.h"
#include "project/dialog/levelEnd/CompleteStar.h"
#include "project/dialog/levelEnd/LevelEndFixture.h"
#include "project/location/Engine.h"
#include "project/location/WinDataCalculator.h"
#include "project/dialog/AwesomeDealDialog.h"
#include "project/screen/LevelStandInDialog.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "project/screen/levelPack/StartUpDialogs.h"
#include "project/specialEvents/levelUp/LevelUpData.h"
#include "project/specialEvents/levelUp/LevelUpManager.h"
#include "support/game/LevelUpWorld.h"
#include "support/game/CompetitionWorld.h"
#include "support/game/SaleOffers.h"

namespace {

using project::dialog::levelEnd::CompleteDialog;
using project::screen::LevelScreen;
using project::screen::LevelScreenDialogs;
using project::screen::LevelStandInDialog;
using project::screen::levelPack::LevelPack;
using Kind = LevelScreenDialogs::Kind;

using project::screen::levelPack::StartUpDialogs;
using project::specialEvents::levelUp::LevelUpData;
using project::specialEvents::levelUp::LevelUpManager;
using support::game::LevelUpWorld;

class CompleteDialogTest : public level_end_test::LevelEndFixture {
protected:
    // Plays a level and wins it, then returns the open dialog. The result can be null: a function
    // that returns a value can't use ASSERT, so callers check it themselves. Since 0.6 s have
    // passed on return, tests that look at earlier moments dispatch completedEvent on their own.
    std::shared_ptr<CompleteDialog> complete(int num, int framesLeft = 600, int stars = 3) {
        auto& l = play(num, framesLeft, stars);
        l.completedEvent->dispatch();
        auto d = level->getDialogByClass<CompleteDialog>();
        EXPECT_TRUE(d);
        seconds(0.6);  // slid in
        return d;
    }
};

TEST(CompleteDialogTime, MinutesAndSecondsOfTheFramesLeft) {
    struct Case {
        int frames;
        const char* shown;
    };
    // The expected texts fit 60 frames to a second, rounded to the nearest second with halves
    // going up. 29 frames are 0.48 s and show 0, 30 are 0.5 s and show 1, and 60 * 59 + 40 = 3580
    // are 59.67 s, which round to 60 and carry into the minutes as 01:00. A negative count shows
    // as zero.
    for (const Case& c :
         {Case{0, "00:00"}, Case{-1, "00:00"}, Case{29, "00:00"}, Case{30, "00:01"},
          Case{60 * 65, "01:05"}, Case{60 * 600, "10:00"}, Case{60 * 59 + 40, "01:00"}})
        EXPECT_EQ(CompleteDialog::formatTime(c.frames), c.shown) << c.frames;
}

TEST(CompleteDialogFriends, ThePlayerStandsAboveEqualScores) {
    struct Case {
        std::vector<std::int32_t> scores;
        std::int32_t own;
        // The other values are indexes into scores, listed from the top place down. With scores
        // 60, 50, 50 and an own score of 50, the player comes after index 0 and before both equal
        // ones: 0, -1, 1, 2.
        std::vector<int> rows;  // -1 the player
    };
    const Case cases[] = {
        {{}, 50, {-1}},
        {{90, 70}, 50, {0, 1, -1}},
        {{90, 50, 40}, 50, {0, -1, 1, 2}},
        {{40, 30}, 50, {-1, 0, 1}},
        {{60, 50, 50}, 50, {0, -1, 1, 2}},
    };
    for (const auto& c : cases) {
        const auto places = CompleteDialog::friendsOrder(c.scores, c.own);
        std::vector<int> rows;
        for (const auto& p : places)
            rows.push_back(p.row);
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(CompleteDialogTest, OpeningWritesTheResultsOnceAndShowsTheRows) {
    auto& data = *app().data;
    // One below the level played next, so the win has to raise it to 5.
    data.setMaxDoneLevel(4);
    // 60 * 65 frames are 65 s, the "01:05" expected in the first row; two stars leave the third
    // one unachieved.
    auto d = complete(5, 60 * 65, 2);
    ASSERT_TRUE(d);
    EXPECT_EQ(data.maxDoneLevel(), 5);
    EXPECT_EQ(statistic_test::today(*app().statisticManager).winCount, 1);
    ASSERT_EQ(d->rowTexts().size(), 8u);
    EXPECT_EQ(d->rowTexts()[0], "01:05");
    EXPECT_EQ(d->rowTexts()[7], std::to_string(d->winData()->levelSore));
    ASSERT_EQ(d->stars().size(), 3u);
    EXPECT_TRUE(d->stars()[0]->isAchieve());
    EXPECT_TRUE(d->stars()[1]->isAchieve());
    EXPECT_FALSE(d->stars()[2]->isAchieve());
    // The stars live on the level's engine.
    int onEngine = 0;
    // The engine holds other elements too, so the stars are picked out by type. All three are
    // expected there, the one not won included.
    for (const auto& e : loc()->engine->elements())
        onEngine +=
            std::dynamic_pointer_cast<project::dialog::levelEnd::CompleteStar>(e) != nullptr;
    EXPECT_EQ(onEngine, 3);
    // Runs well past the slide-in and the growing of the stars, so a second write made by a later
    // step would show in winCount.
    seconds(3);
    EXPECT_EQ(statistic_test::today(*app().statisticManager).winCount, 1)
        << "written once, whatever follows";
    EXPECT_TRUE(d->isResponsive());
}

TEST_F(CompleteDialogTest, TheWonStarsGrowAfterTheirDelays) {
    // complete() would use up 0.6 s, and the first star starts to grow at 0.5 s, so the level is
    // won by hand here to catch it still at scale 0.
    auto& l = play(5, 600, 3);
    l.completedEvent->dispatch();
    auto d = level->getDialogByClass<CompleteDialog>();
    ASSERT_TRUE(d);
    const auto& first = d->stars()[0]->star();
    const auto& third = d->stars()[2]->star();
    ASSERT_TRUE(first && third);
    seconds(0.45);
    EXPECT_EQ(first->scaleX(), 0);
    seconds(0.8);  // 1.25 s: the first has grown (0.5 + 2/3 s), the third not begun
    EXPECT_NEAR(first->scaleX(), 1, 1e-9);
    EXPECT_EQ(third->scaleX(), 0);
    seconds(1);  // 2.25 s: the third too (1.5 + 2/3 s)
    EXPECT_NEAR(third->scaleX(), 1, 1e-9);
}

TEST_F(CompleteDialogTest, RemoveAdsFromLevelThreeWhileAdsAreOn) {
    struct Case {
        int level;
        bool paid;
        bool shown;
    };
    // Level 2 and level 3 unpaid show the threshold, and level 3 paid shows that paying removes
    // the button even past it.
    for (const Case& c : {Case{2, false, false}, Case{3, false, true}, Case{3, true, false}}) {
        SCOPED_TRACE(c.level);
        // Drops whatever the case before wrote into the configuration; "paid" is then set before
        // the dialog opens.
        platform::core::ServiceContext::reset<project::config::Config>();
        if (c.paid)
            project::config::Config::CONFIG()["paid"] = true;
        auto d = complete(c.level);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->removeAdsButton() != nullptr, c.shown);
        level->destroy();
        project::location::GameLocation::destroyInstance();
    }
    // The last case leaves "paid" on, which must not reach the tests that follow.
    platform::core::ServiceContext::reset<project::config::Config>();
}

TEST_F(CompleteDialogTest, ShareOrConnectByTheFacebookConnection) {
    for (bool connected : {false, true}) {
        // Set before the level is won. Both buttons exist in either state and only their
        // visibility changes, unlike the remove-ads button, which is null when not offered.
        app().data->isFacebookConnected = connected;
        auto d = complete(4);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->shareButton()->visible(), connected);
        EXPECT_EQ(d->connectButton()->visible(), !connected);
        level->destroy();
        project::location::GameLocation::destroyInstance();
    }
}

// Where each button leads, with the competition, the level-up event, the sale and the rate-us
// policy as their stand-ins set them.
TEST_F(CompleteDialogTest, ButtonsLeadWhereTheirRulesSay) {
    enum Button { Menu, Retry, Next };
    enum Goes { Map, Level, Offer };
    struct Case {
        const char* name;
        int level;  // 0: the last level
        Button button;
        // -1 means no competition at all, while 0 gives a competition whose start level is 0; the
        // two are set up differently but must lead to the same place.
        int competitionStart = -1;
        bool welcomeShown = false;
        bool multiplierShown = false;
        // The level that holds the level-up chest, or -1 for no level-up event.
        int chestLevel = -1;
        bool rateDue = false;
        bool sale = false;
        // How long before now the last sale was shown. The sale rows lie on both sides of an hour:
        // 2 * 3600000 ms is two hours and lets the offer open, 3000000 ms is 50 minutes and holds
        // it back.
        std::int64_t saleShownAgoMs = 2 * 3600000;
        Goes goes = Level;
        // The level number the map is expected to come from, -1 for none. Menu after level 5 gives
        // 5; Next sent by way of the map gives 6, the level already moved on to.
        int mapFrom = -1;
        bool finalLevel = false;
        // 0 means the number of the level played, which the last-level rows need because their
        // number is known only at run time. The row that ends in Offer doesn't use this field: its
        // branch checks num + 1 after the offer closes.
        int levelNumAfter = 0;
    };
    // Rows name all their fields in order, so a new field has to go at the end of Case or be added
    // to each row. On the last level Next has nowhere further to go: it leads to the map with the
    // final flag and leaves levelNum as it was.
    const Case cases[] = {
        {"menu", 5, Menu, -1, false, false, -1, false, false, 0, Map, 5, false, 5},
        {"retry", 5, Retry, -1, false, false, -1, false, false, 0, Level, -1, false, 5},
        {"next", 5, Next, -1, false, false, -1, false, false, 0, Level, -1, false, 6},
        {"last level menu", 0, Menu, -1, false, false, -1, false, false, 0, Map, -1, true, 0},
        {"last level next", 0, Next, -1, false, false, -1, false, false, 0, Map, -1, true, 0},
        {"last level retry", 0, Retry, -1, false, false, -1, false, false, 0, Level, -1, false, 0},
        {"competition start, no welcome", 5, Next, 5, false, false, -1, false, false, 0, Map, 6,
         false, 6},
        {"competition start, welcome shown", 5, Next, 5, true, false, -1, false, false, 0, Level,
         -1, false, 6},
        {"after the start, no multipliers", 6, Next, 5, true, false, -1, false, false, 0, Map, 7,
         false, 7},
        {"after the start, multipliers shown", 6, Next, 5, true, true, -1, false, false, 0, Level,
         -1, false, 7},
        {"competition start level 0 counts as none", 5, Next, 0, false, false, -1, false, false, 0,
         Level, -1, false, 6},
        {"level-up chest next", 5, Next, -1, false, false, 6, false, false, 0, Map, 6, false, 6},
        {"rate-us due", 5, Next, -1, false, false, -1, true, false, 0, Map, 6, false, 6},
        {"sale", 5, Next, -1, false, false, -1, false, true, 2 * 3600000, Offer, -1, false, 5},
        {"sale within the hour", 5, Next, -1, false, false, -1, false, true, 3000000, Level, -1,
         false, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& data = *app().data;
        const int num = c.level == 0 ? data.maxLevelCount() : c.level;
        const int after = c.levelNumAfter == 0 ? num : c.levelNumAfter;
        support::game::CompetitionOptions options;
        options.startLevel = c.competitionStart;
        options.welcomeShown = c.welcomeShown;
        options.multiplierShown = c.multiplierShown;
        auto competition = support::game::CompetitionWorld::make(options);
        app().eventsManager->competitions = c.competitionStart == -1 ? nullptr : competition;
        // Cleared for each case, so that an event set up for the chest row is not met by the rows
        // after it.
        app().eventsManager->levelUp = nullptr;
        if (c.chestLevel != -1)
            LevelUpWorld::make(data.maxDoneLevel(),
                               LevelUpWorld::record(LevelUpData::STATE_ACTIVE, [&](LevelUpData& d) {
                                   // For chest level 6 the event starts at 4, which puts the chest
                                   // on the level that Next reaches from 5.
                                   d.levelStartNum = c.chestLevel - 2;  // chest 2 levels on
                                   d.keyLevel = data.maxLevelCount();   // no key level
                               }));
        auto rateUs = std::make_shared<support::game::ToldRateUsManager>();
        rateUs->due = c.rateDue;
        app().rateUsManager = rateUs;
        if (c.sale)
            support::game::putDealOffer({{"level", 0}, {"product", "gfl_awesome_sale"}});
        else
            support::game::clearOffers();
        // Counted back from the test clock, so the age doesn't depend on real time. The value is
        // read again just below to tell later whether the tap changed it.
        data.setLastSaleShown(static_cast<double>(clock->nowMs() - c.saleShownAgoMs));
        const double saleShownBefore = data.lastSaleShown();

        auto d = complete(num);
        ASSERT_TRUE(d);
        tap(c.button == Menu    ? d->menuButton()
            : c.button == Retry ? d->retryButton()
                                : d->nextButton());
        auto income = screens().incomeScreen();
        if (c.goes == Offer) {
            // The tap alone changes no screen: the level stays until the offer's removeEvent, and
            // only then does the move to the next level happen.
            EXPECT_EQ(income, level);
            // The deal dialog, whatever the offer's product.
            auto offer = level->getDialogByClass<project::dialog::AwesomeDealDialog>();
            ASSERT_TRUE(offer);
            EXPECT_EQ(offer->offer()["product"], "gfl_awesome_sale");
            // The time of showing is set to now, from which the next hour's wait is counted.
            EXPECT_EQ(data.lastSaleShown(), static_cast<double>(clock->nowMs()));
            EXPECT_TRUE(app().isIAPPromoActive);
            offer->removeEvent->dispatch();  // the offer closed: on to the next level
            EXPECT_TRUE(std::dynamic_pointer_cast<LevelScreen>(screens().incomeScreen()));
            EXPECT_EQ(data.levelNum, num + 1);
        } else if (c.goes == Map) {
            auto map = std::dynamic_pointer_cast<LevelPack>(income);
            ASSERT_TRUE(map);
            EXPECT_EQ(map->fromLevelNum(), c.mapFrom);
            EXPECT_EQ(map->isFinalLevel(), c.finalLevel);
            EXPECT_TRUE(map->afterComplete());
            EXPECT_FALSE(map->withAds());
            EXPECT_EQ(data.levelNum, after);
        } else {
            EXPECT_TRUE(std::dynamic_pointer_cast<LevelScreen>(income));
            EXPECT_EQ(data.levelNum, after);
        }
        if (c.goes != Offer) {
            // Covers the sale held back within the hour too: an offer that wasn't shown must not
            // restart the wait.
            EXPECT_EQ(data.lastSaleShown(), saleShownBefore);
        }
        // Each case ends with its screen and location destroyed and a new ScreenManager in place,
        // so the next one meets no incoming screen, current screen or promo flag from this one.
        app().isIAPPromoActive = false;
        screens().onResourceLoaded();
        if (screens().currentScreen)
            screens().currentScreen->destroy();
        project::location::GameLocation::destroyInstance();
        app().screenManager->destroy();
        app().screenManager = std::make_shared<project::screen::ScreenManager>();
    }
}

TEST_F(CompleteDialogTest, TheRegistryIsRefreshedUnlessTheCompetitionHasAStartLevel) {
    // Taken as a starting value, because the count may already have moved before this test wins a
    // level.
    const int before = app().eventsManager->refreshes;
    ASSERT_TRUE(complete(4));
    EXPECT_EQ(app().eventsManager->refreshes, before + 1);
    level->destroy();
    project::location::GameLocation::destroyInstance();
    support::game::CompetitionOptions options;
    // Level 4 is far below 20: having a start level is enough to stop the refresh, it need not be
    // reached.
    options.startLevel = 20;
    app().eventsManager->competitions = support::game::CompetitionWorld::make(options);
    ASSERT_TRUE(complete(4));
    EXPECT_EQ(app().eventsManager->refreshes, before + 1);
}

// A key with keyLeftMs of its search time left at the level's end (shown before the level).
std::shared_ptr<LevelUpManager> keyOnMap(std::int64_t nowMs, std::int64_t keyLeftMs) {
    constexpr std::int64_t KEY_MS = 120 * 60000;
    LevelUpManager::ParseConfig = nullptr;
    return LevelUpWorld::make(
        3,
        LevelUpWorld::record(LevelUpData::STATE_KEY_ON_STAGE,
                             [&](LevelUpData& d) {
                                 d.keyLevel = 3;
                                 // The show time is set back so that the search ends keyLeftMs
                                 // from now. With 500 ms left it is now - 7199500, and adding the
                                 // 7200000 ms of KEY_MS gives now + 500.
                                 d.keyShowTime = nowMs - (KEY_MS - keyLeftMs);
                                 d.keyStartRestoreTime = d.keyShowTime + KEY_MS;
                             }),
        LevelUpWorld::settings({.availableFromLevel = 1}));
}

// Counts the key-gone dialogs the event asks for.
struct KeyGoneCount {
    // Wraps the current dialog maker: key-gone requests are counted, and each request is still
    // passed to the previous maker, so the dialogs come out as before. The lambda holds this, so
    // the object must not be copied or moved while it is in place.
    KeyGoneCount() {
        auto& dialogs = StartUpDialogs::current();
        standIn = dialogs.make;
        dialogs.make = [this](StartUpDialogs::Kind kind, const nlohmann::json& params) {
            if (kind == StartUpDialogs::Kind::LevelUpKeyGone)
                ++count;
            return standIn(kind, params);
        };
    }
    // Puts the previous maker back when the test ends, also when a failed ASSERT returns early;
    // otherwise the shared hook would call into a destroyed object.
    ~KeyGoneCount() { StartUpDialogs::current().make = standIn; }
    decltype(StartUpDialogs::make) standIn;
    int count = 0;
};

TEST_F(CompleteDialogTest, TheLostKeyNoticeFollowsTheKeysEnd) {
    KeyGoneCount told;
    // The key ends 500 ms from now and the notice comes 0.1 s later, at 0.6 s. The checks at 0.5 s
    // and 0.65 s lie on either side of it, so complete(), which itself takes 0.6 s, can't be used.
    keyOnMap(clock->nowMs(), 500);
    auto& l = play(4);
    ASSERT_TRUE(l.isLevelUpKeyActiveAtLevelStart);
    l.completedEvent->dispatch();
    seconds(0.5);
    EXPECT_EQ(told.count, 0);
    seconds(0.15);  // the key's end, then 0.1 s
    EXPECT_EQ(told.count, 1);
}

TEST_F(CompleteDialogTest, LeavingBeforeTheKeysEndCancelsTheNotice) {
    KeyGoneCount told;
    keyOnMap(clock->nowMs(), 500);
    auto& l = play(4);
    l.completedEvent->dispatch();
    seconds(0.2);
    level->destroy();
    // Brings the time to 1.2 s, well past the 0.6 s at which the notice would have come, so a zero
    // count means it was cancelled and not just late.
    seconds(1);
    EXPECT_EQ(told.count, 0);
}

TEST_F(CompleteDialogTest, AKeyAlreadyGoneIsToldAtOnce) {
    KeyGoneCount told;
    keyOnMap(clock->nowMs(), 500);
    auto& l = play(4);
    ASSERT_TRUE(l.isLevelUpKeyActiveAtLevelStart);
    // Moved on only after play(), so the key was still active at the level's start but has been
    // over for 500 ms when the level is won. The notice then waits only its 0.1 s and, unlike one
    // still waiting for the key's end, outlives the level.
    clock->advanceMs(1000);  // the level outlasted the key
    l.completedEvent->dispatch();
    level->destroy();  // leaving within the 0.1 s does not stop it
    seconds(0.15);
    EXPECT_EQ(told.count, 1);
}

}  // namespace
