/*
 * Keeps the current crash reporter in a service-context slot, guarded by the slot's mutex, and
 * provides the desktop one, which records the crash and aborts. shared() makes the desktop
 * reporter when the slot is empty, so setting null makes the next call build a new one.
 */
#include "platform/device/CrashReporter.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/ServiceContext.h"
#include "platform/device/DataFolder.h"

namespace platform::device {

namespace {
constexpr const char* TAG = "crash";

struct Installed {
    std::mutex mutex;
    std::shared_ptr<CrashReporter> reporter;
};
Installed& installed() {
    return core::ServiceContext::current().get<Installed>();
}
}  // namespace

std::shared_ptr<CrashReporter> CrashReporter::shared() {
    auto& slot = installed();
    std::lock_guard lock(slot.mutex);
    if (!slot.reporter)
        slot.reporter = std::make_shared<DesktopCrashReporter>(DataFolder::get());
    // Returned as a shared pointer, so a caller's reporter outlives a later setShared().
    return slot.reporter;
}

void CrashReporter::setShared(std::shared_ptr<CrashReporter> reporter) {
    auto& slot = installed();
    std::lock_guard lock(slot.mutex);
    slot.reporter = std::move(reporter);
}

void DesktopCrashReporter::crash() {
    const auto ms = core::Clock::device().nowMs();
    std::error_code ignored;
    std::filesystem::create_directories(_folder, ignored);
    {
        // abort() runs no destructors, so the inner scope closes the stream first and the line
        // reaches the file.
        std::ofstream record(_folder / RECORD_FILE, std::ios::app);
        record << ms << " forced crash\n";
    }
    core::Log::error(TAG, "forced crash at " + std::to_string(ms));
    std::abort();
}

}  // namespace platform::device
