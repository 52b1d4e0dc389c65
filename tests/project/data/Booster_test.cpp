/*
 * Pins down how each booster is named and numbered by the shop tabs, pot types, economy codes,
 * gifts, bundle fields and pictures, and which counter of the save record holds its stock. The
 * tables are literal, so renumbering the enumeration or reordering a list in the code shows up as
 * a failure here. Conversions are checked in both directions, then with numbers and names that no
 * booster has. The last test works on a real AppData and also tries a value outside the
 * enumeration.
 */
#include "project/data/Booster.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "project/data/AppData.h"

using project::data::AppData;
using project::data::Booster;
using project::data::BoosterOrder;

namespace {

// Each external numbering, written out as the outside world knows it.
TEST(BoosterOrderTest, EveryExternalNumberingNamesTheRightBooster) {
    // The orders disagree, so no column can stand in for another: Hammer is shop tab 4 but pot
    // type 1, which moves Bomb from tab 1 to pot type 2. Names diverge too, as Hammer's gift is
    // "hammer" while its bundle field is "mittenCount".
    struct Row {
        Booster booster;
        int shopTab, potType, economyType;
        const char* gift;
        const char* field;
        const char* picture;
    };
    const Row rows[] = {
        {Booster::Bomb, 1, 2, 11, "bomb1", "bomb1Count", "bomb1"},
        {Booster::CrossBomb, 2, 3, 12, "bomb2", "bomb2Count", "bomb2"},
        {Booster::ColourBomb, 3, 4, 13, "bomb3", "bomb3Count", "bomb3"},
        {Booster::Hammer, 4, 1, 14, "hammer", "mittenCount", "hammerStrike"},
        {Booster::ExtraTime, 5, 5, 15, "time", "timeCount", "shop_time_icon"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.gift);
        EXPECT_EQ(BoosterOrder::shopTab(r.booster), r.shopTab);
        EXPECT_EQ(BoosterOrder::fromShopTab(r.shopTab), r.booster);
        EXPECT_EQ(BoosterOrder::potType(r.booster), r.potType);
        EXPECT_EQ(BoosterOrder::fromPotType(r.potType), r.booster);
        EXPECT_EQ(BoosterOrder::economyItemType(r.booster), r.economyType);
        EXPECT_EQ(BoosterOrder::fromEconomyItemType(r.economyType), r.booster);
        EXPECT_EQ(BoosterOrder::giftName(r.booster), r.gift);
        EXPECT_EQ(BoosterOrder::fromGiftName(r.gift), r.booster);
        EXPECT_EQ(BoosterOrder::bundleField(r.booster), r.field);
        EXPECT_EQ(BoosterOrder::picture(r.booster), r.picture);
    }
}

TEST(BoosterOrderTest, NumbersOutsideAnOrderNameNoBooster) {
    // Both orders run from 1 to 5, so 0 and 6 are the nearest numbers that must give no booster.
    for (int n : {-1, 0, 6, 100}) {
        EXPECT_FALSE(BoosterOrder::fromShopTab(n)) << n;
        EXPECT_FALSE(BoosterOrder::fromPotType(n)) << n;
    }
    // Economy codes run from 11 to 15, which makes 10 and 16 the nearest misses.
    for (int n : {0, 10, 16, 17})
        EXPECT_FALSE(BoosterOrder::fromEconomyItemType(n)) << n;
    // Near misses: "mitten" occurs only in a bundle field, "Bomb1" differs in case alone, and
    // "bomb4" is one past the last bomb.
    for (const char* name : {"", "mitten", "Bomb1", "bomb4"})
        EXPECT_FALSE(BoosterOrder::fromGiftName(name)) << name;
}

TEST(BoosterOrderTest, TheListsOfTheDialogsHoldEachBoosterOnceInTheirOrder) {
    using O = BoosterOrder::Order;
    const O bombsFirst = {Booster::Bomb, Booster::CrossBomb, Booster::ColourBomb, Booster::Hammer,
                          Booster::ExtraTime};
    const O hammerFirst = {Booster::Hammer, Booster::Bomb, Booster::CrossBomb, Booster::ColourBomb,
                           Booster::ExtraTime};
    EXPECT_EQ(BoosterOrder::OFFER_ITEMS, bombsFirst);
    EXPECT_EQ(BoosterOrder::GIFTS, bombsFirst);
    EXPECT_EQ(BoosterOrder::DEAL_BONUSES, hammerFirst);
    EXPECT_EQ(BoosterOrder::SUPER_PROPOSAL, hammerFirst);
    // A set drops repeats, so a list of five that named one booster twice would give 4 here.
    for (const auto* order : {&BoosterOrder::ALL, &BoosterOrder::SHOP_TABS,
                              &BoosterOrder::POT_TYPES, &BoosterOrder::ECONOMY_TYPES}) {
        EXPECT_EQ(std::set<Booster>(order->begin(), order->end()).size(), 5u);
    }
}

TEST(BoosterOrderTest, EachBoosterCountsOnItsOwnCounterOfTheSaveRecord) {
    struct Row {
        Booster booster;
        std::function<std::int32_t(const AppData&)> counter;
    };
    const Row rows[] = {
        {Booster::Hammer, [](const AppData& d) { return d.hammerCount(); }},
        {Booster::Bomb, [](const AppData& d) { return d.bomb1Count(); }},
        {Booster::CrossBomb, [](const AppData& d) { return d.bomb2Count(); }},
        {Booster::ColourBomb, [](const AppData& d) { return d.bomb3Count(); }},
        {Booster::ExtraTime, [](const AppData& d) { return d.timeCount(); }},
    };
    // Five different starting values, so reading a neighbour's counter cannot pass by coincidence.
    AppData data;
    data.setHammerCount(1);
    data.setBomb1Count(2);
    data.setBomb2Count(3);
    data.setBomb3Count(4);
    data.setTimeCount(5);
    for (const auto& r : rows) {
        SCOPED_TRACE(BoosterOrder::giftName(r.booster));
        // Taken anew for each row because the additions pile up: after the first row the hammer
        // counter stands at 11, not 1.
        std::vector<std::int32_t> before;
        for (const auto& other : rows)
            before.push_back(other.counter(data));
        EXPECT_EQ(BoosterOrder::stock(data, r.booster), r.counter(data));
        BoosterOrder::addToStock(data, r.booster, 10);
        // All five counters are compared, so an addition that also reached another booster fails.
        for (std::size_t i = 0; i < std::size(rows); ++i)
            EXPECT_EQ(rows[i].counter(data), before[i] + (rows[i].booster == r.booster ? 10 : 0))
                << BoosterOrder::giftName(rows[i].booster);
        EXPECT_EQ(BoosterOrder::stock(data, r.booster), r.counter(data));
    }
    // A number outside the enumeration (read from a damaged record) names nothing and counts
    // on no counter.
    const auto stray = static_cast<Booster>(7);
    EXPECT_EQ(BoosterOrder::giftName(stray), "");
    EXPECT_EQ(BoosterOrder::bundleField(stray), "");
    EXPECT_EQ(BoosterOrder::picture(stray), "");
    EXPECT_EQ(BoosterOrder::stock(data, stray), 0);
    std::vector<std::int32_t> before;
    for (const auto& r : rows)
        before.push_back(r.counter(data));
    BoosterOrder::addToStock(data, stray, 10);
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(rows[i].counter(data), before[i]);
}

}  // namespace
