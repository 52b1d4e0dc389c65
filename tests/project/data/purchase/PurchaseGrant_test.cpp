/*
 * Follows a purchase from the store's report to its effects: goods in stock, sale and pot events,
 * log rows, ads switched off, and the confirmation sent back to the store. Most tests deliver
 * reports through a fake store attached to PurchaseGrant and compare the stock, the posted rows
 * and the saved record before and after. The order that matters throughout is grant, then write,
 * then confirm, with the purchase id saved beside the goods so that a repeated report adds
 * nothing. The restart tests swap in the desktop store with files on disk and rebuild the game
 * between the steps.
 */
#include "project/data/purchase/PurchaseGrant.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/device/NativeDisplayService.h"
#include "platform/purchases/DesktopPurchaseService.h"
#include "project/app/Application.h"
#include "project/cloud/CloudManager.h"
#include "project/config/Config.h"
#include "project/data/AppData.h"
#include "project/data/AppDataFixture.h"
#include "project/data/purchase/PurchaseManager.h"
#include "project/specialEvents/pot/PotManager.h"
#include "support/device/TempFolder.h"
#include "support/game/PublisherRecord.h"
#include "support/game/SaleOffers.h"
#include "support/purchases/FakePurchaseService.h"
#include "platform/core/ServiceContext.h"

using nlohmann::json;
using platform::purchases::PurchaseOutcome;
using platform::purchases::PurchaseReport;
using project::data::AppData;
using project::data::purchase::PurchaseGrant;
using project::data::purchase::PurchaseManager;
using project::specialEvents::pot::PotManager;
using support::purchases::FakePurchaseService;

namespace {

// Stock in the order hammer, bomb, cross bomb, colour bomb, extra time.
using Stock = std::array<int, 5>;

// Fixes the index each test relies on: 0 is the hammer and 4 is extra time.
Stock stockOf(const AppData& d) {
    return {d.hammerCount(), d.bomb1Count(), d.bomb2Count(), d.bomb3Count(), d.timeCount()};
}

// Gives each test a started game with a known player, a fake store attached to PurchaseGrant, and
// counters for the three events a grant can raise.
class PurchaseGrantTest : public support::appdata::AppDataFixture {
protected:
    // The base class must be set up first, because start() and the application's members build on
    // it. The configuration is reset since tests change its "paid" entry and the remote
    // configuration. The fake is made the shared service and attached before any report is
    // delivered, otherwise succeed() would have nobody to reach.
    void SetUp() override {
        AppDataFixture::SetUp();
        platform::core::ServiceContext::reset<project::config::Config>();
        Main::REMOTE_CONFIG = nullptr;
        data = start();
        data->setPlayerId("player-1");
        auto& app = project::app::Application::instance();
        app.cloudManager = std::make_shared<project::cloud::CloudManager>();
        fake = std::make_shared<FakePurchaseService>();
        platform::purchases::PurchaseService::setShared(fake);
        PurchaseGrant::current().attach(fake);
        dealEvents = pushEvents = potEvents = 0;
        data->awesomeDealPurchased->addListener([this] { ++dealEvents; });
        data->pushSalePurchased->addListener([this] { ++pushEvents; });
        PotManager::goldenPotPurchaseSuccessEvent->addListener([this] { ++potEvents; });
    }
    void TearDown() override {
        // The pot event is static and outlives the fixture, while its listener captures this. Left
        // in place, it would be called on a destroyed object by the next test that grants a pot.
        PotManager::goldenPotPurchaseSuccessEvent->removeAllListeners();
        Main::REMOTE_CONFIG = nullptr;
        platform::core::ServiceContext::reset<project::config::Config>();
        AppDataFixture::TearDown();
    }

