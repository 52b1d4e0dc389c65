#pragma once
// Sent to every object on the stage once per frame, before the animation clocks advance.
#include "platform/display/Event.h"

namespace platform::display {

class EnterFrameEvent : public Event {
public:
    explicit EnterFrameEvent(double passedTime)
        : Event(std::string(ENTER_FRAME)), _passedTime(passedTime) {}
    // Seconds since the previous frame.
    double passedTime() const { return _passedTime; }

private:
    double _passedTime;
};

}  // namespace platform::display
