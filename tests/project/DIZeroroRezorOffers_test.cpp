// The publisher utility's sale offers: push-sale cycles counted from the first launch, the dated
// deal, the paying-user rules and the push-sale offer first, each on a manual clock.
#include <cmath>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "DIZeroroRezor.h"
#include "orrinFramework/device/NativeDisplayService.h"
#include "platform/core/Clock.h"
#include "platform/core/ServiceContext.h"
#include "platform/store/Record.h"
#include "support/store/MemoryStore.h"

namespace {

constexpr std::int64_t DAY = 86'400'000;
constexpr std::int64_t MINUTE = 60'000;
// 2027-01-15T08:00:00Z in milliseconds; the dates written as text in the deal test are counted
// from it.
constexpr std::int64_t FIRST_LAUNCH = 1'800'000'000'000;

// Puts offers straight into the saved record and moves a manual clock, then asks the utility what
// is on sale. `record` is the utility's own record, so the tests can also read back what it wrote
// there.
class SaleOffersTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        clock = std::make_shared<platform::core::ManualClock>(FIRST_LAUNCH);
        // Must come before init, which stores the current device time as the first launch. The
        // last assertion of the set-up confirms it, since the offsets in atDay are measured from
        // that instant.
        platform::core::Clock::setDevice(clock);
        DIZeroroRezor::setStore(support::store::MemoryStore::create());
        orrinFramework::device::NativeScreen screen{1920, 1080};
        DIZeroroRezor::init(&screen, &config);
        record = DIZeroroRezor::saveRecord();
        ASSERT_TRUE(record);
        ASSERT_EQ(record->value("firstlaunchtime", 0LL), FIRST_LAUNCH);
    }
    void TearDown() override { platform::core::ServiceContext::resetForTests(); }

    // Days since the first launch, fractions allowed: 9.25 becomes 799,200,000 ms after it.
    // Rounding keeps a day such as 1.99 from landing a millisecond short through floating-point
    // error.
    void atDay(double day) {
        clock->setNowMs(FIRST_LAUNCH + static_cast<std::int64_t>(std::llround(day * DAY)));
    }
    void setPushOffers(nlohmann::json offers) { record->set("iappushdata", std::move(offers)); }
    void setDeal(nlohmann::json deal) { record->set("iapsaledata", std::move(deal)); }
    void setPaying(bool paying) { record->set("payinguser", paying); }

    nlohmann::ordered_json config = {{"gameid", "glimmerfall2"}, {"version", 374}};
    std::shared_ptr<platform::core::ManualClock> clock;
    std::shared_ptr<platform::store::Record> record;
};

