#include "project/specialEvents/general/TimerElement.h"

#include <algorithm>

#include "platform/display/Sprite.h"

namespace project::specialEvents::general {

// The text is built after construction because build ends in the virtual fitTo, which the base
// constructor cannot reach.
std::shared_ptr<TimerElement> TimerElement::create(int maxWidth, double fontSize,
                                                   std::uint32_t color, std::string preTimeText) {
    auto element =
        std::make_shared<TimerElement>(maxWidth, fontSize, color, std::move(preTimeText));
    element->build(fontSize, color);
    return element;
}

TimerElement::TimerElement(int maxWidth, double, std::uint32_t, std::string preTimeText)
    : CountdownText(maxWidth, std::move(preTimeText)) {}

void TimerElement::StartTimer(double timeLeftMs) {
    // Mode and shift are copied into the new TimerData here, so a later setter call waits for the
    // next start.
    createTimer(timeLeftMs, _viewMode, _secondsShift);
}

void TimerElement::initTimerData() {
    if (!_timerData)
        _timerData = std::make_shared<TimerData>(_viewMode, _secondsShift);
}

void TimerElement::fitTo(double limit) {
    if (autoScaleHeight) {
        // Measured at full size, so a shorter text can grow back. With a limit of 200, a 400 by 50
        // text gets scale 200 / 400 = 0.5.
        content->setScale(1);
        const double w = content->width(), h = content->height();
        if (w > limit)
            content->setScale(limit / std::max(w, h));
    } else if (content->width() > limit) {
        content->setWidth(limit);
    }
    content->alignPivot();
}

}  // namespace project::specialEvents::general
