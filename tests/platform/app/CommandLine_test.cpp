/*
 * Feeds argument lists to CommandLine::parse and checks the options, the exit code and the error
 * text that come back. Two tables carry most of the cases: accepted lists with a predicate over
 * the parsed options, and refused lists with a piece of the message each must give. The remaining
 * tests cover the defaults, the argc/argv form and the usage text. Nothing is opened or started
 * here, so file names and folders in the tables need not exist.
 */
#include <gtest/gtest.h>

#include "platform/app/CommandLine.h"

using platform::app::CommandLine;
using platform::app::LaunchOptions;

namespace {

// One accepted argument list. The predicate looks only at the fields its flags should set, and
// `what` names the row in a failure, since the loop shares one line for all rows.
struct GoodCase {
    std::vector<std::string> args;
    std::function<bool(const LaunchOptions&)> check;
    const char* what;
};

}  // namespace

// No arguments is a valid command line, not a usage error.
TEST(CommandLine, DefaultsWithoutFlags) {
    auto r = CommandLine::parse(std::vector<std::string>{});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.options.windowWidth, 1024);
    EXPECT_EQ(r.options.windowHeight, 768);
    EXPECT_FALSE(r.options.headless);
    // Frames and seed are optionals, so "not given" stays apart from a given value. The seed needs
    // this most: `--seed=0` is a real seed and must not read as absent.
    EXPECT_FALSE(r.options.frames.has_value());
    EXPECT_FALSE(r.options.seed.has_value());
    EXPECT_TRUE(r.options.demo.empty());
}

// Covers both ways to give a value, `--flag value` and `--flag=value`, and the edges of what is
// accepted. The largest seed is 2^64 - 1, so it has to be read as unsigned 64-bit. A flag given
// twice is no error: with `--frames 5 --frames 7` the result is 7. Dates are milliseconds since
// 1970 in UTC: 2024-02-29 is day 19782, and 19782 x 86,400,000 = 1,709,164,800,000.
TEST(CommandLine, GoodFlagsTable) {
    const GoodCase cases[] = {
        {{"--window", "800x600"},
         [](auto& o) { return o.windowWidth == 800 && o.windowHeight == 600 && o.windowGiven; },
         "window"},
        {{"--window=1920X1080"},
         [](auto& o) { return o.windowWidth == 1920 && o.windowHeight == 1080; },
         "window with = and capital X"},
        {{"--fullscreen"}, [](auto& o) { return o.fullscreen; }, "fullscreen"},
        {{"--headless", "--frames", "30"},
         [](auto& o) { return o.headless && o.frames == 30; },
         "headless frames"},
        {{"--screenshot", "/tmp/a.png", "--screenshot-at", "5", "--frames", "9"},
         [](auto& o) { return o.screenshotFile == "/tmp/a.png" && o.screenshotAt == 5; },
         "screenshot at"},
        {{"--script", "s.txt"}, [](auto& o) { return o.scriptFile == "s.txt"; }, "script"},
        {{"--data-dir", "/tmp/d"}, [](auto& o) { return o.dataDir == "/tmp/d"; }, "data dir"},
        {{"--seed", "18446744073709551615"},
         [](auto& o) { return o.seed == 18446744073709551615ULL; },
         "largest seed"},
        {{"--seed=0"}, [](auto& o) { return o.seed == 0u; }, "seed zero"},
        {{"--mute"}, [](auto& o) { return o.mute; }, "mute"},
        {{"--demo", "display"}, [](auto& o) { return o.demo == "display"; }, "demo"},
        {{"--help"}, [](auto& o) { return o.help; }, "help"},
        {{"--version"}, [](auto& o) { return o.version; }, "version"},
        {{"--frames", "5", "--frames", "7"}, [](auto& o) { return o.frames == 7; }, "last wins"},
        {{"--headless", "--date", "2030-05-06T07:08:09Z"},
         [](auto& o) { return o.dateMs == 1'904'281'689'000; },
         "date and time"},
        {{"--headless", "--date=2024-02-29"},
         [](auto& o) { return o.dateMs == 1'709'164'800'000; },
         "leap day"},
        {{"--headless", "--date", "2100-03-01 23:59"},
         [](auto& o) { return o.dateMs == 4'107'628'740'000; },
         "minutes, a space, a century that is no leap year before it"},
    };
    // EXPECT rather than ASSERT, so one failing row does not hide the rows after it.
    for (const auto& c : cases) {
        auto r = CommandLine::parse(c.args);
        EXPECT_TRUE(r.ok()) << c.what << ": " << r.error;
        EXPECT_TRUE(c.check(r.options)) << c.what;
    }
}

