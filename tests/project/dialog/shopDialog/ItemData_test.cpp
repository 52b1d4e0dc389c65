/*
 * Checks how the shop's product records and the push-sale packs take prices, labels and save
 * percents from the store. The fixture shares a fake purchase service, storeHas fills its two text
 * maps, updateFromAppStore carries them into the records, and the tests read the result back
 * through getObjectData. The records are shared and changed in place, so a pointer taken before a
 * refresh shows the new values after it. The service has to be shared before a refresh, and
 * resetForTests clears the context around the tests.
 */
#include "project/dialog/shopDialog/ItemData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "platform/core/ServiceContext.h"
#include "project/dialog/shopDialog/PushSalesDiamondItemData.h"
#include "support/purchases/FakePurchaseService.h"

using project::dialog::shopDialog::ItemData;
using project::dialog::shopDialog::PushSalesDiamondItemData;
using support::purchases::FakePurchaseService;

namespace {

class ItemDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        store = std::make_shared<FakePurchaseService>();
        platform::purchases::PurchaseService::setShared(store);
    }
    void TearDown() override { platform::core::ServiceContext::resetForTests(); }

    // The store's details as they would be for the given numeric prices.
    void storeHas(const std::map<std::string, std::string>& numeric) {
        // Keeps the raw text in numeric and puts "EUR " before it in formatted, so "3.49" becomes
        // "EUR 3.49" and a test can tell which map a value came from. formatted must hold a map
        // before the loop writes through it.
        store->numeric = numeric;
        store->formatted = std::map<std::string, std::string>{};
        for (const auto& [id, p] : numeric)
            (*store->formatted)[id] = "EUR " + p;
    }
    static double save(const char* id) { return ItemData::getObjectData(id)->save; }

    std::shared_ptr<FakePurchaseService> store;
};

TEST_F(ItemDataTest, TheTableHoldsSeventeenProductsWithTheirDefaultTexts) {
    ASSERT_EQ(ItemData::table().size(), 17u);
    struct Row {
        const char* id;
        int tab, count;
        const char* label;
        double save;
        std::size_t pictures;
    };
    // A sample of the seventeen, with at least one product for each of tabs 0 to 6. The number of
    // pictures follows the pack number, from one to three, and is zero for the products without
    // numbered packs.
    const Row rows[] = {
        {"gfl_bomb1", 1, 7, "$ 1.99", 0, 1},        {"gfl_bomb3", 1, 70, "$ 14.99", 25, 3},
        {"gfl_crossbomb2", 2, 12, "$ 4.99", 17, 2}, {"gfl_colorbomb3", 3, 40, "$ 14.99", 25, 3},
        {"gfl_hammer1", 4, 4, "$ 0.99", 0, 1},      {"gfl_hammer3", 4, 60, "$ 9.99", 33, 3},
        {"gfl_time2", 5, 9, "$ 4.99", 17, 2},       {"gfl_superproposal", 6, 0, "$ 39.99", 0, 0},
        {"gfl_remove_ads", 0, 0, "$ 2.99", 0, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        const auto item = ItemData::getObjectData(r.id);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->tab, r.tab);
        EXPECT_EQ(item->count, r.count);
        EXPECT_EQ(item->priceLabel, r.label);
        EXPECT_EQ(item->save, r.save);
        EXPECT_EQ(item->images.size(), r.pictures);
    }
    EXPECT_EQ(ItemData::getObjectData("gfl_superproposal")->counts,
              (std::vector<int>{30, 30, 25, 25, 20}));
    // A sale id and a push-sale id are not in this table; baseId drops the sale ending to reach
    // the id of the record.
    EXPECT_FALSE(ItemData::getObjectData("gfl_hammer3_sale"));
    EXPECT_FALSE(ItemData::getObjectData("gfl_starter"));
    EXPECT_EQ(ItemData::baseId("gfl_hammer3_sale"), "gfl_hammer3");
}

TEST_F(ItemDataTest, EachTabListsItsThreeCardsInOrder) {
    const std::vector<std::vector<std::string>> tabs = {
        {"gfl_bomb1", "gfl_bomb2", "gfl_bomb3"},
        {"gfl_crossbomb1", "gfl_crossbomb2", "gfl_crossbomb3"},
        {"gfl_colorbomb1", "gfl_colorbomb2", "gfl_colorbomb3"},
        {"gfl_hammer1", "gfl_hammer2", "gfl_hammer3"},
        {"gfl_time1", "gfl_time2", "gfl_time3"},
        {"gfl_superproposal"}};
    for (std::size_t t = 0; t < tabs.size(); ++t) {
        std::vector<std::string> ids;
        for (const auto& item : ItemData::forTab(int(t) + 1))
            ids.push_back(item->name);
        EXPECT_EQ(ids, tabs[t]) << "tab " << t + 1;
    }
}

