#pragma once
// A job scheduler for tests: says whether it is supported (or fails to start), and records the
// terminations asked of it.
#include <stdexcept>
#include <vector>

#include "platform/device/JobScheduler.h"

namespace support::device {

class FakeJobScheduler final : public platform::device::JobScheduler {
public:
    bool supported = true;
    bool throwsOnInitialize = false;
    int initialized = 0;
    std::vector<double> terminations;  // the delays asked for

    bool initialize() override {
        ++initialized;
        if (throwsOnInitialize)
            throw std::runtime_error("job scheduler unavailable");
        return supported;
    }
    void terminateApp(double delaySeconds) override { terminations.push_back(delaySeconds); }
};

}  // namespace support::device
