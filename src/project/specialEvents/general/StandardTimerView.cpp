/*
 * Runs a countdown against a fixed end time: createTimer stores the end and starts the tick, and
 * each tick passes the remaining milliseconds through manuallyUpdateTimer to TimerData and on to
 * updateTimerText. Expiry stops the tick before listeners hear of it.
 */
#include "project/specialEvents/general/StandardTimerView.h"

#include "orrinFramework/motion/MainJuggler.h"
#include "platform/core/Clock.h"

namespace project::specialEvents::general {

void StandardTimerView::createTimer(double timeLeftMs, int viewMode, double secondsShift) {
    stopTick();
    _timerData = std::make_shared<TimerData>(viewMode, secondsShift);
    // Each tick subtracts the clock from this end, so late or skipped ticks add no drift.
    _endDateMs = static_cast<double>(platform::core::Clock::device().nowMs()) + timeLeftMs;
    // shared_from_this needs a view already owned by a shared_ptr, so this cannot run from a
    // constructor.
    std::weak_ptr<StandardTimerView> weak =
        std::static_pointer_cast<StandardTimerView>(shared_from_this());
    _tick = addDelayedCall(
        orrinFramework::motion::MainJuggler::shared(), 1.0, std::function<void()>([weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->manuallyUpdateTimer(
                    self->_endDateMs -
                    static_cast<double>(platform::core::Clock::device().nowMs()));
        }),
        0);
    manuallyUpdateTimer(timeLeftMs);
}

void StandardTimerView::manuallyUpdateTimer(double timeDifferenceMs) {
    if (!_timerData)
        return;
    _timerData->updateData(timeDifferenceMs);
    if (_timerData->isTimeExpired()) {
        stopTick();
        // A listener may destroy the view.
        auto keep = shared_from_this();
        if (TimerExpiredEvent)
            TimerExpiredEvent->dispatch();
    }
    // Checked again because a listener that destroyed the view has also cleared _timerData.
    if (_timerData && !isDisposed)
        updateTimerText(_timerData->getFormattedTime());
}

void StandardTimerView::stopTick() {
    if (_tick)
        _tick = destroyOneDCObject(_tick);
}

void StandardTimerView::destroy() {
    if (isDisposed)
        return;
    TimerExpiredEvent = freeEventSender(TimerExpiredEvent);
    stopTick();
    _timerData.reset();
    _endDateMs = 0;
    View::destroy();
}

}  // namespace project::specialEvents::general
