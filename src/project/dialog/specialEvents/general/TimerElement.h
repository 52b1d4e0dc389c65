#pragma once
// The gift quest's countdown text: the prefix and the time left in "za_dod_main", centred on the
// element's top edge and shrunk uniformly to a maximum width. The shrink is never undone, so an
// element that once was too wide keeps its smaller size when its text gets shorter.
#include <cstdint>
#include <memory>
#include <string>

#include "project/dialog/specialEvents/general/EventTimerView.h"
#include "project/specialEvents/general/CountdownText.h"

namespace project::dialog::specialEvents::general {

class TimerElement : public ::project::specialEvents::general::CountdownText<EventTimerView> {
public:
    // maxWidth in design units.
    static std::shared_ptr<TimerElement> create(int maxWidth, double fontSize = 52,
                                                std::uint32_t color = 0xCF8E47,
                                                std::string preTimeText = "");
    TimerElement(int maxWidth, std::string preTimeText);

    void StartTimer(double timeLeftMs) { createTimer(timeLeftMs); }

protected:
    // Measured at the present scale, never reset; the pivot centre-top.
    void fitTo(double limit) override;
};

}  // namespace project::dialog::specialEvents::general