    // Picks the PUT requests to the player's record out of everything sent, in sending order. A
    // request without a body counts as an empty object, so callers can ask for a key without
    // checking first.
    std::vector<json> playerUpdates() const {
        std::vector<json> bodies;
        for (const auto& s : http->sent())
            if (s.request.method == platform::net::Method::Put &&
                s.request.url.find("classes/Player/") != std::string::npos)
                bodies.push_back(json::parse(s.request.body.value_or("{}")));
        return bodies;
    }
    // Counts the updates that carry the key, whatever its value, so writing false counts as much
    // as writing true.
    int isPaidWrites() const {
        int n = 0;
        for (const auto& b : playerUpdates())
            n += b.contains("isPaid") ? 1 : 0;
        return n;
    }
    // Takes the same path as a real store answer: the fake hands the report to the attached
    // PurchaseGrant, so all effects are in place when this returns. Tests that look at
    // confirmations pass an id of their own.
    void succeed(const std::string& productId, const std::string& purchaseId = "") {
        fake->deliver({productId, PurchaseOutcome::Success, purchaseId, false});
    }

    std::shared_ptr<AppData> data;
    std::shared_ptr<FakePurchaseService> fake;
    int dealEvents = 0, pushEvents = 0, potEvents = 0;
};

TEST_F(PurchaseGrantTest, EveryProductOfTheCatalogueGrantsItsGoodsAndIsLogged) {
    // The deal and push columns say whether awesomeDealPurchased or pushSalePurchased must fire,
    // exactly once or not at all.
    struct Row {
        const char* id;
        Stock added;  // hammer, bomb, cross, colour, time
        bool deal, push;
        double price;
    };
    // A _sale product grants the same goods as its plain twin and differs by the deal event:
    // gfl_bomb3 and gfl_bomb3_sale both add 70 bombs. The golden pot has no fixed contents; its
    // row repeats what the loop puts into potSaveData.
    const Row rows[] = {
        {"gfl_bomb1", {0, 7, 0, 0, 0}, false, false, 1.99},
        {"gfl_bomb2", {0, 21, 0, 0, 0}, false, false, 4.99},
        {"gfl_bomb3", {0, 70, 0, 0, 0}, false, false, 14.99},
        {"gfl_bomb3_sale", {0, 70, 0, 0, 0}, true, false, 14.99},
        {"gfl_crossbomb1", {0, 0, 4, 0, 0}, false, false, 1.99},
        {"gfl_crossbomb2", {0, 0, 12, 0, 0}, false, false, 4.99},
        {"gfl_crossbomb3", {0, 0, 40, 0, 0}, false, false, 14.99},
        {"gfl_crossbomb3_sale", {0, 0, 40, 0, 0}, true, false, 14.99},
        {"gfl_colorbomb1", {0, 0, 0, 4, 0}, false, false, 1.99},
        {"gfl_colorbomb2", {0, 0, 0, 12, 0}, false, false, 4.99},
        {"gfl_colorbomb3", {0, 0, 0, 40, 0}, false, false, 14.99},
        {"gfl_colorbomb3_sale", {0, 0, 0, 40, 0}, true, false, 14.99},
        {"gfl_hammer1", {4, 0, 0, 0, 0}, false, false, 0.99},
        {"gfl_hammer2", {15, 0, 0, 0, 0}, false, false, 2.99},
        {"gfl_hammer3", {60, 0, 0, 0, 0}, false, false, 9.99},
        {"gfl_hammer3_sale", {60, 0, 0, 0, 0}, true, false, 9.99},
        {"gfl_time1", {0, 0, 0, 0, 3}, false, false, 1.99},
        {"gfl_time2", {0, 0, 0, 0, 9}, false, false, 4.99},
        {"gfl_time3", {0, 0, 0, 0, 20}, false, false, 9.99},
        {"gfl_time3_sale", {0, 0, 0, 0, 20}, true, false, 9.99},
        {"gfl_superproposal", {30, 30, 25, 25, 20}, false, false, 39.99},
        {"gfl_starter", {8, 7, 4, 4, 3}, false, true, 2.99},
        {"gfl_awesome", {8, 7, 4, 4, 3}, false, true, 1.99},
        {"gfl_ultimate", {8, 7, 4, 4, 3}, false, true, 0.99},
        {"gfl_golden_pot", {5, 7, 6, 0, 9}, false, false, 9.99},
        {"gfl_remove_ads", {0, 0, 0, 0, 0}, false, false, 2.99},
    };
    // Equal sizes here, together with the lookup of each id below, mean that a product added to
    // the catalogue without a row fails the test.
    ASSERT_EQ(std::size(rows), project::config::Config::iapIds().size());
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        EXPECT_NE(std::find(project::config::Config::iapIds().begin(),
                            project::config::Config::iapIds().end(), r.id),
                  project::config::Config::iapIds().end());
        data->wasAnyPurchase = true;  // a later purchase: the first one has tests of its own
        // Filled again for each row because granting the pot empties it. The numbers in the keys
        // are pot types, so booster1 is 5 hammers, booster2 is 7 bombs, booster3 is 6 cross bombs
        // and booster5 is 9 of extra time. booster4 is left out on purpose of the case: the colour
        // bomb must then count as 0.
        data->potSaveData = {{"booster1", 5}, {"booster2", 7}, {"booster3", 6}, {"booster5", 9}};
        data->write();
        // Stock and logs grow from row to row, so each row is judged by its difference from these
        // snapshots.
        const Stock before = stockOf(*data);
        const auto iapsBefore = posted("IAPs").size();
        const auto economyBefore = posted("GameEconomy").size();
        const int deal = dealEvents, push = pushEvents, pot = potEvents;

        succeed(r.id, std::string("id-") + r.id);

        const Stock after = stockOf(*data);
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(after[i] - before[i], r.added[i]) << "booster " << i;
        EXPECT_EQ(dealEvents - deal, r.deal ? 1 : 0);
        EXPECT_EQ(pushEvents - push, r.push ? 1 : 0);
        const bool isPot = std::string(r.id) == "gfl_golden_pot";
        EXPECT_EQ(potEvents - pot, isPot ? 1 : 0);
        EXPECT_EQ(data->potSaveData.empty(), isPot);
        // What reached the disk holds the goods and the purchase's id.
        EXPECT_EQ(stored()["hammerCount"], after[0]);
        EXPECT_EQ(stored()["grantedPurchases"].back(), std::string("id-") + r.id);
        EXPECT_EQ(fake->confirmed.back(), std::string("id-") + r.id);

        const auto iaps = posted("IAPs");
        ASSERT_EQ(iaps.size(), iapsBefore + 1);
        EXPECT_EQ(iaps.back()["product"], r.id);
        EXPECT_DOUBLE_EQ(iaps.back()["price"].get<double>(), r.price);
        EXPECT_EQ(iaps.back()["location"], "");
        EXPECT_TRUE(iaps.back()["levelNum"].is_null());
        EXPECT_EQ(iaps.back()["maxDoneLevel"], data->maxDoneLevel());

        const auto economy = posted("GameEconomy");
        // Only the pot writes economy rows, and it writes one for each booster, including the
        // colour bomb with an amount of 0.
        ASSERT_EQ(economy.size(), economyBefore + (isPot ? 5 : 0));
        if (isPot) {
            // Economy item types in the order of Stock, hammer first: 14 is the hammer and 11 to
            // 13 are the bombs.
            const int types[] = {14, 11, 12, 13, 15};
            const int amounts[] = {5, 7, 6, 0, 9};
            for (std::size_t i = 0; i < 5; ++i) {
                const auto& row = economy[economyBefore + i];
                EXPECT_EQ(row["action"], 2);
                EXPECT_EQ(row["itemType"], types[i]);
                EXPECT_EQ(row["itemAmount"], amounts[i]);
                EXPECT_EQ(row["location"], "golden_pot");
                EXPECT_EQ(row["levelNum"], data->levelNum);
            }
        }
    }
    EXPECT_EQ(isPaidWrites(), 0);  // no first purchase in the table
}

