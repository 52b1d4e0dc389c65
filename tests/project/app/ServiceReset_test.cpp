// The one reset for tests puts every process-wide service of the game back to its start: what a
// test installs or changes in one of them is gone after ServiceContext::resetForTests().
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/Internet.h"
#include "platform/core/Clock.h"
#include "platform/core/ServiceContext.h"
#include "platform/net/HttpClient.h"
#include "platform/tween/PropertyTweener.h"
#include "project/app/Application.h"
#include "project/cloud/Parse.h"
#include "project/config/BackendSettings.h"
#include "project/config/Config.h"
#include "project/data/AppData.h"
#include "project/localization/Language.h"
#include "project/screen/LevelScreenDialogs.h"
#include "support/ads/FakeAdMediation.h"
#include "support/net/FakeHttpClient.h"
#include "support/store/MemoryStore.h"

namespace {

using platform::core::ServiceContext;

struct Service {
    const char* name;
    std::function<void()> change;   // what a test would install or leave behind
    std::function<bool()> atStart;  // whether the service is as a fresh process has it
};

std::vector<Service> services() {
    using project::app::Application;
    using project::localization::Language;
    static auto fakeHttp = support::net::FakeHttpClient::create();
    static auto juggler = std::make_shared<platform::tween::Juggler>();
    return {
        {"application",
         [] {
             Application::instance().data =
                 std::make_shared<project::data::AppData>(support::store::MemoryStore::create());
         },
         [] { return Application::instance().data == nullptr; }},
        {"device clock",
         [] { platform::core::Clock::setDevice(std::make_shared<platform::core::ManualClock>(5)); },
         [] { return platform::core::Clock::device().nowMs() > 1'600'000'000'000; }},
        {"HTTP client", [] { platform::net::HttpClient::setDevice(fakeHttp); },
         [] { return platform::net::HttpClient::device() != fakeHttp; }},
        {"cloud client", [] { project::cloud::Parse::setHttpClient(fakeHttp); },
         [] { return project::cloud::Parse::httpClient() != fakeHttp; }},
        {"back-end settings", [] { project::config::BackendSettings::setDevLevelServer("u", "g"); },
         [] { return project::config::BackendSettings::devLevelServerUrl().empty(); }},
        {"game config", [] { project::config::Config::CONFIG()["probe"] = 1; },
         [] { return !project::config::Config::CONFIG().contains("probe"); }},
        {"level-screen dialogs",
         [] { project::screen::LevelScreenDialogs::current().gameState = [] { return 1; }; },
         [] { return project::screen::LevelScreenDialogs::current().gameState() == 0; }},
        {"texts",
         [] {
             Language::setLanguageVecData({{"probe", {"A probe"}}});
         },
         [] { return Language::getText("probe") == "NOT INITED probe"; }},
        {"shared tweener",
         [] {
             static int owner = 0;
             platform::tween::PropertyTweener::shared().timer(&owner, 10, [] {});
         },
         [] { return platform::tween::PropertyTweener::shared().size() == 0; }},
        {"main juggler", [] { orrinFramework::motion::MainJuggler::install(juggler); },
         [] { return orrinFramework::motion::MainJuggler::shared() != juggler; }},
        {"device facts", [] { orrinFramework::device::DeviceInfo::WIDTH = 320; },
         [] { return orrinFramework::device::DeviceInfo::WIDTH == 0; }},
        {"connection record", [] { orrinFramework::util::Internet::setIsConnected(false); },
         [] { return orrinFramework::util::Internet::failures() == 0; }},
        {"stage", [] { Main::stageWidth = 480; }, [] { return Main::stageWidth == 0; }},
        {"ads and config", [] { DIZeroroRezor::setRemoteConfig(nullptr); },
         [] { return !DIZeroroRezor::isAdConfigReady(); }},
        {"ad mediation",
         [] { platform::ads::AdMediation::setShared(std::make_shared<support::ads::FakeAdMediation>()); },
         [] { return platform::ads::AdMediation::shared() == nullptr; }},
    };
}

class ServiceResetTest : public ::testing::Test {
protected:
    void SetUp() override { ServiceContext::resetForTests(); }
    void TearDown() override { ServiceContext::resetForTests(); }
};

TEST_F(ServiceResetTest, EveryServiceIsBackAtItsStartAfterTheOneReset) {
    for (const auto& s : services()) {
        SCOPED_TRACE(s.name);
        s.change();
        EXPECT_FALSE(s.atStart()) << "the change shows before the reset";
        ServiceContext::resetForTests();
        EXPECT_TRUE(s.atStart());
    }
}

TEST_F(ServiceResetTest, AllServicesChangedAtOnceAreAllBackAfterOneReset) {
    const auto all = services();
    for (const auto& s : all)
        s.change();
    ServiceContext::resetForTests();
    for (const auto& s : all)
        EXPECT_TRUE(s.atStart()) << s.name;
}

}  // namespace
