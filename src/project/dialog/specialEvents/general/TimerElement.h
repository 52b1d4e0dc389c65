#pragma once
// The gift quest's countdown text: the prefix and the time left in "za_dod_main", centred on the
// element's top edge and shrunk uniformly to a maximum width. The shrink is never undone, so an
// element that once was too wide keeps its smaller size when its text gets shorter.
#include <cstdint>
#include <memory>
#include <string>

#include "project/dialog/specialEvents/general/EventTimerView.h"

namespace platform::display {
class TextField;
}

namespace project::dialog::specialEvents::general {

class TimerElement : public EventTimerView {
public:
    static constexpr const char* INITIAL_TEXT = "2d 00:00";

    // maxWidth in design units.
    static std::shared_ptr<TimerElement> create(int maxWidth, double fontSize = 52,
                                                std::uint32_t color = 0xCF8E47,
                                                std::string preTimeText = "");
    TimerElement(int maxWidth, std::string preTimeText);

    void StartTimer(double timeLeftMs) { createTimer(timeLeftMs); }
    void destroy() override;

    const std::shared_ptr<platform::display::TextField>& textField() const { return _text; }
    int maxWidth() const { return _maxWidth; }

protected:
    void build(double fontSize, std::uint32_t color);
    void updateTimerText(const std::string& timeText) override;

private:
    void fit();

    std::string _preTimeText;
    int _maxWidth;
    std::shared_ptr<platform::display::TextField> _text;
};

}  // namespace project::dialog::specialEvents::general