// Each row is refused for one reason: an unknown flag, a missing, malformed or out-of-range value,
// or flags that do not go together. Several sit just past an accepted edge: 18446744073709551616
// is one more than the largest seed, and 2100-02-29 fails because 2100 is no leap year. Number
// rows such as `12abc` demand that the whole text is used, not just its leading digits, and
// `+026-01-01` that a sign does not pass for a digit of the year.
TEST(CommandLine, BadFlagsExitWithCodeTwoAndNameTheFlag) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--bogus"}, "unknown flag '--bogus'"},
        {{"-x"}, "unknown flag '-x'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--window", "800"}, "--window: expected WIDTHxHEIGHT"},
        {{"--window", "0x600"}, "--window: expected WIDTHxHEIGHT"},
        {{"--window", "800x-1"}, "--window: expected WIDTHxHEIGHT"},
        {{"--window", "99999x600"}, "--window: expected WIDTHxHEIGHT"},
        {{"--window"}, "--window: missing value"},
        {{"--frames", "0"}, "--frames: expected a whole number from 1, got '0'"},
        {{"--frames", "ten"}, "--frames: expected a whole number from 1, got 'ten'"},
        {{"--frames", "12abc"}, "--frames: expected a whole number"},
        {{"--seed", "-1"}, "--seed: expected a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed: expected a whole number"},
        {{"--screenshot", ""}, "--screenshot: expected a file"},
        {{"--screenshot-at", "3"}, "--screenshot-at: needs --screenshot FILE"},
        {{"--screenshot", "a.png", "--screenshot-at", "10", "--frames", "5"},
         "--screenshot-at: frame 10 comes after the last frame (5)"},
        {{"--mute=yes"}, "--mute: takes no value"},
        {{"--demo="}, "--demo: expected a demo name"},
        {{"--fullscreen", "--headless"}, "--fullscreen: cannot be used with --headless"},
        {{"--date", "2026-01-01"}, "--date: needs --headless"},
        {{"--headless", "--date", "2023-02-29"}, "--date: expected a UTC date"},
        {{"--headless", "--date", "2100-02-29"}, "--date: expected a UTC date"},
        {{"--headless", "--date", "2026-13-01"}, "--date: expected a UTC date"},
        {{"--headless", "--date", "2026-04-31"}, "--date: expected a UTC date"},
        {{"--headless", "--date", "1969-12-31"}, "--date: expected a UTC date"},
        {{"--headless", "--date", "2026-01-01T24:00"}, "--date: expected a UTC date"},
        {{"--headless", "--date", "2026-01-01T12"}, "--date: expected a UTC date"},
        {{"--headless", "--date", "2026-01-01T12:00:0"}, "--date: expected a UTC date"},
        {{"--headless", "--date", "tomorrow"}, "--date: expected a UTC date"},
        {{"--headless", "--date", "+026-01-01"}, "--date: expected a UTC date"},
    };
    for (const auto& [args, message] : cases) {
        auto r = CommandLine::parse(args);
        EXPECT_EQ(r.exitCode, CommandLine::USAGE_ERROR) << message;
        // Looks for the text anywhere in the error, so a row may give only the start of a message
        // and leave out its tail, such as the "got '...'" part.
        EXPECT_NE(r.error.find(message), std::string::npos)
            << "expected '" << message << "' in '" << r.error << "'";
    }
}

TEST(CommandLine, ArgvFormSkipsTheProgramName) {
    // If the first entry were not skipped, it would be refused as an unexpected argument, as
    // 'stray' is in the table above. The cast fits the char** form of main; parse must not write
    // through it, because these strings are literals.
    const char* argv[] = {"glimmerfall2", "--headless", "--frames", "3"};
    auto r = CommandLine::parse(4, const_cast<char**>(argv));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 3);
}

// The list is kept by hand: a new flag for all builds has to be added here as well as to the usage
// text. The developer flags are left out because only a developer build lists them.
TEST(CommandLine, UsageListsEveryFlag) {
    auto text = CommandLine::usage("glimmerfall2");
    for (const char* f :
         {"--window", "--fullscreen", "--headless", "--frames", "--screenshot", "--screenshot-at",
          "--script", "--data-dir", "--seed", "--date", "--mute", "--demo", "--help", "--version"})
        EXPECT_NE(text.find(f), std::string::npos) << f;
}
