#pragma once
// A crash reporter that only counts the crashes asked of it; the process goes on.
#include "platform/device/CrashReporter.h"

namespace support::device {

class FakeCrashReporter final : public platform::device::CrashReporter {
public:
    void crash() override { ++crashes; }
    int crashes = 0;
};

}  // namespace support::device
