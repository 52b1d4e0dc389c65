#pragma once
// A display object carried from a start point to an end point along a smooth curve through a
// midpoint pushed sideways at random, at constant pace. The carrier grows from 0.3 to 1 over the
// first 0.3 of the flight; subclasses change the speed and the scale motion. At the end it
// raises onEndPosEvent (argument: the element). Both motions run on the property tween engine
// and stop when the element is destroyed.
#include <memory>

#include "orrinFramework/util/EventSender.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Point.h"
#include "project/abstract/View.h"

namespace platform::tween {
class ThroughPointsCurve;
}

namespace project::specialEvents::xmasGift::complete {

class FlyingElement : public project::abstract::View {
public:
    // Design units per second for every flight; a key's flight lowers it for good.
    static inline double SPEED = 1600;
    static constexpr double CURVINESS = 1.7;
    // The midpoint moves sideways by JITTER × r × the distance, r a whole number in ±JITTER_RANGE.
    static constexpr double JITTER = 0.001;
    static constexpr int JITTER_RANGE = 60;

    // Made and started (points in the coordinates of the parent it will be put on).
    template <class T = FlyingElement>
    static std::shared_ptr<T> create(platform::display::Point start, platform::display::Point end,
                                     std::shared_ptr<platform::display::DisplayObject> object) {
        auto element = std::make_shared<T>(start, end, std::move(object));
        element->startFlight();
        return element;
    }
    FlyingElement(platform::display::Point start, platform::display::Point end,
                  std::shared_ptr<platform::display::DisplayObject> object);
    ~FlyingElement() override;

    const platform::display::Point& startPos() const { return _start; }
    const platform::display::Point& endPos() const { return _end; }
    const platform::display::Point& midPos() const { return _mid; }
    double flightTime() const { return _time; }
    bool hasLanded() const { return _landed; }
    const std::shared_ptr<const platform::tween::ThroughPointsCurve>& curve() const {
        return _curve;
    }
    void destroy() override;

    const std::shared_ptr<orrinFramework::util::EventSender> onEndPosEvent =
        orrinFramework::util::EventSender::create(this);

protected:
    // Called before the flight time is worked out.
    virtual void prepareSpeed() {}
    virtual void startScaleMotion(double flightTime);

private:
    void startFlight();
    void land();

    platform::display::Point _start;
    platform::display::Point _end;
    platform::display::Point _mid;
    std::shared_ptr<platform::display::DisplayObject> _object;
    std::shared_ptr<const platform::tween::ThroughPointsCurve> _curve;
    double _time = 0;
    bool _landed = false;
};

}  // namespace project::specialEvents::xmasGift::complete
