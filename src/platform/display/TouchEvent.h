#pragma once
// The event of a touch change, dispatched to the touch's target and bubbling to its ancestors.
#include <optional>
#include <vector>

#include "platform/display/Event.h"
#include "platform/display/Touch.h"

namespace platform::display {

class TouchEvent : public Event {
public:
    explicit TouchEvent(std::vector<Touch> touches)
        : Event(std::string(TOUCH), true), _touches(std::move(touches)) {}

    const std::vector<Touch>& touches() const { return _touches; }
    // The first touch whose target is `target` or lies inside it, in the given phase (any phase
    // when none is given); null when there is none.
    const Touch* getTouch(const DisplayObject* target,
                          std::optional<TouchPhase> phase = std::nullopt) const;
    std::vector<const Touch*> getTouches(const DisplayObject* target,
                                         std::optional<TouchPhase> phase = std::nullopt) const;
    bool interactsWith(const DisplayObject* target) const { return getTouch(target) != nullptr; }

private:
    std::vector<Touch> _touches;
};

}  // namespace platform::display
