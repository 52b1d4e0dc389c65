/*
 * Turns uncaught errors and malformed-text notices into records and sends them to the cloud. The
 * constructor hooks both sources to onUncaughtError(), which builds the record and passes it to
 * handleWhenStoreExists(); that waits for the save data, and report() then drops repeats and sends
 * the rest. A failed send comes back through the static onReportFailed(), which puts the record in
 * the saved queue that resendQueued() later empties. A native crash from an earlier run takes a
 * shorter path, straight from the crash folder to the cloud.
 */
#include "project/error/ErrorHandler.h"

#include <algorithm>

#include "orrinFramework/motion/MainJuggler.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/device/CrashCatcher.h"
#include "platform/device/UncaughtErrors.h"
#include "platform/display/Stage.h"
#include "project/app/Application.h"
#include "project/cloud/ParseDB.h"
#include "project/config/Config.h"
#include "project/data/AppData.h"
#include "project/error/ErrorCollectionQuestion.h"
#include "project/error/ErrorDescription.h"
#include "project/localization/Language.h"

namespace project::error {

namespace {

constexpr const char* TAG = "ErrorHandler";
constexpr const char* LOCALIZATION_ERROR_NAME = "LocalizationError";

// Returned by reference so that the constructor and destructor can assign the pointer as well as
// read it.
ErrorHandler*& current() {
    static ErrorHandler* handler = nullptr;
    return handler;
}

bool containsSame(const std::vector<ErrorRecord>& list, const ErrorRecord& record) {
    // Newest first: a repeat is usually of a recent error.
    return std::any_of(list.rbegin(), list.rend(),
                       [&record](const ErrorRecord& e) { return e.sameErrorAs(record); });
}

}  // namespace

ErrorHandler::ErrorHandler(std::weak_ptr<platform::display::Stage> stage,
                           std::optional<std::filesystem::path> crashFolder)
    : _stage(std::move(stage)), _crashFolder(std::move(crashFolder)) {
    current() = this;
    std::weak_ptr<bool> alive = _alive;
    platform::device::UncaughtErrors::setHandler(
        [this, alive](const platform::device::ErrorInfo& info) {
            // The weak pointer expires together with the handler's _alive member, so a hook that
            // fires after destruction never touches the dangling this.
            if (alive.lock())
                onUncaughtError(info);
        });
    // A malformed text entry falls back to its documented placeholder and is reported once.
    localization::Language::setMalformedHandler([this, alive](const std::string& message) {
        if (!alive.lock())
            return;
        platform::device::ErrorInfo info;
        info.message = message;
        info.name = LOCALIZATION_ERROR_NAME;
        onUncaughtError(info);
    });
    if (_crashFolder && !platform::device::CrashCatcher::install(*_crashFolder))
        platform::core::Log::warning(TAG, "the native crash catcher could not be installed");
}

ErrorHandler::~ErrorHandler() {
    *_alive = false;
    // Only the newest handler clears the hooks. Destroying an older one while a newer one is
    // current must leave the newer one's registrations in place.
    if (current() == this) {
        current() = nullptr;
        platform::device::UncaughtErrors::setHandler(nullptr);
        localization::Language::setMalformedHandler(nullptr);
    }
}

ErrorRecord ErrorHandler::recordOf(const platform::device::ErrorInfo& info) {
    using Kind = platform::device::ErrorInfo::Kind;
    ErrorRecord record;
    record.name = info.name;
    record.stack = info.stack;
    // Only events get a prefix: type "ioError" with text "no file" becomes "error event ioError:
    // no file". Since sameErrorAs() compares the message, changing this wording makes queued
    // records from earlier runs stop matching new ones.
    switch (info.kind) {
        case Kind::Exception:
            record.message = info.message;
            record.id = info.id;
            break;
        case Kind::Event:
            record.message = "error event " + info.eventType + ": " + info.message;
            record.id = info.id;
            break;
        case Kind::Value:
            record.message = info.message;
            record.id = 0;
            break;
    }
    return record;
}

ErrorHandler* ErrorHandler::instance() {
    return current();
}

void ErrorHandler::onUncaughtError(const platform::device::ErrorInfo& info,
                                   const std::string& context) {
    // Nothing may escape from here, because this runs as the handler of last resort and an
    // exception would have nobody left to catch it.
    try {
        if (info.id == IGNORED_ERROR_ID)
            return;
        ErrorRecord record = recordOf(info);
        // The context is read now, before any wait for the store, so it is taken when the error is
        // handled and not seconds later when the report goes out.
        record.description = context.empty() ? ErrorDescription::getErrorDescription() : context;
        handleWhenStoreExists(std::move(record));
    } catch (const std::exception& e) {
        platform::core::Log::error(TAG, std::string("error handling failed: ") + e.what());
    } catch (...) {
        platform::core::Log::error(TAG, "error handling failed");
    }
}

void ErrorHandler::handleWhenStoreExists(ErrorRecord record) {
    auto& application = app::Application::instance();
    // Without a store neither the player's permission nor the queue can be read. Each failed try
    // schedules one more, with no limit on their number: if the store appears 2.5 seconds after
    // the error, the tries at about 0, 1 and 2 seconds wait again and the one at about 3 seconds
    // reports.
    if (!application.data) {
        // Held until the save store exists, retried on the main animation clock.
        std::weak_ptr<bool> alive = _alive;
        orrinFramework::motion::MainJuggler::get().delayCall(
            [this, alive, record]() {
                if (!alive.lock())
                    return;
                // The delayed call runs outside the try block of onUncaughtError(), so it needs
                // its own.
                try {
                    handleWhenStoreExists(record);
                } catch (...) {
                    platform::core::Log::error(TAG, "error handling failed");
                }
            },
            STORE_WAIT_SECONDS);
        return;
    }
    // Comes after the store check and before report(), which reads the player's permission.
    ErrorCollectionQuestion::ask();
    report(std::move(record));
}

void ErrorHandler::report(ErrorRecord record) {
    try {
        // Touches under way when the error struck are forgotten.
        if (auto stage = _stage.lock())
            stage->resetTouches();
        if (record.description.empty())
            record.description = ErrorDescription::getErrorDescription();
        auto appData = app::Application::instance().data;
        // Creates an empty queue on first use. Nothing is added to it here; records enter it only
        // through onReportFailed().
        if (appData && appData->isPlayerAllowingErrorDataCollecting && !appData->localErrorsVector)
            appData->localErrorsVector.emplace();
        // An equal record already waiting in the queue, possibly saved by an earlier run, will be
        // sent by resendQueued(), so it is not sent a second time.
        if (appData && appData->localErrorsVector &&
            containsSame(*appData->localErrorsVector, record))
            return;
        // Covers errors already handed to the cloud in this run, so an error repeating every frame
        // produces one request.
        if (containsSame(_uniqueErrors, record))
            return;
        cloud::ParseDB::instance().saveErrorData(config::Config::VERSION, record.message,
                                                 record.description, record.id, record.name,
                                                 record.stack, {}, &ErrorHandler::onReportFailed);
        // Must stay after the send, since the move empties the fields passed above. If the send
        // throws, the record is not remembered and a later repeat is tried again.
        _uniqueErrors.push_back(std::move(record));
    } catch (const std::exception& e) {
        platform::core::Log::error(TAG, std::string("error report failed: ") + e.what());
    } catch (...) {
        platform::core::Log::error(TAG, "error report failed");
    }
}

// Static and free of handler state, so a late reply can arrive after the handler is gone.
// Permission is checked again here because it may have changed since the send.
void ErrorHandler::onReportFailed(const ErrorRecord& record) {
    try {
        auto appData = app::Application::instance().data;
        if (!appData || !appData->isPlayerAllowingErrorDataCollecting)
            return;
        auto& queue = appData->localErrorsVector;
        if (!queue)
            queue.emplace();
        queue->push_back(record);
        // Trims from the front, where the oldest records are. With 10 queued, the push makes 11
        // and 11 - 10 = 1 record is erased; a longer queue is cut back to 10 in the same step.
        if (queue->size() > OFFLINE_ERRORS_MAX)
            queue->erase(queue->begin(), queue->begin() + static_cast<std::ptrdiff_t>(
                                                              queue->size() - OFFLINE_ERRORS_MAX));
        appData->write();
    } catch (...) {
        platform::core::Log::error(TAG, "queueing a failed report failed");
    }
}

void ErrorHandler::resendQueued() {
    auto appData = app::Application::instance().data;
    if (!appData || appData->playerId().empty())
        return;
    if (!appData->isPlayerAllowingErrorDataCollecting || !appData->localErrorsVector ||
        appData->localErrorsVector->empty())
        return;
    // Emptied before the replies come: failed ones return to the end of the queue, after
    // records queued in the meantime.
    auto queued = std::move(*appData->localErrorsVector);
    // A moved-from vector has no guaranteed content, so a fresh empty one replaces it before any
    // failed send can add to it.
    appData->localErrorsVector.emplace();
    for (const auto& r : queued)
        cloud::ParseDB::instance().saveErrorData(config::Config::VERSION, r.message, r.description,
                                                 r.id, r.name, r.stack, {},
                                                 &ErrorHandler::onReportFailed);
    appData->write();
}

void ErrorHandler::tryToShowPendingNativeCrash() {
    try {
        auto* handler = instance();
        if (!handler || !handler->_crashFolder)
            return;
        // This path bypasses report(), so the crash is neither compared with earlier errors nor
        // added to _uniqueErrors. A failed send still reaches the queue through onReportFailed().
        auto report = platform::device::CrashCatcher::takePendingReport(*handler->_crashFolder);
        if (!report)
            return;
        const auto now = platform::core::Clock::device().nowMs();
        // The limit is exclusive: a report exactly 604800000 ms old is dropped, one a millisecond
        // younger is sent.
        if (report->timestampMs <= now - NATIVE_CRASH_MAX_AGE_MS)
            return;  // too old to be of use
        ErrorRecord record;
        record.message = NATIVE_CRASH_ERROR_MESSAGE;
        record.id = ErrorRecord::NO_ID;
        record.name = report->name;
        record.stack = report->report;
        record.description = report->reason;
        cloud::ParseDB::instance().saveErrorData(config::Config::VERSION, record.message,
                                                 record.description, record.id, record.name,
                                                 record.stack, {}, &ErrorHandler::onReportFailed);
    } catch (...) {
        platform::core::Log::error(TAG, "native crash report failed");
    }
}

}  // namespace project::error
