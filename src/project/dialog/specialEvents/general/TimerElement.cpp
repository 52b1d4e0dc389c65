#include "project/dialog/specialEvents/general/TimerElement.h"

#include <algorithm>

#include "platform/display/Sprite.h"

namespace project::dialog::specialEvents::general {

std::shared_ptr<TimerElement> TimerElement::create(int maxWidth, double fontSize,
                                                   std::uint32_t color, std::string preTimeText) {
    auto element = std::make_shared<TimerElement>(maxWidth, std::move(preTimeText));
    element->build(fontSize, color);
    return element;
}

TimerElement::TimerElement(int maxWidth, std::string preTimeText)
    : CountdownText(maxWidth, std::move(preTimeText)) {}

void TimerElement::fitTo(double limit) {
    // Measured at the present scale, which stays as it is unless the text is too wide.
    const double w = content->width(), h = content->height();
    if (w > limit && w > 0)
        content->setScale(content->scaleX() * limit / std::max(w, h));
    content->alignPivot("center", "top");
}

}  // namespace project::dialog::specialEvents::general
