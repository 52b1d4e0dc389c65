#pragma once
// The tap line of the gift quest's complete dialog: fades in to 0.7, then pulses 0.7 → 0.3 → 0.7
// until destroyed.
#include "project/location/QuickView.h"

namespace project::specialEvents::xmasGift::complete {

class TapToContinueElement : public location::QuickView {
public:
    static constexpr double SHOWN_ALPHA = 0.7;
    static constexpr double DIM_ALPHA = 0.3;
    static constexpr double FADE_IN = 0.5;
    static constexpr double PULSE_TIME = 0.8;
    void build(const std::shared_ptr<platform::display::DisplayObjectContainer>& parent, double x,
               double y);
    void destroy() override;
};

}  // namespace project::specialEvents::xmasGift::complete
