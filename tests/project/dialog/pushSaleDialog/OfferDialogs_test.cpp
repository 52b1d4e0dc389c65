// The sale-offer dialogs: the push-sale countdown (five minutes without a time left, days from
// three on, closing when it runs out), its prices from the pack table or the store, the pack's
// counts, the deal's promoted pictures, which grant closes which dialog, buying through the buy
// steps, and how the openers route an offer to its dialog.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/core/Clock.h"
#include "platform/core/ServiceContext.h"
#include "platform/purchases/PurchaseService.h"
#include "project/app/Application.h"
#include "project/app/GameBlocker.h"
#include "project/buttons/LargeButton.h"
#include "project/data/AppData.h"
#include "project/dialog/AwesomeDealDialog.h"
#include "project/dialog/InfoDialog.h"
#include "project/dialog/pushSaleDialog/PushSaleDialog.h"
#include "project/dialog/pushSaleDialog/PushSaleItem.h"
#include "project/dialog/shopDialog/PushSalesDiamondItemData.h"
#include "project/localization/Language.h"
#include "project/screen/LevelScreenDialogs.h"
#include "project/screen/ScreenFixture.h"
#include "project/screen/levelPack/StartUpDialogs.h"
#include "support/purchases/FakePurchaseService.h"
#include "support/store/MemoryStore.h"

namespace {

using project::dialog::AwesomeDealDialog;
using project::dialog::Dialog;
using project::dialog::pushSaleDialog::PushSaleDialog;
using project::dialog::shopDialog::PushSalesDiamondItemData;
using project::screen::LevelScreenDialogs;
using project::screen::levelPack::StartUpDialogs;

// Runs both offer dialogs on a real screen, with a hand-driven clock, an in-memory data store and,
// where a test installs one, a fake purchase service. Two kinds of time are kept apart: the
// countdown reads the manual clock, while frames, ticks and closing animations run on the
// fixture's own time, so a test moves the clock first and then lets a tick pick it up. Dialogs,
// grants and buying meet in the application's shared data, blocker and promo flag, which are built
// afresh for the tests. Opened dialogs are removed between the cases of a loop, so one case cannot
// disturb the next.
constexpr std::int64_t MINUTE = 60'000;

class OfferDialogsTest : public screen_test::ScreenFixture {
protected:
    // The clock, data and blocker are in place before the screen changes, so a dialog opened by a
    // test finds them all. The clock starts at a fixed number of milliseconds, which keeps
    // countdown texts independent of the real time. The screen takes dialogs once changeScreen has
    // been followed by onResourceLoaded.
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        ScreenFixture::SetUp();
        clock = std::make_shared<platform::core::ManualClock>(1'900'000'000'000);
        platform::core::Clock::setDevice(clock);
        app().data =
            std::make_shared<project::data::AppData>(support::store::MemoryStore::create());
        app().gameBlocker = std::make_shared<project::app::GameBlocker>();
        screen = std::make_shared<project::screen::Screen>("levelPack");
        screens().changeScreen(screen, false);
        screens().onResourceLoaded();
    }
    // Undoes the process-wide state as well as the members: the shared purchase service and the
    // static isPhone flag would otherwise reach the next test, also when a test stops early at a
    // failed ASSERT. The blocker is destroyed before its pointer is released, and the null check
    // covers a set-up that never got as far as making it.
    void TearDown() override {
        platform::purchases::PurchaseService::setShared(nullptr);
        if (app().gameBlocker)
            app().gameBlocker->destroy();
        app().gameBlocker.reset();
        orrinFramework::device::DeviceInfo::isPhone = false;
        platform::core::ServiceContext::resetForTests();
        app().data.reset();
        ScreenFixture::TearDown();
    }
    // Returns the same fake that the dialogs reach through PurchaseService, so the test can set
    // prices and read the recorded purchases. Prices have to be filled in before the dialog is
    // opened, because the tests compare its texts straight afterwards.
    std::shared_ptr<support::purchases::FakePurchaseService> installStore() {
        auto store = std::make_shared<support::purchases::FakePurchaseService>();
        platform::purchases::PurchaseService::setShared(store);
        return store;
    }
    // No time passes here: the dialog is returned just as it was added. Tests that tap it or send
    // it a grant first let 0.7 s go by.
    template <class T>
    std::shared_ptr<T> open(nlohmann::json offer) {
        auto d = Dialog::create<T>(std::move(offer));
        screen->addDialog(d);
        return d;
    }
    // Presses and releases at the button's pivot in global coordinates, so the touch takes the
    // screen's normal route and can be held back by the blocker or a closing dialog. A failed
    // ASSERT leaves only this helper; the calling test goes on.
    void tap(const std::shared_ptr<platform::display::DisplayObject>& b) {
        ASSERT_TRUE(b);
        const auto p = b->localToGlobal({b->pivotX(), b->pivotY()});
        press(p.x, p.y);
        release(p.x, p.y);
    }
    // Compares pointers, not classes, so another dialog of the same class does not count. The
    // test's own shared pointer keeps the dialog alive after the screen has dropped it, which
    // makes the question valid at any time.
    bool isOpen(const std::shared_ptr<Dialog>& d) const {
        for (const auto& open : screen->dialogs)
            if (open == d)
                return true;
        return false;
    }

