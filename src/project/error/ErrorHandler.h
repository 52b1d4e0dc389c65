#pragma once
// Catches every error that nothing else caught and turns it into an error report for the cloud,
// with the context text of ErrorDescription; at the next start after a native crash it sends
// the crash report too, when it is younger than seven days. Nothing here is shown to the player
// and nothing here throws.
//
// Sections: constants; the one handler of the process; uncaught errors; reporting and the
// waiting queue; native crashes.
//
// The waiting queue is AppData::localErrorsVector (at most 10 records, oldest first), filled by
// failed sends while the player allows error collection and sent again by resendQueued() on
// later screen changes and cloud syncs.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "project/error/ErrorRecord.h"

namespace platform::device {
struct ErrorInfo;
}
namespace platform::display {
class Stage;
}

namespace project::error {

class ErrorHandler {
public:
    static constexpr const char* NATIVE_CRASH_ERROR_MESSAGE = "NATIVE_CRASH";
    static constexpr std::size_t OFFLINE_ERRORS_MAX = 10;
    // Reported by the runtime for a harmless condition: never reported.
    static constexpr std::int32_t IGNORED_ERROR_ID = 3229;
    static constexpr std::int64_t NATIVE_CRASH_MAX_AGE_MS = 604800000;  // seven days
    // How long an error that strikes before the save store exists waits before another try.
    static constexpr double STORE_WAIT_SECONDS = 1.0;

    // Registers for the application's uncaught errors and, with a crash folder, installs the
    // native crash catcher writing there. One per process; the last one made is the instance.
    explicit ErrorHandler(std::weak_ptr<platform::display::Stage> stage = {},
                          std::optional<std::filesystem::path> crashFolder = std::nullopt);
    // Lets go of the uncaught-error hook (tests); the crash catcher stays installed.
    ~ErrorHandler();
    ErrorHandler(const ErrorHandler&) = delete;
    ErrorHandler& operator=(const ErrorHandler&) = delete;

    static ErrorHandler* instance();

    // An error that nothing caught, with its context when the notice carries one.
    void onUncaughtError(const platform::device::ErrorInfo& info, const std::string& context = "");
    // The record of an error: an exception as it is; an error event with a message that gives
    // its type and text, and its error id; any other thrown value with its text and id 0.
    static ErrorRecord recordOf(const platform::device::ErrorInfo& info);
    // The error records handled in this run (sent or not); only grows.
    const std::vector<ErrorRecord>& uniqueErrorsVector() const { return _uniqueErrors; }

    // A send of this record failed: queued (oldest dropped beyond 10) and the store written,
    // while collection is allowed; nothing otherwise.
    static void onReportFailed(const ErrorRecord& record);
    // The queue sent again (the cloud's re-send): nothing without a cloud player, while
    // collection is not allowed, or with an empty queue. The queue is emptied and written;
    // failed sends come back to its end.
    static void resendQueued();

    // Called once when the common assets have loaded: the pending native crash report, when
    // the catcher has one younger than seven days.
    static void tryToShowPendingNativeCrash();

private:
    void report(ErrorRecord record);
    void handleWhenStoreExists(ErrorRecord record);

    std::weak_ptr<platform::display::Stage> _stage;
    std::optional<std::filesystem::path> _crashFolder;
    std::vector<ErrorRecord> _uniqueErrors;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace project::error