// The position in a cycle is the time since `start`, modulo `repeat`, and the offer is active
// while that is below `duration`. For the weekly offer at day 9.25: 9.25 - 2 = 7.25, modulo 7 is
// 0.25 days, so 360 minutes have passed and 1080 of 1440 remain. At day 8.5 the position is 6.5,
// past the single day.
TEST_F(SaleOffersTest, APushSaleRunsInCyclesFromTheFirstLaunch) {
    struct Case {
        nlohmann::json offer;
        double day;
        bool active;
        double passed, remaining;  // minutes, when active
    };
    const nlohmann::json weekly = {{"product", "gfl_starter"}, {"start", 2}, {"duration", 1},
                                   {"repeat", 7}};
    // No `repeat`, so the cycle is 10000 days. Day 10001.5 is 10000.5 after the start, which is
    // half a day into the second cycle.
    const nlohmann::json once = {{"product", "gfl_awesome"}, {"start", 1}, {"duration", 2}};
    // The start of a run is included and its end is not: day 2 is active with 0 minutes passed,
    // day 3 is over. The last rows cover bad fields: a zero cycle, a missing start or duration and
    // unreadable text give no offer, while numbers written as text are accepted.
    const Case cases[] = {
        {weekly, 1.99, false, 0, 0},
        {weekly, 2, true, 0, 1440},
        {weekly, 2.5, true, 720, 720},
        {weekly, 3, false, 0, 0},
        {weekly, 8.5, false, 0, 0},
        {weekly, 9.25, true, 360, 1080},
        {weekly, 16.75, true, 1080, 360},
        {weekly, 17.5, false, 0, 0},
        {once, 0.5, false, 0, 0},
        {once, 1.5, true, 720, 2160},
        {once, 3, false, 0, 0},
        {once, 5000, false, 0, 0},
        // Its next cycle comes 10000 days on.
        {once, 10001.5, true, 720, 2160},
        {{{"product", "x"}, {"start", 0}, {"duration", 1}, {"repeat", 0}}, 0.5, false, 0, 0},
        {{{"product", "x"}, {"start", 0}, {"repeat", 7}}, 0.5, false, 0, 0},
        {{{"product", "x"}, {"duration", 1}}, 0.5, false, 0, 0},
        {{{"product", "x"}, {"start", "oops"}, {"duration", 1}}, 0.5, false, 0, 0},
        {{{"product", "x"}, {"start", "1"}, {"duration", "1"}}, 1.5, true, 720, 720},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offer.dump() + " at day " + std::to_string(c.day));
        // array() makes the one-element list explicit; with the JSON library, plain braces round a
        // single value may copy it instead of wrapping it.
        setPushOffers(nlohmann::json::array({c.offer}));
        atDay(c.day);
        const auto offer = DIZeroroRezor::getPushSaleData();
        ASSERT_EQ(offer.is_object(), c.active);
        // An inactive offer is null, and a constant null value cannot be indexed, so the field
        // checks must be skipped.
        if (!c.active)
            continue;
        EXPECT_EQ(offer["product"], c.offer["product"]);
        EXPECT_NEAR(offer["timepassed"].get<double>(), c.passed, 1e-3);
        EXPECT_NEAR(offer["timeremaining"].get<double>(), c.remaining, 1e-3);
        // The computed fields are kept in the stored offer.
        const auto stored = record->value("iappushdata")[0];
        EXPECT_NEAR(stored["timeremaining"].get<double>(), c.remaining, 1e-3);
    }
}

TEST_F(SaleOffersTest, AnOfferWithoutACycleGetsTenThousandDaysWrittenIn) {
    // The extra pair of braces makes this a list holding one offer. At day 1 the offer has not
    // begun, so the default is written in even when nothing is returned.
    setPushOffers({{{"product", "gfl_starter"}, {"start", 5}, {"duration", 1}}});
    atDay(1);
    EXPECT_TRUE(DIZeroroRezor::getPushSaleData().is_null());
    EXPECT_EQ(record->value("iappushdata")[0]["repeat"], 10000);
}

TEST_F(SaleOffersTest, TheFirstActiveOfferOfTheListWins) {
    const nlohmann::json early = {{"product", "a"}, {"start", 0}, {"duration", 1}, {"repeat", 3}};
    const nlohmann::json late = {{"product", "b"}, {"start", 0}, {"duration", 2}, {"repeat", 3}};
    // On day 0.5 both offers run and the order of the list decides. By day 1.5 the first is over
    // and the second still runs; at 2.5 neither does, and the text entry at the end must be passed
    // over without harm. Day 3.5 is 0.5 of the next cycle.
    setPushOffers({early, late, "not an offer"});
    struct Case {
        double day;
        const char* product;  // nullptr: none
    };
    for (const Case& c : {Case{0.5, "a"}, Case{1.5, "b"}, Case{2.5, nullptr}, Case{3.5, "a"}}) {
        atDay(c.day);
        const auto offer = DIZeroroRezor::getPushSaleData();
        if (!c.product) {
            EXPECT_TRUE(offer.is_null()) << c.day;
            continue;
        }
        ASSERT_TRUE(offer.is_object()) << c.day;
        EXPECT_EQ(offer["product"], c.product) << c.day;
    }
}

