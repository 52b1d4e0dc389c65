#pragma once
// Network reachability under the test's control.
#include "platform/device/NetworkReachability.h"

namespace support::device {

class FakeReachability final : public platform::device::NetworkReachability {
public:
    bool supported = true;
    bool isSupported() const override { return supported; }
    // As if a check had answered.
    void answer(bool reachable) { setReachable(reachable); }
};

}  // namespace support::device
