#pragma once
// The application hub, reached as Application::instance() and as app() from every Controller.
//
// It builds every manager of the shell once (initialize), in a fixed order, and keeps each in a
// public field for the life of the process; it decides the first screen, and handles focus,
// going to the background and coming back. The back key is swallowed: it never leaves the game.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::assets {
class AssetManager;
}
namespace platform::display {
class TextureAtlas;
class EventDispatcher;
}  // namespace platform::display
namespace project::data {
class AppData;
}
namespace project::config {
class GamePlayConfig;
}
namespace project::sound {
class SoundManager;
class MusicManager;
}  // namespace project::sound
namespace orrinFramework::managers {
class DeactivationManager;
}

namespace project::managers::rewardedAds {
class RewardedAdsManager;
}

namespace orrinFramework::managers {
class PrivacyManager;
class AdManager;
}  // namespace orrinFramework::managers
namespace orrinFramework::util {
class EventSender;
}
namespace platform::app {
class Runtime;
}
namespace platform::device {
class Lifecycle;
}
namespace platform::store {
class Store;
}
namespace platform::display {
class DisplayObjectContainer;
}
namespace zentrope::display {
class LibraryZentrope;
}
namespace project::managers {
class ProjectAPIConnector;
class OnlineTimeManager;
class LockalLevelsManager;
class LocalNotificationManager;
}  // namespace project::managers
namespace project::cloud::appleSignIn {
class AppleSignInManager;
}
namespace project::managers::endlessLevels {
class EndlessLevelsController;
}
namespace project::managers::statistic {
class StatisticManager;
}
namespace project::managers::rateUs {
class RateUsManager;
}
namespace project::util {
class LogHelper;
class TextManager;
}  // namespace project::util
namespace project::location::managers {
class ImageLoader;
}
namespace project::facebook {
class FbHelper;
class FbManager;
class FbProfilePicture;
}  // namespace project::facebook
namespace project::cloud {
class CloudManager;
class ParseDB;
}  // namespace project::cloud
namespace project::specialEvents {
class SpecialEventsManager;
}
namespace project::specialEvents::xmasGift {
class SantaQuestEventManager;
}
namespace project::screen {
class Screen;
class ScreenManager;
}  // namespace project::screen
namespace project::preloader {
class CommonLoad;
class ResourceManager;
}  // namespace project::preloader
namespace project::cheats {
class Cheats;
}
namespace project::dataBaseManager {
class DataBaseManager;
}

namespace project::app {

class AppLayers;
class AppLooper;
class GameBlocker;

class Application {
public:
    // Created on first access; creating it only sets the field defaults.
    static Application& instance();
    // Throws away the instance (tests); the next access makes a fresh one.
    static void resetInstance();

    static constexpr double MAX_ALPHA = 0.999;

    // Sound effects, music, and the manager that pauses them with the application.
    std::shared_ptr<sound::SoundManager> snd;
    std::shared_ptr<sound::MusicManager> mus;
    std::shared_ptr<orrinFramework::managers::DeactivationManager> deactivateManager;

    // Assets of the current screen.
    std::shared_ptr<platform::assets::AssetManager> assets;
    // Assets of the start-up load, kept for the whole run.
    std::shared_ptr<platform::assets::AssetManager> commonAssets;
    // The atlas "common".
    std::shared_ptr<platform::display::TextureAtlas> commonAtlas;
    std::shared_ptr<AppLayers> layers;
    std::shared_ptr<data::AppData> data;
    std::shared_ptr<config::GamePlayConfig> gameConfig;
    // Made by initialize(); the remote configuration hands it its values once it exists.
    std::shared_ptr<managers::rewardedAds::RewardedAdsManager> rewardedAdsManager;

    // --- the application shell (hub) ---------------------------------------------------------
    // Sections: start-up; fields built by initialize; state; events; operations; handlers.

