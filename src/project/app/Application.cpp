#include "project/app/Application.h"

// Sections: 1. the instance  2. initialize  3. first screen and screen-change hooks
//           4. focus, background and foreground  5. operations

#include <chrono>
#include <filesystem>

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/managers/AdManager.h"
#include "orrinFramework/managers/DeactivationManager.h"
#include "orrinFramework/managers/PrivacyManager.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/platforms/BackKeyGuard.h"
#include "orrinFramework/util/EventSender.h"
#include "platform/app/Runtime.h"
#include "platform/assets/AssetManager.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/ServiceContext.h"
#include "platform/device/FontRegistry.h"
#include "platform/device/Lifecycle.h"
#include "platform/device/SystemDeviceFacts.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/store/Record.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/PropertyTweener.h"
#include "project/app/AppLayers.h"
#include "project/app/AppLooper.h"
#include "project/app/GameBlocker.h"
#if GF_DEV_TOOLS
#include "project/cheats/Cheats.h"
#include "project/dataBaseManager/DataBaseManager.h"
#endif
#include "project/cloud/CloudManager.h"
#include "project/cloud/Parse.h"
#include "project/cloud/ParseDB.h"
#include "project/cloud/appleSignIn/AppleSignInManager.h"
#include "project/common/accountDeletion/AccountDeletionManager.h"
#include "project/config/Config.h"
#include "project/config/GamePlayConfig.h"
#include "project/data/AppData.h"
#include "project/data/purchase/PurchaseGrant.h"
#include "project/dialog/BatchDialog.h"
#include "project/dialog/InfoDialog.h"
#include "project/dialog/NoAdsDialog.h"
#include "project/error/ErrorHandler.h"
#include "project/facebook/FbHelper.h"
#include "project/facebook/FbManager.h"
#include "project/facebook/FbProfilePicture.h"
#include "project/localization/Language.h"
#include "project/location/GameLocation.h"
#include "project/location/managers/ImageLoader.h"
#include "project/managers/LocalNotificationManager.h"
#include "project/managers/LockalLevelsManager.h"
#include "project/managers/OnlineTimeManager.h"
#include "project/managers/PrivacyPublisher.h"
#include "project/managers/ProjectAPIConnector.h"
#include "project/managers/endlessLevels/EndlessLevelsController.h"
#include "project/managers/rateUs/RateUsManager.h"
#include "project/managers/rewardedAds/RewardedAdsManager.h"
#include "project/managers/statistic/StatisticManager.h"
#include "project/preloader/CommonLoad.h"
#include "project/preloader/ResourceManager.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/mainMenu/MainMenu.h"
#include "project/sound/AlternativeDroidAudioIntruder.h"
#include "project/sound/ApplicationSound.h"
#include "project/sound/MusicManager.h"
#include "project/sound/SoundManager.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/xmasGift/SantaQuestEventManager.h"
#include "project/util/LogHelper.h"
#include "project/util/TextManager.h"

