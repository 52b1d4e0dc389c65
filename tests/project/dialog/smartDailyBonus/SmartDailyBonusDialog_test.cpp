// The daily-bonus dialog on the main clock: the week as drawn for today's day, the unveiling and
// its one credit, the OK button only after it, the cross-promotion offered once on close, and the
// credit a dialog destroyed early still makes.
#include <gtest/gtest.h>

#include "DIZeroroRezor.h"
#include "orrinFramework/device/DeviceInfo.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "project/abstract/Controller.h"
#include "project/buttons/LargeButton.h"
#include "project/data/AppData.h"
#include "project/dialog/MoreGamesDialog.h"
#include "project/dialog/smartDailyBonus/OneDayView.h"
#include "project/dialog/smartDailyBonus/SmartDailyBonusConfig.h"
#include "project/dialog/smartDailyBonus/SmartDailyBonusDialog.h"
#include "project/screen/levelPack/LevelPackFixture.h"
#include "support/game/PromoPictures.h"

namespace {

using project::dialog::Dialog;
using project::dialog::smartDailyBonus::OneDayView;
using project::dialog::smartDailyBonus::SmartDailyBonusConfig;
using project::dialog::smartDailyBonus::SmartDailyBonusDialog;

// A snapshot of the five booster counts, in the order hammer, bomb1, bomb2, bomb3, time. The
// defaulted comparison checks them together, so an unexpected credit of another booster fails a
// test too.
struct Stock {
    int hammer, bomb1, bomb2, bomb3, time;
    bool operator==(const Stock&) const = default;
};

class SmartDailyBonusDialogTest : public levelpack_test::LevelPackFixture {
protected:
    void SetUp() override {
        LevelPackFixture::SetUp();
        // The promotion pictures are shared state; clearing them here and in TearDown keeps one
        // test's promotion out of the next, where a closing dialog would open it.
        support::game::clearPromo();
    }
    void TearDown() override {
        dialog.reset();
        support::game::clearPromo();
        LevelPackFixture::TearDown();
    }
    Stock stock() {
        const auto& d = *app().data;
        return {d.hammerCount(), d.bomb1Count(), d.bomb2Count(), d.bomb3Count(), d.timeCount()};
    }
    // The dialog for today's index, on a map with nothing else queued.
    void openFor(int index) {
        open(3);
        // The index is set before the dialog is made, because the week is drawn from it.
        app().data->smartDailyBonusIndex = index;
        dialog = Dialog::create<SmartDailyBonusDialog>();
        map->addDialog(dialog);
    }
    std::shared_ptr<SmartDailyBonusDialog> dialog;
};

// blueLinks counts the links, from the first on, that carry the reached colour. Seven days have
// six links between them, so day 7 has 6 just as day 6 does.
struct WeekCase {
    int index;
    int blueLinks;
    const char* revealedPicture;
    const char* badge;
    Stock gift;  // what the day adds
};

class WeekTest : public SmartDailyBonusDialogTest,
                 public ::testing::WithParamInterface<WeekCase> {};

TEST_P(WeekTest, TheWeekShowsTheDaysReachedAndTodaysGiftIsCreditedAtTheEndOfTheUnveiling) {
    const auto& c = GetParam();
    openFor(c.index);
    // Taken with the dialog open and the gift still covered, so the difference at the end is the
    // credit alone.
    const Stock before = stock();
    const auto& days = dialog->days();
    for (int d = 1; d <= 7; ++d) {
        const auto& view = days[d - 1];
        ASSERT_TRUE(view);
        EXPECT_EQ(view->isReached(), d <= c.index) << d;
        EXPECT_EQ(view->isTop(), d % 2 == 1) << d;
        EXPECT_EQ(view->pictureName() == "q_sign", d > c.index) << d;
        ASSERT_TRUE(view->label());
        EXPECT_EQ(view->label()->text(),
                  project::abstract::Controller::getText("day") + " " + std::to_string(d));
    }
    for (int k = 1; k <= 6; ++k) {
        auto* link = dynamic_cast<platform::display::Image*>(dialog->links()[k - 1].get());
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->color(), k <= c.blueLinks ? SmartDailyBonusDialog::LINK_REACHED
                                                  : SmartDailyBonusDialog::LINK_AHEAD)
            << "link " << k;
    }
    const auto today = dialog->todayView();
    ASSERT_TRUE(today);
    EXPECT_EQ(today->dayNum(), c.index);
    EXPECT_EQ(today->pictureName(), c.revealedPicture);
    ASSERT_TRUE(today->badgeText());
    EXPECT_EQ(today->badgeText()->text(), c.badge);
    // Covered until 1.5 s, unveiled over 0.7 s, credited at its end.
    ASSERT_TRUE(today->cover());
    EXPECT_EQ(today->mainPart()->alpha(), 0);
    // The checks stand on both sides of the turning points: 1.45 s is before the cover starts to
    // go at 1.5 s, 2.15 s is before the unveiling ends at 2.2 s, and 2.25 s is just after the
    // credit.
    seconds(1.45);
    EXPECT_EQ(today->mainPart()->alpha(), 0);
    EXPECT_EQ(today->cover()->scaleX(), 1);
    seconds(0.7);  // 2.15 s
    EXPECT_EQ(stock(), before);
    EXPECT_FALSE(dialog->okButton());
    seconds(0.1);  // 2.25 s
    const Stock want{before.hammer + c.gift.hammer, before.bomb1 + c.gift.bomb1,
                     before.bomb2 + c.gift.bomb2, before.bomb3 + c.gift.bomb3,
                     before.time + c.gift.time};
    EXPECT_EQ(stock(), want);
    EXPECT_EQ(today->mainPart()->scaleX(), 1);
    ASSERT_TRUE(dialog->okButton());
    // The button has had about 0.05 s to fade in here and is opaque at 2.6 s, which is the wait
    // other tests use before they close the dialog.
    EXPECT_LT(dialog->okButton()->alpha(), 0.5);
    seconds(0.35);
    EXPECT_EQ(dialog->okButton()->alpha(), 1);
    // Nothing more is credited, however long it stays.
    seconds(3);
    EXPECT_EQ(stock(), want);
}

