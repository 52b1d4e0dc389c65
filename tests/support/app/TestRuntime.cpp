/*
 * Opens a headless runtime, keeps the exceptions its frames throw as text, and converts stage
 * points for taps. Construction either leaves an open runtime or throws.
 */
#include "support/app/TestRuntime.h"

#include <stdexcept>

#include "platform/display/Stage.h"

namespace support::app {

using namespace platform;

TestRuntime::TestRuntime() : TestRuntime(Options{}) {}

TestRuntime::TestRuntime(Options options) {
    platform::app::RuntimeConfig c;
    c.headless = true;
    c.recordingOnly = !options.gl;
    c.width = options.width;
    c.height = options.height;
    // The runtime gets a bare pointer; _lifecycle is declared before _runtime and is therefore
    // destroyed after it.
    c.lifecycle = &_lifecycle;
    c.headlessStartMs = options.startMs;
    _runtime = std::make_unique<platform::app::Runtime>(c);
    if (!_runtime->open())
        throw std::runtime_error("test runtime: " + _runtime->lastError());
    _runtime->setErrorHandler([this](std::exception_ptr e, platform::app::FramePhase phase) {
        std::string what = "unknown error";
        try {
            // Rethrowing gives access to the message; anything not derived from std::exception
            // keeps "unknown error".
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            what = ex.what();
        } catch (...) {
        }
        _errors.push_back(std::string(platform::app::framePhaseName(phase)) + ": " + what);
    });
}

TestRuntime::~TestRuntime() = default;

void TestRuntime::tapStage(double stageX, double stageY) {
    const auto& stage = *_runtime->stage();
    const auto& vp = stage.viewport();
    // With a viewport at x 100, 800 wide, and a stage 400 wide, stageX 200 gives 100 + 200 * 800 /
    // 400 = 500.
    double px = vp.x + stageX * vp.width / stage.stageWidth();
    double py = vp.y + stageY * vp.height / stage.stageHeight();
    _runtime->tap(static_cast<float>(px), static_cast<float>(py));
}

}  // namespace support::app
