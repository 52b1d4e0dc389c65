#pragma once
// The device family's services, started once: Platform::init keeps the game's connector and
// makes the Android platform, which obtains the back-key stack.
#include <memory>
#include <string_view>

#include "orrinFramework/abstract/Singleton.h"
#include "orrinFramework/interfaces/IProjectAPIConnector.h"
#include "orrinFramework/platforms/IPlatform.h"

namespace orrinFramework::platforms {

class Platform : public abstract::Singleton {
public:
    // Fails with "orrin: Platform.init has wrong connector class" without a connector; a second
    // call fails by the singleton rule.
    static std::shared_ptr<IPlatform> init(
        std::shared_ptr<interfaces::IProjectAPIConnector> connector);
    // The game's connector (none before init).
    static const std::shared_ptr<interfaces::IProjectAPIConnector>& connector();
    // The platform init made (none before).
    static const std::shared_ptr<IPlatform>& instance();

protected:
    explicit Platform(std::string_view qualifiedName) : Singleton(qualifiedName) {}
};

}  // namespace orrinFramework::platforms
