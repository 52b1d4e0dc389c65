#pragma once
// Facebook login and friends. No Facebook service exists on this platform yet: init() finds
// nothing to log in to, no event is raised by a login; the login flow arrives with the social
// sign-in subsystem. The map raises startSyncEvent and endSyncEvent itself.
#include <map>
#include <memory>
#include <string>

#include "orrinFramework/util/EventSender.h"

namespace project::facebook {

class FbManager {
public:
    FbManager()
        : facebookConnectedEvent(orrinFramework::util::EventSender::create(this)),
          friendPicturesURLLoadedEvent(orrinFramework::util::EventSender::create(this)),
          profilePictureLoadedEvent(orrinFramework::util::EventSender::create(this)),
          startSyncEvent(orrinFramework::util::EventSender::create(this)),
          endSyncEvent(orrinFramework::util::EventSender::create(this)) {}
    void init() { _inited = true; }
    bool isInited() const { return _inited; }
    // Starts the login; success raises facebookConnectedEvent. Facebook is not offered on this
    // platform, so the request is only counted.
    void connectFacebook() { ++_connectRequests; }
    int connectRequests() const { return _connectRequests; }

    const std::shared_ptr<orrinFramework::util::EventSender> facebookConnectedEvent;
    const std::shared_ptr<orrinFramework::util::EventSender> friendPicturesURLLoadedEvent;
    const std::shared_ptr<orrinFramework::util::EventSender> profilePictureLoadedEvent;
    const std::shared_ptr<orrinFramework::util::EventSender> startSyncEvent;
    const std::shared_ptr<orrinFramework::util::EventSender> endSyncEvent;

    bool isFacebookConnected() const { return false; }
    // The saved name of a friend, or "..." for an id without one.
    std::string getFriendNameByID(const std::string& socialId) const {
        const auto it = friendNames.find(socialId);
        return it == friendNames.end() || it->second.empty() ? "..." : it->second;
    }
    std::map<std::string, std::string> friendNames;

private:
    bool _inited = false;
    int _connectRequests = 0;
};

}  // namespace project::facebook
