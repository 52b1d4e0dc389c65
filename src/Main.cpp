#include "Main.h"

#include "DIZeroroRezor.h"
#include "Game.h"
#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/device/PlatformDisplayService.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/ads/DesktopAdMediation.h"
#include "platform/app/Runtime.h"
#include "platform/core/ServiceContext.h"
#include "platform/device/DataFolder.h"
#include "platform/device/DeviceFacts.h"
#include "platform/device/SdlAlertService.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "project/app/Application.h"
#include "project/cloud/Parse.h"
#include "platform/core/Clock.h"
#include "platform/notifications/DesktopLocalNotifications.h"
#include "platform/notifications/DesktopPushNotifications.h"
#include "platform/notifications/NotificationServices.h"
#include "orrinFramework/managers/DeviceNetworkManager.h"
#include "orrinFramework/managers/PlatformNetworkInfo.h"
#include "platform/device/TcpReachability.h"
#include "project/config/BackendSettings.h"
#include <cstdlib>
#include "platform/webview/DesktopWebViewService.h"
#include "platform/webview/OverlayWebViewCard.h"
#include "project/error/ErrorCollectionQuestion.h"
#include "project/error/ErrorDescription.h"
#include "project/error/ErrorHandler.h"
#include "project/externalConfig/ExternalConfigParser.h"
#include "project/location/GameLocation.h"
#include "project/preloader/CommonLoad.h"
#include "project/preloader/Preloader.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/util/MobileUtilsHelper.h"

using orrinFramework::device::DeviceInfo;
using orrinFramework::device::DisplayScale;
using orrinFramework::device::NativeScreen;

namespace {
NativeScreen g_screen;
double g_iOSBottomOffset = 0;
}  // namespace

Main::Main(platform::app::Runtime& runtime) : _runtime(runtime) {
    // 1. From here on uncaught errors are captured (the runtime reports what a frame throws to
    // the process's uncaught-error hook); a native crash leaves a report for the next start.
    _errorHandler = std::make_unique<project::error::ErrorHandler>(
        runtime.stage(), platform::device::DataFolder::get() / "crash");
    connectServices();

    const NativeScreen screen{runtime.viewportWidth(), runtime.viewportHeight()};
    if (!orrinFramework::device::NativeDisplayService::installed())
        orrinFramework::device::NativeDisplayService::install(
            std::make_shared<orrinFramework::device::PlatformDisplayService>());

    // 2.-3.
    project::util::MobileUtilsHelper mobileUtils(screen);
    DeviceInfo::init(screen);

    // 4. The splash, over everything the display tree will show.
    _preloader = project::preloader::Preloader::create(
        screen.fullScreenWidth, screen.fullScreenHeight, DeviceInfo::isPhoneLong);
    runtime.nativeOverlay()->addChild(_preloader);

    // 5.
    startDisplay(screen);
    // The common assets decode in the background while the rest of the start-up runs.
    project::preloader::CommonLoad::prefetch();
    // The framework stage is as large as the viewport in pixels; the root carries the scale.
    runtime.setStageSizer([](int w, int h) {
        return platform::app::Runtime::StageSize{double(w), double(h)};
    });
    orrinFramework::motion::MainJuggler::install(runtime.sharedJuggler());
    _root = Game::create();
    runtime.stage()->addChild(_root);
    // Nothing of the game shows through the splash's picture, which covers the window: the tree
    // stays out of the frames until the splash goes (the first screen change's gate closes
    // beneath it without being drawn). A new window size may uncover the stage.
    if (_preloader->hasPicture()) {
        _root->setVisible(false);
        _splashResizeListener = runtime.addResizeListener([this](int, int) { showGameTree(); });
    }

    // 6.-7.
    acceptedPPEvent = orrinFramework::util::EventSender::create(this);
    main = this;
    project::cloud::Parse::RequestConfig();
    onRootCreated();
}