TEST_F(ItemDataTest, TheDefaultPricesGiveBackTheDefaultSavePercents) {
    std::map<std::string, std::string> prices;
    for (const auto& item : ItemData::table()) {
        std::ostringstream p;
        p << item->price;
        prices[item->name] = p.str();
    }
    std::map<std::string, double> before;
    for (const auto& item : ItemData::table())
        before[item->name] = item->save;
    // Packs 2 and 3 are computed, so a refresh that skipped one shows.
    for (auto& item : ItemData::table())
        if (item->save != 0)
            item->save = -7;
    // The same prices must give the same percents: for gfl_bomb3, 100 - floor(100 * (14.99 * 7) /
    // (1.99 * 70)) = 100 - floor(75.3) = 25.
    storeHas(prices);
    ItemData::updateFromAppStore();
    for (const auto& item : ItemData::table())
        EXPECT_EQ(item->save, before[item->name]) << item->name;
}

TEST_F(ItemDataTest, SavePercentsFollowTheStorePrices) {
    // prices is what the store knows in a case, and save is what the refresh must leave on the
    // product id. A pack is measured against pack 1 of its own kind, by price per piece.
    struct Case {
        const char* what;
        std::map<std::string, std::string> prices;
        const char* id;
        double save;  // NaN: not a number
    };
    const double nan = std::nan("");
    // Pack 3 at 9.99 gives 100 - floor(100 * (9.99 * 7) / (1.99 * 70)) = 100 - floor(50.2) = 50.
    // With pack 1 at zero the quotient is infinite, so the result is minus infinity. A price that
    // is absent or unreadable makes the result NaN.
    const std::vector<Case> cases = {
        // 100 - floor(100 * (9.99 * 7) / (1.99 * 21)) = 100 - floor(167.3) = -67: no badge.
        {"dearer pack 2", {{"gfl_bomb1", "1.99"}, {"gfl_bomb2", "9.99"}}, "gfl_bomb2", -67},
        {"cheap pack 3", {{"gfl_bomb1", "1.99"}, {"gfl_bomb3", "$ 9.99"}}, "gfl_bomb3", 50},
        {"pack 1 missing", {{"gfl_bomb1x", "1"}, {"gfl_hammer2", "2.99"}}, "gfl_hammer2", nan},
        {"pack k missing", {{"gfl_bomb1", "1.99"}, {"gfl_time1", "1.99"}}, "gfl_time3", nan},
        {"pack 1 zero",
         {{"gfl_bomb1", "0"}, {"gfl_bomb2", "4.99"}},
         "gfl_bomb2",
         -std::numeric_limits<double>::infinity()},
        {"not a number",
         {{"gfl_bomb1", "1.99"}, {"gfl_crossbomb1", "abc"}, {"gfl_crossbomb2", "4.99"}},
         "gfl_crossbomb2",
         nan},
    };
    for (const auto& c : cases) {
        // Starts each case from a reset context, so that percents from the case before do not
        // count; the store has to be shared again after the reset.
        platform::core::ServiceContext::resetForTests();
        platform::purchases::PurchaseService::setShared(store);
        auto prices = c.prices;
        if (!prices.contains("gfl_bomb1"))
            prices["gfl_bomb1"] = "1.99";  // the refresh needs pack 1 of the bombs' text
        storeHas(prices);
        // The formatted text stays and only the number goes, so the refresh still runs while bomb
        // pack 1 has no numeric price.
        if (!c.prices.contains("gfl_bomb1"))
            store->numeric->erase("gfl_bomb1");
        ItemData::updateFromAppStore();
        const double got = save(c.id);
        if (std::isnan(c.save))
            EXPECT_TRUE(std::isnan(got)) << c.what << ": " << got;
        else
            EXPECT_EQ(got, c.save) << c.what;
        EXPECT_FALSE(got > 0 && c.save <= 0) << c.what;
    }
}

