#pragma once
// Server time. Listens to the application's activation events from its construction (so they
// must exist by then); asking the cloud for the time arrives with the platform-services
// subsystem.
#include "orrinFramework/util/EventSender.h"

namespace project::managers {

class OnlineTimeManager {
public:
    OnlineTimeManager(orrinFramework::util::EventSender& onActivated,
                      orrinFramework::util::EventSender& onDeActivated) {
        onActivated.addListener([this] { ++activations; });
        onDeActivated.addListener([this] { ++deactivations; });
    }
    OnlineTimeManager(const OnlineTimeManager&) = delete;
    OnlineTimeManager& operator=(const OnlineTimeManager&) = delete;
    int activations = 0;
    int deactivations = 0;
};

}  // namespace project::managers
