// The one reset for tests puts every process-wide service of the game back to its start: what a
// test installs or changes in one of them is gone after ServiceContext::resetForTests().
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/abstract/Singleton.h"
#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/managers/DeviceNetworkManager.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/sound/AllPlatformMusicManager.h"
#include "orrinFramework/util/Internet.h"
#include "platform/core/Clock.h"
#include "platform/core/ServiceContext.h"
#include "platform/device/DeviceFacts.h"
#include "platform/device/DisplayServices.h"
#include "platform/device/FontRegistry.h"
#include "platform/device/Lifecycle.h"
#include "platform/device/SdlAlertService.h"
#include "platform/device/UncaughtErrors.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/TextField.h"
#include "platform/net/HttpClient.h"
#include "platform/tween/PropertyTweener.h"
#include "project/app/Application.h"
#include "project/cloud/Parse.h"
#include "project/config/BackendSettings.h"
#include "project/config/Config.h"
#include "project/data/AppData.h"
#include "project/localization/Language.h"
#include "project/managers/endlessLevels/EndlessLevelsModel.h"
#include "project/screen/LevelScreenDialogs.h"
#include "support/ads/FakeAdMediation.h"
#include "support/device/FakeDeviceFacts.h"
#include "support/game/ScriptedRewardedAds.h"
#include "support/net/FakeHttpClient.h"
#include "support/store/MemoryStore.h"

