#pragma once
// The gift quest's key in flight: slower than other flights (and every flight after it keeps
// that speed), starting at full size and shrinking to half over the first half of the flight.
#include "project/specialEvents/xmasGift/complete/FlyingElement.h"

namespace project::specialEvents::xmasGift::complete {

class KeyFlyingElement : public FlyingElement {
public:
    static constexpr double KEY_SPEED = 1200;
    using FlyingElement::FlyingElement;

protected:
    void prepareSpeed() override { SPEED = KEY_SPEED; }
    void startScaleMotion(double flightTime) override;
};

}  // namespace project::specialEvents::xmasGift::complete
