/*
 * Ends the application through the device's job scheduler if one could be initialised at start,
 * and otherwise just completes the step. onStart() has to run before terminate(), because the
 * support flag begins as false.
 */
#include "project/common/accountDeletion/controllers/AccountDeletionAppTerminate.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/device/JobScheduler.h"

namespace project::common::accountDeletion::controllers {

void AccountDeletionAppTerminate::onStart() {
    try {
        auto scheduler = platform::device::JobScheduler::device();
        _supported = scheduler && scheduler->initialize();
    } catch (const std::exception& e) {
        platform::core::Log::warning("accountDeletion",
                                     std::string("no job scheduler: ") + e.what());
        _supported = false;
    }
}

void AccountDeletionAppTerminate::terminate() {
    if (_supported) {
        // The scheduler is fetched again, not kept from onStart(), so a null one here falls
        // through to complete().
        if (auto scheduler = platform::device::JobScheduler::device()) {
            scheduler->terminateApp(TERMINATION_DELAY);
            return;
        }
    }
    if (!isDisposed())
        complete();
}

}  // namespace project::common::accountDeletion::controllers