TEST_F(ItemDataTest, PricesAndLabelsComeFromTheStoreOnlyWhenItHasLoaded) {
    // Nothing loaded, or no bomb pack 1 text: no change.
    ItemData::updateFromAppStore();
    EXPECT_EQ(ItemData::getObjectData("gfl_bomb2")->priceLabel, "$ 4.99");
    // gfl_bomb2 has both texts here, yet without a formatted text for gfl_bomb1 the refresh leaves
    // it alone too.
    store->formatted = std::map<std::string, std::string>{{"gfl_bomb2", "EUR 5"}};
    store->numeric = std::map<std::string, std::string>{{"gfl_bomb2", "5"}};
    ItemData::updateFromAppStore();
    EXPECT_EQ(ItemData::getObjectData("gfl_bomb2")->priceLabel, "$ 4.99");

    storeHas({{"gfl_bomb1", "$ 2.50"}, {"gfl_bomb2", "0"}, {"gfl_bomb3", "x"}});
    ItemData::updateFromAppStore();
    const auto b1 = ItemData::getObjectData("gfl_bomb1");
    EXPECT_EQ(b1->priceLabel, "EUR $ 2.50");
    EXPECT_DOUBLE_EQ(b1->price, 2.5);
    // A zero or unreadable price keeps the record's price; the label still follows.
    EXPECT_DOUBLE_EQ(ItemData::getObjectData("gfl_bomb2")->price, 4.99);
    EXPECT_EQ(ItemData::getObjectData("gfl_bomb2")->priceLabel, "EUR 0");
    EXPECT_DOUBLE_EQ(ItemData::getObjectData("gfl_bomb3")->price, 14.99);
    // A product the store does not list keeps everything.
    EXPECT_EQ(ItemData::getObjectData("gfl_time1")->priceLabel, "$ 1.99");
}

TEST_F(ItemDataTest, StorePriceTextsAreReadAsTheShopReadsThem) {
    // The cases fit a reader that drops blanks and one dollar sign and then wants a plain decimal
    // number: "1 2" gives 12, "1.99$$" keeps a dollar sign and fails, and an emptied text gives 0.
    // Comma decimals, hex and "inf" are refused with NaN, which stays distinct from a price of
    // zero.
    struct Case {
        const char* text;
        double value;  // NaN: not a number
    };
    const double nan = std::nan("");
    for (const auto& c : std::vector<Case>{{"1.99", 1.99},
                                           {"$1.99", 1.99},
                                           {"$ 1.99", 1.99},
                                           {" 1.99 ", 1.99},
                                           {"", 0},
                                           {"$", 0},
                                           {"1,99", nan},
                                           {"US$ 2", std::nan("")},
                                           {"0x10", nan},
                                           {"inf", nan},
                                           {"1.99$$", nan},
                                           {"1 2", 12}}) {
        const double got = project::data::iaps::Purchasable::readStorePrice(c.text);
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(got)) << c.text;
        else
            EXPECT_DOUBLE_EQ(got, c.value) << c.text;
    }
}

TEST_F(ItemDataTest, PushSalePacksGiveOneBundleAndRefreshOnlyWithTheStarterText) {
    ASSERT_EQ(PushSalesDiamondItemData::table().size(), 3u);
    for (const auto& pack : PushSalesDiamondItemData::table()) {
        EXPECT_EQ(pack->product, pack->name);
        // Counts of bomb1, bomb2, bomb3, mitten and time, the same for the three packs although
        // their prices differ.
        EXPECT_EQ((std::vector<int>{pack->bomb1Count, pack->bomb2Count, pack->bomb3Count,
                                    pack->mittenCount, pack->timeCount}),
                  (std::vector<int>{7, 4, 4, 8, 3}));
    }
    const auto starter = PushSalesDiamondItemData::getObjectData("gfl_starter");
    EXPECT_EQ(starter->priceLabel, "$ 2.99");
    EXPECT_EQ(starter->discount, 70);
    EXPECT_EQ(PushSalesDiamondItemData::getObjectData("gfl_ultimate")->text,
              "limited_offer_desc_3");
    // A price for gfl_awesome alone changes nothing, because the refresh waits for the text of
    // gfl_starter.
    storeHas({{"gfl_awesome", "3"}});
    PushSalesDiamondItemData::updateFromAppStore();
    EXPECT_EQ(PushSalesDiamondItemData::getObjectData("gfl_awesome")->priceLabel, "$ 1.99");
    // Now the refresh runs: gfl_starter takes label and price, the zero for gfl_awesome leaves its
    // price at 1.99, and the unlisted gfl_ultimate keeps its label.
    storeHas({{"gfl_starter", "3.49"}, {"gfl_awesome", "0"}});
    PushSalesDiamondItemData::updateFromAppStore();
    EXPECT_EQ(starter->priceLabel, "EUR 3.49");
    EXPECT_DOUBLE_EQ(starter->price, 3.49);
    EXPECT_DOUBLE_EQ(PushSalesDiamondItemData::getObjectData("gfl_awesome")->price, 1.99);
    EXPECT_EQ(PushSalesDiamondItemData::getObjectData("gfl_ultimate")->priceLabel, "$ 0.99");
}

}  // namespace