TEST_F(PurchaseGrantTest, TheFirstPurchaseSwitchesAdsOffAndWritesIsPaidOnce) {
    struct Case {
        const char* product;
        bool offersTest;
        bool isPaid;
    };
    // Only the last case expects false: an ordinary product bought while the offers test is on.
    // Removing the ads marks the player as paid in both settings.
    for (const auto& c : {Case{"gfl_remove_ads", false, true}, Case{"gfl_remove_ads", true, true},
                          Case{"gfl_bomb1", false, true}, Case{"gfl_bomb1", true, false}}) {
        SCOPED_TRACE(std::string(c.product) + (c.offersTest ? " with the offers test" : ""));
        // Put back for each case, as the grant before it has set both; without this only the first
        // case would be a first purchase.
        data->wasAnyPurchase = false;
        project::config::Config::CONFIG()["paid"] = false;
        DIZeroroRezor::setRemoteConfig(json{{"gamedata", {{"specialofferstest", c.offersTest}}}});
        const int paidBefore = isPaidWrites();
        const Stock before = stockOf(*data);
        succeed(c.product);
        ASSERT_EQ(isPaidWrites(), paidBefore + 1);
        json lastPaid;
        // Updates come in sending order, so the last match is the one this purchase caused.
        for (const auto& u : playerUpdates())
            if (u.contains("isPaid"))
                lastPaid = u["isPaid"];
        EXPECT_EQ(lastPaid, c.isPaid);
        // Ads go off on every grant, also when the first-purchase switch was skipped.
        EXPECT_TRUE(data->wasAnyPurchase);
        EXPECT_EQ(project::config::Config::CONFIG()["paid"], true);
        EXPECT_TRUE(stored()["wasAnyPurchase"].get<bool>());
        if (std::string(c.product) == "gfl_remove_ads") {
            EXPECT_EQ(stockOf(*data), before);
        }

        // A later purchase writes no isPaid again.
        const Stock later = stockOf(*data);
        succeed("gfl_remove_ads");
        EXPECT_EQ(isPaidWrites(), paidBefore + 1);
        EXPECT_EQ(stockOf(*data), later);
        ASSERT_FALSE(posted("IAPs").empty());
        EXPECT_EQ(posted("IAPs").back()["product"], "gfl_remove_ads");
    }
}