    // What Services::makeApiConnector starts as.
    static inline bool makeApiConnectorByDefault = true;
    // What Services::devTools starts as: the process was started with --dev-tools.
    static inline bool withDevTools = false;
    // What Services::resaveLevels and uploadLevels start as: --dev-resave-levels and
    // --dev-upload-levels (developer builds only).
    static inline bool withLevelResave = false;
    static inline bool withLevelUpload = false;
    // Where initialize listens; each empty one is taken from the process's runtime.
    struct Services {
        platform::device::Lifecycle* lifecycle = nullptr;
        platform::app::Runtime* runtime = nullptr;
        // The display framework's stage the frame loop listens on.
        std::weak_ptr<platform::display::EventDispatcher> stage;
        // Where the save store keeps its record (the device's store when empty).
        std::shared_ptr<platform::store::Store> store;
        // The API connector is one per process for good; false leaves it unmade (test processes
        // that make their own), and the privacy manager then works without one.
        bool makeApiConnector = makeApiConnectorByDefault;
        // The developer tools: a developer build makes the cheat panel; a release build, which
        // refuses the flag, never does.
        bool devTools = withDevTools;
        // The level server's bulk tools, run once the common assets are in.
        bool resaveLevels = withLevelResave;
        bool uploadLevels = withLevelUpload;
    };
    // Builds every manager once, in a fixed order (later constructors read the fields that
    // earlier steps set), and starts the common load; called once by Game::launchApp.
    void initialize(std::shared_ptr<platform::display::DisplayObjectContainer> appRoot,
                    Services services);
    void initialize(std::shared_ptr<platform::display::DisplayObjectContainer> appRoot);
    // Told the name of each step of initialize as it is done (tests follow the order).
    static inline std::function<void(const char* step)> onInitializeStep;

    std::shared_ptr<platform::display::DisplayObjectContainer> appRoot;
    std::shared_ptr<AppLooper> looper;
    std::shared_ptr<screen::ScreenManager> screenManager;
    std::shared_ptr<preloader::ResourceManager> resourceManager;
    std::shared_ptr<util::TextManager> textManager;
    // The start-up load; cleared at the first screen change.
    std::shared_ptr<preloader::CommonLoad> commonLoad;
    std::shared_ptr<managers::LockalLevelsManager> levelLoadManager;
    std::shared_ptr<GameBlocker> gameBlocker;
    // The game animation library (set when the common assets have loaded).
    std::shared_ptr<zentrope::display::LibraryZentrope> gameLib;
    std::shared_ptr<facebook::FbManager> fbManager;
    std::shared_ptr<facebook::FbHelper> fbHelper;
    std::shared_ptr<facebook::FbProfilePicture> fbProfilePicture;
    std::shared_ptr<location::managers::ImageLoader> imageLoaderForFriends;
    std::shared_ptr<location::managers::ImageLoader> imageLoaderForMe;
    std::shared_ptr<util::LogHelper> logHelper;
    std::shared_ptr<cloud::CloudManager> cloudManager;
    cloud::ParseDB* parseDB = nullptr;  // the cloud record writer's single instance
    std::shared_ptr<managers::OnlineTimeManager> onlineTimeManager;
    std::shared_ptr<cloud::appleSignIn::AppleSignInManager> appleSignIn;
    std::shared_ptr<managers::LocalNotificationManager> localNotificationManager;
    std::shared_ptr<managers::rateUs::RateUsManager> rateUsManager;
    std::shared_ptr<specialEvents::SpecialEventsManager> eventsManager;
    std::shared_ptr<specialEvents::xmasGift::SantaQuestEventManager> santaEventManager;
    std::shared_ptr<managers::ProjectAPIConnector> apiConnector;
    std::shared_ptr<orrinFramework::managers::PrivacyManager> privacyManager;
    std::shared_ptr<managers::statistic::StatisticManager> statisticManager;
    std::shared_ptr<managers::endlessLevels::EndlessLevelsController> endlessLevelsController;
    // The developer's cheat panel, when the developer tools run; empty otherwise.
    std::shared_ptr<::project::cheats::Cheats> cheats;
    // The development level server's client of a developer build (made at start-up); empty in a
    // player's build.
    std::shared_ptr<::project::dataBaseManager::DataBaseManager> dataBaseManager;
    // Created with the application: the bottom-banner switch and the full-screen ad call.
    const std::shared_ptr<orrinFramework::managers::AdManager> ads;

