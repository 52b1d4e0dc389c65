/*
 * Drives the defeat dialog from the lost level to the screen that follows it, through real button
 * taps. The fixture's defeat() loads a level, marks it lost and raises the defeat event, and the
 * tests then read the dialog, the day's statistics and the incoming screen. Retry is the branching
 * path: it either goes straight to a fresh level screen or first puts a sale offer over the old
 * one, depending on the stored offer, the highest level done and the time of the last offer. Tests
 * that play more than one level call nextCase() between them, which replaces the screens but keeps
 * the saved data and the clock.
 */
#include "project/dialog/levelEnd/DefeatDialog.h"
#include "project/managers/statistic/TodayCounts.h"

#include <gtest/gtest.h>

#include "project/dialog/levelEnd/CompleteStar.h"
#include "project/dialog/levelEnd/LevelEndFixture.h"
#include "project/dialog/AwesomeDealDialog.h"
#include "project/dialog/pushSaleDialog/PushSaleDialog.h"
#include "project/screen/LevelStandInDialog.h"
#include "project/screen/levelPack/LevelPack.h"
#include "support/game/SaleOffers.h"

namespace {

using project::dialog::levelEnd::DefeatDialog;
using project::screen::LevelScreen;
using project::screen::LevelScreenDialogs;
using project::screen::LevelStandInDialog;
using project::screen::levelPack::LevelPack;
using Kind = LevelScreenDialogs::Kind;

// Adds a ready-made lost level and a reset between cases to the shared level-end fixture.
class DefeatDialogTest : public level_end_test::LevelEndFixture {
protected:
    // The defeat dialog of level `num`, slid in after `slide` seconds.
    std::shared_ptr<DefeatDialog> defeat(int num, double slide = 0.6) {
        // A countdown at -1 with no stars held is a level whose time has run out. The counts 7 and
        // 2 set below are the texts the opening test later expects in the dialog's rows.
        auto& l = play(num, -1, 0);
        l.matchCount = 7;
        l.bombCount = 2;
        l.isDefeated = true;
        // The counts and the flag are written before the dispatch, because the dialog is opened by
        // this event and must find them in place.
        l.defeatEvent->dispatch();
        auto d = level->getDialogByClass<DefeatDialog>();
        EXPECT_TRUE(d);
        seconds(slide);
        return d;
    }
    // Clears the screens so that defeat() can be called again within one test. The data, the
    // managers and the clock stay as they are, so a case has to set whatever it depends on.
    void nextCase() {
        // A tap on retry or menu leaves a screen change pending. Finishing it first makes the
        // incoming screen the current one, so the destroy below reaches it too.
        screens().onResourceLoaded();
        if (screens().currentScreen)
            screens().currentScreen->destroy();
        project::location::GameLocation::destroyInstance();
        app().screenManager->destroy();
        app().screenManager = std::make_shared<project::screen::ScreenManager>();
        // Showing an offer raises this flag, so it is lowered here to let the next case start
        // without a running promo.
        app().isIAPPromoActive = false;
    }
};

TEST(DefeatDialogSale, PushSalePacksByTheirProductName) {
    struct Case {
        const char* product;
        bool pushSale;
    };
    // The match is on whole names, not on a prefix or suffix: "gfl_ultimate" counts with and
    // without "_sale", while a doubled "_sale" and the empty name do not.
    for (const Case& c :
         {Case{"gfl_starter_sale", true}, Case{"gfl_awesome_sale", true},
          Case{"gfl_ultimate_sale", true}, Case{"gfl_ultimate", true}, Case{"gfl_mega_sale", false},
          Case{"", false}, Case{"gfl_starter_sale_sale", false}})
        EXPECT_EQ(DefeatDialog::isPushSaleProduct(c.product), c.pushSale) << c.product;
}

TEST_F(DefeatDialogTest, OpeningShowsTheCountsAndRecordsTheFailureOnce) {
    auto d = defeat(3);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->rowTexts(), (std::vector<std::string>{"7", "2"}));
    ASSERT_EQ(d->stars().size(), 3u);
    for (const auto& s : d->stars())
        EXPECT_FALSE(s->isAchieve());
    EXPECT_EQ(statistic_test::today(*app().statisticManager).looseCount, 1);
    EXPECT_EQ(d->dialogWidth(), static_cast<int>(project::location::QuickView::adapt(858)));
    // The statistics are read again after two more seconds, to show that the failure belongs to
    // the opening and is not counted again by later frames.
    seconds(2);
    EXPECT_EQ(statistic_test::today(*app().statisticManager).looseCount, 1);
}

