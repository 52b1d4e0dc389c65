#pragma once
// An alert service for tests: records every alert and answers only when the test says so.
#include <functional>
#include <vector>

#include "platform/device/AlertService.h"

namespace support::device {

class FakeAlertService final : public platform::device::AlertService {
public:
    struct Shown {
        platform::device::AlertRequest request;
        Answer onClose;
        bool answered = false;
    };

    bool supported = true;

    bool isSupported() const override { return supported; }
    bool show(const platform::device::AlertRequest& request, Answer onClose) override {
        if (!supported)
            return false;
        _shown.push_back({request, std::move(onClose), false});
        return true;
    }

    const std::vector<Shown>& shown() const { return _shown; }
    std::size_t unanswered() const {
        std::size_t n = 0;
        for (const auto& s : _shown)
            n += s.answered ? 0 : 1;
        return n;
    }
    // Answers the oldest open alert with the button index (at once, on the calling thread).
    bool answer(int index) {
        for (auto& s : _shown) {
            if (s.answered)
                continue;
            s.answered = true;
            if (s.onClose)
                s.onClose(index);
            return true;
        }
        return false;
    }

private:
    std::vector<Shown> _shown;
};

}  // namespace support::device
