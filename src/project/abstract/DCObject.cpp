#include "project/abstract/DCObject.h"

namespace project::abstract {

void DCObject::destroy() {
    auto juggler = currJuggler.lock();
    if (!delayedCall || !juggler) {
        delayedCall.reset();
        currJuggler.reset();
        return;
    }
    if (juggler->contains(delayedCall.get()))
        juggler->remove(delayedCall.get());
    delayedCall.reset();
    currJuggler.reset();
}

}  // namespace project::abstract
