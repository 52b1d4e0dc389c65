#pragma once
// The one object that asks the device whether a network is reachable. The answer comes from a
// network-information service that the platform installs; without one the manager reports the
// service as unsupported and the network as unreachable.
#include <functional>
#include <memory>

#include "orrinFramework/util/EventSender.h"

namespace orrinFramework::managers {

class DeviceNetworkManager {
public:
    // What the device offers. The platform's reachability service is wrapped into this.
    class NetworkInfo {
    public:
        virtual ~NetworkInfo() = default;
        virtual bool isSupported() const = 0;
        virtual bool isReachable() const = 0;
        // Calls onChange on every change notification until unsubscribe().
        virtual void subscribe(std::function<void()> onChange) = 0;
        virtual void unsubscribe() = 0;
    };

    // The process's manager (a slot of the service context, made again after a reset).
    static DeviceNetworkManager& instance();
    // Installs the device's service (the start-up does; tests install a fake). The instance reads
    // whether it is supported at once; nullptr leaves no service.
    static void setNetworkInfo(std::shared_ptr<NetworkInfo> info);

    bool isReachable() const;
    bool isSupported() const { return _isSupported; }
    util::EventSender& networkChangeEvent() { return *_networkChangeEvent; }

    void startListening();
    void stopListening();

    DeviceNetworkManager(const DeviceNetworkManager&) = delete;
    DeviceNetworkManager& operator=(const DeviceNetworkManager&) = delete;

private:
    DeviceNetworkManager();
    void onNetworkChange();

    std::shared_ptr<NetworkInfo> _info;
    bool _isSupported = false;
    bool _listening = false;
    std::unique_ptr<util::EventSender> _networkChangeEvent;
};

}  // namespace orrinFramework::managers
