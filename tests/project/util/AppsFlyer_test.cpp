/*
 * Checks the parameters added to the game's analytics events and the way an ad view reaches the
 * analytics service. Each test starts with app data from the fixture and a fake service that
 * records events. The parameter tests change that data and let addDefaultParameters write its
 * numbered keys into a JSON object in place. The ad view test follows an event through
 * DIZeroroRezor, which passes nothing on before init.
 */
#include "project/util/AppsFlyer.h"

#include <gtest/gtest.h>

#include "DIZeroroRezor.h"
#include "orrinFramework/device/NativeDisplayService.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "project/data/AppDataFixture.h"
#include "project/data/RewardedAdsSaveData.h"
#include "support/device/FakePhoneServices.h"
#include "platform/core/ServiceContext.h"

using nlohmann::json;
using project::util::AppsFlyer;

namespace {

class AppsFlyerTest : public support::appdata::AppDataFixture {
protected:
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        AppDataFixture::SetUp();
        // The fake is installed after the services are reset and before the app data starts, so
        // the reset cannot remove it.
        platform::device::PhoneServices::setAnalytics(analytics);
        data = start();
    }
    void TearDown() override {
        // This hook is static; a function left in it would add the competition to the next test's
        // parameters.
        AppsFlyer::competitionActive = nullptr;
        platform::core::ServiceContext::resetForTests();
        AppDataFixture::TearDown();
    }
    std::shared_ptr<support::device::FakeAnalytics> analytics =
        std::make_shared<support::device::FakeAnalytics>();
    std::shared_ptr<project::data::AppData> data;
};

TEST_F(AppsFlyerTest, TheDefaultParametersOverwriteTheCallersKeys) {
    data->wasAnyPurchase = true;
    data->iapsCounter = 3;
    data->setMaxDoneLevel(20);
    data->rewardedAdsData->rvTotalCount = 2;
    // Key "1" collides with a default and is overwritten; "format" does not and survives. The sum
    // is therefore 13 defaults plus 1, not plus 2.
    json params = {{"1", "caller"}, {"format", "rewarded_ad"}};
    AppsFlyer::addDefaultParameters(params);
    EXPECT_EQ(params["1"], true);
    EXPECT_EQ(params["format"], "rewarded_ad");
    EXPECT_EQ(params["3"], 2);
    EXPECT_EQ(params["4"], 3);
    EXPECT_EQ(params["12"], 20);
    EXPECT_EQ(params["17"], true);
    EXPECT_EQ(params["18"], json::array());
    EXPECT_EQ(params["20"], "production");
    EXPECT_EQ(params.size(), 14u);  // thirteen defaults and the caller's own key
    AppsFlyer::competitionActive = [] { return true; };
    // A second call on the same object replaces the old values: "18" goes from an empty list to
    // one naming the competition.
    AppsFlyer::addDefaultParameters(params);
    EXPECT_EQ(params["18"], json::array({"competition"}));
}

TEST_F(AppsFlyerTest, DaysSinceInstallCountCalendarDays) {
    struct Case {
        std::string install;
        int days;
    };
    // The fixture's clock stands at 2026-01-01T00:00:00Z.
    const std::int64_t now = clock->nowMs();
    (void)now;
    // From 20 December to 1 January is 12 calendar days, though only 11 days and 14 hours pass;
    // the tolerance of 1 admits either count. An install date ahead of the clock gives a negative
    // number.
    for (const Case& c : {Case{"", 0}, Case{"not a date", 0}, Case{"2025-12-20T10:00:00.000Z", 12},
                          Case{"2026-01-05T00:00:00.000Z", -4}}) {
        data->installDateTime = c.install;
        json params;
        AppsFlyer::addDefaultParameters(params);
        EXPECT_NEAR(params["5"].get<int>(), c.days, 1) << c.install;
        if (c.install.empty() || c.install == "not a date") {
            // An install time that cannot be read must give exactly 0, without the tolerance
            // above.
            EXPECT_EQ(params["5"], 0);
        }
    }
}

TEST_F(AppsFlyerTest, AnAdViewGoesOutThroughTheAttributionService) {
    DIZeroroRezor::registerAttributionEvent("x");  // not started: nothing
    EXPECT_TRUE(analytics->events.empty());
    orrinFramework::device::NativeScreen screen{800, 600};
    auto store = support::store::MemoryStore::create();
    // The store is handed over before init, and only after both does an event go through.
    DIZeroroRezor::setStore(store);
    nlohmann::ordered_json config = {{"gameid", "g"}};
    DIZeroroRezor::init(&screen, &config);
    AppsFlyer::logAdView(AppsFlyer::Ad_Format_Rewarded, "preDefeat");
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].name, "ad_view");
    // The service receives the parameters as JSON text, so they are parsed before single keys are
    // checked.
    json sent = json::parse(analytics->events[0].parameters);
    EXPECT_EQ(sent["placement"], "preDefeat");
    EXPECT_EQ(sent["format"], "rewarded_ad");
    EXPECT_TRUE(sent.contains("19"));
}

}  // namespace
