/*
 * Turns command line arguments into LaunchOptions, or into an error text with an exit code.
 * parse() walks the arguments once, looks each name up in the flag table and passes its value to
 * that entry's apply function, which checks and stores it. Rules that join two flags are tested
 * after the walk, so the order of flags does not matter to them. Helpers report bad input by
 * throwing UsageError, and the first one ends the parsing. Options stored before it stay in the
 * result, so a caller should look at the error before using them.
 */
#include "platform/app/CommandLine.h"

#include <charconv>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>

#include "platform/core/CivilDate.h"

namespace platform::app {

namespace {

// Thrown inside the parser only; becomes Result::error.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr int MAX_WINDOW_SIDE = 16384;
// Upper limit for parseCount(), so it bounds the screenshot frame as well as the frame count.
constexpr int MAX_FRAMES = 100'000'000;

// Succeeds only when the whole text is one number that fits T. from_chars skips no spaces and
// takes no plus sign, so "12" passes while "12x", " 12" and "+12" fail, and a minus sign is
// refused for unsigned types.
template <typename T>
bool parseNumber(std::string_view text, T& out) {
    if (text.empty())
        return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

int parseCount(const std::string& flag, const std::string& value, int minimum) {
    int n = 0;
    if (!parseNumber(value, n) || n < minimum || n > MAX_FRAMES)
        throw UsageError(flag + ": expected a whole number from " + std::to_string(minimum) +
                         ", got '" + value + "'");
    return n;
}

void parseWindow(const std::string& value, LaunchOptions& o) {
    auto x = value.find_first_of("xX");
    int w = 0, h = 0;
    // Both sides of the first x must be complete numbers: "1024x768" splits into 1024 and 768,
    // "1024x" leaves an empty height, and "1024x768x2" fails on "768x2". The options are written
    // after all tests, so a bad value changes none of them.
    if (x == std::string::npos || !parseNumber(std::string_view(value).substr(0, x), w) ||
        !parseNumber(std::string_view(value).substr(x + 1), h) || w < 1 || h < 1 ||
        w > MAX_WINDOW_SIDE || h > MAX_WINDOW_SIDE)
        throw UsageError("--window: expected WIDTHxHEIGHT in pixels (1 to " +
                         std::to_string(MAX_WINDOW_SIDE) + "), got '" + value + "'");
    o.windowWidth = w;
    o.windowHeight = h;
    o.windowGiven = true;
}

std::string requireText(const std::string& flag, const std::string& value, const char* what) {
    // Catches the form "--script=" and an empty argument, both of which reach this point as an
    // empty value.
    if (value.empty())
        throw UsageError(flag + ": expected " + what);
    return value;
}

// "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM[:SS]", UTC (a trailing "Z" is allowed).
std::int64_t parseDate(const std::string& flag, const std::string& value) {
    // Throws every time; the return type is only formal. The code after a failed test relies on
    // this, because it indexes the text without testing its length again.
    auto fail = [&]() -> std::int64_t {
        throw UsageError(flag + ": expected a UTC date YYYY-MM-DD or YYYY-MM-DDTHH:MM[:SS] from " +
                         "1970 to 9999, got '" + value + "'");
    };
    std::string_view v(value);
    // The suffix is dropped before any length is tested, so the lengths below count without it and
    // a plain date may carry it too.
    if (!v.empty() && (v.back() == 'Z' || v.back() == 'z'))
        v.remove_suffix(1);
    // Reads a number of fixed width at a fixed offset and tests its range. For "2026-13-01",
    // field(5, 2, 1, 12) reads 13 and fails.
    auto field = [&](std::size_t at, std::size_t len, int lo, int hi) {
        int n = 0;
        if (v.size() < at + len || !parseNumber(v.substr(at, len), n) || n < lo || n > hi)
            fail();
        return n;
    };
    // The length test comes first, as it makes the reads at 4 and 7 valid.
    if (v.size() < 10 || v[4] != '-' || v[7] != '-')
        fail();
    const int year = field(0, 4, 1970, 9999), month = field(5, 2, 1, 12);
    int day = field(8, 2, 1, 31), hour = 0, minute = 0, second = 0;
    // The range 1 to 31 is not enough for shorter months: 2024-02-29 passes, 2025-02-29 and any
    // April 31 do not.
    if (unsigned(day) > core::CivilDate::daysInMonth(year, unsigned(month)))
        fail();
    if (v.size() > 10) {
        // A space may stand in for the T. The text must reach 16 characters before index 13 is
        // read; after that only the lengths 16 and 19 are accepted, without and with seconds.
        if ((v[10] != 'T' && v[10] != ' ') || v.size() < 16 || v[13] != ':')
            fail();
        hour = field(11, 2, 0, 23);
        minute = field(14, 2, 0, 59);
        if (v.size() > 16) {
            if (v.size() != 19 || v[16] != ':')
                fail();
            second = field(17, 2, 0, 59);
        }
    }
    const std::int64_t days = core::CivilDate::daysFromCivil(year, unsigned(month), unsigned(day));
    // Milliseconds, computed in 64 bits because days is 64 bits wide; present-day dates would
    // overflow an int. One day and 01:30:05 give (24 + 1) * 60 + 30 = 1530 minutes, so 91,800,000
    // + 5,000 = 91,805,000.
    return ((days * 24 + hour) * 60 + minute) * 60'000 + second * 1000;
}

// takesValue tells parse() whether to consume a value. apply also receives the flag's name, so
// that shared helpers can put it in their messages.
struct Flag {
    bool takesValue;
    std::function<void(const std::string& flag, const std::string& value, LaunchOptions&)> apply;
};

const std::map<std::string, Flag, std::less<>>& flags() {
    // Built on the first call and constant from then on, so parse() can hold a reference to an
    // entry while it works.
    static const std::map<std::string, Flag, std::less<>> table = {
        {"--window", {true, [](auto&, auto& v, auto& o) { parseWindow(v, o); }}},
        {"--fullscreen", {false, [](auto&, auto&, auto& o) { o.fullscreen = true; }}},
        {"--headless", {false, [](auto&, auto&, auto& o) { o.headless = true; }}},
        {"--frames", {true, [](auto& f, auto& v, auto& o) { o.frames = parseCount(f, v, 1); }}},
        {"--screenshot",
         {true, [](auto& f, auto& v, auto& o) { o.screenshotFile = requireText(f, v, "a file"); }}},
        {"--screenshot-at",
         {true, [](auto& f, auto& v, auto& o) { o.screenshotAt = parseCount(f, v, 1); }}},
        {"--script",
         {true, [](auto& f, auto& v, auto& o) { o.scriptFile = requireText(f, v, "a file"); }}},
        {"--data-dir",
         {true, [](auto& f, auto& v, auto& o) { o.dataDir = requireText(f, v, "a folder"); }}},
        {"--seed",
         {true,
          [](auto& f, auto& v, auto& o) {
              // Parsed as unsigned 64 bits, so the full range is usable and "-1" is refused, not
              // wrapped to a huge seed.
              std::uint64_t s = 0;
              if (!parseNumber(std::string_view(v), s))
                  throw UsageError(f + ": expected a whole number from 0 to " +
                                   std::to_string(std::numeric_limits<std::uint64_t>::max()) +
                                   ", got '" + v + "'");
              o.seed = s;
          }}},
        {"--date", {true, [](auto& f, auto& v, auto& o) { o.dateMs = parseDate(f, v); }}},
        {"--mute", {false, [](auto&, auto&, auto& o) { o.mute = true; }}},
        {"--demo",
         {true, [](auto& f, auto& v, auto& o) { o.demo = requireText(f, v, "a demo name"); }}},
        {"--help", {false, [](auto&, auto&, auto& o) { o.help = true; }}},
        {"--version", {false, [](auto&, auto&, auto& o) { o.version = true; }}},
#if GF_DEV_TOOLS
        // Only a developer build knows the flag; a release build refuses it as unknown.
        {"--dev-tools", {false, [](auto&, auto&, auto& o) { o.devTools = true; }}},
        {"--reshuffle-levels", {false, [](auto&, auto&, auto& o) { o.reshuffleLevels = true; }}},
        {"--dev-resave-levels", {false, [](auto&, auto&, auto& o) { o.resaveLevels = true; }}},
        {"--dev-upload-levels", {false, [](auto&, auto&, auto& o) { o.uploadLevels = true; }}},
#endif
    };
    return table;
}

// Runs once all flags are stored. A screenshot at the last frame is allowed, so 60 of 60 passes
// and 61 of 60 fails; without --frames there is no last frame to compare with here.
void checkCombination(const LaunchOptions& o) {
    if (o.screenshotAt && o.screenshotFile.empty())
        throw UsageError("--screenshot-at: needs --screenshot FILE");
    if (o.screenshotAt && o.frames && *o.screenshotAt > *o.frames)
        throw UsageError("--screenshot-at: frame " + std::to_string(*o.screenshotAt) +
                         " comes after the last frame (" + std::to_string(*o.frames) + ")");
    if (o.fullscreen && o.headless)
        throw UsageError("--fullscreen: cannot be used with --headless");
    if (o.dateMs && !o.headless)
        throw UsageError("--date: needs --headless (a window runs on the device's own date)");
}

}  // namespace

CommandLine::Result CommandLine::parse(const std::vector<std::string>& args) {
    Result r;
    try {
        for (std::size_t i = 0; i < args.size(); ++i) {
            std::string name = args[i];
            std::optional<std::string> inlineValue;
            // Only arguments that start with two dashes are split, and at the first equals sign,
            // so "--data-dir=a=b" yields the value "a=b" and a stray "a=b" appears whole in the
            // error.
            if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name = name.substr(0, eq);
            }
            auto it = flags().find(name);
            if (it == flags().end()) {
                if (name.rfind("-", 0) == 0)
                    throw UsageError("unknown flag '" + name + "'");
                throw UsageError("unexpected argument '" + name + "'");
            }
            const Flag& flag = it->second;
            std::string value;
            if (flag.takesValue) {
                if (inlineValue) {
                    value = *inlineValue;
                } else {
                    if (i + 1 >= args.size())
                        throw UsageError(name + ": missing value");
                    // Advancing i here keeps the loop from reading the value as a flag. The next
                    // argument is taken as it stands, even when it begins with dashes.
                    value = args[++i];
                }
            } else if (inlineValue) {
                // Refuses forms such as "--mute=0", which would otherwise switch the option on.
                throw UsageError(name + ": takes no value");
            }
            // A repeated flag simply overwrites the earlier value, so the last one counts.
            flag.apply(name, value, r.options);
        }
        checkCombination(r.options);
    } catch (const UsageError& e) {
        r.exitCode = USAGE_ERROR;
        r.error = e.what();
    }
    return r;
}

CommandLine::Result CommandLine::parse(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] holds the program name.
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return parse(args);
}