    // Moves only through advanceMs; the fixture's seconds() leaves it alone. The exact-end check
    // of the five-minute test depends on that.
    std::shared_ptr<platform::core::ManualClock> clock;
    std::shared_ptr<project::screen::Screen> screen;
};

// ---- the push-sale countdown ------------------------------------------------------------------
TEST_F(OfferDialogsTest, ThePushSaleCountsDownFromItsTimeLeft) {
    const std::string days = project::localization::Language::getText("day_short");
    struct Case {
        // In minutes, fractions allowed: 90 reads 01:30:00 and 7.5 reads 00:07:30. Zero is treated
        // like an absent value and gives the five minutes.
        nlohmann::json timeLeft;  // null: absent
        std::int64_t afterMs;
        std::string text;
    };
    // The text drops part seconds, so 1 ms after 00:05:00 it reads 00:04:59. Hours run past 24
    // below three days: (2 * 24 + 2) * 60 = 3000 minutes is 50:00:00, and three days less 1 ms is
    // 71:59:59. Above that the days are split off: 5880 minutes is 4 days and 02:00:00.
    const Case cases[] = {
        {nullptr, 0, "00:05:00"},
        {nullptr, 1, "00:04:59"},
        {0, 0, "00:05:00"},
        {90, 0, "01:30:00"},
        {7.5, 0, "00:07:30"},
        {(4 * 24 + 2) * 60, 0, "4" + days + " 02:00:00"},
        {(2 * 24 + 2) * 60, 0, "50:00:00"},
        {3 * 24 * 60, 1, "71:59:59"},
        {3 * 24 * 60 + 1, 0, "3" + days + " 00:01:00"},
    };
    // The clock is not set back between cases. Each dialog counts from the moment it was opened,
    // so the milliseconds of earlier cases do not matter.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeLeft.dump() + " +" + std::to_string(c.afterMs));
        nlohmann::json offer = {{"product", "gfl_starter"}};
        // For null the key is left out altogether, so the case tests a missing field and not a
        // field holding null.
        if (!c.timeLeft.is_null())
            offer["timeremaining"] = c.timeLeft;
        auto d = open<PushSaleDialog>(offer);
        clock->advanceMs(c.afterMs);
        // The text follows the device clock at the next tick of the main clock.
        juggler->advanceTime(1.0);
        EXPECT_EQ(d->countdown(), c.text);
        screen->removeDialogByClass<PushSaleDialog>();
    }
}