namespace project::app {

using orrinFramework::util::EventSender;
using platform::device::AppEvent;

// 1. The instance ------------------------------------------------------------------------------
namespace {
std::unique_ptr<Application>& holder() {
    // Made first, so that they are destroyed after the application: the music manager takes its
    // fades off the tweener as the application goes at exit, and the application stops
    // listening to the lifecycle.
    platform::tween::PropertyTweener::shared();
    platform::device::Lifecycle::shared();
    struct Slot {
        std::unique_ptr<Application> app;
    };
    return platform::core::ServiceContext::current().get<Slot>().app;
}

// The API connector is a singleton of the process: a hub made again (tests) links the same one.
std::shared_ptr<managers::ProjectAPIConnector> processConnector() {
    static std::shared_ptr<managers::ProjectAPIConnector> connector =
        std::make_shared<managers::ProjectAPIConnector>();
    return connector;
}

// The application's main program file, as the application descriptor names it.
constexpr const char* PROGRAM_FILE_NAME = "glimmerfall2";

// The device font "SF Pro Display": the packed file when there is one; any font stands in.
void registerEmbeddedFont() {
    namespace fs = std::filesystem;
    static constexpr const char* NAME = "SF Pro Display";
    auto& fonts = platform::device::FontRegistry::shared();
    if (fonts.isRegistered(NAME))
        return;
    const fs::path candidates[] = {
        platform::assets::AssetPaths::applicationDirectory() / "assets/fonts/SFProDisplay.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    std::error_code ec;
    for (const auto& file : candidates)
        if (fs::exists(file, ec) && fonts.registerFont(NAME, file).ok)
            return;
}
}  // namespace

Application::Application()
    : ads(std::make_shared<orrinFramework::managers::AdManager>()),
      onActivatedEvent(EventSender::create(this)),
      onDeActivatedEvent(EventSender::create(this)),
      assetsLoadedEvent(EventSender::create(this)),
      onPlayerDecidedWithSavingErrorData(EventSender::create(this)) {}

Application::~Application() {
    *_alive = false;
    // A runtime that has gone took its lifecycle service with it.
    const bool runtimeGone =
        _services.runtime && platform::app::Runtime::current() != _services.runtime;
    if (_services.lifecycle && !runtimeGone)
        for (auto id : _lifecycleListeners)
            _services.lifecycle->removeListener(id);
    if (_backKeyGuard)
        std::static_pointer_cast<orrinFramework::platforms::BackKeyGuard>(_backKeyGuard)->detach();
    if (looper)
        looper->stop();
}

Application& Application::instance() {
    auto& h = holder();
    if (!h)
        h.reset(new Application());  // private constructor: the factory is here
    return *h;
}

void Application::resetInstance() {
    holder().reset();
}

// 2. initialize --------------------------------------------------------------------------------
void Application::step(const char* name) {
    if (onInitializeStep)
        onInitializeStep(name);
}

void Application::initialize(std::shared_ptr<platform::display::DisplayObjectContainer> root) {
    initialize(std::move(root), Services{});
}

void Application::initialize(std::shared_ptr<platform::display::DisplayObjectContainer> root,
                             Services services) {
    if (_initialized)
        return;
    _initialized = true;
    _services = std::move(services);
    if (!_services.runtime)
        _services.runtime = platform::app::Runtime::current();
    if (!_services.lifecycle)
        _services.lifecycle = _services.runtime ? &_services.runtime->lifecycle()
                                                : &platform::device::Lifecycle::shared();
    if (_services.stage.expired() && _services.runtime)
        _services.stage = _services.runtime->stage();

    // The numbered steps, in their order (later constructors read what earlier ones set).
    listenToLifecycle();
    // 2. The root the display layers hang from.
    appRoot = std::move(root);
    step("appRoot");
    startPrivacy();
    startSound();
    readSaveRecord();
    startLevelsAndAudio();
    startServices();
    startEvents();
    startPolicyServices();
    startShell();
    startGameConfig();
    startCommonLoad();
    startManagers();
#if GF_DEV_TOOLS
    // Started with --dev-tools: the cheat panel, now that the managers exist.
    if (_services.devTools && !cheats)
        cheats = ::project::cheats::Cheats::create();
    // The level tools' client, whose designer access the level decoder's lists use too.
    if (!dataBaseManager) {
        dataBaseManager = ::project::dataBaseManager::DataBaseManager::create();
        ::project::dataBaseManager::DataBaseManager::serveEditor(dataBaseManager);
        if (gameConfig && gameConfig->levels) {
            const std::weak_ptr<::project::dataBaseManager::DataBaseManager> client =
                dataBaseManager;
            gameConfig->levels->serverAccess = [client] {
                const auto self = client.lock();
                const auto* settings = self ? self->settings() : nullptr;
                return settings ? settings->access() : managers::DevServerAccess{};
            };
        }
    }
#endif
    startFrameLoopAndConsent();
}

// 1. The native service's foreground and background, the runtime's focus; the back key.
void Application::listenToLifecycle() {
    auto& lifecycle = *_services.lifecycle;
    const std::weak_ptr<bool> alive = _alive;
    auto on = [&](AppEvent event, void (Application::*handler)()) {
        _lifecycleListeners.push_back(lifecycle.addListener(event, [this, alive, handler] {
            if (!alive.expired())
                (this->*handler)();
        }));
    };
    on(AppEvent::Foreground, &Application::onReturnToForeground);
    on(AppEvent::Background, &Application::onMoveToBackground);
    on(AppEvent::Deactivate, &Application::onFocusLost);
    on(AppEvent::Activate, &Application::onFocusReceived);
    if (_services.runtime)  // the runtime holds the guard weakly
        _backKeyGuard = orrinFramework::platforms::BackKeyGuard::attach(*_services.runtime);
    step("listeners");
}

// 3. The API connector and the privacy manager on it.
void Application::startPrivacy() {
    if (_services.makeApiConnector)
        apiConnector = processConnector();
    if (apiConnector) {
        auto& links = apiConnector->links();
        links.isAppResponsive = [] { return instance().wasLoadedToResponsiveState; };
        links.privacyManager =
            []() -> std::shared_ptr<orrinFramework::interfaces::IPrivacyManager> {
            return instance().privacyManager;
        };
        links.onUserIDsGathered = []() -> EventSender* {
            const auto& cloud = instance().cloudManager;
            return cloud ? cloud->onUserIDsGathered.get() : nullptr;
        };
        links.screenChangedEvent = []() -> EventSender* {
            const auto& screens = instance().screenManager;
            return screens ? screens->onChangeEvent.get() : nullptr;
        };
        links.updatePlayer = [] {
            if (auto* db = instance().parseDB)
                db->updatePlayer();
        };
        links.updateDevice = [] {
            if (auto* db = instance().parseDB)
                db->updateDevice();
        };
    }
    privacyManager = std::make_shared<orrinFramework::managers::PrivacyManager>(
        apiConnector,
        std::make_shared<managers::PrivacyPublisher>([] { DIZeroroRezor::initAdsProvider(); },
                                                     [] { DIZeroroRezor::hideNativeBannerAd(); }));
    step("privacyManager");
}

// 4.-5. Sound and music (silent without an audio device), the deactivation manager.
void Application::startSound() {
    snd = std::make_shared<sound::SoundManager>();
    mus = std::make_shared<sound::MusicManager>(snd);
    step("sound");
    deactivateManager = std::make_shared<orrinFramework::managers::DeactivationManager>(
        std::make_shared<sound::ApplicationSound>());
    step("deactivateManager");
}

// 6. The save store: a first launch is a record without "wasPlay".
void Application::readSaveRecord() {
    data = std::make_shared<data::AppData>(_services.store);
    data->initialize();
    _isFirstLaunch = data->wasFirstLaunch();
    step("data");
}

// 7.-9. The endless levels, the native audio bridge, the saved mute switches.
void Application::startLevelsAndAudio() {
    endlessLevelsController = std::make_shared<managers::endlessLevels::EndlessLevelsController>();
    endlessLevelsController->start();
    step("endlessLevelsController");
    sound::AlternativeDroidAudioIntruder::initialise();
    step("audioBridge");
    snd->setMuted(data->sndMuted());
    mus->setMuted(data->musMuted());
    step("muted");
}

// 10. The log helper, picture loaders, cloud, sign-in, online time, statistics.
void Application::startServices() {
    logHelper = std::make_shared<util::LogHelper>();
    imageLoaderForFriends = std::make_shared<location::managers::ImageLoader>();
    imageLoaderForMe = std::make_shared<location::managers::ImageLoader>();
    fbProfilePicture = std::make_shared<facebook::FbProfilePicture>();
    parseDB = &cloud::ParseDB::instance();
    cloudManager = std::make_shared<cloud::CloudManager>();
    // Boosters granted by the cloud are announced by the notices.
    cloud::CloudManager::rewardUserWithBonus = [](const std::array<std::int32_t, 5>& counts) {
        Application::instance().rewardUserWithBonus(counts);
    };
    appleSignIn = std::make_shared<cloud::appleSignIn::AppleSignInManager>();
    onlineTimeManager =
        std::make_shared<managers::OnlineTimeManager>(*onActivatedEvent, *onDeActivatedEvent);
    statisticManager = std::make_shared<managers::statistic::StatisticManager>();
    step("services");
}

// 11. The special events, rate-us, the first refresh of the events.
void Application::startEvents() {
    eventsManager = std::make_shared<specialEvents::SpecialEventsManager>();
    eventsManager->init();
    rateUsManager = std::make_shared<managers::rateUs::RateUsManager>();
    santaEventManager = eventsManager->XmasEvent;
    // A chest's boosters whose flight the last process did not finish.
    specialEvents::xmasGift::SantaQuestEventManager::payOwedChestGifts();
    eventsManager->refreshData();
    step("eventsManager");
}

// 12. With the policy accepted: Facebook (the helper first: it refuses to follow the
// manager), the first cloud sync, the notification permission.
void Application::startPolicyServices() {
    if (privacyManager->isPolicyAccepted()) {
        if (!fbHelper)
            fbHelper = std::make_shared<facebook::FbHelper>(fbManager != nullptr);
        if (!fbManager) {
            fbManager = std::make_shared<facebook::FbManager>();
            fbManager->init();
        }
        cloudManager->sync(true);
        if (data->offlineSessionsCount >= 1)
            DIZeroroRezor::tryToAskNotificationsAuthorisation();
        step("policyAccepted");
    }
}

// 13.-16. The blocker, ads after a purchase, the frame loop and layers, the level loader.
void Application::startShell() {
    gameBlocker = std::make_shared<GameBlocker>();
    step("gameBlocker");
    ads->connect(
        [](const std::string& location, double timeout, std::function<void(bool)> onContinue,
           std::function<void()> onStartShow) {
            DIZeroroRezor::showFullscreenAd(location, std::move(onContinue), std::move(onStartShow),
                                            timeout);
        },
        deactivateManager);
    if (data->wasAnyPurchase)
        disableAds();
    step("disableAds");
    looper = std::make_shared<AppLooper>(_services.stage);
    layers = std::make_shared<AppLayers>(*appRoot);
    step("looperAndLayers");
    levelLoadManager = std::make_shared<managers::LockalLevelsManager>();
#if GF_DEV_TOOLS
    // Only the developer's flag runs it; a failure is in the log.
    if (managers::LockalLevelsManager::runAtStart)
        levelLoadManager->loadLevelsFromLockal();
#endif
    step("levelLoadManager");
}

// 17. The game constants and the level decoder (it reads the level file).
void Application::startGameConfig() {
    gameConfig = std::make_shared<config::GamePlayConfig>();
    gameConfig->init();
    step("gameConfig");
}

// 18. The common load starts; it reports on a later frame.
void Application::startCommonLoad() {
    const std::weak_ptr<bool> alive = _alive;
    commonLoad = preloader::CommonLoad::create();
    commonLoad->loadedEvent->addListener([alive] {
        if (!alive.expired())
            instance().onCommonAssetsLoaded();
    });
    step("commonLoad");
}

// 19.-21. The resource, screen and text managers and their hooks, rewarded ads.
void Application::startManagers() {
    const std::weak_ptr<bool> alive = _alive;
    resourceManager = std::make_shared<preloader::ResourceManager>();
    screenManager = std::make_shared<screen::ScreenManager>();
    textManager = std::make_shared<util::TextManager>();
    step("managers");
    screenManager->onChangeEvent->addListener(
        [alive](const EventSender::Sender&, const EventSender::Argument& argument) {
            if (alive.expired())
                return;
            if (const auto* s = std::any_cast<std::shared_ptr<screen::Screen>>(&argument))
                instance().onScreenChange(*s);
        });
    resourceManager->loadedEvent->addListener([alive] {
        if (!alive.expired())
            instance().onResourceLoaded();
    });
    step("hooks");
    rewardedAdsManager = std::make_shared<managers::rewardedAds::RewardedAdsManager>();
    step("rewardedAdsManager");
}

// 22.-25. The frame loop starts, the device font, the banner, the privacy manager.
void Application::startFrameLoopAndConsent() {
    const std::weak_ptr<bool> alive = _alive;
    looper->init();
    step("looperInit");
    registerEmbeddedFont();
    step("font");
    if (ads->isBottomAds && privacyManager->isPolicyAccepted())
        showBottomBanner();
    step("banner");
    privacyManager->init();
    privacyManager->consentClosed().addListener([alive] {
        if (!alive.expired())
            instance().onConsentClosed();
    });
    step("privacyInit");
}

// 3. First screen and screen-change hooks ------------------------------------------------------
void Application::onCommonAssetsLoaded() {
    if (commonLoad && commonLoad->gameLib)
        gameLib = commonLoad->gameLib;
#if GF_DEV_TOOLS
    if (cheats)
        cheats->onCommonLoaded();
    if (dataBaseManager && _services.resaveLevels)
        dataBaseManager->fixAllRavuradeLevelsWithVersions();
    if (dataBaseManager && _services.uploadLevels)
        dataBaseManager->saveLevelRecursion();
#endif

    // The texts in the chosen language; on a first launch the device's language.
    localization::Language::setStore(data);
    const auto& common =
        commonAssets ? commonAssets : (commonLoad ? commonLoad->assetManager() : nullptr);
    localization::Language::initLanguage(
        common ? common->getXml(preloader::CommonLoad::LOCALIZATION_XML) : nullptr, _isFirstLaunch,
        platform::device::SystemDeviceFacts().preferredLanguages());

    localNotificationManager = managers::LocalNotificationManager::create(onDeActivatedEvent);
    error::ErrorHandler::tryToShowPendingNativeCrash();

    std::error_code ec;
    const auto program = platform::assets::AssetPaths::applicationDirectory() / PROGRAM_FILE_NAME;
    const auto time = std::filesystem::last_write_time(program, ec);
    // Converted, not measured against the wall clock: the same program gives the same date.
    if (!ec)
        buildDate = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::file_clock::to_sys(time).time_since_epoch())
                        .count();

