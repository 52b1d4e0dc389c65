/*
 * Answers the device interface's questions straight from public fields, so a test changes what its
 * subject sees by assigning a field before the call. A value stays as it is until the test writes
 * it, with one exception: resetting the advertising id overwrites its field, so the next read
 * returns the new id.
 */
#pragma once
// Device facts a test sets field by field; ids are plain fields (reset makes a numbered one).
#include <cstdio>
#include <string>
#include <vector>

#include "platform/device/DeviceFacts.h"

namespace support::device {

class FakeDeviceFacts final : public platform::device::DeviceFacts {
public:
    platform::device::ScreenSize screen{1920, 1080};
    std::string os = "Linux 6.1.0";
    double dotsPerInch = 96;
    std::vector<std::string> languages{"en-US"};
    std::string architecture = "x64";
    bool debugger = false;
    std::string maker = "Desktop";
    std::string product = "Desktop";
    std::string device = "0123456789abcdef";
    std::string advertising = "6f1c2d3e-4a5b-4c6d-8e7f-0123456789ab";
    int advertisingResets = 0;
    std::string installation = "0f1e2d3c-4b5a-4697-8877-665544332211";

    platform::device::ScreenSize fullScreenSize() const override { return screen; }
    std::string osText() const override { return os; }
    double dpi() const override { return dotsPerInch; }
    std::vector<std::string> preferredLanguages() const override { return languages; }
    std::string cpuArchitecture() const override { return architecture; }
    bool isDebuggerAttached() const override { return debugger; }
    std::string manufacturer() const override { return maker; }
    std::string model() const override { return product; }
    std::string deviceId() override { return device; }
    std::string advertisingId() override { return advertising; }
    std::string installationId() override { return installation; }
    std::string resetAdvertisingId() override {
        ++advertisingResets;
        // Room for twelve digits and the terminating zero. An int has at most ten digits, so the
        // counter is never cut short. The first reset gives 00000000-0000-4000-8000-000000000001
        // and the second ends in 2, so a test can predict each id.
        char tail[13];
        std::snprintf(tail, sizeof tail, "%012d", advertisingResets);
        advertising = std::string("00000000-0000-4000-8000-") + tail;
        return advertising;
    }
};

}  // namespace support::device
