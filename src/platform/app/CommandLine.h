#pragma once
// The process flags. Parsing never exits the process: it returns what to do, so that the entry
// decides and tests can drive every case.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::app {

// What the flags ask for. Absent optional values mean "not given".
struct LaunchOptions {
    int windowWidth = 1024;
    int windowHeight = 768;
    bool windowGiven = false;
    bool fullscreen = false;
    bool headless = false;
    std::optional<int> frames;        // run this many frames, then quit
    std::string screenshotFile;       // read back the picture at the screenshot frame
    std::optional<int> screenshotAt;  // frame of the screenshot (default: the last frame)
    std::string scriptFile;           // timed taps, drags and keys (see Script.h)
    std::string dataDir;              // replaces the user data folder
    std::optional<std::uint64_t> seed;
    std::optional<std::int64_t> dateMs;  // headless device date at frame 0 (ms since 1970, UTC)
    bool mute = false;
    std::string demo;              // a platform demo scene instead of the game
    bool devTools = false;         // the developer tools (accepted only by a developer build)
    bool reshuffleLevels = false;  // the level reshuffler's run (developer builds only)
    bool resaveLevels = false;     // the level server's bulk re-save (developer builds only)
    bool uploadLevels = false;     // the level server's bulk upload (developer builds only)
    bool help = false;
    bool version = false;
};

class CommandLine {
public:
    // Exit code for an unknown flag or a bad value.
    static constexpr int USAGE_ERROR = 2;

    struct Result {
        LaunchOptions options;
        int exitCode = 0;   // 0: go on; USAGE_ERROR: stop with `error` on standard error
        std::string error;  // one line, names the flag and what is wrong with it
        bool ok() const { return exitCode == 0; }
    };

    // `args` excludes the program name. Accepts "--flag value" and "--flag=value".
    static Result parse(const std::vector<std::string>& args);
    static Result parse(int argc, char** argv);

    // The --help text.
    static std::string usage(std::string_view program);
};

}  // namespace platform::app
