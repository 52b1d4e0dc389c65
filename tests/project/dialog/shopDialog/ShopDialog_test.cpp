/*
 * Drives the in-level shop from its opening to the return to play, with a fake store and a fake
 * HTTP client behind it. The level's shop event puts a dialog in the level's list, a tap on a buy
 * button reaches the fake store, and its outcome goes through PurchaseGrant, which credits the
 * product and closes the shop. The level stays paused while the shop is open. Grant and shop must
 * work on one store, so the fixture attaches PurchaseGrant to the instance it has just shared. The
 * tests advance the clock to let dialogs slide in and out.
 */
#include "project/dialog/shopDialog/ShopDialog.h"

#include <gtest/gtest.h>

#include "DIZeroroRezor.h"
#include "project/app/GameBlocker.h"
#include "project/buttons/LargeButton.h"
#include "project/buttons/ShopButton.h"
#include "project/data/purchase/PurchaseGrant.h"
#include "project/dialog/InfoDialog.h"
#include "project/dialog/levelEnd/LevelEndFixture.h"
#include "project/dialog/pushSaleDialog/PushSaleDialog.h"
#include "project/dialog/shopDialog/ItemData.h"
#include "project/dialog/shopDialog/ShopBigItem.h"
#include "project/dialog/shopDialog/ShopItem.h"
#include "project/location/Engine.h"
#include "project/screen/levelPack/LevelPack.h"
#include "support/net/FakeHttpClient.h"
#include "support/purchases/FakePurchaseService.h"

namespace {

using project::data::purchase::PurchaseGrant;
using project::dialog::InfoDialog;
using project::dialog::pushSaleDialog::PushSaleDialog;
using project::dialog::shopDialog::ShopBigItem;
using project::dialog::shopDialog::ShopDialog;
using support::purchases::FakePurchaseService;
using Outcome = platform::purchases::PurchaseOutcome;

class ShopDialogTest : public level_end_test::LevelEndFixture {
protected:
    void SetUp() override {
        LevelEndFixture::SetUp();
        platform::net::HttpClient::setDevice(support::net::FakeHttpClient::create());
        app().gameBlocker = std::make_shared<project::app::GameBlocker>(root);
        store = std::make_shared<FakePurchaseService>();
        platform::purchases::PurchaseService::setShared(store);
        PurchaseGrant::current().attach(store);
        // The remote config is static, so it is cleared before and after a test; a value left by
        // one test would otherwise put test buttons into the shop of the next.
        DIZeroroRezor::setRemoteConfig(nullptr);
    }
    void TearDown() override {
        DIZeroroRezor::setRemoteConfig(nullptr);
        LevelEndFixture::TearDown();
    }
    // The shop the level opened through its shop event at `tab`, slid in.
    std::shared_ptr<ShopDialog> shopFromLevel(int tab) {
        // The event opens the shop at once, and 0.7 s lets it slide in before a tap is aimed at
        // it. The result is null if no shop opened.
        loc()->shopEvent->dispatch(tab);
        auto shop = openShop();
        seconds(0.7);
        return shop;
    }
    // The first shop in the level's list, or null. A closing shop has to slide away first, which
    // is why the tests wait 1.2 s before they expect null.
    std::shared_ptr<ShopDialog> openShop() {
        for (const auto& d : level->dialogs)
            if (auto shop = std::dynamic_pointer_cast<ShopDialog>(d))
                return shop;
        return nullptr;
    }
    std::vector<std::shared_ptr<InfoDialog>> messages() {
        // Returned as a separate list, so a caller can dispatch removeEvent on the messages while
        // the level changes its own list.
        std::vector<std::shared_ptr<InfoDialog>> found;
        for (const auto& d : level->dialogs)
            if (auto info = std::dynamic_pointer_cast<InfoDialog>(d))
                found.push_back(info);
        return found;
    }
    // Pause flag, engine and star countdown are checked together: the level counts as resumed when
    // all three agree.
    bool levelRunning() {
        return !loc()->isPaused && loc()->engine->isRunning() && loc()->starProgress->isActive;
    }
    std::shared_ptr<FakePurchaseService> store;
};

TEST_F(ShopDialogTest, TheTimeTabShowsTheThreeTimePacksWithBadgesOnTheLastTwo) {
    play(12);
    auto shop = shopFromLevel(5);
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->activeTab(), 5);
    ASSERT_EQ(shop->cards().size(), 3u);
    const char* ids[] = {"gfl_time1", "gfl_time2", "gfl_time3"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(shop->cards()[i]->itemData->name, ids[i]);
        EXPECT_EQ(shop->cards()[i]->saveText() != nullptr, i > 0) << ids[i];
        EXPECT_EQ(shop->cards()[i]->buyButton()->text(), shop->cards()[i]->itemData->priceLabel);
        EXPECT_EQ(shop->cards()[i]->blicks().size(), 4u);
    }
    for (int tab = 1; tab <= ShopDialog::TAB_COUNT; ++tab)
        EXPECT_EQ(shop->tabButtons()[std::size_t(tab - 1)]->num, tab);
}

