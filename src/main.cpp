// The process entry: flags, the runtime, then the game (or a platform demo with --demo).
#include <memory>

#include "Main.h"
#include "platform/app/Launcher.h"
#include "platform/app/demo/DisplayDemo.h"
#include "orrinFramework/device/DisplayScale.h"
#include "orrinFramework/device/ScreenShape.h"
#include "platform/assets/AssetPaths.h"
#include "platform/store/Store.h"
#include "project/app/Application.h"
#include "project/config/BackendSettings.h"
#include "project/config/Config.h"
#include "project/managers/LockalLevelsManager.h"
#include "project/managers/PackedLevelsAhead.h"
#include "project/preloader/CommonLoad.h"
#include "project/preloader/Preloader.h"

namespace {

// The game on the open runtime: Main runs the start-up sequence before the first frame and
// lives as long as the frame loop.
std::unique_ptr<Main> g_main;

void runGame(platform::app::Runtime& runtime, const platform::app::LaunchOptions& options) {
    project::config::BackendSettings::load(platform::assets::AssetPaths::applicationDirectory());
    // Only a developer build accepts --dev-tools; the application then makes the cheat panel.
    project::app::Application::withDevTools = options.devTools;
    project::managers::LockalLevelsManager::runAtStart = options.reshuffleLevels;
    project::app::Application::withLevelResave = options.resaveLevels;
    project::app::Application::withLevelUpload = options.uploadLevels;
    // The game goes after the workers have stopped and before the runtime closes.
    runtime.addShutdownListener([] { g_main.reset(); });
    g_main = std::make_unique<Main>(runtime);
}

}  // namespace

int main(int argc, char** argv) {
    platform::app::Launcher launcher("Glimmerfall 2", project::config::Config::VERSION);
    launcher.addDemo("display", &platform::app::demo::DisplayDemo::start);
    // While the window and its GL context are made, the save store opens (a new database
    // waits for the disk several times), the packed level file is parsed, the launch picture is
    // decoded and the common assets start decoding, for the window's size (full-screen sizes
    // are not known yet).
    launcher.setBeforeGameOpens([](const platform::app::RuntimeConfig& config) {
        platform::store::Store::openDeviceAhead();
        project::managers::PackedLevelsAhead::start();
        if (!config.fullscreen && config.height > 0) {
            project::preloader::Preloader::decodeAhead(
                config.width, config.height,
                orrinFramework::device::isPhoneLongFor(config.width, config.height));
            project::preloader::CommonLoad::prefetchFor(
                orrinFramework::device::DisplayScale::scaleFactorFor(config.height));
        }
    });
    const int code = launcher.main(argc, argv, runGame);
    g_main.reset();
    return code;
}