TEST_F(PurchaseGrantTest, ADealVariantLogsTheRemoteNewPriceWhenItHasOne) {
    data->wasAnyPurchase = true;
    struct Case {
        json config;
        double price;
    };
    // Only a number other than 0 replaces the default price. No configuration, a newPrice of 0, a
    // missing newPrice and the string "4.49" all leave 9.99.
    for (const auto& c : {Case{nullptr, 9.99}, Case{{{"iapsale", {{"newPrice", 4.49}}}}, 4.49},
                          Case{{{"iapsale", {{"newPrice", 0}}}}, 9.99},
                          Case{{{"iapsale", {{"product", "gfl_hammer3_sale"}}}}, 9.99},
                          Case{{{"iapsale", {{"newPrice", "4.49"}}}}, 9.99}}) {
        Main::REMOTE_CONFIG = c.config;
        succeed("gfl_hammer3_sale");
        EXPECT_DOUBLE_EQ(posted("IAPs").back()["price"].get<double>(), c.price) << c.config;
        EXPECT_EQ(posted("IAPs").back()["product"], "gfl_hammer3_sale");
        // The plain product never takes the deal's price.
        succeed("gfl_hammer3");
        EXPECT_DOUBLE_EQ(posted("IAPs").back()["price"].get<double>(), 9.99);
    }
}

// The first grant uses the flag up, so the second purchase of the same product is logged with an
// empty location.
TEST_F(PurchaseGrantTest, TheOfferFlagNamesTheLocationOnceAndIsCleared) {
    data->wasAnyPurchase = true;
    auto& app = project::app::Application::instance();
    app.isIAPPromoActive = true;
    succeed("gfl_starter");
    EXPECT_EQ(posted("IAPs").back()["location"], "IAPPromo");
    EXPECT_FALSE(app.isIAPPromoActive);
    succeed("gfl_starter");
    EXPECT_EQ(posted("IAPs").back()["location"], "");
}