// The game's packages cannot reach the top level or the device directly; the entry hands them
// the native services they report through.
void Main::connectServices() {
    connectDeviceServices();
    project::error::ErrorCollectionQuestion::setAlertService(
        platform::device::SdlAlertService::sharedPointer());
    project::error::ErrorDescription::setDeviceModelSource([]() -> std::optional<std::string> {
        auto facts = platform::device::DeviceFacts::shared();
        if (!facts)
            return std::nullopt;
        return facts->manufacturer() + " " + facts->model();
    });
    project::externalConfig::ExternalConfigParser::setRemoteConfigReceiver(
        [](const nlohmann::json& section) { DIZeroroRezor::setRemoteConfig(section); });
    // The ad mediation's desktop stand-in shows its cards over the whole window.
    if (!platform::ads::AdMediation::shared()) {
        platform::app::Runtime* runtime = &_runtime;
        platform::ads::DesktopAdMediation::Host host;
        host.overlay = runtime->nativeOverlay();
        host.schedule = [runtime](double seconds, std::function<void()> call) {
            runtime->timers().setTimeout(seconds, std::move(call));
        };
        host.stageSize = [runtime] {
            return platform::display::Point{runtime->stage()->stageWidth(),
                                            runtime->stage()->stageHeight()};
        };
        // The stage is as large as the window in pixels; the layouts leave this much room.
        host.bannerHeight = [] { return double(DIZeroroRezor::BANNERAD_HEIGHT > 0 ? DIZeroroRezor::BANNERAD_HEIGHT : 50); };
        platform::ads::AdMediation::setShared(std::make_shared<platform::ads::DesktopAdMediation>(
            platform::device::DataFolder::get(), std::move(host)));
    }
}

// The desktop's stand-ins of the phone's notification and web view services, unless a test
// installed its own: the notification schedule in the data folder (a due one shown as a card
// each frame), the push token of this installation, web pages shown as cards over the game.
void Main::connectDeviceServices() {
    using namespace platform::notifications;
    std::shared_ptr<platform::device::AlertService> alerts =
        platform::device::SdlAlertService::sharedPointer();
    if (!NotificationServices::local()) {
        auto local = std::make_shared<DesktopLocalNotifications>(platform::device::DataFolder::get(), alerts);
        NotificationServices::setLocal(local);
        const std::weak_ptr<DesktopLocalNotifications> weak = local;
        _runtime.addEnterFrameListener([weak](double) {
            if (auto service = weak.lock())
                service->poll(platform::core::Clock::device().nowMs());
        });
    }
    if (!NotificationServices::push()) {
        auto facts = platform::device::DeviceFacts::shared();
        NotificationServices::setPush(std::make_shared<DesktopPushNotifications>(
            NotificationServices::local(), facts ? facts->installationId() : std::string()));
    }
    // The privacy flow asks the network manager before it opens the consent page: reachable
    // means the back end's host accepts a connection.
    if (!orrinFramework::managers::DeviceNetworkManager::instance().isSupported()) {
        const std::string url = project::config::BackendSettings::serverUrl();
        const auto start = url.find("://") == std::string::npos ? 0 : url.find("://") + 3;
        const auto end = url.find('/', start);
        std::string host = url.substr(start, end == std::string::npos ? end : end - start);
        int port = url.rfind("https", 0) == 0 ? 443 : 80;
        if (const auto colon = host.rfind(':'); colon != std::string::npos) {
            port = std::atoi(host.c_str() + colon + 1);
            host.resize(colon);
        }
        auto checker = platform::device::TcpReachability::create(host, port);
        checker->start();
        orrinFramework::managers::DeviceNetworkManager::setNetworkInfo(
            std::make_shared<orrinFramework::managers::PlatformNetworkInfo>(checker));
    }
    if (!platform::webview::WebViewService::device())
        platform::webview::WebViewService::setDevice(
            std::make_shared<platform::webview::DesktopWebViewService>(
                std::make_shared<platform::webview::OverlayWebViewCard>(_runtime.nativeOverlay(),
                                                                        _runtime.stage())));
}

