#pragma once
// The device clock of headless runs: time moves by exactly 1/60 s per frame, so a scripted run
// gives the same result on any machine. The date starts at the real date of the run unless
// told otherwise.
#include <cstdint>

#include "platform/core/Clock.h"

namespace platform::app {

class FrameClock final : public core::Clock {
public:
    static constexpr double FRAME_SECONDS = 1.0 / 60.0;

    explicit FrameClock(std::int64_t startMs);
    std::int64_t nowMs() const override;
    double realSeconds() const override;

    void advanceFrames(std::int64_t frames = 1) { _frames += frames; }
    std::int64_t frames() const { return _frames; }

private:
    std::int64_t _startMs;
    std::int64_t _frames = 0;
};

}  // namespace platform::app