TEST_F(PurchaseGrantTest, AnUnknownProductIsReportedAndFinishedWithoutGoods) {
    // Starts as false so that a grant made by mistake would show in the flag as well as in the
    // stock.
    data->wasAnyPurchase = false;
    const Stock before = stockOf(*data);
    succeed("gfl_diamonds", "id-unknown");
    EXPECT_EQ(stockOf(*data), before);
    EXPECT_FALSE(data->wasAnyPurchase);
    EXPECT_TRUE(posted("IAPs").empty());
    ASSERT_FALSE(posted("Errors").empty());
    EXPECT_NE(posted("Errors").back().dump().find("gfl_diamonds"), std::string::npos);
    // Confirmed although nothing was granted, so the store is told that the purchase is finished.
    EXPECT_EQ(fake->confirmed, std::vector<std::string>{"id-unknown"});
}

TEST_F(PurchaseGrantTest, ARepeatedReportOfAGrantedPurchaseIsOnlyConfirmed) {
    data->wasAnyPurchase = true;
    succeed("gfl_hammer1", "id-7");
    const Stock once = stockOf(*data);
    const auto logged = posted("IAPs").size();
    // The same id again: it is already among the granted purchases, so neither stock nor log
    // moves. The confirmation is still repeated, because the store may have missed the first one.
    fake->deliver({"gfl_hammer1", PurchaseOutcome::Success, "id-7", true});
    EXPECT_EQ(stockOf(*data), once);
    EXPECT_EQ(posted("IAPs").size(), logged);
    EXPECT_EQ(fake->confirmed, (std::vector<std::string>{"id-7", "id-7"}));
}

TEST_F(PurchaseGrantTest, AGrantWhoseWriteFailedIsNotConfirmed) {
    data->wasAnyPurchase = true;
    // With the write failing, the goods exist in memory only. Confirming now would let the store
    // forget a purchase that the disk never received.
    store->setFailing(true);
    succeed("gfl_hammer1", "id-8");
    EXPECT_TRUE(fake->confirmed.empty());
    store->setFailing(false);
}

TEST_F(PurchaseGrantTest, ReportsWaitWhileTheApplicationIsAway) {
    data->wasAnyPurchase = true;
    auto& app = project::app::Application::instance();
    // From here on reports are held back. The two deliveries change nothing until the activation
    // event, which then releases the 4 hammers.
    app.onDeActivatedEvent->dispatch();
    const Stock before = stockOf(*data);
    succeed("gfl_hammer1");
    fake->deliver({"gfl_bomb1", PurchaseOutcome::Cancelled, "", false});
    EXPECT_EQ(stockOf(*data), before);
    app.onActivatedEvent->dispatch();
    EXPECT_EQ(stockOf(*data)[0], before[0] + 4);
}

TEST_F(PurchaseGrantTest, ThePurchaseEntryIsAStaticClass) {
    try {
        PurchaseManager m;
        FAIL() << "constructed";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Static class");
    }
}

// The desktop store is built from these prices, so a product without one would be missing there.
// at() throws for an unknown id, which also fails the test.
TEST_F(PurchaseGrantTest, TheCatalogueHasADefaultPriceForEveryProduct) {
    const auto prices = PurchaseGrant::defaultPrices();
    EXPECT_EQ(prices.size(), project::config::Config::iapIds().size());
    EXPECT_DOUBLE_EQ(prices.at("gfl_hammer3_sale"), 9.99);
    EXPECT_DOUBLE_EQ(prices.at("gfl_golden_pot"), 9.99);
    EXPECT_DOUBLE_EQ(prices.at("gfl_ultimate"), 0.99);
    EXPECT_DOUBLE_EQ(prices.at("gfl_superproposal"), 39.99);
}

