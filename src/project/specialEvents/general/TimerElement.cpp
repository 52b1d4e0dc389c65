#include "project/specialEvents/general/TimerElement.h"

#include <algorithm>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/TextField.h"
#include "project/util/TextUtil.h"

namespace project::specialEvents::general {

std::shared_ptr<TimerElement> TimerElement::create(int maxWidth, double fontSize,
                                                   std::uint32_t color, std::string preTimeText) {
    auto element =
        std::make_shared<TimerElement>(maxWidth, fontSize, color, std::move(preTimeText));
    element->build(fontSize, color);
    return element;
}

TimerElement::TimerElement(int maxWidth, double, std::uint32_t, std::string preTimeText)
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

void TimerElement::StartTimer(double timeLeftMs) {
    createTimer(timeLeftMs, _viewMode, _secondsShift);
}

void TimerElement::initTimerData() {
    if (!_timerData)
        _timerData = std::make_shared<TimerData>(_viewMode, _secondsShift);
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
    const double limit = orrinFramework::util::DeviceAdapt::adaptSize(_maxWidth);
    if (autoScaleHeight) {
        content->setScale(1);
        const double w = content->width(), h = content->height();
        if (w > limit)
            content->setScale(limit / std::max(w, h));
    } else if (content->width() > limit) {
        content->setWidth(limit);
    }
    content->alignPivot();
}

void TimerElement::destroy() {
    if (isDisposed)
        return;
    if (_text) {
        _text->removeFromParent(true);
        _text.reset();
    }
    StandardTimerView::destroy();
}

}  // namespace project::specialEvents::general