namespace {

using platform::core::ServiceContext;

// One row of the table the tests run through. change() has to make atStart() false, or the row
// would prove nothing; the first test checks this for each row.
struct Service {
    const char* name;
    std::function<void()> change;   // what a test would install or leave behind
    std::function<bool()> atStart;  // whether the service is as a fresh process has it
};

// Builds the table of services. A new process-wide service gets its check by adding a row here,
// and the first two tests then cover it without further changes.
std::vector<Service> services() {
    using project::app::Application;
    using project::localization::Language;
    // These objects are static so that the lambdas can use them without a capture, and so that
    // change() and atStart() speak of the same object. Where a service has a default of its own,
    // being back at the start is tested as no longer holding this object.
    static auto fakeHttp = support::net::FakeHttpClient::create();
    static auto juggler = std::make_shared<platform::tween::Juggler>();
    static auto fakeFacts = std::make_shared<support::device::FakeDeviceFacts>();
    // Each row picks the cheapest sign of a fresh state: a null pointer, an empty value, a zero
    // count or a missing key. The clock row tells the real clock from ManualClock(5) by a reading
    // above 1'600'000'000'000 ms.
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
        {"back-end settings", [] { project::config::BackendSettings::setDevLevelsUrl("u"); },
         [] { return project::config::BackendSettings::devLevelsUrl().empty(); }},
        {"game config", [] { project::config::Config::CONFIG()["probe"] = 1; },
         [] { return !project::config::Config::CONFIG().contains("probe"); }},
        {"level-screen dialogs",
         [] { project::screen::LevelScreenDialogs::current().gameState = [] { return 1; }; },
         [] { return project::screen::LevelScreenDialogs::current().gameState() == 0; }},
        {"texts",
         [] {
             // Only the key "probe" is loaded. The start state is recognised by the fallback text
             // that getText() returns for a key it doesn't have.
             Language::setLanguageVecData({{"probe", {"A probe"}}});
         },
         [] { return Language::getText("probe") == "NOT INITED probe"; }},
        {"shared tweener",
         [] {
             // The address of this variable serves as the timer's owner, so it is static and stays
             // valid for as long as the timer is held. Nothing here advances the tweener, so the
             // timer stays pending until the reset.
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
         [] {
             // A new fake each time is fine here: the start state is a null pointer, so no later
             // check has to recognise this object.
             platform::ads::AdMediation::setShared(
                 std::make_shared<support::ads::FakeAdMediation>());
         },
         [] { return platform::ads::AdMediation::shared() == nullptr; }},
        {"lifecycle",
         [] {
             // The order matters: the application is made inactive before callWhenActive(), so
             // that the call is held instead of being run at once.
             auto& l = platform::device::Lifecycle::shared();
             l.addListener([](platform::device::AppEvent) {});
             l.raise(platform::device::AppEvent::Deactivate);
             l.callWhenActive([] {});
         },
         [] {
             // All three parts must be back. The check before the reset only shows that at least
             // one of them had changed, while the one after it needs the active state, the
             // listeners and the held calls together.
             const auto& l = platform::device::Lifecycle::shared();
             return l.isActive() && l.listenerCount() == 0 && l.heldCalls() == 0;
         }},
        {"alert service", [] { platform::device::SdlAlertService::shared().queueAnswer(1); },
         [] { return platform::device::SdlAlertService::shared().queuedAnswers() == 0; }},
        {"display services",
         [] { platform::device::DisplayServices::shared().repairBlackScreen(); },
         [] { return platform::device::DisplayServices::shared().blackScreenRepairs() == 0; }},
        {"font registry",
         [] {
             // The process id in the name keeps test processes that run at the same time from
             // writing or removing each other's file.
             const auto file = std::filesystem::temp_directory_path() /
                               ("gf-probe-font-" + std::to_string(::getpid()) + ".otf");
             // The stream is a temporary, so the file is flushed and closed at the end of this
             // statement, before the registry is given its path. The content is no usable font,
             // only the OTTO tag that OpenType files can begin with and some filler.
             std::ofstream(file, std::ios::binary) << "OTTO probe";
             // The registration is checked here because a refused font would leave nothing for the
             // reset to undo. The file is removed straight afterwards, so the later checks ask the
             // registry by name only.
             EXPECT_TRUE(platform::device::FontRegistry::shared().registerFont("Probe", file));
             std::filesystem::remove(file);
         },
         [] { return !platform::device::FontRegistry::shared().isRegistered("Probe"); }},
        {"shared device facts", [] { platform::device::DeviceFacts::setShared(fakeFacts); },
         [] { return platform::device::DeviceFacts::shared() != fakeFacts; }},
        {"uncaught-error handler",
         [] {
             // The handler does nothing, because the row only asks whether one is set.
             platform::device::UncaughtErrors::setHandler(
                 [](const platform::device::ErrorInfo&) {});
         },
         [] { return !platform::device::UncaughtErrors::hasHandler(); }},
        {"network manager",
         [] {
             // The manager has to report itself supported with the fake network info and
             // unsupported again after the reset.
             orrinFramework::managers::DeviceNetworkManager::setNetworkInfo(
                 std::make_shared<support::game::FakeNetworkInfo>());
         },
         [] { return !orrinFramework::managers::DeviceNetworkManager::instance().isSupported(); }},
        {"music manager",
         [] { orrinFramework::sound::AllPlatformMusicManager::getInstance().setVolume(0.125); },
         [] {
             // Asks the registry by name instead of going through getInstance(), which could
             // create the manager again and hide that the reset had removed it. The volume itself
             // is never read back.
             return !orrinFramework::abstract::Singleton::isRegistered(
                 orrinFramework::sound::AllPlatformMusicManager::QUALIFIED_NAME);
         }},
        {"endless levels model",
         [] { project::managers::endlessLevels::EndlessLevelsModel::getInstance(); },
         [] {
             // Creating the model is the whole change in this row, so the check must not call
             // getInstance() either. The name has to match the one the model registers under.
             return !orrinFramework::abstract::Singleton::isRegistered(
                 "project.managers.endlessLevels.EndlessLevelsModel");
         }},
        {"text fonts",
         [] {
             // The font is registered and looked up under the same name, and a null result means
             // that the registration has gone.
             platform::display::TextField::registerCompositor(
                 std::make_shared<platform::display::BitmapFont>("probe", 12, 14, 10), "probe");
         },
         [] { return platform::display::TextField::getCompositor("probe") == nullptr; }},
    };
}

// Resets before each test, because others in the same process may have left services changed, and
// again afterwards so that nothing leaks out of these tests.
class ServiceResetTest : public ::testing::Test {
protected:
    void SetUp() override { ServiceContext::resetForTests(); }
    void TearDown() override { ServiceContext::resetForTests(); }
};

// Takes the services one by one, so that a failure points at a single row.
TEST_F(ServiceResetTest, EveryServiceIsBackAtItsStartAfterTheOneReset) {
    for (const auto& s : services()) {
        SCOPED_TRACE(s.name);
        s.change();
        // Without this check, a change() that had no effect would let the row pass even if the
        // reset did nothing.
        EXPECT_FALSE(s.atStart()) << "the change shows before the reset";
        ServiceContext::resetForTests();
        EXPECT_TRUE(s.atStart());
    }
}

// Applies all the changes before a single reset, so it also catches a service that comes back only
// when it is the only one changed.
TEST_F(ServiceResetTest, AllServicesChangedAtOnceAreAllBackAfterOneReset) {
    const auto all = services();
    for (const auto& s : all)
        s.change();
    ServiceContext::resetForTests();
    for (const auto& s : all)
        EXPECT_TRUE(s.atStart()) << s.name;
}

// A service's own reset, as a test between its cases uses it, puts that service back and leaves
// every other one as the test changed it.
TEST_F(ServiceResetTest, AServicesOwnResetPutsItAloneBackAtItsStart) {
    // The names are the link to the rows of services() and must match them exactly. Each is paired
    // with the reset of a single service, taken as a plain function pointer to the template
    // instance.
    const std::pair<const char*, void (*)()> alone[] = {
        {"back-end settings", &ServiceContext::reset<project::config::BackendSettings>},
        {"game config", &ServiceContext::reset<project::config::Config>},
        {"texts", &ServiceContext::reset<project::localization::Language>},
        {"device facts", &ServiceContext::reset<orrinFramework::device::DeviceInfo>},
        {"connection record", &ServiceContext::reset<orrinFramework::util::Internet>},
        {"stage", &ServiceContext::reset<Main>},
        {"ads and config", &ServiceContext::reset<DIZeroroRezor>},
    };
    const auto all = services();
    for (const auto& [name, reset] : alone) {
        SCOPED_TRACE(name);
        // Each round begins with the full reset, so the service put back in the last round and the
        // changes left in all the others don't carry over.
        ServiceContext::resetForTests();
        for (const auto& s : all)
            s.change();
        reset();
        int found = 0;
        for (const auto& s : all) {
            // Both names are C strings, so one is turned into a std::string; a plain == would
            // compare addresses.
            if (std::string(s.name) == name) {
                ++found;
                EXPECT_TRUE(s.atStart());
            } else {
                EXPECT_FALSE(s.atStart()) << s.name << " keeps its change";
            }
        }
        // A name that matched no row would skip the start check without a word, and a name used
        // twice would blur it. Exactly one match rules out both.
        EXPECT_EQ(found, 1);
    }
}

}  // namespace
