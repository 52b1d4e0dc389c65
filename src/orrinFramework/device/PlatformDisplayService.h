#pragma once
// The device facts' display service over the platform's native application and display service
// (platform::device::DisplayServices) and its operating-system text (DeviceFacts).
#include <memory>

#include "orrinFramework/device/NativeDisplayService.h"

namespace platform::device {
class DisplayServices;
class DeviceFacts;
}  // namespace platform::device

namespace orrinFramework::device {

class PlatformDisplayService : public NativeDisplayService {
public:
    // Null arguments take the platform's shared services (the display's taken at each call: a
    // reset of the services may have made it anew).
    explicit PlatformDisplayService(platform::device::DisplayServices* display = nullptr,
                                    std::shared_ptr<platform::device::DeviceFacts> facts = nullptr);

    void prepare(const NativeScreen& screen) override;
    // A request the service refuses is logged; it never fails the caller.
    void setDisplayMode(std::string_view mode, std::string_view layoutMode) override;
    std::optional<std::string> cutoutInfo() const override;
    std::string operatingSystem() const override;

    // The full-screen size the platform reports.
    static NativeScreen screenFromDevice();

private:
    platform::device::DisplayServices& display() const;

    platform::device::DisplayServices* _display;
    std::shared_ptr<platform::device::DeviceFacts> _facts;
};

}  // namespace orrinFramework::device
