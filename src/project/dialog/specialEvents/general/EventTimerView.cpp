/*
 * Counts down to an end time fixed on the device clock and passes the text to a virtual hook. Each
 * repeat works out the time left from the clock instead of subtracting a second, so late ticks
 * cause no drift. When no text comes back, the repeat is stopped first and the expiry event raised
 * after.
 */
#include "project/dialog/specialEvents/general/EventTimerView.h"

#include "orrinFramework/motion/MainJuggler.h"
#include "platform/core/Clock.h"
#include "project/specialEvents/general/TimerData.h"

namespace project::dialog::specialEvents::general {

namespace {
std::string twoDigits(double v) {
    // Cuts the fraction off, so 7.9 gives "07"; a value of three digits would pass unpadded.
    const long long n = static_cast<long long>(v);
    return (n < 10 ? "0" : "") + std::to_string(n);
}
double nowMs() {
    return static_cast<double>(platform::core::Clock::device().nowMs());
}
}  // namespace

std::optional<std::string> EventTimerView::formatTime(double timeLeftMs) {
    // The split the competition's countdowns use; only the text differs.
    project::specialEvents::general::TimerData split;
    split.updateData(timeLeftMs);
    // Checked before any text is made, so twoDigits never gets a negative number, which it would
    // pad to "0-1".
    if (split.isTimeExpired() || split.seconds < 0 || split.minutes < 0 || split.hours < 0 ||
        split.days < 0)
        return std::nullopt;
    std::string text;
    if (split.days > 0)
        text = std::to_string(static_cast<long long>(split.days)) + getText("day_short") + " ";
    return text + twoDigits(split.hours) + ":" + twoDigits(split.minutes) + ":" +
           twoDigits(split.seconds);
}

void EventTimerView::createTimer(double timeLeftMs) {
    // A restart drops the running tick first, so one view never has two countdowns.
    stopTick();
    _endDateMs = nowMs() + timeLeftMs;
    const std::weak_ptr<EventTimerView> weak =
        std::static_pointer_cast<EventTimerView>(shared_from_this());
    _tick = addDelayedCall(orrinFramework::motion::MainJuggler::shared(), 1.0,
                           std::function<void()>([weak] {
                               if (auto self = weak.lock(); self && !self->isDisposed)
                                   self->tick(self->_endDateMs - nowMs());
                           }),
                           0);
    tick(timeLeftMs);
}

void EventTimerView::tick(double timeLeftMs) {
    const auto text = formatTime(timeLeftMs);
    if (!text) {
        // Stopped before the event, so that isTicking() being true afterwards can only mean a
        // listener started a new countdown, whose text must not be overwritten with zeros.
        stopTick();
        // A listener may destroy the view.
        auto keep = shared_from_this();
        if (TimerExpired)
            TimerExpired->dispatch();
        // Gone, or a listener started a new countdown.
        if (isDisposed || isTicking())
            return;
        updateTimerText("00:00:00");
        return;
    }
    updateTimerText(*text);
}

void EventTimerView::stopTick() {
    if (_tick)
        _tick = destroyOneDCObject(_tick);
}

void EventTimerView::destroy() {
    if (isDisposed)
        return;
    stopTick();
    TimerExpired = freeEventSender(TimerExpired);
    View::destroy();
}

}  // namespace project::dialog::specialEvents::general
