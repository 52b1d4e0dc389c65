#pragma once
// The countdown text the event views place by its centre: the prefix and the time left in
// "za_dod_main", shrunk to a maximum width from its full size at every change.
#include <cstdint>
#include <memory>
#include <string>

#include "project/specialEvents/general/CountdownText.h"
#include "project/specialEvents/general/StandardTimerView.h"

namespace project::specialEvents::general {

class TimerElement : public CountdownText<StandardTimerView> {
public:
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

    // Shrinks the whole element uniformly when too wide (else only its width).
    bool autoScaleHeight = true;

protected:
    // From scale 1 each time; the pivot in the middle.
    void fitTo(double limit) override;

private:
    int _viewMode = TimerData::TIME_VIEW_MODE_LONG;
    double _secondsShift = 0;
};

}  // namespace project::specialEvents::general
