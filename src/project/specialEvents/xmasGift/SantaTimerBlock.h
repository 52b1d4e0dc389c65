#pragma once
// The gift quest main dialog's countdown: a labelled countdown on its plate, the red plate with
// the end label for a running event, the blue one with the start label for one to come. Its
// TimerExpired repeats the countdown's.
#include <memory>

#include "orrinFramework/util/EventSender.h"
#include "project/abstract/View.h"

namespace project::specialEvents::xmasGift {

class SantaEventTimer;

class SantaTimerBlock : public project::abstract::View {
public:
    static constexpr const char* PLATE = "santaEventTimerBack";
    static constexpr const char* BLUE_PLATE = "santaEventBlueTimerBack";
    // The countdown on the plate (design units).
    static constexpr int TIMER_MAX_WIDTH = 446;
    static constexpr double TIMER_FONT_SIZE = 52;
    static constexpr double TIMER_X = 261;
    static constexpr double TIMER_Y = 20;

    static std::shared_ptr<SantaTimerBlock> create(bool backState);
    explicit SantaTimerBlock(bool backState);

    void StartTimer(double timeForTimer);
    void destroy() override;

    std::shared_ptr<orrinFramework::util::EventSender> TimerExpired =
        orrinFramework::util::EventSender::create(this);

    bool backState() const { return _backState; }
    const std::shared_ptr<SantaEventTimer>& timer() const { return _timer; }
    const std::shared_ptr<platform::display::DisplayObject>& plate() const { return _plate; }

private:
    void build();
    void onTimerExpired();

    bool _backState;
    std::shared_ptr<platform::display::DisplayObject> _plate;
    std::shared_ptr<SantaEventTimer> _timer;
};

}  // namespace project::specialEvents::xmasGift
