// The crash reporter: its desktop stand-in records a forced crash and aborts (run in a child
// process, whose crash the native crash catcher reports as well), and doubles replace it.
#include "platform/device/CrashReporter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/ServiceContext.h"
#include "platform/device/CrashCatcher.h"
#include "support/device/FakeCrashReporter.h"
#include "support/device/TempFolder.h"

using platform::device::CrashCatcher;
using platform::device::CrashReporter;

namespace {

// Ends with 127 when the helper cannot be started, which the signal check in the caller then
// reports as a failure.
int runChild(const std::filesystem::path& folder, const char* how) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(GF_CRASH_CHILD, GF_CRASH_CHILD, folder.c_str(), how, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// A missing record file gives an empty list, as the stream fails to open and the loop never
// starts; the caller's line count catches it.
std::vector<std::string> recordLines(const std::filesystem::path& folder) {
    std::ifstream in(folder / CrashReporter::RECORD_FILE);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(CrashReporter, TheDesktopStandInRecordsEachForcedCrashAndAborts) {
    support::device::TempFolder folder;
    // Both runs share one folder, so the record must hold one line after the first crash and two
    // after the second.
    for (std::size_t run = 1; run <= 2; ++run) {
        const int status = runChild(folder.path(), "forced");
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), SIGABRT);
        // One line a crash, kept across crashes.
        const auto lines = recordLines(folder.path());
        ASSERT_EQ(lines.size(), run);
        std::istringstream line(lines.back());
        long long ms = 0;
        std::string rest;
        // Reading the number stops at the first character that is not a digit, so the space stays
        // in the rest: "1234 forced crash" gives 1234 and " forced crash".
        line >> ms;
        std::getline(line, rest);
        EXPECT_GT(ms, 0);
        EXPECT_EQ(rest, " forced crash");
        // The crash catcher saw the abort.
        const auto report = CrashCatcher::takePendingReport(folder.path());
        // Taking the report here also clears it, so the second run can only find the report of its
        // own crash.
        ASSERT_TRUE(report);
        EXPECT_EQ(report->name, "SIGABRT");
    }
}

TEST(CrashReporter, ADoubleTakesTheCrashAndAResetBringsTheStandInBack) {
    auto fake = std::make_shared<support::device::FakeCrashReporter>();
    CrashReporter::setShared(fake);
    // The double must be in place first: the desktop reporter would abort the test process here.
    CrashReporter::forceCrash();
    CrashReporter::forceCrash();
    EXPECT_EQ(fake->crashes, 2);
    CrashReporter::setShared(nullptr);
    EXPECT_TRUE(
        std::dynamic_pointer_cast<platform::device::DesktopCrashReporter>(CrashReporter::shared()));
    // Installed again so that the reset below has a double to remove.
    CrashReporter::setShared(fake);
    platform::core::ServiceContext::resetForTests();
    EXPECT_NE(CrashReporter::shared(), fake);
    // Still two: neither the swaps nor the reset forced a crash.
    EXPECT_EQ(fake->crashes, 2);
}

}  // namespace