TEST_F(OfferDialogsTest, WithoutATimeLeftThePushSaleClosesAfterFiveMinutes) {
    auto d = open<PushSaleDialog>({{"product", "gfl_awesome"}});
    seconds(1);
    // 299,000 of the 300,000 ms are gone, which leaves one second on the countdown.
    clock->advanceMs(5 * MINUTE - 1000);
    seconds(1);
    EXPECT_FALSE(d->isClosing()) << d->countdown();
    // Exactly at the end the text reads 00:00:00 and the dialog stays; past it, it closes.
    clock->advanceMs(1000);
    seconds(1);
    EXPECT_FALSE(d->isClosing());
    EXPECT_EQ(d->countdown(), "00:00:00");
    // One millisecond past the end is enough to close at the next tick. The text stays at 00:00:00
    // and does not go negative.
    clock->advanceMs(1);
    seconds(1);
    EXPECT_TRUE(d->isClosing());
    EXPECT_EQ(d->countdown(), "00:00:00");
    // The closing animation fits into this second; only after it does the screen let go of the
    // dialog.
    seconds(1);
    EXPECT_FALSE(isOpen(d));
}

TEST_F(OfferDialogsTest, AnOfferAlreadyOverClosesAtOnce) {
    // A negative time left is not taken as missing, unlike zero: the offer counts as over. Closing
    // has begun by the time open() returns, without waiting for a tick.
    auto d = open<PushSaleDialog>({{"product", "gfl_starter"}, {"timeremaining", -1}});
    EXPECT_TRUE(d->isClosing());
    EXPECT_EQ(d->countdown(), "00:00:00");
    seconds(1.5);
    EXPECT_FALSE(isOpen(d));
}

// ---- the push-sale pack: texts, prices, counts -----------------------------------------------
TEST_F(OfferDialogsTest, EachPackShowsItsTextsPricesAndCountsFromTheTable) {
    struct Case {
        const char* product;
        // Not always the product's own id: gfl_ultimate_sale shows the row of gfl_ultimate, and a
        // product without a row, such as gfl_mystery, falls back to gfl_starter.
        const char* pack;  // the table row shown
        const char* title;
    };
    for (const Case& c : {Case{"gfl_starter", "gfl_starter", "limited_offer_1"},
                          Case{"gfl_awesome", "gfl_awesome", "limited_offer_2"},
                          Case{"gfl_ultimate_sale", "gfl_ultimate", "limited_offer_3"},
                          Case{"gfl_mystery", "gfl_starter", "limited_offer_1"}}) {
        SCOPED_TRACE(c.product);
        // Counts and a discount in the offer change nothing: the grant gives the pack's goods.
        auto d = open<PushSaleDialog>(
            {{"product", c.product}, {"discount", 50}, {"bomb1Count", 99}, {"timeCount", 99}});
        // Expected values come from the table itself, so this test follows a change of the pack's
        // numbers. The next test holds fixed numbers.
        const auto pack = PushSalesDiamondItemData::getObjectData(c.pack);
        ASSERT_TRUE(pack);
        EXPECT_EQ(d->titleId(), c.title);
        char price[32];
        // %g writes no trailing zeros: 1.99 gives $1.99, while 2.50 would give $2.5.
        std::snprintf(price, sizeof price, "$%g", pack->price);
        EXPECT_EQ(d->offerPriceText(), price);
        EXPECT_EQ(d->buyButton()->text(), price);
        // Works back from the sale price to the price before the discount, rounded to a whole
        // number. At 1.99 and a discount of 80 this is 199 / 20 = 9.95, shown as $10.
        const double standard = std::floor(pack->price * 100 / (100 - pack->discount) + 0.5);
        EXPECT_EQ(d->standardPriceText(), "$" + std::to_string(static_cast<int>(standard)));
        // The order must match ITEM_STR, because one index picks both the expected count and the
        // expected picture below.
        const std::array<std::int32_t, 5> counts = {pack->bomb1Count, pack->bomb2Count,
                                                    pack->bomb3Count, pack->mittenCount,
                                                    pack->timeCount};
        for (std::size_t i = 0; i < counts.size(); ++i) {
            ASSERT_TRUE(d->items()[i]);
            EXPECT_EQ(d->items()[i]->count(), counts[i]) << i;
            EXPECT_EQ(d->items()[i]->picture(), PushSaleDialog::ITEM_STR[i]) << i;
        }
        screen->removeDialogByClass<PushSaleDialog>();
    }
}

