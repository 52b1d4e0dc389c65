#pragma once
// From the process flags to a running runtime: parses them, answers --help and --version,
// prepares the process (random seed, data folder, sound), opens the runtime, starts the chosen
// scene (the game, or a demo by name) and runs the frame loop.
//
// Exit codes: 0 done; 1 the runtime could not start, the scene failed to start, a screenshot
// could not be written or a headless run stopped waiting for background work; 2 a bad flag, an
// unknown demo or a bad script.
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "platform/app/CommandLine.h"
#include "platform/app/Runtime.h"

namespace platform::app {

class Launcher {
public:
    using Scene = std::function<void(Runtime& runtime, const LaunchOptions& options)>;
    // Headless runs without --frames or a script stop after this many frames.
    static constexpr int DEFAULT_HEADLESS_FRAMES = 60;
    // The seed of headless runs without --seed.
    static constexpr std::uint64_t HEADLESS_SEED = 0;

    Launcher(std::string productName, int buildVersion);
    void addDemo(std::string name, Scene scene);
    // Runs just before the runtime opens (the window and its GL context: the slowest step of the
    // start), when the game is the scene: work that needs only the window's size can start
    // beside it. Demos run without it.
    using BeforeOpen = std::function<void(const RuntimeConfig& config)>;
    void setBeforeGameOpens(BeforeOpen call) { _beforeGameOpens = std::move(call); }

    // The whole process: flags from argv, then run(). `game` runs unless --demo names a demo.
    int main(int argc, char** argv, const Scene& game);
    int main(const std::vector<std::string>& args, const Scene& game);
    // With parsed options; messages go to `out` and `err`.
    int run(const LaunchOptions& options, const Scene& game);

    // "Glimmerfall 2 (build 374)".
    std::string versionText() const;
    static RuntimeConfig runtimeConfig(const LaunchOptions& options, const std::string& title);
    // How many frames to run: --frames, else headless the script's last frame or the default,
    // else until the window closes (nothing).
    static std::optional<int> framesToRun(const LaunchOptions& options, int scriptLastFrame);

    // Where messages go (tests capture them).
    void setStreams(std::ostream& out, std::ostream& err) {
        _out = &out;
        _err = &err;
    }

private:
    std::string _product;
    int _build;
    std::map<std::string, Scene> _demos;
    BeforeOpen _beforeGameOpens;
    std::ostream* _out;
    std::ostream* _err;
};

}  // namespace platform::app
