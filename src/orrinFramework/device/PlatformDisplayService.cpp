/*
 * Adapts the platform's display services and device facts to the NativeDisplayService interface.
 * Each call picks its source first, the injected object or else the shared one, then forwards and
 * converts the answer.
 */
#include "orrinFramework/device/PlatformDisplayService.h"

#include "platform/core/Log.h"
#include "platform/device/DeviceFacts.h"
#include "platform/device/DisplayServices.h"

namespace orrinFramework::device {

PlatformDisplayService::PlatformDisplayService(platform::device::DisplayServices* display,
                                               std::shared_ptr<platform::device::DeviceFacts> facts)
    : _display(display), _facts(std::move(facts)) {}

// An injected display is held as a plain pointer, so it must outlive this object.
platform::device::DisplayServices& PlatformDisplayService::display() const {
    return _display ? *_display : platform::device::DisplayServices::shared();
}

void PlatformDisplayService::prepare(const NativeScreen&) {
    display().prepare();
}

void PlatformDisplayService::setDisplayMode(std::string_view mode, std::string_view layoutMode) {
    auto result = display().setDisplayMode(mode, layoutMode);
    // The failed result stops here as a warning; callers get no sign of it.
    if (!result)
        platform::core::Log::warning("DeviceInfo", "display mode refused: " + result.error);
}

std::optional<std::string> PlatformDisplayService::cutoutInfo() const {
    auto info = display().cutoutInfo();
    // No cut-out stays distinct from a cut-out whose four values are 0.
    if (!info)
        return std::nullopt;
    return "left " + std::to_string(info->left) + ", top " + std::to_string(info->top) +
           ", right " + std::to_string(info->right) + ", bottom " + std::to_string(info->bottom);
}

std::string PlatformDisplayService::operatingSystem() const {
    auto facts = _facts ? _facts : platform::device::DeviceFacts::shared();
    return facts ? facts->osText() : std::string();
}

NativeScreen PlatformDisplayService::screenFromDevice() {
    auto facts = platform::device::DeviceFacts::shared();
    // Without device facts the size is 0 x 0, which callers must expect.
    if (!facts)
        return {};
    const auto size = facts->fullScreenSize();
    return {size.width, size.height};
}

}  // namespace orrinFramework::device
