#pragma once
// What the game may know of the device: screen, system, languages, processor, identifiers.
// Implementations: SystemDeviceFacts (this machine) and support::device::FakeDeviceFacts.
#include <memory>
#include <string>
#include <vector>

namespace platform::device {

struct ScreenSize {
    int width = 0;
    int height = 0;
    bool operator==(const ScreenSize&) const = default;
};

class DeviceFacts {
public:
    virtual ~DeviceFacts() = default;

    // The whole screen in pixels (not the window).
    virtual ScreenSize fullScreenSize() const = 0;
    // The operating system as the runtime names it, e.g. "Linux 6.1.0-18-amd64".
    virtual std::string osText() const = 0;
    // Dots per inch of the screen.
    virtual double dpi() const = 0;
    // The user's languages, most preferred first, as "de-DE" or "de"; empty when unknown.
    virtual std::vector<std::string> preferredLanguages() const = 0;
    // "ARM" (32 or 64 bits), "x86", "x64", or the machine's own name for others.
    virtual std::string cpuArchitecture() const = 0;
    virtual bool isDebuggerAttached() const = 0;
    virtual std::string manufacturer() const = 0;
    virtual std::string model() const = 0;
    // Never "00000000".
    virtual std::string deviceId() = 0;
    virtual std::string advertisingId() = 0;
    virtual std::string resetAdvertisingId() = 0;
    // A random id made once per install; the cloud back end knows the install by it.
    virtual std::string installationId() = 0;

    // The facts everybody reads: SystemDeviceFacts on the data folder unless one was installed
    // (kept in the service context).
    static std::shared_ptr<DeviceFacts> shared();
    static void setShared(std::shared_ptr<DeviceFacts> facts);  // nullptr: back to the default
};

}  // namespace platform::device