Main::~Main() {
    if (main == this)
        main = nullptr;
    // The desktop mediation draws on this runtime; it goes with it.
    if (std::dynamic_pointer_cast<platform::ads::DesktopAdMediation>(platform::ads::AdMediation::shared()))
        platform::ads::AdMediation::setShared(nullptr);
    // The open screen (and a level in play with it) goes while the clocks its tweens and pulses
    // are on still exist, not at the exit of the process.
    if (const auto& screens = project::app::Application::instance().screenManager;
        screens && screens->currentScreen && !screens->currentScreen->isDisposed)
        screens->currentScreen->destroy();
    project::location::GameLocation::destroyInstance();
    removeSplash();
    if (_root)
        _root->removeFromParent();
    orrinFramework::motion::MainJuggler::install(nullptr);
}

void Main::onRootCreated() {
    _runtime.start();
    _root->launchApp();
    // The splash goes at the first screen change; a second raise finds no splash.
    project::app::Application::instance().assetsLoadedEvent->addListener([this] {
        if (main == this)
            removeSplash();
    });
}

void Main::removeSplash() {
    if (!_preloader)
        return;
    _preloader->removeFromParent();
    _preloader->destroy();
    _preloader.reset();
    showGameTree();
}

void Main::showGameTree() {
    if (_root)
        _root->setVisible(true);
    if (_splashResizeListener) {
        _runtime.removeResizeListener(*_splashResizeListener);
        _splashResizeListener.reset();
    }
}

double Main::iOSBottomOffset() {
    if (g_iOSBottomOffset == 0 && g_screen.fullScreenHeight > 0)
        g_iOSBottomOffset = bottomBackgroundBorderIOS * stageHeight / g_screen.fullScreenHeight;
    return g_iOSBottomOffset;
}

void Main::recalculateIPhoneXBottomOffset() {
    g_iOSBottomOffset = 0;
}

const NativeScreen& Main::nativeScreen() {
    return g_screen;
}

DisplayScale::Result Main::startDisplay(const NativeScreen& screen) {
    g_screen = screen;
    DisplayScale::Insets insets;
    bottomBackgroundBorderIOS = 0;
    if (DeviceInfo::isiPhoneX && DIZeroroRezor::IPHONEX_SAFERECT_LANDSCAPE) {
        insets.left = insets.right = DIZeroroRezor::IPHONEX_SAFERECT_LANDSCAPE->x;
        bottomBackgroundBorderIOS =
            screen.fullScreenHeight - DIZeroroRezor::IPHONEX_SAFERECT_LANDSCAPE->height;
    } else if (DIZeroroRezor::IPADPRO_SAFERECT_LANDSCAPE) {
        bottomBackgroundBorderIOS =
            screen.fullScreenHeight - DIZeroroRezor::IPADPRO_SAFERECT_LANDSCAPE->height;
    }
    // This request comes after the publisher utility's and is the one that holds.
    DeviceInfo::prepareFullscreen(screen);
    DeviceInfo::setFullscreenCroppingCutout();

    const auto result =
        DisplayScale::apply(screen.fullScreenWidth, screen.fullScreenHeight, insets);
    scaleX = scaleY = result.scale;
    stageWidth = result.stageWidth;
    stageHeight = result.stageHeight;
    recalculateIPhoneXBottomOffset();
    DeviceInfo::initSafeZone(screen);
    return result;
}

void Main::resetFields() {
    stageWidth = stageHeight = 0;
    scaleX = scaleY = 1;
    bottomBackgroundBorderIOS = 0;
    REMOTE_CONFIG = nullptr;
    SantaEventConfig = nullptr;
    acceptedPPEvent.reset();
    main = nullptr;
    g_screen = {};
    g_iOSBottomOffset = 0;
    DisplayScale::reset();
}

// The fields go back to their start with every other service, or alone by
// ServiceContext::reset<Main>().
const bool Main::_resetRegistered =
    platform::core::ServiceContext::atReset<Main>(&Main::resetFields);
