/*
 * Forwards to Platform on each call, so a controller keeps no connector of its own.
 */
#include "orrinFramework/platforms/PlatformController.h"

#include "orrinFramework/platforms/Platform.h"

namespace orrinFramework::platforms {

const std::shared_ptr<interfaces::IProjectAPIConnector>& PlatformController::connector() {
    return Platform::connector();
}

}  // namespace orrinFramework::platforms
