/*
 * Puts a label before the countdown's time text; the event state is read at each text update, so a
 * change made through updateEventState shows only at the next one.
 */
#include "project/specialEvents/xmasGift/SantaEventTimer.h"

namespace project::specialEvents::xmasGift {

std::shared_ptr<SantaEventTimer> SantaEventTimer::create(int maxWidth, double fontSize,
                                                         std::uint32_t color) {
    auto timer = std::make_shared<SantaEventTimer>(maxWidth);
    timer->build(fontSize, color);
    return timer;
}

void SantaEventTimer::updateTimerText(const std::string& timeText) {
    TimerElement::updateTimerText(getText(_isEventValid ? "timer_end" : "timer_start") + " " +
                                  timeText);
}

}  // namespace project::specialEvents::xmasGift
