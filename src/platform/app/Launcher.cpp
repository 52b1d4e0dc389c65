#include "platform/app/Launcher.h"

#include <SDL.h>

#include <iostream>
#include <random>

#include "platform/app/QuitSignals.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/device/DataFolder.h"
#include "platform/device/SystemDeviceFacts.h"
#include "platform/store/Store.h"

namespace platform::app {

Launcher::Launcher(std::string productName, int buildVersion)
    : _product(std::move(productName)), _build(buildVersion), _out(&std::cout), _err(&std::cerr) {}

void Launcher::addDemo(std::string name, Scene scene) {
    _demos[std::move(name)] = std::move(scene);
}

std::string Launcher::versionText() const {
    return _product + " (build " + std::to_string(_build) + ")";
}

RuntimeConfig Launcher::runtimeConfig(const LaunchOptions& o, const std::string& title) {
    RuntimeConfig c;
    c.title = title;
    c.width = o.windowWidth;
    c.height = o.windowHeight;
    c.fullscreen = o.fullscreen;
    c.headless = o.headless;
    c.headlessStartMs = o.dateMs;
    return c;
}

std::optional<int> Launcher::framesToRun(const LaunchOptions& o, int scriptLastFrame) {
    if (o.frames)
        return o.frames;
    if (!o.headless)
        return std::nullopt;
    return scriptLastFrame > 0 ? scriptLastFrame : DEFAULT_HEADLESS_FRAMES;
}

int Launcher::main(int argc, char** argv, const Scene& game) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return main(args, game);
}

int Launcher::main(const std::vector<std::string>& args, const Scene& game) {
    auto parsed = CommandLine::parse(args);
    if (!parsed.ok()) {
        *_err << "glimmerfall2: " << parsed.error << "\n(see glimmerfall2 --help)\n";
        return parsed.exitCode;
    }
    return run(parsed.options, game);
}

int Launcher::run(const LaunchOptions& o, const Scene& game) {
    if (o.help) {
        *_out << versionText() << "\n" << CommandLine::usage("glimmerfall2");
        return 0;
    }
    if (o.version) {
        *_out << versionText() << "\n";
        return 0;
    }
    const Scene* scene = &game;
    if (!o.demo.empty()) {
        auto it = _demos.find(o.demo);
        if (it == _demos.end()) {
            std::string known;
            for (auto& [name, s] : _demos)
                known += (known.empty() ? "" : ", ") + name;
            *_err << "glimmerfall2: --demo: unknown demo '" << o.demo << "' (known: " << known
                  << ")\n";
            return CommandLine::USAGE_ERROR;
        }
        scene = &it->second;
    }
    if (!*scene) {
        *_err << "glimmerfall2: nothing to run\n";
        return 1;
    }

    std::optional<Script> script;
    if (!o.scriptFile.empty()) {
        try {
            script = Script::load(o.scriptFile);
        } catch (const ScriptError& e) {
            *_err << "glimmerfall2: --script: " << e.what() << "\n";
            return CommandLine::USAGE_ERROR;
        }
    }

    // A headless run repeats without --seed too; a player's run differs every time.
    if (o.seed) {
        core::Random::global().seed(*o.seed);
    } else if (o.headless) {
        core::Random::global().seed(HEADLESS_SEED);
    } else {
        std::random_device device;
        core::Random::global().seed((static_cast<std::uint64_t>(device()) << 32) ^ device());
    }
    // One data folder for the installation's files, the save store and application storage.
    if (!o.dataDir.empty()) {
        device::DataFolder::set(o.dataDir);
        store::Store::setDataFolder(device::DataFolder::get());
    }
    assets::AssetPaths::setStorageDirectory(device::DataFolder::get());
    // Nothing reaches the loudspeakers; sounds and music still run their course.
    if (o.mute)
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);

    // SIGTERM and SIGINT end the run through the shutdown below, never halfway through a frame.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    QuitSignals::install();
    struct RestoreSignals {
        ~RestoreSignals() { QuitSignals::restore(); }
    } restoreSignals;

    const RuntimeConfig config = runtimeConfig(o, _product);
    // Before the work started ahead below, which runs on threads of its own.
    Runtime::prepareEnvironment(config);
    if (scene == &game && _beforeGameOpens)
        _beforeGameOpens(config);
    Runtime runtime(config);
    // Whatever way the run ends, the game ends in the runtime's one order before the runtime
    // goes (workers joined, then the game, then the queues).
    struct Shutdown {
        Runtime& runtime;
        ~Shutdown() { runtime.shutdown(); }
    } shutdown{runtime};
    if (!runtime.open()) {
        *_err << "glimmerfall2: " << runtime.lastError() << "\n";
        return 1;
    }
    // On the desktop the game's window is the phone's screen: the device facts report its size.
    auto publishScreen = [](int w, int h) {
        if (auto facts =
                std::dynamic_pointer_cast<device::SystemDeviceFacts>(device::DeviceFacts::shared()))
            facts->setFullScreenSize(device::ScreenSize{w, h});
    };
    publishScreen(runtime.viewportWidth(), runtime.viewportHeight());
    runtime.addResizeListener(publishScreen);
    if (script)
        runtime.setScript(*script);
    if (!o.screenshotFile.empty())
        runtime.requestScreenshot(o.screenshotFile, o.screenshotAt.value_or(0));
    try {
        (*scene)(runtime, o);
    } catch (const std::exception& e) {
        *_err << "glimmerfall2: could not start: " << e.what() << "\n";
        return 1;
    }
    int rc = runtime.run(framesToRun(o, script ? script->lastFrame() : 0));
    if (!runtime.waitFailure().empty())
        *_err << "glimmerfall2: " << runtime.waitFailure() << "\n";
    if (runtime.failedScreenshots() > 0) {
        *_err << "glimmerfall2: " << runtime.failedScreenshots()
              << " screenshot(s) could not be written (see the log)\n";
        return rc ? rc : 1;
    }
    return rc;
}

}  // namespace platform::app