TEST_F(ShopDialogTest, TheSuperTabShowsOneLargeCardAndASecondTapChangesNothing) {
    play(12);
    auto shop = shopFromLevel(1);
    ASSERT_TRUE(shop);
    // Index 5 is tab 6: the buttons count from 0, the tabs from 1.
    tap(shop->tabButtons()[5]);
    frame(2);
    EXPECT_EQ(shop->activeTab(), 6);
    ASSERT_EQ(shop->cards().size(), 1u);
    auto big = std::dynamic_pointer_cast<ShopBigItem>(shop->cards()[0]);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->itemData->name, "gfl_superproposal");
    EXPECT_EQ(big->blicks().size(), 15u);
    EXPECT_EQ(big->countTexts().size(), 5u);
    const auto tabButton = shop->tabButtons()[5];
    tap(tabButton);
    frame(2);
    EXPECT_EQ(shop->cards()[0], big) << "the card is not made again";
    EXPECT_EQ(shop->tabButtons()[5], tabButton) << "nor its tab";
    // Back to a booster tab: three cards again, the large one gone.
    tap(shop->tabButtons()[3]);
    frame(2);
    EXPECT_EQ(shop->activeTab(), 4);
    ASSERT_EQ(shop->cards().size(), 3u);
    EXPECT_EQ(shop->cards()[0]->itemData->name, "gfl_hammer1");
    // The test still holds big, so the flag can be read after the shop has let the card go.
    EXPECT_TRUE(big->isDisposed);
}

TEST_F(ShopDialogTest, APurchaseClosesTheShopAndTheLevelRunsAgain) {
    play(12);
    // With an earlier purchase on record, the grant brings no ads-removed message into the level.
    app().data->wasAnyPurchase = true;
    const int hammers = app().data->hammerCount();
    auto shop = shopFromLevel(4);
    ASSERT_TRUE(shop);
    EXPECT_TRUE(loc()->isPaused);
    EXPECT_FALSE(loc()->starProgress->isActive) << "the countdown stands while the shop is open";
    // The fake answers inside the tap with the next queued outcome, so the results can be checked
    // without moving the clock.
    store->nextOutcomes = {Outcome::Success};
    tap(shop->cards()[1]->buyButton());
    ASSERT_EQ(store->asked.size(), 1u);
    EXPECT_EQ(store->asked[0].productId, "gfl_hammer2");
    EXPECT_EQ(app().data->hammerCount(), hammers + 15);
    EXPECT_FALSE(app().gameBlocker->isBlocking());
    // The shop gives up its place as the visible one at once, before the wait below lets it slide
    // out.
    EXPECT_TRUE(ShopDialog::visibleInstance().expired());
    seconds(1.2);
    EXPECT_FALSE(openShop()) << "the grant closed the shop";
    EXPECT_TRUE(levelRunning());
}

TEST_F(ShopDialogTest, AFailedPurchaseLeavesTheShopOpenWithItsMessage) {
    play(12);
    app().data->wasAnyPurchase = true;
    auto shop = shopFromLevel(1);
    for (auto [outcome, text] : {std::pair{Outcome::Failure, "purchase_failed_desc1"},
                                 std::pair{Outcome::Cancelled, "purchase_failed_desc2"}}) {
        store->nextOutcomes = {outcome};
        int failures = 0;
        // listenOnce matters here: the listener refers to this pass's counter and must not outlive
        // it.
        PurchaseGrant::onPurchaseFailed->listenOnce([&] { ++failures; });
        const int bombs = app().data->bomb1Count();
        tap(shop->cards()[0]->buyButton());
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(app().data->bomb1Count(), bombs);
        EXPECT_FALSE(app().gameBlocker->isBlocking());
        ASSERT_FALSE(messages().empty()) << text;
        seconds(1);
        EXPECT_EQ(openShop(), shop);
        EXPECT_EQ(ShopDialog::visibleInstance().lock(), shop) << "a later grant still closes it";
        // The messages are dismissed before the next pass, otherwise the check for a message would
        // find the old one.
        for (const auto& m : messages())
            m->removeEvent->dispatch();
        frame(2);
    }
    // The store reports the success late: the shop still closes.
    store->deliver({"gfl_bomb1", Outcome::Success, "late-1", false});
    seconds(1.2);
    EXPECT_FALSE(openShop());
    EXPECT_TRUE(levelRunning());
}

TEST_F(ShopDialogTest, WhileAPurchaseIsInProgressABuyOnlyWarns) {
    play(12);
    auto shop = shopFromLevel(2);
    // A purchase already under way stops the request before it reaches the store, so asked stays
    // empty and one message is shown.
    store->setInProgress(true);
    tap(shop->cards()[2]->buyButton());
    EXPECT_TRUE(store->asked.empty());
    EXPECT_FALSE(app().gameBlocker->isBlocking());
    ASSERT_EQ(messages().size(), 1u);
    // Empty although the test still holds the shop, in contrast to a failed purchase, after which
    // the shop is the visible instance.
    EXPECT_TRUE(ShopDialog::visibleInstance().expired());
}