// The text is separate from the flag table, so a new flag needs an entry in both. The developer
// flags stand under the same condition in each, which keeps the help to flags that the build
// accepts.
std::string CommandLine::usage(std::string_view program) {
    std::string p(program);
    return "Usage: " + p +
           " [flags]\n"
           "  --window WxH          window size in pixels (default 1024x768)\n"
           "  --fullscreen          full screen at the desktop's size\n"
           "  --headless            no visible window (offscreen GL), fixed 1/60 s frames;\n"
           "                        the same flags and files give the same frames\n"
           "  --frames N            run N frames, then quit (headless default: 60, or the\n"
           "                        script's last frame)\n"
           "  --screenshot FILE     write the picture of the last frame as PNG\n"
           "  --screenshot-at N     take the screenshot at frame N instead\n"
           "  --script FILE         timed input, one command a line, e.g.\n"
           "                        'frame 30 tap 512 384', 'frame 40 drag 100 100 300 100 20'\n"
           "                        (also: key NAME, focus-lost, focus-gained, background,\n"
           "                        foreground, screenshot FILE, quit; window pixels)\n"
           "  --data-dir DIR        keep saved data in DIR instead of the user data folder\n"
           "  --seed N              seed the random generator (headless default: 0)\n"
           "  --date DATE           headless: the device date at frame 0, UTC, YYYY-MM-DD or\n"
           "                        YYYY-MM-DDTHH:MM[:SS] (default 2026-01-01T12:00)\n"
           "  --mute                start with sound and music off\n"
           "  --demo NAME           run a platform demo scene (display)\n"
#if GF_DEV_TOOLS
           "  --dev-tools           the developer tools: the cheat panel (top-left corner, Ctrl)\n"
           "  --reshuffle-levels    write new levels 709 to 1009 made of levels 101 to 708 to\n"
           "                        dev/levels-reshuffled.xml in the data folder\n"
           "  --dev-resave-levels   save every level of the development level server again,\n"
           "                        without its version (the production designer's settings)\n"
           "  --dev-upload-levels   upload the built-in levels 2848 to 3051 to the development\n"
           "                        level server as production's private levels\n"
#endif
           "  --help                this text\n"
           "  --version             print the version\n";
}

}  // namespace platform::app
