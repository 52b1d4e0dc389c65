/*
 * init checks the connector, stores it and the new platform in slots of the current ServiceContext
 * and then starts the platform; the two accessors read those slots.
 */
#include "orrinFramework/platforms/Platform.h"

#include <stdexcept>

#include "orrinFramework/interfaces/IPrivacyManager.h"
#include "orrinFramework/platforms/Android.h"
#include "platform/core/ServiceContext.h"

namespace orrinFramework::platforms {

namespace {

std::shared_ptr<interfaces::IProjectAPIConnector>& connectorSlot() {
    // The context looks the slot up by type, and this local Slot is a different type from the one
    // in instanceSlot, so the two do not share storage.
    struct Slot {
        std::shared_ptr<interfaces::IProjectAPIConnector> c;
    };
    return platform::core::ServiceContext::current().get<Slot>().c;
}

std::shared_ptr<IPlatform>& instanceSlot() {
    struct Slot {
        std::shared_ptr<IPlatform> p;
    };
    return platform::core::ServiceContext::current().get<Slot>().p;
}

}  // namespace

std::shared_ptr<IPlatform> Platform::init(
    std::shared_ptr<interfaces::IProjectAPIConnector> connector) {
    if (!connector)
        throw std::invalid_argument("orrin: Platform.init has wrong connector class");
    // Stored before android->init() runs, so that whatever starts there can already reach the game
    // through connector().
    connectorSlot() = connector;
    auto android = std::make_shared<Android>();
    instanceSlot() = android;
    android->init();
    // The policy acceptance is awaited only to be let go of: nothing on the platform depends
    // on it yet.
    if (auto privacy = connector->privacyManager())
        privacy->acceptedPPEvent().listenOnce([] {});
    return android;
}

const std::shared_ptr<interfaces::IProjectAPIConnector>& Platform::connector() {
    return connectorSlot();
}

const std::shared_ptr<IPlatform>& Platform::instance() {
    return instanceSlot();
}

}  // namespace orrinFramework::platforms