TEST_F(ShopDialogTest, TheNoAdsNoteShowsOnlyBeforeTheFirstPurchase) {
    play(12);
    auto shop = shopFromLevel(1);
    EXPECT_TRUE(shop->adsNote());
    store->nextOutcomes = {Outcome::Success};
    tap(shop->cards()[0]->buyButton());
    // The first shop has to be gone before the next one opens, because openShop returns the first
    // it finds.
    seconds(1.2);
    for (const auto& m : messages())  // the ads-removed message
        m->removeEvent->dispatch();
    frame(2);
    auto later = shopFromLevel(1);
    ASSERT_TRUE(later);
    EXPECT_FALSE(later->adsNote());
}

TEST_F(ShopDialogTest, ClosingByItsButtonRunsTheCountdownAgain) {
    play(12);
    auto shop = shopFromLevel(3);
    EXPECT_FALSE(loc()->starProgress->isActive);
    tap(shop->closeButton());
    seconds(1.2);
    EXPECT_FALSE(openShop());
    EXPECT_TRUE(levelRunning());
}

TEST_F(ShopDialogTest, TheReviewVersionAddsThreeTestButtonsForThePushSalePacks) {
    play(12);
    auto plain = shopFromLevel(1);
    EXPECT_TRUE(plain->testButtons().empty());
    tap(plain->closeButton());
    seconds(1.2);
    DIZeroroRezor::setRemoteConfig({{"reviewVersion", 100}});
    ASSERT_TRUE(DIZeroroRezor::showHiddenIAPs());
    auto review = shopFromLevel(1);
    ASSERT_EQ(review->testButtons().size(), 3u);
    const char* labels[] = {"Starter", "Awesome", "Ultimate"};
    const char* packs[] = {"gfl_starter", "gfl_awesome", "gfl_ultimate"};
    const auto openSale = [&]() -> std::shared_ptr<PushSaleDialog> {
        for (const auto& d : level->dialogs)
            if (auto sale = std::dynamic_pointer_cast<PushSaleDialog>(d))
                return sale;
        return nullptr;
    };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(labels[i]);
        EXPECT_EQ(review->testButtons()[i]->text(), labels[i]);
        tap(review->testButtons()[i]);
        // The push-sale window of an offer holding only its pack, over the open shop.
        auto sale = openSale();
        ASSERT_TRUE(sale);
        EXPECT_EQ(sale->product(), packs[i]);
        EXPECT_EQ(sale->offer(), nlohmann::json({{"product", packs[i]}}));
        // The waits let the window slide in before its close button is tapped, and slide out
        // before openSale is asked again.
        seconds(0.7);
        tap(sale->closeButton());
        seconds(1.2);
        EXPECT_FALSE(openSale());
    }
    EXPECT_EQ(openShop(), review);
}

TEST_F(ShopDialogTest, AGrantDuringALevelLogsWhereTheLevelStood) {
    play(14);
    app().data->wasAnyPurchase = true;
    // Replaces the client from SetUp with one the test can read, so the search below sees only
    // requests sent from here on.
    auto http = support::net::FakeHttpClient::create();
    platform::net::HttpClient::setDevice(http);
    // The body of the latest request to classes/IAPs, as later matches overwrite earlier ones.
    // Without a match it is a null JSON value, whose fields compare unequal to the expected texts.
    const auto lastIap = [&] {
        nlohmann::json row;
        for (const auto& s : http->sent())
            if (s.request.url.find("classes/IAPs") != std::string::npos)
                row = nlohmann::json::parse(s.request.body.value_or("{}"));
        return row;
    };
    int bought = 0;
    loc()->buyEvent->addListener([&] { ++bought; });
    store->deliver({"gfl_time1", Outcome::Success, "", false});
    EXPECT_EQ(lastIap()["location"], "inLevel");
    EXPECT_EQ(lastIap()["levelNum"], 14);
    EXPECT_EQ(bought, 1);
    // The flags are added one after the other and not cleared, so the last case also shows that an
    // active promotion outranks the pre-defeat state.
    loc()->isPreDefeated = true;
    store->deliver({"gfl_time1", Outcome::Success, "", false});
    EXPECT_EQ(lastIap()["location"], "preDefeat");
    app().isIAPPromoActive = true;
    store->deliver({"gfl_time1", Outcome::Success, "", false});
    EXPECT_EQ(lastIap()["location"], "IAPPromo");
    EXPECT_EQ(bought, 3);
}

TEST_F(ShopDialogTest, TheFirstPurchaseInALevelShowsTheAdsRemovedMessageOnce) {
    play(12);
    app().data->wasAnyPurchase = false;
    store->deliver({"gfl_remove_ads", Outcome::Success, "", false});
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_TRUE(app().data->wasAnyPurchase);
    store->deliver({"gfl_remove_ads", Outcome::Success, "", false});
    EXPECT_EQ(messages().size(), 1u) << "a later purchase shows nothing";
}

TEST_F(ShopDialogTest, AnOutOfRangeTabOpensTheFirst) {
    for (int tab : {0, 7, -3}) {
        auto shop = project::dialog::Dialog::create<ShopDialog>(tab);
        EXPECT_EQ(shop->activeTab(), 1) << tab;
        shop->destroy();
    }
}

}  // namespace