    // A new player goes straight into level 1. The level screen comes with the board; until
    // then both roads lead to the main menu.
    if (_isFirstLaunch)
        data->levelNum = 1;
    // The store, once the texts are there: a purchase kept from an earlier run is granted now.
    data::purchase::PurchaseGrant::current().attach(data::purchase::PurchaseGrant::startStore());
    changeScreen(screen::mainMenu::MainMenu::create());
}

void Application::onScreenChange(const std::shared_ptr<screen::Screen>& incoming) {
    if (commonLoad) {  // the first screen change
        commonLoad->remove();
        commonLoad.reset();
    }
    if (incoming && resourceManager)
        resourceManager->loadResource(incoming->name,
                                      preloader::ResourceManager::kindOf(incoming->name));
}

void Application::onResourceLoaded() {
    if (screenManager)
        screenManager->onResourceLoaded();
    if (wasLoadedToResponsiveState)
        return;
    // The splash goes once the first screen is there: no gate covers the change yet, so taking
    // it away at the change itself would show the empty stage while the screen's assets load.
    assetsLoadedEvent->dispatch();
    // The first screen is drawn in this frame; the note comes at the start of the next one (the
    // start-up measurement waits for it).
    if (auto* runtime = _services.runtime)
        runtime->timers().setTimeout(
            0, [] { platform::core::Log::info("app", "first screen drawn"); });
    // The application is responsive once the gate that brought the first screen has opened and
    // gone; without a gate, as soon as that screen is added.
    if (screenManager && screenManager->gate)
        screenManager->gateGoneEvent->listenOnce([] { instance().onFirstGateStep(); });
    else
        onFirstGateStep();
}

void Application::onFirstGateStep() {
    if (wasLoadedToResponsiveState)
        return;
    wasLoadedToResponsiveState = true;
    if (!common::accountDeletion::AccountDeletionManager::getInstance().accountDeleted)
        privacyManager->onFirstGateDestroyed([] { instance().onAcceptedPP(); });
}

void Application::onAcceptedPP() {
    if (cloudManager) {
        if (!fbHelper)
            fbHelper = std::make_shared<facebook::FbHelper>(fbManager != nullptr);
        if (!fbManager) {
            fbManager = std::make_shared<facebook::FbManager>();
            fbManager->init();
        }
        cloudManager->sync(true);
        privacyManager->checkGDPR();
    }
    if (Main::acceptedPPEvent)
        Main::acceptedPPEvent->dispatch();
}

void Application::onConsentClosed() {
    if (privacyManager->isPolicyAccepted() && ads->isBottomAds)
        showBottomBanner();
}

void Application::showBottomBanner() {
    DIZeroroRezor::showNativeBannerAd(DIZeroroRezor::BANNERAD_BOTTOM_RECT);
}

// 4. Focus, background and foreground ----------------------------------------------------------
void Application::onFocusLost() {
    _wasAppFocusLostOnAndroid = true;
    if (deactivateManager && deactivateManager->canChangeActivateState())
        deactivateManager->setShouldBeMusic(mus && !mus->muted());
    deactivateTimeStamp = platform::core::Clock::device().nowMs();
    _wasAndroidMusicResumed = false;
}

void Application::onMoveToBackground() {
    if (!deactivateManager || !deactivateManager->deactivate())
        return;
    _wasAppDeactivatedOnAndroid = true;
    deactivateTimeStamp = platform::core::Clock::device().nowMs();
    if (data)
        data->onDeactivate();
    if (looper)
        looper->stop();
    onDeActivatedEvent->dispatch();
}

void Application::onReturnToForeground() {
    if (!deactivateManager || !deactivateManager->canChangeActivateState())
        return;
    _wasAppFocusLostOnAndroid = false;
    _wasAppDeactivatedOnAndroid = false;
    if (deactivateManager->shouldBeMusic())
        _wasAndroidMusicResumed = true;
    deactivateManager->activate();
    privacyManager->checkPolicyAcceptance([] { instance().onAcceptedPP(); });

    if (!_services.runtime && !platform::app::Runtime::current()) {
        if (parseDB)
            parseDB->saveErrorData(config::Config::VERSION,
                                   "Application::onReturnToForeground: no display framework "
                                   "instance",
                                   "", 1);
        return;
    }

    const std::weak_ptr<bool> alive = _alive;
    auto* runtime = _services.runtime ? _services.runtime : platform::app::Runtime::current();
    runtime->timers().setTimeout(LOOPER_RESTART_DELAY, [alive] {
        if (!alive.expired() && instance().looper)
            instance().looper->start();
    });

    if (auto* level = location::GameLocation::instance())
        if (!level->isCompleted && !level->isDefeated && !level->isPreDefeated &&
            !level->isPaused && level->pauseEvent && privacyManager->isPolicyAccepted())
            level->pauseEvent->dispatch();

    onActivatedEvent->dispatch();

    if (ads->isBottomAds && !privacyManager->consentOpen())
        showBottomBanner();

    if (deactivateTimeStamp) {
        const auto awayMs = platform::core::Clock::device().nowMs() - *deactivateTimeStamp;
        if (awayMs / 60000 >= REFRESH_AFTER_MINUTES) {
            cloud::Parse::RequestConfig();
            if (privacyManager->isPolicyAccepted()) {
                if (cloudManager)
                    cloudManager->sync(true);
                else if (parseDB)
                    parseDB->saveErrorData(config::Config::VERSION,
                                           "cloudManager == null in onActivate()", "", 1);
            }
            if (eventsManager)
                eventsManager->refreshData();
        }
    }
    managers::rewardedAds::RewardedAdsManager::refreshRVAttempts();
}

void Application::onFocusReceived() {
    if (!_wasAppFocusLostOnAndroid)
        return;
    // The native black-screen repair after a focus loss has nothing to mend on a desktop GL
    // surface: the runtime redraws the whole stage every frame.
    if (_wasAppDeactivatedOnAndroid)
        return;
    const std::weak_ptr<bool> alive = _alive;
    orrinFramework::motion::MainJuggler::get().delayCall(
        [alive] {
            if (alive.expired())
                return;
            auto& a = instance();
            if (!a._wasAppFocusLostOnAndroid || a._wasAppDeactivatedOnAndroid)
                return;
            a._wasAppFocusLostOnAndroid = false;
            if (a.deactivateTimeStamp && a.deactivateManager &&
                a.deactivateManager->shouldBeMusic() &&
                a.deactivateManager->canChangeActivateState() && a.mus) {
                a.mus->setMuted(false);
                if (!a._wasAndroidMusicResumed &&
                    sound::AlternativeDroidAudioIntruder::isMusicAvailable())
                    a.mus->replayCurrentMusic();
            }
        },
        FOCUS_STEP_DELAY);
}

// 5. Operations --------------------------------------------------------------------------------
void Application::changeScreen(std::shared_ptr<screen::Screen> screen, bool withGate) {
    if (screenManager)
        screenManager->changeScreen(std::move(screen), withGate);
}

std::optional<std::string> Application::getDeviceId() {
    return DIZeroroRezor::getDeviceID();
}

void Application::disableAds() {
    if (data)
        data->wasAnyPurchase = true;
    config::Config::CONFIG()["paid"] = true;
    ads->isBottomAds = false;
    // The publisher's record marks the paying player: no more push sales, only deals for all.
    if (const auto record = DIZeroroRezor::saveRecord();
        record && record->value("payinguser", false) != true) {
        record->set("payinguser", true);
        DIZeroroRezor::saveData();
    }
    DIZeroroRezor::disableBannerAds();
    DIZeroroRezor::disableFSAds();
}

void Application::showAdsAreRemovedDialog() {
    if (screenManager && screenManager->currentScreen)
        screenManager->currentScreen->addDialog(
            dialog::Dialog::create<dialog::InfoDialog>("congrats_all_levels", "ads_removed"));
}

void Application::tryToDisplayNoAdsDialog() {
    if (!data)
        return;
    data->adsCount += 1;
    data->write();
    const auto screen = screenManager ? screenManager->currentScreen : nullptr;
    if (data->adsCount % config::GamePlayConfig::ADS_PER_NO_AD_DIALOG == 1 && screen &&
        !screen->isDisposed)
        screen->addDialog(dialog::Dialog::create<dialog::NoAdsDialog>());
}

void Application::rewardUserForFacebook() {
    if (cloudManager)
        cloudManager->logFbConnect(fbLocation);
    if (!data)
        return;
    data->wasFBConnected = true;
    data->setTimeCount(data->timeCount() + config::GamePlayConfig::FB_BONUS_COUNT);
    data->write();
    if (screenManager && screenManager->currentScreen)
        screenManager->currentScreen->addDialog(dialog::Dialog::create<dialog::BatchDialog>(
            "CONTINUES", config::GamePlayConfig::FB_BONUS_COUNT, "free_bonus_desc_2"));
}

void Application::rewardUserWithBonus(const std::array<std::int32_t, 5>& counts) {
    static constexpr const char* CODES[] = {"BOMBS", "CROSS_BOMBS", "COLOR_BOMBS", "HAMMER",
                                            "CONTINUES"};
    for (std::size_t i = 0; i < counts.size(); ++i)
        if (counts[i] > 0)
            _pendingBonusNotices.emplace_back(CODES[i], counts[i]);
    if (screenManager && screenManager->currentScreen && !screenManager->currentScreen->isDisposed)
        openPendingBonusNotices();
    else if (screenManager && !_pendingBonusNotices.empty())
        screenManager->screenAddedEvent->addListener(this, &Application::openPendingBonusNotices);
}

void Application::openPendingBonusNotices() {
    if (screenManager)
        screenManager->screenAddedEvent->removeListener(this,
                                                        &Application::openPendingBonusNotices);
    const auto screen = screenManager ? screenManager->currentScreen : nullptr;
    if (!screen)
        return;
    const auto pending = std::move(_pendingBonusNotices);
    _pendingBonusNotices.clear();
    for (const auto& [code, count] : pending)
        screen->addDialog(
            dialog::Dialog::create<dialog::BatchDialog>(code, count, "free_bonus_desc"));
}

}  // namespace project::app
