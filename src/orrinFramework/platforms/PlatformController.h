#pragma once
// Base of the platform's native services: one of each, reaching the game through the connector
// Platform::init was given.
#include <memory>
#include <string_view>

#include "orrinFramework/abstract/Singleton.h"
#include "orrinFramework/interfaces/IProjectAPIConnector.h"

namespace orrinFramework::platforms {

class PlatformController : public abstract::Singleton {
protected:
    explicit PlatformController(std::string_view qualifiedName) : Singleton(qualifiedName) {}
    // The connector held by Platform (none before Platform::init).
    static const std::shared_ptr<interfaces::IProjectAPIConnector>& connector();
};

}  // namespace orrinFramework::platforms
