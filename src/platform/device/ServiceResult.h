#pragma once
// The answer of a device service call that can be refused: success, or a message saying why.
// Used where a bad argument must not stop start-up (an unknown display mode, a missing font).
#include <string>
#include <utility>

namespace platform::device {

struct ServiceResult {
    bool ok = true;
    std::string error;

    static ServiceResult success() { return {}; }
    static ServiceResult failure(std::string message) { return {false, std::move(message)}; }
    explicit operator bool() const { return ok; }
};

}  // namespace platform::device
