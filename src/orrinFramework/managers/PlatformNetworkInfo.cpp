#include "orrinFramework/managers/PlatformNetworkInfo.h"

#include "platform/device/NetworkReachability.h"

namespace orrinFramework::managers {

PlatformNetworkInfo::PlatformNetworkInfo(
    std::shared_ptr<platform::device::NetworkReachability> checker)
    : _checker(std::move(checker)) {}

PlatformNetworkInfo::~PlatformNetworkInfo() {
    unsubscribe();
}

bool PlatformNetworkInfo::isSupported() const {
    return _checker && _checker->isSupported();
}

bool PlatformNetworkInfo::isReachable() const {
    return _checker && _checker->isReachable();
}

void PlatformNetworkInfo::subscribe(std::function<void()> onChange) {
    if (!_checker)
        return;
    unsubscribe();
    _listenerId = _checker->addChangeListener([onChange = std::move(onChange)](bool) {
        if (onChange)
            onChange();
    });
}

void PlatformNetworkInfo::unsubscribe() {
    if (_checker && _listenerId != 0)
        _checker->removeChangeListener(_listenerId);
    _listenerId = 0;
}

}  // namespace orrinFramework::managers
