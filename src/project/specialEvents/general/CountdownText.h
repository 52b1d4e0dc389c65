#pragma once
// The text of the event countdowns: the prefix and the time left in "za_dod_main", fitted to a
// maximum width after every change. What ticks is the timer view it stands on (`Ticking`: the
// competition's and level-up's StandardTimerView, the gift quest's EventTimerView); how the text
// is fitted is each countdown's own rule (fitTo).
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/util/TextUtil.h"

namespace project::specialEvents::general {

template <class Ticking>
class CountdownText : public Ticking {
public:
    static constexpr const char* INITIAL_TEXT = "2d 00:00";

    const std::shared_ptr<platform::display::TextField>& textField() const { return _text; }
    int maxWidth() const { return _maxWidth; }

    void destroy() override {
        if (this->isDisposed)
            return;
        if (_text) {
            _text->removeFromParent(true);
            _text.reset();
        }
        Ticking::destroy();
    }

protected:
    // maxWidth in design units.
    CountdownText(int maxWidth, std::string preTimeText)
        : _preTimeText(std::move(preTimeText)), _maxWidth(maxWidth) {
        this->createContent(nullptr);
    }

    // The second phase: the text, centred, at its first size.
    void build(double fontSize, std::uint32_t color) {
        _text = util::TextUtil::createTxt(0, 0, INITIAL_TEXT, util::TextUtil::ZA_DOD_MAIN, fontSize,
                                          "center", color);
        if (_text)
            this->content->addChild(_text);
        fit();
    }

    void updateTimerText(const std::string& timeText) override {
        if (!_text)
            return;
        _text->setText(_preTimeText + timeText);
        fit();
    }

    // Fits the content, its text centred on its top edge, into `limit` screen units of width
    // and sets its pivot.
    virtual void fitTo(double limit) = 0;

private:
    void fit() {
        if (!_text)
            return;
        _text->alignPivot("center", "top");
        _text->setPosition(0, 0);
        fitTo(orrinFramework::util::DeviceAdapt::adaptSize(_maxWidth));
    }

    std::string _preTimeText;
    int _maxWidth;
    std::shared_ptr<platform::display::TextField> _text;
};

}  // namespace project::specialEvents::general
