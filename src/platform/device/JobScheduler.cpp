/*
 * Ends the application by pushing an SDL quit event once a deadline on the device clock has
 * passed. terminateApp sets the deadline and starts check, which posts itself to the main thread
 * again until the time is reached. The scheduler in use sits in a mutex-guarded slot of the
 * service context, filled with a QuitJobScheduler on first use.
 */
#include "platform/device/JobScheduler.h"

#include <SDL.h>

#include <mutex>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/ServiceContext.h"

namespace platform::device {

namespace {
constexpr const char* TAG = "jobs";

struct Installed {
    std::mutex mutex;
    std::shared_ptr<JobScheduler> scheduler;
};
Installed& installed() {
    return core::ServiceContext::current().get<Installed>();
}
}  // namespace

std::shared_ptr<JobScheduler> JobScheduler::device() {
    auto& slot = installed();
    std::lock_guard lock(slot.mutex);
    if (!slot.scheduler)
        slot.scheduler = std::make_shared<QuitJobScheduler>();
    return slot.scheduler;
}

void JobScheduler::setDevice(std::shared_ptr<JobScheduler> scheduler) {
    auto& slot = installed();
    std::lock_guard lock(slot.mutex);
    slot.scheduler = std::move(scheduler);
}

bool QuitJobScheduler::initialize() {
    // The quit travels as the event a window's close sends.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0 && SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        core::Log::warning(TAG, std::string("no event queue: ") + SDL_GetError());
        return false;
    }
    return true;
}

void QuitJobScheduler::terminateApp(double delaySeconds) {
    const double due = core::Clock::device().realSeconds() + (delaySeconds > 0 ? delaySeconds : 0);
    // The earliest deadline wins: with a quit due at 10 s, a request for 12 s is ignored and one
    // for 8 s replaces it.
    if (_scheduled && due >= _dueSeconds)
        return;
    _dueSeconds = due;
    // If a check is already being posted again and again, it picks up the new _dueSeconds by
    // itself; starting another would run two chains side by side.
    const bool wasScheduled = _scheduled;
    _scheduled = true;
    core::Log::info(TAG, "the application ends in " + std::to_string(delaySeconds) + " s");
    if (!wasScheduled)
        check();
}

void QuitJobScheduler::check() {
    if (!_scheduled)
        return;
    if (core::Clock::device().realSeconds() < _dueSeconds) {
        // The weak pointer lets the scheduler be destroyed while a check is queued. It needs an
        // object owned by a shared_ptr; without one lock gives nothing and the chain stops.
        std::weak_ptr<QuitJobScheduler> weak = weak_from_this();
        core::MainThread::post([weak] {
            if (auto self = weak.lock())
                self->check();
        });
        return;
    }
    _scheduled = false;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    if (SDL_PushEvent(&quit) < 0)
        core::Log::warning(TAG, std::string("the quit could not be sent: ") + SDL_GetError());
    else
        core::Log::info(TAG, "the application ends now");
}

}  // namespace platform::device
