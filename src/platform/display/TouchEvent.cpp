/*
 * Filters an event's touches by target and optional phase, in their stored order, leaving the
 * subtree test to Touch::isTouching.
 */
#include "platform/display/TouchEvent.h"

#include "platform/display/DisplayObjectContainer.h"

namespace platform::display {

const Touch* TouchEvent::getTouch(const DisplayObject* target,
                                  std::optional<TouchPhase> phase) const {
    for (auto& t : _touches)
        if ((!phase || t.phase() == *phase) && t.isTouching(target))
            return &t;
    return nullptr;
}

// The pointers lead into _touches, so they must not outlive the event; copy a Touch to keep it.
std::vector<const Touch*> TouchEvent::getTouches(const DisplayObject* target,
                                                 std::optional<TouchPhase> phase) const {
    std::vector<const Touch*> out;
    for (auto& t : _touches)
        if ((!phase || t.phase() == *phase) && t.isTouching(target))
            out.push_back(&t);
    return out;
}

}  // namespace platform::display
