#pragma once
// Save synchronisation with the cloud back end. What stands here is the session count of sync()
// and the re-send of queued error reports; the merge with the player's cloud rows, friends'
// data and the sign-in switches arrive with the cloud subsystem.
#include <memory>
#include <string>

#include "orrinFramework/util/EventSender.h"

namespace project::cloud {

class CloudManager {
public:
    CloudManager();

    // With countSession, one more session not yet reported is counted and the store written.
    void sync(bool countSession = false);
    void sendLocalErrorsToParseServer();
    void logFbConnect(const std::string& location);

    // Raised once the player's and the device's cloud ids are known.
    const std::shared_ptr<orrinFramework::util::EventSender> onUserIDsGathered;
    const std::shared_ptr<orrinFramework::util::EventSender> friendsAvatarsLoadedEvent;
    int syncCount() const { return _syncs; }

private:
    int _syncs = 0;
};

}  // namespace project::cloud
