#pragma once
// The win text of the gift quest's complete dialog: it pops in (0.26 → 1.12 → 1), then pulses
// between 1 and 1.07 until destroyed.
#include "project/location/QuickView.h"

namespace project::specialEvents::xmasGift::complete {

class WinAnimationElement : public location::QuickView {
public:
    static constexpr double START_SCALE = 0.26;
    static constexpr double POP_SCALE = 1.12;
    static constexpr double PULSE_SCALE = 1.07;
    static constexpr double PULSE_TIME = 0.8;
    void build(const std::shared_ptr<platform::display::DisplayObjectContainer>& parent, double x,
               double y);
    void destroy() override;

private:
    void pulse();
};

}  // namespace project::specialEvents::xmasGift::complete
