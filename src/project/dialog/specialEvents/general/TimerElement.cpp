#include "project/dialog/specialEvents/general/TimerElement.h"

#include <algorithm>

#include "platform/display/TextField.h"
#include "project/util/TextUtil.h"

namespace project::dialog::specialEvents::general {

std::shared_ptr<TimerElement> TimerElement::create(int maxWidth, double fontSize,
                                                   std::uint32_t color, std::string preTimeText) {
    auto element = std::make_shared<TimerElement>(maxWidth, std::move(preTimeText));
    element->build(fontSize, color);
    return element;
}

TimerElement::TimerElement(int maxWidth, std::string preTimeText)
    : _preTimeText(std::move(preTimeText)), _maxWidth(maxWidth) {
    createContent(nullptr);
}

void TimerElement::build(double fontSize, std::uint32_t color) {
    _text = project::util::TextUtil::createTxt(
        0, 0, INITIAL_TEXT, project::util::TextUtil::ZA_DOD_MAIN, fontSize, "center", color);
    if (_text)
        content->addChild(_text);
    fit();
}

void TimerElement::updateTimerText(const std::string& timeText) {
    if (!_text)
        return;
    _text->setText(_preTimeText + timeText);
    fit();
}

void TimerElement::fit() {
    if (!_text)
        return;
    _text->alignPivot("center", "top");
    _text->setPosition(0, 0);
    const double limit = adaptSize(_maxWidth);
    // Measured at the present scale, which stays as it is unless the text is too wide.
    const double w = content->width(), h = content->height();
    if (w > limit && w > 0)
        content->setScale(content->scaleX() * limit / std::max(w, h));
    content->alignPivot("center", "top");
}

void TimerElement::destroy() {
    if (isDisposed)
        return;
    if (_text) {
        _text->removeFromParent(true);
        _text.reset();
    }
    EventTimerView::destroy();
}

}  // namespace project::dialog::specialEvents::general
