// The first start, headless, against a local back end that places the player inside the GDPR
// region: the policy alert, the region check, the consent page (loaded from the back end and
// shown as a card over the game), the answer, ads prepared and the bottom banner asked for.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/device/NativeDisplayService.h"
#include "orrinFramework/managers/ConsentManager.h"
#include "orrinFramework/managers/PrivacyManager.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/MainThread.h"
#include "platform/core/ServiceContext.h"
#include "platform/device/DataFolder.h"
#include "platform/notifications/NotificationServices.h"
#include "platform/store/Record.h"
#include "platform/store/Store.h"
#include "platform/webview/DesktopWebViewService.h"
#include "platform/webview/OverlayWebViewCard.h"
#include "project/app/Application.h"
#include "project/cloud/Parse.h"
#include "project/cloud/ParseDB.h"
#include "project/config/BackendSettings.h"
#include "project/data/AppData.h"
#include "support/app/TempDir.h"
#include "support/app/TestRuntime.h"
#include "support/device/FakeAlertService.h"
#include "support/game/LocalBackend.h"
#include "support/store/MemoryStore.h"

namespace {

using support::game::LocalBackend;

class FirstStart : public ::testing::Test {
protected:
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        // A back end of this program's own: the region answer below is a global setting.
        ::unsetenv("GF_CLOUD_FIXTURE");
        auto& backend = LocalBackend::shared();
        if (const auto why = backend.useForGameOrWhyNot(); !why.empty())
            GTEST_SKIP() << why;
        backend.master(platform::net::Method::Put, "config",
                       {{"params", {{"isGDPR", true}}}, {"masterKeyOnly", {{"isGDPR", true}}}});
        platform::device::DataFolder::set(dir.path() / "data");
        // A first start: nothing saved yet.
        platform::store::Store::setDevice(support::store::MemoryStore::create());
        platform::assets::AssetPaths::setApplicationDirectory(GF_BINARY_DIR);
    }
    void TearDown() override { platform::core::ServiceContext::resetForTests(); }
    // Steps frames (each waits for the transfers in flight) until done() or 150 s have passed:
    // the local back end and the software rasterizer share a busy machine with the other tests,
    // and a step that took 84 s there was slow, not lost. The test's own limit stays at 300 s.
    bool runUntil(support::app::TestRuntime& rt, const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(150);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            rt->stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    support::app::TempDir dir;
};

TEST_F(FirstStart, PolicyRegionConsentPageAdsAndBanner) {
    support::app::TestRuntime rt({.width = 1024, .height = 768});
    auto alerts = std::make_shared<support::device::FakeAlertService>();
    DIZeroroRezor::setAlertService(alerts);
    auto card =
        std::make_shared<platform::webview::OverlayWebViewCard>(rt->nativeOverlay(), rt->stage());
    platform::webview::WebViewService::setDevice(
        std::make_shared<platform::webview::DesktopWebViewService>(card));

    Main main(rt.runtime());
    auto& app = project::app::Application::instance();
    int adsPrepared = 0;
    app.privacyManager->consentClosed().addListener([&] { ++adsPrepared; });

    // 1. The first screen's gate opens: the acceptance alert, and nothing else yet.
    ASSERT_TRUE(runUntil(rt, [&] { return alerts->unanswered() > 0; })) << "no policy alert";
    EXPECT_EQ(alerts->shown()[0].request.title, "Important");
    EXPECT_EQ(alerts->shown()[0].request.buttons[0], "Confirm");
    EXPECT_EQ(adsPrepared, 0);
    EXPECT_FALSE(DIZeroroRezor::isBannerWanted());
    EXPECT_FALSE(app.data->PRIVACY_wasCheckedForGDPRRegion);
    alerts->answer(0);
    EXPECT_TRUE(DIZeroroRezor::isPPAccepted());

    // 2. The cloud answers "inside the region" once the player exists: the consent page.
    ASSERT_TRUE(runUntil(rt, [&] { return card->isShown(); })) << "no consent page";
    EXPECT_TRUE(app.data->PRIVACY_wasCheckedForGDPRRegion);
    EXPECT_TRUE(app.data->PRIVACY_isUserInsideGDPRRegion);
    EXPECT_TRUE(app.privacyManager->consentOpen());
    EXPECT_EQ(adsPrepared, 0) << "no ads before the answer";
    EXPECT_FALSE(DIZeroroRezor::adsProvider());
    const std::string player = app.data->playerId();
    ASSERT_FALSE(player.empty());

    // 3. The player taps "Accept personalised ads".
    ASSERT_FALSE(card->buttonAreas().empty());
    const auto accept = card->buttonAreas()[0];
    rt.tapStage(accept.x + accept.width / 2, accept.y + accept.height / 2);
    ASSERT_TRUE(runUntil(rt, [&] { return adsPrepared > 0; })) << "ads not prepared";
    EXPECT_FALSE(card->isShown());
    EXPECT_FALSE(app.privacyManager->consentOpen());
    EXPECT_TRUE(DIZeroroRezor::isConsentGiven());
    EXPECT_TRUE(DIZeroroRezor::adsProvider()) << "the ads provider is started";
    EXPECT_TRUE(DIZeroroRezor::isBannerWanted()) << "the bottom banner is asked for";

    // 4. The answer reached the cloud.
    ASSERT_TRUE(runUntil(rt, [&] {
        return !LocalBackend::shared()
                    .rows("Consent",
                          {{"playerId", project::cloud::ParseDB::pointer("Player", player)}})
                    .empty();
    }));
    const auto rows = LocalBackend::shared().rows(
        "Consent", {{"playerId", project::cloud::ParseDB::pointer("Player", player)}});
    EXPECT_EQ(rows[0]["accepted"], true);
    EXPECT_EQ(rows[0]["type"], "personalisedAds");
    EXPECT_TRUE(rt.errors().empty()) << rt.errors().front();
}

}  // namespace
