#pragma once
// The outcome of writing a record to disk: success, or failure with a message for the log.
#include <string>
#include <utility>

namespace platform::store {

struct FlushResult {
    bool ok = true;
    std::string error;

    static FlushResult success() { return {}; }
    static FlushResult failure(std::string message) { return {false, std::move(message)}; }
    explicit operator bool() const { return ok; }
};

}  // namespace platform::store
