#pragma once
// The gift quest's answer to its level tapped while it waits for the next try: a text, the
// countdown to that try, and an "ok". It closes by itself when the countdown runs out (once it
// has slid in). Without a current event or without the slot it shows no countdown.
#include <cstdint>
#include <memory>

#include "project/specialEvents/xmasGift/BaseSantaEventDialog.h"

namespace project::buttons {
class LargeButton;
}
namespace project::dialog::specialEvents::general {
class TimerElement;
}

namespace project::specialEvents::xmasGift {

class SantaQuestLevelNotAvailableDialog : public BaseSantaEventDialog {
public:
    static constexpr int WIDTH = 1042;
    static constexpr int HEIGHT = 550;
    static constexpr int TIMER_WIDTH = 226;
    static constexpr double TIMER_FONT_SIZE = 58;

    explicit SantaQuestLevelNotAvailableDialog(std::int32_t eventLevelIndex);

    std::int32_t eventLevelIndex() const { return _eventLevelIndex; }
    const std::shared_ptr<dialog::specialEvents::general::TimerElement>& timer() const {
        return _timer;
    }
    // The countdown's start (ms); not a number when there is no countdown.
    double startedWithMs() const { return _startedWith; }
    const std::shared_ptr<buttons::LargeButton>& okButton() const { return _okBtn; }
    void destroy() override;

protected:
    void build() override;

private:
    void onTimerExpired();

    std::int32_t _eventLevelIndex;
    double _startedWith;
    std::shared_ptr<dialog::specialEvents::general::TimerElement> _timer;
    std::shared_ptr<buttons::LargeButton> _okBtn;
};

}  // namespace project::specialEvents::xmasGift