TEST_F(OfferDialogsTest, TheDefaultAwesomePackReadsOneNinetyNineAgainstTen) {
    // The numbers here are written out on purpose: a change to this pack's row in the table fails
    // this test, although the test above would still pass.
    auto d = open<PushSaleDialog>({{"product", "gfl_awesome"}});
    EXPECT_EQ(d->titleId(), "limited_offer_2");
    EXPECT_EQ(d->offerPriceText(), "$1.99");
    EXPECT_EQ(d->standardPriceText(), "$10");
    // An item without a count text adds an empty string, so it shows up as a mismatch at its place
    // in the list and no null pointer is followed.
    std::vector<std::string> counts;
    for (const auto& item : d->items())
        counts.push_back(item->countText() ? item->countText()->text() : "");
    EXPECT_EQ(counts, (std::vector<std::string>{"+7", "+4", "+4", "+8", "+3"}));
}

TEST_F(OfferDialogsTest, TheStoresPricesReplaceTheTablesWhenLoaded) {
    struct Case {
        const char* name;
        const char* product;
        // Both maps are keyed by product id. The formatted text is shown as it is; the numeric one
        // gives the amount from which a standard price can be worked out.
        std::map<std::string, std::string> formatted;
        std::map<std::string, std::string> numeric;
        std::string offerText, standardText;
    };
    // Three sources for the pair of prices. A sale variant with a store price is set against the
    // store price of its plain product. A plain product has its standard price worked out from its
    // own store price and the discount. A product the store has not priced keeps both table
    // prices, even though the store has priced another one.
    const Case cases[] = {
        {"sale variant priced",
         "gfl_awesome_sale",
         {{"gfl_starter", "€ 3,49"}, {"gfl_awesome", "€ 11,99"}, {"gfl_awesome_sale", "€ 2,49"}},
         {},
         "€ 2,49",
         "€ 11,99"},
        {"only the product priced",
         "gfl_awesome",
         {{"gfl_starter", "$ 3.49"}, {"gfl_awesome", "$ 2.49"}},
         {{"gfl_awesome", "$2.49"}},
         "$ 2.49",
         // round(2.49 * 100 / 20) = 12, through the store's formatter.
         "$ 12.00"},
        {"the product not priced", "gfl_ultimate", {{"gfl_starter", "$ 3.49"}}, {}, "$0.99", "$10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store takes the shared place for each case, so prices from the case before cannot
        // leak in.
        auto store = installStore();
        store->formatted = c.formatted;
        store->numeric = c.numeric;
        auto d = open<PushSaleDialog>({{"product", c.product}});
        EXPECT_EQ(d->offerPriceText(), c.offerText);
        EXPECT_EQ(d->standardPriceText(), c.standardText);
        screen->removeDialogByClass<PushSaleDialog>();
    }
}

TEST_F(OfferDialogsTest, OnAPhoneThePushSaleGrowsOnlyAfterAPurchaseAndTheDealAlways) {
    // This flag is static and outlives the dialogs, so it is set back to false further down for
    // the last check, and again in TearDown.
    orrinFramework::device::DeviceInfo::isPhone = true;
    for (const bool bought : {false, true}) {
        // Set before the dialogs are opened, since their scale is compared right after opening
        // with no frame in between.
        app().data->wasAnyPurchase = bought;
        auto push = open<PushSaleDialog>({{"product", "gfl_starter"}});
        auto deal = open<AwesomeDealDialog>({{"product", "gfl_bomb3_sale"}, {"text", "Deal!"}});
        EXPECT_DOUBLE_EQ(push->iphoneScale, bought ? 1.1 : 1.0);
        EXPECT_DOUBLE_EQ(deal->iphoneScale, 1.2);
        screen->removeDialogByClass<PushSaleDialog>();
        screen->removeDialogByClass<AwesomeDealDialog>();
    }
    orrinFramework::device::DeviceInfo::isPhone = false;
    auto deal = open<AwesomeDealDialog>({{"product", "gfl_bomb3_sale"}});
    EXPECT_DOUBLE_EQ(deal->iphoneScale, 1.2) << "on every device";
}

// ---- the deal's pictures ---------------------------------------------------------------------
TEST_F(OfferDialogsTest, TheDealPromotesTheBoosterOfItsProduct) {
    struct Case {
        const char* product;
        // Does not follow the digit in the product id: gfl_bomb3_sale gives 1 and the bomb1
        // picture, gfl_colorbomb3_sale gives 3 and bomb3.
        std::int32_t num;
        std::vector<std::string> pictures;
    };
    // The ids overlap, as colorbomb3 and crossbomb3 both contain bomb3, so the order in which they
    // are matched decides the result. Zero, the hammer, is also the answer for products that name
    // no booster, such as gfl_remove_ads. Five stands for all three bombs together.
    const Case cases[] = {
        {"gfl_colorbomb3_sale", 3, {"bomb3"}},
        {"gfl_crossbomb3_sale", 2, {"bomb2"}},
        {"gfl_bomb3_sale", 1, {"bomb1"}},
        {"gfl_time3_sale", 4, {"shop_time_icon"}},
        {"gfl_hammer3_sale", 0, {"hammerStrike"}},
        {"gfl_superproposal", 5, {"bomb1", "bomb2", "bomb3"}},
        {"gfl_remove_ads", 0, {"hammerStrike"}},
        {"gfl_starter", 0, {"hammerStrike"}},
        // A later match wins: "super" after "time".
        {"gfl_supertime", 5, {"bomb1", "bomb2", "bomb3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        EXPECT_EQ(AwesomeDealDialog::getPromotedBonusNum(c.product), c.num);
        auto d = open<AwesomeDealDialog>({{"product", c.product}, {"text", "A deal"}});
        EXPECT_EQ(d->pictures(), c.pictures);
        screen->removeDialogByClass<AwesomeDealDialog>();
    }
}

TEST_F(OfferDialogsTest, TheDealShowsItsOwnTextAndItsBackTurnsUntilItGoes) {
    auto d = open<AwesomeDealDialog>({{"product", "gfl_bomb3_sale"}, {"text", "Bombs for less!"}});
    ASSERT_TRUE(d->offerText());
    EXPECT_EQ(d->offerText()->text(), "Bombs for less!");
    EXPECT_FALSE(d->closeButton()) << "the deal has no close button";
    // Held by the test beyond the dialog's life, so that the juggler can still be asked about it
    // at the end.
    const auto back = d->pictureBack();
    ASSERT_TRUE(back);
    auto& main = orrinFramework::motion::MainJuggler::get();
    EXPECT_TRUE(main.containsTweens(back));
    // Half a turn is a point where the rotation cannot have come round to zero again.
    seconds(AwesomeDealDialog::TURN_TIME / 2);
    EXPECT_NE(back->rotation(), 0);
    seconds(0.5);
    tap(d->noButton());
    seconds(1.5);
    EXPECT_FALSE(isOpen(d));
    // The turning tween sits in the main juggler, not in the dialog, so closing has to take it
    // out. Left there, it would go on turning a picture nobody sees.
    EXPECT_FALSE(main.containsTweens(back));
}

// ---- closing on a grant, buying ----------------------------------------------------------------
TEST_F(OfferDialogsTest, TheDealsPictureFillsTheRoomAboveItsTextWithoutReachingIt) {
    // One booster, the three bombs together and the fallback hammer, since the room has to be
    // filled whatever the picture is made of.
    for (const char* product : {"gfl_colorbomb3_sale", "gfl_superproposal", "gfl_starter"}) {
        SCOPED_TRACE(product);
        auto d = open<AwesomeDealDialog>({{"product", product}, {"text", "A deal."}});
        ASSERT_TRUE(d->pictureBack() && d->offerText());
        // Both rectangles are measured in this one parent's coordinates; otherwise their y values
        // could not be compared.
        auto* panel = d->pictureBack()->parent();
        const auto back = d->pictureBack()->getBounds(panel);
        const auto text = d->offerText()->getBounds(panel);
        // The back reaches from well up the panel down to just above the text, not into it.
        EXPECT_LT(back.y + back.height, text.y);
        // text.y is the room between the panel's origin and the text. The back must take more than
        // 40 percent of it, which catches a picture that avoids the text merely by being tiny.
        EXPECT_GT(back.height, text.y * 0.4);
        screen->removeDialogByClass<AwesomeDealDialog>();
    }
}

TEST_F(OfferDialogsTest, EachDialogClosesOnlyOnTheGrantOfItsKind) {
    struct Case {
        const char* event;
        bool pushCloses, dealCloses;
    };
    for (const Case& c :
         {Case{"pushSalePurchased", true, false}, Case{"awesomeDealPurchased", false, true}}) {
        SCOPED_TRACE(c.event);
        // Both dialogs are open together, so one event shows at once who reacts and who does not.
        auto push = open<PushSaleDialog>({{"product", "gfl_starter"}});
        auto deal = open<AwesomeDealDialog>({{"product", "gfl_awesome"}, {"text", "x"}});
        seconds(0.7);
        const auto& data = *app().data;
        (std::string(c.event) == "pushSalePurchased" ? data.pushSalePurchased
                                                     : data.awesomeDealPurchased)
            ->dispatch();
        // Closing starts inside the dispatch: no frame has run since. Leaving the screen takes
        // longer and is checked after 1.5 s.
        EXPECT_EQ(push->isClosing(), c.pushCloses);
        EXPECT_EQ(deal->isClosing(), c.dealCloses);
        seconds(1.5);
        EXPECT_EQ(isOpen(push), !c.pushCloses);
        EXPECT_EQ(isOpen(deal), !c.dealCloses);
        screen->removeDialogByClass<PushSaleDialog>();
        screen->removeDialogByClass<AwesomeDealDialog>();
    }
}

TEST_F(OfferDialogsTest, BuyingGoesThroughTheBuyStepsWithTheOffersWholeProduct) {
    auto store = installStore();
    auto push = open<PushSaleDialog>({{"product", "gfl_awesome_sale"}});
    seconds(0.7);
    tap(push->buyButton());
    ASSERT_EQ(store->asked.size(), 1u);
    // The sale variant is bought under its full id; the _sale ending is not cut off.
    EXPECT_EQ(store->asked[0].productId, "gfl_awesome_sale");
    EXPECT_TRUE(app().gameBlocker->isBlocking());
    EXPECT_FALSE(push->isClosing()) << "it waits for the grant";
    // The blocker holds every tap until the store answers; a tap after it has gone (its 7 s
    // are up) while the store is still busy: the warning, no second purchase.
    seconds(project::app::GameBlocker::TIMEOUT_SECONDS + 0.1);
    EXPECT_FALSE(app().gameBlocker->isBlocking());
    tap(push->buyButton());
    EXPECT_EQ(store->asked.size(), 1u);
    EXPECT_TRUE(screen->isHaveDialogByClass<project::dialog::InfoDialog>());
    // The warning goes before the next taps, which are meant for the push sale's own buttons.
    screen->removeDialogByClass<project::dialog::InfoDialog>();
    // The store is free again, so a busy store can no longer be the reason why the last tap buys
    // nothing. Only the closing dialog can.
    store->setInProgress(false);
    // Once closing, the buy button no longer reacts.
    tap(push->closeButton());
    EXPECT_TRUE(push->isClosing());
    tap(push->buyButton());
    EXPECT_EQ(store->asked.size(), 1u);
    screen->removeDialogByClass<PushSaleDialog>();

    auto deal = open<AwesomeDealDialog>({{"product", "gfl_colorbomb3_sale"}, {"text", "x"}});
    seconds(0.7);
    tap(deal->yesButton());
    // Two, because the same store also recorded the push sale's purchase. The size is asserted
    // first, as asked[1] is read below.
    ASSERT_EQ(store->asked.size(), 2u);
    EXPECT_TRUE(app().gameBlocker->isBlocking());
    EXPECT_EQ(store->asked[1].productId, "gfl_colorbomb3_sale");
}

TEST_F(OfferDialogsTest, ThePromoFlagIsClearedWhenTheOfferDialogHasClosed) {
    for (const bool push : {true, false}) {
        // Set again for each round, since the round before ended with the flag cleared.
        app().isIAPPromoActive = true;
        std::shared_ptr<Dialog> d;
        if (push)
            d = open<PushSaleDialog>({{"product", "gfl_starter"}});
        else
            d = open<AwesomeDealDialog>({{"product", "gfl_bomb3_sale"}, {"text", "x"}});
        seconds(0.7);
        // The grant that closes it still sees the flag: it logs the purchase as a promotion.
        (push ? app().data->pushSalePurchased : app().data->awesomeDealPurchased)->dispatch();
        // Closing has begun, yet the flag must still stand. It goes only once the dialog has left
        // the screen, so code that runs on the grant can rely on it.
        EXPECT_TRUE(app().isIAPPromoActive);
        seconds(1.5);
        EXPECT_FALSE(isOpen(d));
        EXPECT_FALSE(app().isIAPPromoActive) << (push ? "push sale" : "deal");
    }
}

// ---- routing -----------------------------------------------------------------------------------
TEST_F(OfferDialogsTest, OffersOpenThePushSaleOnlyForThePacks) {
    struct Case {
        LevelScreenDialogs::Kind kind;
        const char* product;
        bool pushSale;
    };
    using Kind = LevelScreenDialogs::Kind;
    // The kind alone does not decide. A push sale asked for with a booster product becomes a deal,
    // while a deal stays a deal even for a pack such as gfl_starter.
    const Case cases[] = {
        {Kind::PushSale, "gfl_starter", true},     {Kind::PushSale, "gfl_ultimate_sale", true},
        {Kind::PushSale, "gfl_bomb3_sale", false}, {Kind::PushSale, "gfl_superproposal", false},
        {Kind::AwesomeDeal, "gfl_starter", false}, {Kind::AwesomeDeal, "gfl_hammer3_sale", false},
    };
    const auto& kinds = LevelScreenDialogs::current();
    const auto& startUp = StartUpDialogs::current();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(LevelScreenDialogs::kindName(c.kind)) + " " + c.product);
        const nlohmann::json offer = {{"product", c.product}, {"text", "t"}};
        const auto made = kinds.makeOffer(c.kind, offer);
        ASSERT_TRUE(made);
        EXPECT_EQ(std::dynamic_pointer_cast<PushSaleDialog>(made) != nullptr, c.pushSale);
        EXPECT_EQ(std::dynamic_pointer_cast<AwesomeDealDialog>(made) != nullptr, !c.pushSale);
        // kindOf goes by the dialog that was made, not by the kind that was asked for: a PushSale
        // request for gfl_bomb3_sale is reported as AwesomeDeal.
        EXPECT_EQ(kinds.kindOf(*made), c.pushSale ? Kind::PushSale : Kind::AwesomeDeal);
        // The same offer through the start-up opener, which has a Kind of its own. Both openers
        // must agree on every row, so a change to the routing in one has to be made in the other.
        const auto onMap =
            startUp.make(c.kind == Kind::PushSale ? StartUpDialogs::Kind::PushSale
                                                  : StartUpDialogs::Kind::AwesomeDeal,
                         offer);
        ASSERT_TRUE(onMap);
        EXPECT_EQ(std::dynamic_pointer_cast<PushSaleDialog>(onMap) != nullptr, c.pushSale);
        // The result can be empty, so it is asserted before the next check dereferences it.
        ASSERT_TRUE(startUp.kindOf(*onMap));
        EXPECT_EQ(*startUp.kindOf(*onMap),
                  c.pushSale ? StartUpDialogs::Kind::PushSale : StartUpDialogs::Kind::AwesomeDeal);
        // These dialogs were never added to a screen, so no screen will dispose of them and the
        // test does it.
        made->destroy();
        onMap->destroy();
    }
}

}  // namespace