    // First level of the page the level browser shows, kept across screen changes.
    std::int32_t startLevelNumFromLevels = 1;
    // Modification date of the program file (ms since the epoch), when known.
    std::optional<std::int64_t> buildDate;
    bool isIAPPromoActive = false;
    // Moment of the last focus loss or move to the background (ms since the epoch).
    std::optional<std::int64_t> deactivateTimeStamp;
    std::string fbLocation;
    bool isIFAUpdated = false;
    // The first screen is up and the first gate has gone.
    bool wasLoadedToResponsiveState = false;
    bool isFirstLaunch() const { return _isFirstLaunch; }
    bool wasAppDeactivatedOnAndroid() const { return _wasAppDeactivatedOnAndroid; }
    bool wasAppFocusLostOnAndroid() const { return _wasAppFocusLostOnAndroid; }
    bool wasAndroidMusicResumed() const { return _wasAndroidMusicResumed; }

    // Raised with no argument on every handled return to the foreground.
    const std::shared_ptr<orrinFramework::util::EventSender> onActivatedEvent;
    // Raised with no argument when the application goes to the background.
    const std::shared_ptr<orrinFramework::util::EventSender> onDeActivatedEvent;
    // Raised once, when the first screen change is done (the splash goes).
    const std::shared_ptr<orrinFramework::util::EventSender> assetsLoadedEvent;
    const std::shared_ptr<orrinFramework::util::EventSender> onPlayerDecidedWithSavingErrorData;

    // The way every part switches screens.
    void changeScreen(std::shared_ptr<screen::Screen> screen, bool withGate = true);
    static std::string getDevicePlatform() { return "Android"; }
    static std::optional<std::string> getDeviceId();
    // For a paying player: no more ads for the rest of the process (the caller writes the
    // store).
    void disableAds();
    // The message after the first purchase: "congrats_all_levels" with "ads_removed" on the
    // current screen, when there is one.
    void showAdsAreRemovedDialog();
    // After a full-screen ad shown during a level: counts it (saved) and opens the no-ads
    // reminder on the current screen after the 1st, 51st, 101st ... counted ad.
    void tryToDisplayNoAdsDialog();
    // The first Facebook connect's reward: logged, recorded, two extra-time boosters, written,
    // and its free-bonus notice opened at once.
    void rewardUserForFacebook();
    // Boosters the cloud granted (counts in the order bomb, cross bomb, colour bomb, hammer,
    // extra time; already added): one free-bonus notice per kind given, in that order, on the
    // current screen, or on the first screen shown when none exists yet.
    void rewardUserWithBonus(const std::array<std::int32_t, 5>& counts);

    // The lifecycle handlers (public for the platform's events and for tests).
    void onFocusLost();
    void onFocusReceived();
    void onMoveToBackground();
    void onReturnToForeground();
    // The policy-accepted handler, also given to every policy check.
    void onAcceptedPP();
    // The common assets have loaded: language, event notifications, a pending native crash,
    // the first screen.
    void onCommonAssetsLoaded();

    // Minutes away after which a return refreshes the configuration, the sync and the events.
    static constexpr std::int64_t REFRESH_AFTER_MINUTES = 15;
    // The looper restarts this long after a return to the foreground (a runtime timer).
    static constexpr double LOOPER_RESTART_DELAY = 0.5;
    // The focus step runs this long after focus comes back (main animation clock).
    static constexpr double FOCUS_STEP_DELAY = 2.0;

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application();

private:
    Application();

    void step(const char* name);
    // The steps of initialize, as its comments number them.
    void listenToLifecycle();
    void startPrivacy();
    void startSound();
    void readSaveRecord();
    void startLevelsAndAudio();
    void startServices();
    void startEvents();
    void startPolicyServices();
    void startShell();
    void startGameConfig();
    void startCommonLoad();
    void startManagers();
    void startFrameLoopAndConsent();
    void onScreenChange(const std::shared_ptr<screen::Screen>& screen);
    void onResourceLoaded();
    void onFirstGateStep();
    void onConsentClosed();
    void showBottomBanner();

    Services _services;
    bool _isFirstLaunch = false;
    bool _wasAppDeactivatedOnAndroid = false;
    bool _wasAppFocusLostOnAndroid = false;
    bool _wasAndroidMusicResumed = false;
    bool _initialized = false;
    std::vector<std::uint64_t> _lifecycleListeners;
    std::shared_ptr<void> _backKeyGuard;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    // Free-bonus notices waiting for the first screen (item code, count).
    std::vector<std::pair<std::string, std::int32_t>> _pendingBonusNotices;
    void openPendingBonusNotices();
};

}  // namespace project::app