TEST_F(PurchaseGrantTest, TheAttachedStoreGivesTheSaleOffersTheirPriceTexts) {
    support::game::openPublisherRecord();
    // Puts the offer up and reads it back through the public getter. The default "absent" keeps a
    // missing key apart from a price that is present but null, which is what the cases expect when
    // no text is known.
    const auto price = [](const char* product) {
        support::game::putPushSaleOffer({{"product", product}});
        return DIZeroroRezor::getPushSaleData().value("price", json("absent"));
    };
    struct Case {
        // An empty optional means the store has not loaded its product details; a map lacking the
        // product means it has, but knows no price. Both must give null.
        std::optional<std::map<std::string, std::string>> formatted;
        const char* product;
        json price;
    };
    const std::map<std::string, std::string> loaded = {{"gfl_starter", "2,99 \u20ac"},
                                                       {"gfl_awesome", "1,99 \u20ac"}};
    const Case cases[] = {
        {std::nullopt, "gfl_starter", nullptr},  // product details not loaded yet
        {loaded, "gfl_starter", "2,99 \u20ac"},
        {loaded, "gfl_awesome", "1,99 \u20ac"},
        {loaded, "gfl_ultimate", nullptr},  // no price for that product
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        fake->formatted = c.formatted;
        EXPECT_EQ(price(c.product), c.price);
    }
    // Without a store the offers carry no price.
    PurchaseGrant::current().detach();
    EXPECT_EQ(price("gfl_starter"), nullptr);
}

TEST_F(PurchaseGrantTest, AGrantMarksThePayingPlayerInThePublishersSavedRecord) {
    // A store of its own, separate from the one holding AppData, so the flushes counted below are
    // the publisher's alone.
    auto publisher = support::store::MemoryStore::create();
    DIZeroroRezor::setStore(publisher);
    orrinFramework::device::NativeScreen screen{1024, 768};
    DIZeroroRezor::init(&screen, &project::config::Config::CONFIG());
    const auto record = DIZeroroRezor::saveRecord();
    ASSERT_TRUE(record);
    // Reads the stored copy, not the live record, so a mark that was never flushed does not count.
    // No copy gives "unsaved" and a copy without the key gives "absent", so neither can be
    // mistaken for false.
    const auto saved = [&] {
        const auto copy = publisher->stored(record->name());
        return copy ? copy->value("payinguser", json("absent")) : json("unsaved");
    };
    EXPECT_EQ(saved(), false);
    support::game::putPushSaleOffer({{"product", "gfl_starter"}});
    // Closed to paying players by allusers, yet visible at first, which shows that its later
    // disappearance comes from the purchase.
    support::game::putDealOffer({{"product", "gfl_hammer3_sale"}, {"allusers", false}});
    ASSERT_TRUE(DIZeroroRezor::getPushSaleData().is_object());
    ASSERT_TRUE(DIZeroroRezor::getIAPDealData().is_object());

    succeed("gfl_bomb1");
    EXPECT_EQ(saved(), true);
    // A paying player gets no push sale, and only deals meant for all players.
    EXPECT_TRUE(DIZeroroRezor::getPushSaleData().is_null());
    EXPECT_TRUE(DIZeroroRezor::getIAPDealData().is_null());
    support::game::putDealOffer({{"product", "gfl_hammer3_sale"}, {"allusers", true}});
    EXPECT_TRUE(DIZeroroRezor::getIAPDealData().is_object());

    // Marking again writes nothing new.
    const int flushes = publisher->flushCount(record->name());
    succeed("gfl_time1");
    EXPECT_EQ(publisher->flushCount(record->name()), flushes);
}

