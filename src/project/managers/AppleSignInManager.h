#pragma once
// Apple sign-in: not supported on this platform, so the player is never signed in and the
// success event is never raised.
#include <memory>

#include "orrinFramework/util/EventSender.h"

namespace project::managers {

class AppleSignInManager {
public:
    AppleSignInManager() : successLoginEvent(orrinFramework::util::EventSender::create(this)) {}
    bool isSupported() const { return false; }
    bool isSignedIn() const { return false; }
    const std::shared_ptr<orrinFramework::util::EventSender> successLoginEvent;
};

}  // namespace project::managers
