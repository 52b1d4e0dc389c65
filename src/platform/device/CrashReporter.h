#pragma once
// The crash-reporting service (a phone's crash reporter): asked to, it forces a native crash so
// that a developer can see a report arrive. The desktop stand-in records the crash in the data
// folder ("forced_crashes.log", one line per crash) and aborts the process; the native crash
// catcher, when installed, then writes its report as for any other crash.
#include <filesystem>
#include <memory>

namespace platform::device {

class CrashReporter {
public:
    static constexpr const char* RECORD_FILE = "forced_crashes.log";

    virtual ~CrashReporter() = default;
    // Does not return in a real reporter.
    virtual void crash() = 0;

    // The installed reporter (the desktop stand-in on the data folder until one is set).
    static std::shared_ptr<CrashReporter> shared();
    // Installs a double (nullptr: back to the desktop stand-in). Kept in the process's service
    // context; its reset brings back the stand-in.
    static void setShared(std::shared_ptr<CrashReporter> reporter);
    // Asks the installed reporter for a crash.
    static void forceCrash() { shared()->crash(); }
};

class DesktopCrashReporter final : public CrashReporter {
public:
    explicit DesktopCrashReporter(std::filesystem::path folder) : _folder(std::move(folder)) {}
    // Appends "<ms since 1970> forced crash" to the record, logs it and aborts.
    [[noreturn]] void crash() override;
    const std::filesystem::path& folder() const { return _folder; }

private:
    std::filesystem::path _folder;
};

}  // namespace platform::device