// The desktop store and the save store together, across "process" restarts.
class PurchaseRestartTest : public PurchaseGrantTest {
protected:
    // Builds the store over the folder's files and answers the purchase card with Buy at once, so
    // purchase() runs to its end without a dialog. Attaching can bring in purchases kept from an
    // earlier life and grant them immediately, so data and cloudManager must be in place before
    // this is called.
    std::shared_ptr<platform::purchases::DesktopPurchaseService> openStore() {
        auto s = std::make_shared<platform::purchases::DesktopPurchaseService>(
            folder.path(), PurchaseGrant::defaultPrices(),
            [](const std::string&, const std::string&,
               std::function<void(platform::purchases::DesktopPurchaseService::CardChoice)> a) {
                a(platform::purchases::DesktopPurchaseService::CardChoice::Buy);
            });
        platform::purchases::PurchaseService::setShared(s);
        PurchaseGrant::current().attach(s);
        return s;
    }
    // A new process: the save store from its last flushed copy, the store from its files.
    std::shared_ptr<platform::purchases::DesktopPurchaseService> relaunch() {
        // The old store is detached first so that it no longer reports into a game being replaced.
        // The new store comes last, since opening it may already grant what was kept.
        PurchaseGrant::current().detach();
        data = restart();
        project::app::Application::instance().cloudManager =
            std::make_shared<project::cloud::CloudManager>();
        return openStore();
    }
    // Belongs to the fixture and not to a store object, so the files outlive each relaunch within
    // a test.
    support::device::TempFolder folder;
};

TEST_F(PurchaseRestartTest, KilledBeforeTheGrantsWriteThePurchaseIsGrantedOnceAfterTheRestart) {
    data->wasAnyPurchase = true;
    data->write();
    const Stock start = stockOf(*data);
    auto shop = openStore();
    // The store answers; the process dies before any write of the grant reaches the disk.
    store->setFailing(true);
    PurchaseManager::purchase("gfl_hammer2");
    // The grant could not be written, so it was not confirmed and the store still keeps the
    // purchase.
    EXPECT_EQ(shop->kept().size(), 1u);
    // Writing must work again before the relaunch, or the repeated grant would fail to save too.
    store->setFailing(false);

    shop = relaunch();
    EXPECT_EQ(stockOf(*data)[0], start[0] + 15);
    EXPECT_TRUE(shop->kept().empty());
    // A second restart shows that the first one saved and confirmed: the stock stays at 15 above
    // the start, not 30.
    shop = relaunch();
    EXPECT_EQ(stockOf(*data)[0], start[0] + 15);
}

TEST_F(PurchaseRestartTest, KilledAfterTheWriteButBeforeTheConfirmationItIsNotGrantedAgain) {
    data->wasAnyPurchase = true;
    data->write();
    const Stock start = stockOf(*data);
    auto shop = openStore();
    const auto file = folder.path() / platform::purchases::DesktopPurchaseService::PURCHASES_FILE;
    // The store's file as it was between its answer and the game's confirmation.
    std::string keptCopy;
    // Steps in between store and grant. The file has to be copied before the report is passed on,
    // because the grant confirms the purchase and the file then no longer lists it.
    shop->setListener([&](const PurchaseReport& r) {
        std::ifstream in(file);
        keptCopy.assign(std::istreambuf_iterator<char>(in), {});
        PurchaseGrant::current().onStoreReport(r);
    });
    PurchaseManager::purchase("gfl_superproposal");
    ASSERT_FALSE(keptCopy.empty());
    EXPECT_EQ(stockOf(*data)[0], start[0] + 30);
    // The temporary stream closes at the end of the statement, so the old contents are on disk
    // before the relaunch reads them.
    std::ofstream(file, std::ios::trunc) << keptCopy;  // the confirmation never reached the disk

    // The store reports the purchase again, but its id was saved with the goods. It is only
    // confirmed, so hammers stay at 30 and extra time at 20 above the start.
    shop = relaunch();
    EXPECT_EQ(stockOf(*data)[0], start[0] + 30);
    EXPECT_EQ(stockOf(*data)[4], start[4] + 20);
    EXPECT_TRUE(shop->kept().empty());
}

}  // namespace
