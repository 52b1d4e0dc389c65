#pragma once
// The ticking base of the event countdowns: once a second on the main animation clock it works
// out the time left from the device clock, updates its text and, when the time is up, stops and
// raises TimerExpiredEvent (no argument).
#include <memory>
#include <string>

#include "orrinFramework/util/EventSender.h"
#include "project/abstract/View.h"
#include "project/specialEvents/general/TimerData.h"

namespace project::specialEvents::general {

class StandardTimerView : public project::abstract::View {
public:
    // One update with the given time left; nothing without timer data.
    void manuallyUpdateTimer(double timeDifferenceMs);
    void destroy() override;
    const std::shared_ptr<TimerData>& timerData() const { return _timerData; }
    bool isTicking() const { return _tick != nullptr; }

    std::shared_ptr<orrinFramework::util::EventSender> TimerExpiredEvent =
        orrinFramework::util::EventSender::create(this);

protected:
    // A new split, the end fixed at the device clock now plus the time left, a tick every
    // second, and one update at once.
    void createTimer(double timeLeftMs, int viewMode, double secondsShift);
    virtual void updateTimerText(const std::string& /*timeText*/) {}

    std::shared_ptr<TimerData> _timerData;

private:
    void stopTick();

    std::shared_ptr<project::abstract::DCObject> _tick;
    double _endDateMs = 0;
};

}  // namespace project::specialEvents::general
