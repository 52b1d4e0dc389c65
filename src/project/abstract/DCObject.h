#pragma once
// The handle of one delayed call that a Controller owns: the call and the clock it was put on.
#include <memory>

#include "platform/tween/DelayedCall.h"
#include "platform/tween/Juggler.h"

namespace project::abstract {

class DCObject {
public:
    std::shared_ptr<platform::tween::DelayedCall> delayedCall;
    // Weak: a handle never keeps a clock alive (a level's clock goes with the level).
    std::weak_ptr<platform::tween::Juggler> currJuggler;

    // Takes the call off its clock when the clock still holds it, then forgets both. A second
    // call, or one on a handle that was never filled, does nothing.
    void destroy();
};

}  // namespace project::abstract
