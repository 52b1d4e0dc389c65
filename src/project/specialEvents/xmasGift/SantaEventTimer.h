#pragma once
// The gift quest's countdown with its label: "<timer_end> <time>" while the event runs,
// "<timer_start> <time>" while it is still to come.
#include <cstdint>
#include <memory>

#include "project/dialog/specialEvents/general/TimerElement.h"

namespace project::specialEvents::xmasGift {

class SantaEventTimer : public dialog::specialEvents::general::TimerElement {
public:
    static std::shared_ptr<SantaEventTimer> create(int maxWidth, double fontSize = 52,
                                                   std::uint32_t color = 0xCF8E47);
    explicit SantaEventTimer(int maxWidth) : TimerElement(maxWidth, "") {}

    // True for a running event (the end label), false for one to come (the start label).
    void updateEventState(bool isEventValid) { _isEventValid = isEventValid; }
    bool eventState() const { return _isEventValid; }

protected:
    void updateTimerText(const std::string& timeText) override;

private:
    bool _isEventValid = false;
};

}  // namespace project::specialEvents::xmasGift