TEST_F(DefeatDialogTest, ItsButtonsWorkFromTheFirstMoment) {
    auto d = defeat(3, 0.3);  // the panel is still sliding in
    ASSERT_TRUE(d);
    tap(d->menuButton());
    auto map = std::dynamic_pointer_cast<LevelPack>(screens().incomeScreen());
    ASSERT_TRUE(map);
    EXPECT_EQ(map->fromLevelNum(), 3);
    EXPECT_FALSE(map->withAds());
    EXPECT_FALSE(map->afterComplete());
}

// An offer needs a sale, a highest done level that reaches the sale's level, and an hour since the
// last offer. With a sale level of 12, 11 done levels give no offer and 12 do. The last case lies
// 3599000 ms back, one second short of the hour's 3600000. The product name then picks which of
// the two dialogs appears.
TEST_F(DefeatDialogTest, RetryOffersTheSaleFromItsLevelOnceAnHour) {
    struct Case {
        const char* name;
        bool sale;
        int saleLevel;
        const char* product;
        int maxDone;
        std::int64_t shownAgoMs;
        bool offered;
        Kind kind;
    };
    const Case cases[] = {
        {"no sale", false, 0, "", 20, 7200000, false, Kind::Other},
        {"sale of any level", true, 0, "gfl_mega_sale", 0, 7200000, true, Kind::AwesomeDeal},
        {"below the sale's level", true, 12, "gfl_mega_sale", 11, 7200000, false, Kind::Other},
        {"at the sale's level", true, 12, "gfl_mega_sale", 12, 7200000, true, Kind::AwesomeDeal},
        {"push-sale pack", true, 0, "gfl_starter_sale", 5, 7200000, true, Kind::PushSale},
        {"within the hour", true, 0, "gfl_mega_sale", 5, 3599000, false, Kind::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& data = *app().data;
        if (c.sale)
            support::game::putDealOffer({{"level", c.saleLevel}, {"product", c.product}});
        else
            support::game::clearOffers();
        data.setMaxDoneLevel(c.maxDone);
        // The stamp is counted back from the manual clock, so the age is exact: 7200000 ms is two
        // hours ago.
        data.setLastSaleShown(static_cast<double>(clock->nowMs() - c.shownAgoMs));
        auto d = defeat(3);
        ASSERT_TRUE(d);
        tap(d->retryButton());
        if (c.offered) {
            // While the offer is up no screen change has begun, so the incoming screen is still
            // the level just lost.
            EXPECT_EQ(screens().incomeScreen(), level);
            std::shared_ptr<project::dialog::Dialog> offer;
            if (c.kind == Kind::PushSale)
                offer = level->getDialogByClass<project::dialog::pushSaleDialog::PushSaleDialog>();
            else
                offer = level->getDialogByClass<project::dialog::AwesomeDealDialog>();
            ASSERT_TRUE(offer);
            EXPECT_EQ(LevelScreenDialogs::current().kindOf(*offer), c.kind);
            EXPECT_TRUE(app().isIAPPromoActive);
            EXPECT_EQ(data.lastSaleShown(), static_cast<double>(clock->nowMs()));
            // Removing the offer is what lets the retry go on. From here the cases with and
            // without an offer must end alike, on a new level screen for level 3.
            offer->removeEvent->dispatch();
        }
        EXPECT_TRUE(std::dynamic_pointer_cast<LevelScreen>(screens().incomeScreen()));
        EXPECT_EQ(data.levelNum, 3);
        nextCase();
    }
}

TEST_F(DefeatDialogTest, ASecondRetryWithinTheHourGoesStraightOn) {
    support::game::putDealOffer({{"level", 0}, {"product", "gfl_mega_sale"}});
    // A stamp of zero lies far more than an hour before the manual clock, so the first retry is
    // free to offer.
    app().data->setLastSaleShown(0);
    auto d = defeat(3);
    tap(d->retryButton());
    ASSERT_TRUE(level->getDialogByClass<project::dialog::AwesomeDealDialog>());
    nextCase();
    // The first offer stamped the current time, and nextCase() left that stamp alone. One minute
    // later the hour has not passed, so the same sale stays hidden.
    clock->advanceMs(60000);
    d = defeat(3);
    tap(d->retryButton());
    EXPECT_FALSE(level->getDialogByClass<project::dialog::AwesomeDealDialog>());
    EXPECT_TRUE(std::dynamic_pointer_cast<LevelScreen>(screens().incomeScreen()));
}

}  // namespace
