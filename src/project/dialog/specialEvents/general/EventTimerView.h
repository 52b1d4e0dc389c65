#pragma once
// The ticking base of the gift quest's countdowns: once a second on the main animation clock it
// works out the time left from the device clock and shows it as text; the first tick at which
// the time left is below zero stops the tick and raises TimerExpired (no argument). The text
// counts whole days from three days on ("<days><day_short> hh:mm:ss"), else hh:mm:ss with the
// hours up to 71.
#include <memory>
#include <optional>
#include <string>

#include "orrinFramework/util/EventSender.h"
#include "project/abstract/View.h"

namespace project::dialog::specialEvents::general {

class EventTimerView : public project::abstract::View {
public:
    // The text for that many ms left; none once it has run out (below 0 ms).
    static std::optional<std::string> formatTime(double timeLeftMs);

    bool isTicking() const { return _tick != nullptr; }
    void destroy() override;

    std::shared_ptr<orrinFramework::util::EventSender> TimerExpired =
        orrinFramework::util::EventSender::create(this);

protected:
    // The end fixed at the device clock now plus the time left, a tick every second, and one
    // update at once (a time already below zero expires inside this call).
    void createTimer(double timeLeftMs);
    // Shows the time text; nothing in the base.
    virtual void updateTimerText(const std::string& /*timeText*/) {}

private:
    void tick(double timeLeftMs);
    void stopTick();

    std::shared_ptr<project::abstract::DCObject> _tick;
    double _endDateMs = 0;
};

}  // namespace project::dialog::specialEvents::general
