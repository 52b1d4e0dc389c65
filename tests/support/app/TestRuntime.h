#pragma once
// A runtime for tests of code above the platform: headless, drawing into the recording backend
// (or offscreen GL when asked), with a lifecycle service of its own and every frame error
// collected instead of reported.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/Runtime.h"
#include "platform/device/Lifecycle.h"

namespace support::app {

class TestRuntime {
public:
    struct Options {
        int width = 1024;
        int height = 768;
        bool gl = false;  // offscreen GL (screenshots) instead of the recording backend
        // The device date at frame 0 (ms since 1970, UTC); none: the runtime's fixed default.
        std::optional<std::int64_t> startMs = std::nullopt;
    };
    TestRuntime();
    explicit TestRuntime(Options options);
    ~TestRuntime();

    platform::app::Runtime& runtime() { return *_runtime; }
    platform::app::Runtime* operator->() { return _runtime.get(); }
    platform::device::Lifecycle& lifecycle() { return _lifecycle; }

    // A tap at a point of the stage (stage units), delivered in the next frame.
    void tapStage(double stageX, double stageY);
    // Messages of the errors frames threw, in order ("<phase>: <message>").
    const std::vector<std::string>& errors() const { return _errors; }

private:
    platform::device::Lifecycle _lifecycle;
    std::unique_ptr<platform::app::Runtime> _runtime;
    std::vector<std::string> _errors;
};

}  // namespace support::app
