#pragma once
// Facebook login and friends. No Facebook service exists on this platform yet: init() finds
// nothing to log in to; the login flow arrives with the social sign-in subsystem.
#include <memory>

#include "orrinFramework/util/EventSender.h"

namespace project::facebook {

class FbManager {
public:
    FbManager()
        : facebookConnectedEvent(orrinFramework::util::EventSender::create(this)),
          friendPicturesURLLoadedEvent(orrinFramework::util::EventSender::create(this)) {}
    void init() { _inited = true; }
    bool isInited() const { return _inited; }

    const std::shared_ptr<orrinFramework::util::EventSender> facebookConnectedEvent;
    const std::shared_ptr<orrinFramework::util::EventSender> friendPicturesURLLoadedEvent;

private:
    bool _inited = false;
};

}  // namespace project::facebook
