#pragma once
// The facts of this machine: SDL for the screen, DPI and languages; uname for the system and
// processor; /proc/self/status for a debugger; the DMI folder of sysfs for maker and model
// ("Desktop" and "PC" when it says nothing, so the model text reads "Desktop PC"); DeviceIdentity
// for the ids.
#include <filesystem>
#include <optional>

#include "platform/device/DeviceFacts.h"
#include "platform/device/DeviceIdentity.h"

namespace platform::device {

class SystemDeviceFacts final : public DeviceFacts {
public:
    struct Options {
        std::filesystem::path dataFolder;  // empty: DataFolder::get()
        std::filesystem::path dmiFolder = "/sys/devices/virtual/dmi/id";
        std::filesystem::path processStatus = "/proc/self/status";
        // The answer when no display reports its size (no video, headless runs).
        ScreenSize fallbackScreen{1920, 1080};
    };

    SystemDeviceFacts();
    explicit SystemDeviceFacts(Options options);

    // Makes fullScreenSize() answer this (--headless with a chosen size).
    void setFullScreenSize(std::optional<ScreenSize> size) { _screenOverride = size; }

    ScreenSize fullScreenSize() const override;
    std::string osText() const override;
    double dpi() const override;
    std::vector<std::string> preferredLanguages() const override;
    std::string cpuArchitecture() const override;
    bool isDebuggerAttached() const override;
    std::string manufacturer() const override;
    std::string model() const override;
    std::string deviceId() override { return _identity.deviceId(); }
    std::string advertisingId() override { return _identity.advertisingId(); }
    std::string resetAdvertisingId() override { return _identity.resetAdvertisingId(); }
    std::string installationId() override { return _identity.installationId(); }

    // For the facts above; public for tests.
    static std::string architectureName(std::string_view machine);
    // "TracerPid:\t0" lines of a process status text.
    static bool tracedIn(std::string_view statusText);

private:
    std::string dmiText(const char* file) const;

    Options _options;
    DeviceIdentity _identity;
    std::optional<ScreenSize> _screenOverride;
};

}  // namespace platform::device