// Gifts follow the order of Stock: day 5 is {2, 0, 0, 0, 0}, two hammers, shown as "+2" with the
// hammerStrike picture.
const WeekCase WEEK[] = {
    {1, 1, "hammerStrike", "+1", {1, 0, 0, 0, 0}},
    {2, 2, "bomb1", "+1", {0, 1, 0, 0, 0}},
    {3, 3, "bomb2", "+1", {0, 0, 1, 0, 0}},
    {4, 4, "shop_time_icon", "+1", {0, 0, 0, 0, 1}},
    {5, 5, "hammerStrike", "+2", {2, 0, 0, 0, 0}},
    {6, 6, "bomb3", "+1", {0, 0, 0, 1, 0}},
    {7, 6, "shop_time_icon", "+1", {0, 0, 0, 0, 1}},
};
// Names the runs day1 to day7; a googletest name may hold letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Days, WeekTest, ::testing::ValuesIn(WEEK),
                         [](const auto& info) { return "day" + std::to_string(info.param.index); });

TEST_F(SmartDailyBonusDialogTest, EachDayListsItsGiftsInBoosterOrderFromTheTable) {
    for (int d = 1; d <= 7; ++d) {
        auto view = OneDayView::create(true, true, d);
        const auto& day = SmartDailyBonusConfig::CONFIG[d - 1];
        std::vector<std::string> names;
        std::vector<int> counts;
        // The order of this list is the order expected from the view. Counts of zero are skipped,
        // so a day with one hammer gives {"hammer"} and {1}.
        for (const auto& [name, n] : {std::pair{"bomb1", day.bomb1},
                                      {"bomb2", day.bomb2},
                                      {"bomb3", day.bomb3},
                                      {"hammer", day.hammer},
                                      {"time", day.time}})
            if (n > 0) {
                names.emplace_back(name);
                counts.push_back(n);
            }
        EXPECT_EQ(view->strings(), names) << d;
        EXPECT_EQ(view->count(), counts) << d;
        EXPECT_EQ(view->strings().size(), 1u) << "one kind a day, day " << d;
        view->destroy();
    }
}

