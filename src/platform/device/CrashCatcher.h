#pragma once
// The native crash catcher: a fatal signal (SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS) writes a
// crash report into the data folder before the process dies, and the next start hands that
// report to the game once.
//
// The signal handler uses only async-signal-safe calls (open, write, rename, clock_gettime,
// signal, raise) on paths and buffers prepared at install time, on an alternate stack so a
// stack overflow is caught too. The backtrace goes through backtrace_symbols_fd, which writes
// without allocating once backtrace() has been called outside the handler (install does that).
// The report is written to a temporary name and renamed when complete, so a report is either
// whole or absent.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::device {

struct CrashReport {
    std::int64_t timestampMs = 0;  // wall clock, milliseconds since the epoch
    std::string name;              // the signal, e.g. "SIGSEGV"
    std::string reason;            // e.g. "Segmentation fault: address not mapped (0x0)"
    std::string report;            // the report text with the backtrace
};

class CrashCatcher {
public:
    static constexpr std::string_view REPORT_FILE = "native_crash.report";

    CrashCatcher() = delete;
    // Installs the handlers, writing reports into the folder. False when the folder cannot be
    // made or the path is too long; a second install moves the reports to the new folder.
    static bool install(const std::filesystem::path& folder);
    // Puts back the handlers that were there before.
    static void uninstall();
    static bool isInstalled();

    static bool hasPendingReport(const std::filesystem::path& folder);
    // The pending report of the folder, once: it is removed as it is read. A report file that
    // cannot be read as one is removed too and gives nothing.
    static std::optional<CrashReport> takePendingReport(const std::filesystem::path& folder);

    // The report file's text for a report (what the handler writes); for tests and tools.
    static std::optional<CrashReport> parse(std::string_view text);
};

}  // namespace platform::device
