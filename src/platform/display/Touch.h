#pragma once
// One touch as its listeners see it: stage position now and at the previous event, the phase,
// and the object it began on (the target keeps every event of that touch, even when the finger
// leaves it).
#include <cstdint>
#include <memory>

#include "platform/display/Point.h"
#include "platform/display/TouchPhase.h"

namespace platform::display {

class DisplayObject;

class Touch {
public:
    Touch(int id, TouchPhase phase, double globalX, double globalY,
          std::shared_ptr<DisplayObject> target)
        : _id(id),
          _phase(phase),
          _globalX(globalX),
          _globalY(globalY),
          _previousGlobalX(globalX),
          _previousGlobalY(globalY),
          _target(std::move(target)) {}

    int id() const { return _id; }
    TouchPhase phase() const { return _phase; }
    double globalX() const { return _globalX; }
    double globalY() const { return _globalY; }
    double previousGlobalX() const { return _previousGlobalX; }
    double previousGlobalY() const { return _previousGlobalY; }
    // Seconds since the touch began (frames' passed time summed by the stage).
    double timestamp() const { return _timestamp; }
    const std::shared_ptr<DisplayObject>& target() const { return _target; }

    // The position in the space of `space` (the stage when null).
    Point getLocation(const DisplayObject* space = nullptr) const;
    Point getPreviousLocation(const DisplayObject* space = nullptr) const;
    // The movement since the previous event, in the space of `space`.
    Point getMovement(const DisplayObject* space = nullptr) const;
    // True when the target is `object` or lies inside it.
    bool isTouching(const DisplayObject* object) const;

    // For the stage.
    void moveTo(TouchPhase phase, double x, double y, double timestamp) {
        _previousGlobalX = _globalX;
        _previousGlobalY = _globalY;
        _phase = phase;
        _globalX = x;
        _globalY = y;
        _timestamp = timestamp;
    }

private:
    int _id;
    TouchPhase _phase;
    double _globalX, _globalY, _previousGlobalX, _previousGlobalY;
    double _timestamp = 0.0;
    std::shared_ptr<DisplayObject> _target;
};

}  // namespace platform::display
