// The developer tools' flag exists only in a developer build; a release build refuses it like
// any unknown flag. Built in both, so each build checks its own side.
#include <gtest/gtest.h>

#include "platform/app/CommandLine.h"

using platform::app::CommandLine;

namespace {
#if GF_DEV_TOOLS
// A constant instead of an #if around the checks keeps both branches compiling in both builds. The
// option fields must therefore exist in a release build too, where they stay false. An undefined
// GF_DEV_TOOLS counts as 0 and so means release.
constexpr bool DEVELOPER_BUILD = true;
#else
constexpr bool DEVELOPER_BUILD = false;
#endif
}  // namespace

TEST(DevToolsFlag, OnlyADeveloperBuildAcceptsIt) {
    // Alone and between other flags, so in a release build the refusal must also come when a valid
    // flag stands before it.
    const std::vector<std::vector<std::string>> forms = {
        {"--dev-tools"}, {"--headless", "--dev-tools", "--frames", "3"}};
    for (const auto& args : forms) {
        auto r = CommandLine::parse(args);
        if (DEVELOPER_BUILD) {
            ASSERT_TRUE(r.ok()) << r.error;
            EXPECT_TRUE(r.options.devTools);
        } else {
            EXPECT_EQ(r.exitCode, CommandLine::USAGE_ERROR);
            // Compares the whole error, so a release build cannot hint that the flag exists
            // elsewhere.
            EXPECT_EQ(r.error, "unknown flag '--dev-tools'");
            EXPECT_FALSE(r.options.devTools);
        }
    }
    EXPECT_FALSE(CommandLine::parse(std::vector<std::string>{"--headless"}).options.devTools);
    // The flag takes no value.
    EXPECT_FALSE(CommandLine::parse(std::vector<std::string>{"--dev-tools=1"}).ok());
    // Compares two truths: the usage text names the flag exactly when this is a developer build.
    EXPECT_EQ(CommandLine::usage("g").find("--dev-tools") != std::string::npos, DEVELOPER_BUILD);
}

TEST(DevToolsFlag, OnlyADeveloperBuildAcceptsTheLevelToolFlags) {
    using Options = platform::app::LaunchOptions;
    // Pairs each flag with a pointer to the option it sets, so one loop can check the flag's own
    // field and, through the same table, that the others stay false.
    const std::pair<const char*, bool Options::*> flags[] = {
        {"--reshuffle-levels", &Options::reshuffleLevels},
        {"--dev-resave-levels", &Options::resaveLevels},
        {"--dev-upload-levels", &Options::uploadLevels},
    };
    for (const auto& [flag, field] : flags) {
        // Adds the flag's name to a failure inside the loop; without it the rows could not be told
        // apart.
        SCOPED_TRACE(flag);
        auto r = CommandLine::parse(std::vector<std::string>{"--headless", flag});
        if (DEVELOPER_BUILD) {
            ASSERT_TRUE(r.ok()) << r.error;
            EXPECT_TRUE(r.options.*field);
            EXPECT_FALSE(r.options.devTools) << "a flag of its own";
            for (const auto& [other, otherField] : flags) {
                if (otherField != field) {
                    EXPECT_FALSE(r.options.*otherField) << other;
                }
            }
        } else {
            EXPECT_EQ(r.exitCode, CommandLine::USAGE_ERROR);
            EXPECT_EQ(r.error, std::string("unknown flag '") + flag + "'");
            EXPECT_FALSE(r.options.*field);
        }
        EXPECT_FALSE(CommandLine::parse(std::vector<std::string>{"--headless"}).options.*field);
        // Fails in both builds: a developer build takes no value for the flag, and a release build
        // does not know it.
        EXPECT_FALSE(CommandLine::parse(std::vector<std::string>{std::string(flag) + "=1"}).ok());
        EXPECT_EQ(CommandLine::usage("g").find(flag) != std::string::npos, DEVELOPER_BUILD);
    }
}
