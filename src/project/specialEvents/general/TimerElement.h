#pragma once
// The countdown text the event views place by its centre: the prefix and the time left in
// "za_dod_main", fitted to a maximum width.
#include <cstdint>
#include <memory>
#include <string>

#include "project/specialEvents/general/StandardTimerView.h"

namespace platform::display {
class TextField;
}

namespace project::specialEvents::general {

class TimerElement : public StandardTimerView {
public:
    static constexpr const char* INITIAL_TEXT = "2d 00:00";

    // maxWidth in design units.
    static std::shared_ptr<TimerElement> create(int maxWidth, double fontSize = 52,
                                                std::uint32_t color = 0xCF8E47,
                                                std::string preTimeText = "");
    TimerElement(int maxWidth, double fontSize, std::uint32_t color, std::string preTimeText);

    void StartTimer(double timeLeftMs);
    void setShortViewMode() { _viewMode = TimerData::TIME_VIEW_MODE_SHORT; }
    void setSecondsShift(double seconds) { _secondsShift = seconds; }
    // Timer data without a tick, for manual updates.
    void initTimerData();
    void destroy() override;

    // Shrinks the whole element uniformly when too wide (else only its width).
    bool autoScaleHeight = true;
    const std::shared_ptr<platform::display::TextField>& textField() const { return _text; }

protected:
    void updateTimerText(const std::string& timeText) override;

private:
    void build(double fontSize, std::uint32_t color);
    void fit();

    int _viewMode = TimerData::TIME_VIEW_MODE_LONG;
    double _secondsShift = 0;
    std::string _preTimeText;
    int _maxWidth;
    std::shared_ptr<platform::display::TextField> _text;
};

}  // namespace project::specialEvents::general
