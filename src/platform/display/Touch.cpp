/*
 * Answers a touch's questions relative to a display object: its stage positions are converted on
 * demand, and its target is tested against a subtree.
 */
#include "platform/display/Touch.h"

#include "platform/display/DisplayObjectContainer.h"

namespace platform::display {

Point Touch::getLocation(const DisplayObject* space) const {
    if (space == nullptr)
        return {_globalX, _globalY};
    return space->globalToLocal({_globalX, _globalY});
}

Point Touch::getPreviousLocation(const DisplayObject* space) const {
    if (space == nullptr)
        return {_previousGlobalX, _previousGlobalY};
    return space->globalToLocal({_previousGlobalX, _previousGlobalY});
}

Point Touch::getMovement(const DisplayObject* space) const {
    // Both points are converted during this call, so motion of the space between the two events is
    // not counted.
    return getLocation(space) - getPreviousLocation(space);
}

bool Touch::isTouching(const DisplayObject* object) const {
    if (object == nullptr || !_target)
        return false;
    // Starts at the target itself, so an object counts as touched by its own touch.
    for (const DisplayObject* o = _target.get(); o != nullptr; o = o->parent())
        if (o == object)
            return true;
    return false;
}

}  // namespace platform::display
