#pragma once
// The application hub, reached as Application::instance() and as app() from every Controller.
//
// This is the part of the hub that the framework's base classes read: the instance rule and the
// fields behind Controller's accessors. Building the managers (initialize), the first screen,
// the lifecycle handlers and the events arrive with the application shell.
#include <memory>

namespace platform::assets {
class AssetManager;
}
namespace platform::display {
class TextureAtlas;
}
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

namespace project::app {

class AppLayers;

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

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application();

private:
    Application();
};

}  // namespace project::app
