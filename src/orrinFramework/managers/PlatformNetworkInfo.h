#pragma once
// The network manager's device service over the platform's reachability checker.
#include <memory>

#include "orrinFramework/managers/DeviceNetworkManager.h"

namespace platform::device {
class NetworkReachability;
}

namespace orrinFramework::managers {

class PlatformNetworkInfo : public DeviceNetworkManager::NetworkInfo {
public:
    explicit PlatformNetworkInfo(std::shared_ptr<platform::device::NetworkReachability> checker);
    ~PlatformNetworkInfo() override;

    bool isSupported() const override;
    bool isReachable() const override;
    void subscribe(std::function<void()> onChange) override;
    void unsubscribe() override;

private:
    std::shared_ptr<platform::device::NetworkReachability> _checker;
    std::uint64_t _listenerId = 0;
};

}  // namespace orrinFramework::managers