TEST_F(SmartDailyBonusDialogTest, OkClosesOnceAndOffersTheCrossPromotionAfterTheMapsQueue) {
    support::game::installPromo(nullptr, platform::display::Texture::fromColor(64, 64, 0x336699),
                                true);
    openFor(3);
    seconds(2.6);
    ASSERT_TRUE(dialog->okButton());
    // The queue is running before the close, so the promotion put into it can open once the bonus
    // dialog has slid out.
    map->dialogsQueue().launch();
    const int impressions = DIZeroroRezor::promoImpressions;
    // The first call queues the promotion and counts one impression; the second must add neither.
    dialog->onClose();
    dialog->onClose();  // a second tap while it slides out
    EXPECT_EQ(map->dialogsQueue().size(), 1u);
    EXPECT_EQ(DIZeroroRezor::promoImpressions, impressions + 1) << "the full-screen picture's";
    seconds(1);
    ASSERT_EQ(map->dialogs.size(), 1u);
    EXPECT_TRUE(dynamic_cast<project::dialog::MoreGamesDialog*>(map->dialogs[0].get()));
}

TEST_F(SmartDailyBonusDialogTest, OnAnotherScreenTheCrossPromotionOpensAtOnce) {
    support::game::installPromo(nullptr, platform::display::Texture::fromColor(64, 64, 0x336699),
                                true);
    auto other = std::make_shared<project::screen::Screen>("other");
    screens().changeScreen(other, false);
    // Stands in for the end of loading, without which the change of screen is not complete.
    screens().onResourceLoaded();
    app().data->smartDailyBonusIndex = 2;
    dialog = Dialog::create<SmartDailyBonusDialog>();
    other->addDialog(dialog);
    seconds(2.6);
    dialog->onClose();
    // No map queue is involved on this screen, so the promotion is in the list at once, after the
    // bonus dialog that is still sliding out.
    ASSERT_EQ(other->dialogs.size(), 2u);
    EXPECT_TRUE(dynamic_cast<project::dialog::MoreGamesDialog*>(other->dialogs[1].get()));
}

TEST_F(SmartDailyBonusDialogTest, WithoutAPromotionPictureOkOnlyCloses) {
    openFor(2);
    seconds(2.6);
    dialog->onClose();
    seconds(1);
    EXPECT_TRUE(map->dialogs.empty());
    EXPECT_EQ(map->dialogsQueue().size(), 0u);
}

TEST_F(SmartDailyBonusDialogTest,
       ADialogDestroyedBeforeTheUnveilingCreditsTheDayOnceAndShowsNothing) {
    // 0.2 s is before the cover moves and 1.8 s is in the middle of the unveiling. Both are before
    // 2.2 s, so destroy has to make the credit itself: two hammers for day 5.
    for (double destroyAt : {0.2, 1.8}) {
        openFor(5);
        const Stock before = stock();
        seconds(destroyAt);
        dialog->destroy();
        EXPECT_EQ(stock().hammer, before.hammer + 2) << destroyAt;
        EXPECT_FALSE(dialog->okButton());
        // Runs on to 2.2 s and 3.8 s, by when the regular credit would be due, to show that it
        // does not come a second time.
        seconds(2);
        EXPECT_EQ(stock().hammer, before.hammer + 2) << destroyAt;
        EXPECT_FALSE(dialog->okButton());
    }
}

TEST_F(SmartDailyBonusDialogTest, ADialogDestroyedAfterTheCreditCreditsNothingMore) {
    openFor(1);
    // 2.4 s is past the credit at 2.2 s, so destroy must find it already made.
    seconds(2.4);
    const Stock after = stock();
    dialog->destroy();
    EXPECT_EQ(stock(), after);
}

TEST_F(SmartDailyBonusDialogTest, AnIndexOutsideTheWeekHasNoTodayAndNoButton) {
    // No day number is at or below 0, so no day counts as reached, nothing is unveiled, and the
    // button that follows the unveiling does not come.
    openFor(0);
    seconds(3);
    EXPECT_FALSE(dialog->todayView());
    EXPECT_FALSE(dialog->okButton());
    for (const auto& day : dialog->days())
        EXPECT_FALSE(day->isReached());
}

TEST_F(SmartDailyBonusDialogTest, OnPhonesThePanelGrowsOnlyAfterAPurchase) {
    orrinFramework::device::DeviceInfo::isPhone = true;
    for (const auto& [bought, scale] : {std::pair{false, 1.0}, {true, 1.1}}) {
        app().data->wasAnyPurchase = bought;
        openFor(1);
        EXPECT_DOUBLE_EQ(dialog->panel()->scaleX(), scale) << bought;
        dialog->destroy();
    }
}

}  // namespace
