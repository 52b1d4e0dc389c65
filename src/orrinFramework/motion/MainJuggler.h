#pragma once
// The display framework's main animation clock, as the game reaches it. The runtime installs
// its clock at start-up; until then (and in tests) a clock of this module stands in, which
// nothing advances unless a test does.
#include <memory>

#include "platform/tween/Juggler.h"

namespace orrinFramework::motion {

class MainJuggler {
public:
    MainJuggler() = delete;
    static platform::tween::Juggler& get();
    static std::shared_ptr<platform::tween::Juggler> shared();
    // nullptr restores the module's own clock.
    static void install(std::shared_ptr<platform::tween::Juggler> juggler);
};

}  // namespace orrinFramework::motion
