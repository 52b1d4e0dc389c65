#include "orrinFramework/managers/DeviceNetworkManager.h"
#include "platform/core/ServiceContext.h"

namespace orrinFramework::managers {

namespace {
std::shared_ptr<DeviceNetworkManager::NetworkInfo>& installedInfo() {
    struct Slot {
        std::shared_ptr<DeviceNetworkManager::NetworkInfo> info;
    };
    return platform::core::ServiceContext::current().get<Slot>().info;
}
}  // namespace

DeviceNetworkManager& DeviceNetworkManager::instance() {
    struct Slot {
        std::unique_ptr<DeviceNetworkManager> manager;
    };
    auto& slot = platform::core::ServiceContext::current().get<Slot>();
    if (!slot.manager)
        slot.manager.reset(new DeviceNetworkManager());  // private constructor: made only here
    return *slot.manager;
}

void DeviceNetworkManager::setNetworkInfo(std::shared_ptr<NetworkInfo> info) {
    DeviceNetworkManager& m = instance();
    if (m._listening)
        m.stopListening();
    installedInfo() = info;
    m._info = std::move(info);
    m._isSupported = m._info && m._info->isSupported();
}

DeviceNetworkManager::DeviceNetworkManager()
    : _info(installedInfo()),
      _isSupported(_info && _info->isSupported()),
      _networkChangeEvent(std::make_unique<util::EventSender>(this)) {}

bool DeviceNetworkManager::isReachable() const {
    return _isSupported && _info->isReachable();
}

void DeviceNetworkManager::startListening() {
    if (!_isSupported || _listening)
        return;
    _listening = true;
    _info->subscribe([this] { onNetworkChange(); });
}

void DeviceNetworkManager::stopListening() {
    if (!_isSupported)
        return;
    if (_listening)
        _info->unsubscribe();
    _listening = false;
    _networkChangeEvent->freeListeners();
}

void DeviceNetworkManager::onNetworkChange() {
    if (_listening)
        _networkChangeEvent->dispatch();
}

}  // namespace orrinFramework::managers
