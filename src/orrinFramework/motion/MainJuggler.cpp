/*
 * Keeps one replaceable juggler per service context, created on first use.
 */
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/core/ServiceContext.h"

namespace orrinFramework::motion {

namespace {
std::shared_ptr<platform::tween::Juggler>& installed() {
    struct Slot {
        std::shared_ptr<platform::tween::Juggler> j = std::make_shared<platform::tween::Juggler>();
    };
    return platform::core::ServiceContext::current().get<Slot>().j;
}
}  // namespace

platform::tween::Juggler& MainJuggler::get() {
    return *installed();
}

std::shared_ptr<platform::tween::Juggler> MainJuggler::shared() {
    return installed();
}

void MainJuggler::install(std::shared_ptr<platform::tween::Juggler> juggler) {
    // Null is swapped for a fresh juggler, so get() can dereference the slot without a test;
    // tweens on the replaced juggler are not carried over.
    installed() = juggler ? std::move(juggler) : std::make_shared<platform::tween::Juggler>();
}

}  // namespace orrinFramework::motion