TEST_F(SaleOffersTest, TheDealIsActiveStrictlyBetweenItsDates) {
    const std::int64_t start = FIRST_LAUNCH + 10 * DAY;
    const std::int64_t end = start + 3 * DAY;
    setDeal({{"product", "gfl_bomb3_sale"}, {"start", "2027-01-25T08:00:00.000Z"},
             {"end", "2027-01-28T08:00:00Z"}, {"allusers", true}});
    // Checked first, so that a misread date fails here and not as a puzzling result in the cases
    // below. The two dates also differ in form, with and without milliseconds.
    ASSERT_EQ(DIZeroroRezor::parseOfferDate("2027-01-25T08:00:00.000Z"), start);
    struct Case {
        std::int64_t at;
        bool active;
    };
    // Both ends are excluded: the exact start and end are inactive, one millisecond inside is
    // active. At 90 minutes in, 90 have passed and 4230 of the deal's 4320 remain.
    for (const Case& c : {Case{start - 1, false}, Case{start, false}, Case{start + 1, true},
                          Case{start + 90 * MINUTE, true}, Case{end - 1, true}, Case{end, false},
                          Case{end + DAY, false}}) {
        clock->setNowMs(c.at);
        const auto deal = DIZeroroRezor::getIAPDealData();
        ASSERT_EQ(deal.is_object(), c.active) << c.at - start;
        if (!c.active)
            continue;
        EXPECT_DOUBLE_EQ(deal["timepassed"].get<double>(), double(c.at - start) / MINUTE);
        EXPECT_DOUBLE_EQ(deal["timeremaining"].get<double>(), double(end - c.at) / MINUTE);
    }
}

TEST_F(SaleOffersTest, PayingPlayersGetNoPushSaleAndOnlyDealsForAllUsers) {
    // One day after the first launch this offer is inside its five days, so whether it appears
    // depends on the paying flag alone.
    setPushOffers({{{"product", "gfl_starter"}, {"start", 0}, {"duration", 5}}});
    const std::int64_t now = FIRST_LAUNCH + DAY;
    clock->setNowMs(now);
    struct Case {
        bool paying;
        nlohmann::json allUsers;  // null: absent
        bool push, deal;
    };
    // An absent `allusers` counts as true: a paying player loses the deal only when it is
    // explicitly false. That last row is also the one where no sale is left at all.
    const Case cases[] = {
        {false, nullptr, true, true}, {false, false, true, true}, {false, true, true, true},
        {true, nullptr, false, true}, {true, true, false, true},  {true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.paying ? "paying" : "free") + " allusers " + c.allUsers.dump());
        // Dates given as numbers are taken as milliseconds. The deal spans a day on either side of
        // now, well clear of its excluded ends.
        nlohmann::json deal = {{"product", "gfl_hammer3_sale"}, {"start", now - DAY},
                               {"end", now + DAY}};
        if (!c.allUsers.is_null())
            deal["allusers"] = c.allUsers;
        setDeal(deal);
        setPaying(c.paying);
        EXPECT_EQ(DIZeroroRezor::getPushSaleData().is_object(), c.push);
        EXPECT_EQ(DIZeroroRezor::getIAPDealData().is_object(), c.deal);
        const auto sale = DIZeroroRezor::getIAPSaleData();
        EXPECT_EQ(sale.is_object(), c.push || c.deal);
        if (sale.is_object()) {
            // When both are active the push sale comes first; the deal is the fallback.
            EXPECT_EQ(sale["product"], c.push ? "gfl_starter" : "gfl_hammer3_sale");
        }
    }
}

TEST_F(SaleOffersTest, AnUnreadableDealDateMakesTheDealInactive) {
    const std::int64_t now = FIRST_LAUNCH + DAY;
    clock->setNowMs(now);
    // Text that is no date, null, an object, a thirteenth month and an overlong string of digits.
    // Each is tried as the end and then as the start, with the other date valid, so the bad one
    // alone must rule the deal out.
    for (const nlohmann::json& bad :
         {nlohmann::json("tomorrow"), nlohmann::json(nullptr), nlohmann::json::object(),
          nlohmann::json("2027-13-01"), nlohmann::json(std::string(200, '2'))}) {
        setDeal({{"product", "p"}, {"start", now - DAY}, {"end", bad}});
        EXPECT_TRUE(DIZeroroRezor::getIAPDealData().is_null()) << bad.dump();
        setDeal({{"product", "p"}, {"start", bad}, {"end", now + DAY}});
        EXPECT_TRUE(DIZeroroRezor::getIAPDealData().is_null()) << bad.dump();
    }
    setDeal("not a deal");
    EXPECT_TRUE(DIZeroroRezor::getIAPDealData().is_null());
}

