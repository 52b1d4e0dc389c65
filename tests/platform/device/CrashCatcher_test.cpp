/*
 * Checks the crash catcher both across a real crash and inside a live process. A forked child
 * turns into the helper program and dies by a chosen signal, leaving a report in a temporary
 * folder, which the parent looks for with hasPendingReport and uses up with takePendingReport.
 * Other tests plant damaged report texts, parse a good text directly, and install and uninstall
 * the catcher in the test process itself. Separate temporary folders keep a report of one case out
 * of the next.
 */
#include "platform/device/CrashCatcher.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "support/device/TempFolder.h"

using platform::device::CrashCatcher;
using platform::device::CrashReport;

namespace {

// Runs the crashing helper and returns its wait status.
int runChild(const std::filesystem::path& folder, const char* how) {
    const pid_t pid = ::fork();
    // execl returns only when it fails. _exit then ends the child without the exit handlers and
    // buffered output it inherited from the test process, and 127 is a normal exit, so a helper
    // that could not start is not mistaken for a crash.
    if (pid == 0) {
        ::execl(GF_CRASH_CHILD, GF_CRASH_CHILD, folder.c_str(), how, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The raw wait status, not an exit code: callers decode it with the WIF macros first.
    return status;
}

std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

TEST(CrashCatcher, ACrashingChildLeavesAReportHandedOverOnce) {
    struct Case {
        const char* how;
        int signal;
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"segv", SIGSEGV, "SIGSEGV", "Segmentation fault: address not mapped (0x0)"},
        {"abort", SIGABRT, "SIGABRT", "Aborted"},
        {"fpe", SIGFPE, "SIGFPE", "Floating-point exception"},
        {"ill", SIGILL, "SIGILL", "Illegal instruction"},
        {"bus", SIGBUS, "SIGBUS", "Bus error"},
    };
    for (const auto& c : cases) {
        support::device::TempFolder folder;
        // Taken before the child starts, as the lower bound for the report's time.
        const auto before = nowMs();
        const int status = runChild(folder.path(), c.how);
        ASSERT_TRUE(WIFSIGNALED(status)) << c.how << " status " << status;
        EXPECT_EQ(WTERMSIG(status), c.signal) << c.how;
        ASSERT_TRUE(CrashCatcher::hasPendingReport(folder.path())) << c.how;
        const auto report = CrashCatcher::takePendingReport(folder.path());
        ASSERT_TRUE(report) << c.how;
        EXPECT_EQ(report->name, c.name);
        // rfind with position 0 matches only at the start, so more text may follow the expected
        // reason.
        EXPECT_EQ(report->reason.rfind(c.reason, 0), 0u) << report->reason;
        // A second of slack either way allows for a coarse clock: with before at 5900, a stamp cut
        // down to 5000 still passes, as the bound is 4900.
        EXPECT_GE(report->timestampMs, before - 1000);
        EXPECT_LE(report->timestampMs, nowMs() + 1000);
        EXPECT_NE(report->report.find("Backtrace:"), std::string::npos);
        EXPECT_NE(report->report.find(std::string("(") + c.name + ")"), std::string::npos);
        EXPECT_FALSE(CrashCatcher::hasPendingReport(folder.path()));
        EXPECT_FALSE(CrashCatcher::takePendingReport(folder.path())) << "handed over twice";
    }
}

TEST(CrashCatcher, NoCrashNoReport) {
    support::device::TempFolder folder;
    const int status = runChild(folder.path(), "exit");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(CrashCatcher::takePendingReport(folder.path()));
}

TEST(CrashCatcher, UnreadableReportsAreDroppedOnce) {
    const char* texts[] = {
        "",
        "garbage",
        "GFCRASH 1\ntimestamp=12\nname=SIGSEGV",  // cut off in the header
        "GFCRASH 1\ntimestamp=abc\nname=SIGSEGV\n\nbody",
        "GFCRASH 1\nname=SIGSEGV\n\nbody",  // no time stamp
        "GFCRASH 2\ntimestamp=1\nname=SIGSEGV\n\nbody",
    };
    for (const char* t : texts) {
        support::device::TempFolder folder;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // it is read.
        std::ofstream(folder.path() / std::string(CrashCatcher::REPORT_FILE)) << t;
        EXPECT_FALSE(CrashCatcher::takePendingReport(folder.path())) << t;
        // Taking a report that cannot be read gives nothing but still removes it, or it would turn
        // up again at the next start.
        EXPECT_FALSE(CrashCatcher::hasPendingReport(folder.path())) << t;
    }
}

TEST(CrashCatcher, ParsesAWellFormedReport) {
    // The first blank line ends the header; what follows is the body, kept with its line breaks.
    const auto r = CrashCatcher::parse(
        "GFCRASH 1\ntimestamp=1767225600000\nname=SIGBUS\nreason=Bus error\n\nline 1\nline 2\n");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->timestampMs, 1767225600000);
    EXPECT_EQ(r->name, "SIGBUS");
    EXPECT_EQ(r->reason, "Bus error");
    EXPECT_EQ(r->report, "line 1\nline 2\n");
}

TEST(CrashCatcher, InstallsAndUninstallsInThisProcess) {
    support::device::TempFolder folder;
    struct sigaction before {};
    ::sigaction(SIGSEGV, nullptr, &before);
    // The subfolder does not exist yet, so install has to create it.
    ASSERT_TRUE(CrashCatcher::install(folder.path() / "reports"));
    EXPECT_TRUE(CrashCatcher::isInstalled());
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "reports"));
    CrashCatcher::uninstall();
    EXPECT_FALSE(CrashCatcher::isInstalled());
    struct sigaction after {};
    ::sigaction(SIGSEGV, nullptr, &after);
    // Uninstalling puts back the handler that was there before, which need not be the default one.
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