// No fixture is needed, as parsing depends on its argument alone and not on the clock or the saved
// record.
TEST(OfferDates, TextFormsReadAsTheirInstant) {
    const std::int64_t noon = 1'798'070'400'000 + 12 * 3'600'000;
    struct Case {
        nlohmann::json text;
        std::optional<std::int64_t> ms;
    };
    // Times without a zone are read as UTC. An offset is subtracted: 18:00+01:00 is 17:00 UTC and
    // 18:00-0230 is 20:30 UTC. Numbers pass through unchanged, while another date order, an hour
    // or offset of 25 and a boolean give no value.
    const Case cases[] = {
        {"2026-12-24", 1'798'070'400'000},
        {"2026-12-24T18:00", 1'798'070'400'000 + 18 * 3'600'000},
        {"2026-12-24T18:00:30.5Z", 1'798'070'400'000 + 18 * 3'600'000 + 30'500},
        {"2026-12-24 18:00:00+01:00", 1'798'070'400'000 + 17 * 3'600'000},
        {"2026-12-24T18:00:00-0230", 1'798'070'400'000 + 20 * 3'600'000 + 30 * 60'000},
        {noon, noon},
        {"24/12/2026", std::nullopt},
        {"2026-12-24T25:00", std::nullopt},
        {"2026-12-24T18:00:00+25:00", std::nullopt},
        {true, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DIZeroroRezor::parseOfferDate(c.text), c.ms) << c.text.dump();
}

TEST_F(SaleOffersTest, TheStoresFormattedPriceIsCopiedIntoTheOffer) {
    setPushOffers({{{"product", "gfl_starter"}, {"start", 0}, {"duration", 1}}});
    atDay(0.5);
    // No lookup is set yet. Indexing a temporary JSON object adds a null for a missing key, so
    // this holds whether the price is null or absent.
    EXPECT_TRUE(DIZeroroRezor::getPushSaleData()["price"].is_null());
    DIZeroroRezor::setPriceLookup([](const std::string& product) -> std::optional<std::string> {
        if (product == "gfl_starter")
            return "$ 2.99";
        return std::nullopt;
    });
    EXPECT_EQ(DIZeroroRezor::getPushSaleData()["price"], "$ 2.99");
    // A product the lookup does not know gets a null price, and the price found for the previous
    // offer does not linger.
    setPushOffers({{{"product", "gfl_ultimate"}, {"start", 0}, {"duration", 1}}});
    EXPECT_TRUE(DIZeroroRezor::getPushSaleData()["price"].is_null());
}

TEST_F(SaleOffersTest, TheOldSaleAlertNeedsTheStoreAndAnOffer) {
    EXPECT_FALSE(DIZeroroRezor::tryToShowIAPSaleDialog());
    DIZeroroRezor::setPurchaseStarter([](const std::string&) {});
    // The purchase starter is now present but there is still no offer, so both conditions are
    // needed.
    EXPECT_FALSE(DIZeroroRezor::tryToShowIAPSaleDialog());
    // The default of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(record->value("lastsale", -1), 0);
}

TEST(OfferFields, LevelAndProductReadLoosely) {
    struct Case {
        nlohmann::json offer;
        int level;
        std::string product;
    };
    // A level written as text is converted and a fraction is cut off, so 12.9 gives 12. A product
    // that is not text gives an empty name, and a null or empty offer gives 0 and an empty name
    // instead of an error.
    const Case cases[] = {
        {{{"level", 12}, {"product", "a"}}, 12, "a"},
        {{{"level", "7"}, {"product", 5}}, 7, ""},
        {{{"level", nullptr}}, 0, ""},
        {nlohmann::json::object(), 0, ""},
        {nullptr, 0, ""},
        {{{"level", 12.9}}, 12, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DIZeroroRezor::offerLevel(c.offer), c.level) << c.offer.dump();
        EXPECT_EQ(DIZeroroRezor::offerProduct(c.offer), c.product) << c.offer.dump();
    }
}

}  // namespace
