#pragma once
// The device clock. Game code reads time only through here so that tests can drive it.
#include <cstdint>
#include <memory>

namespace platform::core {

class Clock {
public:
    virtual ~Clock() = default;
    // Wall-clock time in milliseconds since the Unix epoch (the device's date).
    virtual std::int64_t nowMs() const = 0;
    // Monotonic real time in seconds since an arbitrary origin (for real-time tweens, time-outs).
    virtual double realSeconds() const = 0;

    // The clock everybody reads. Defaults to the system clock; tests install a ManualClock.
    static Clock& device();
    static void setDevice(std::shared_ptr<Clock> clock);  // nullptr restores the system clock
};

class SystemClock final : public Clock {
public:
    std::int64_t nowMs() const override;
    double realSeconds() const override;
};

// A clock that moves only when told to.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t startMs = 1'767'225'600'000 /* 2026-01-01 */) : _ms(startMs) {}
    std::int64_t nowMs() const override { return _ms; }
    double realSeconds() const override { return _real; }
    void advanceMs(std::int64_t ms) {
        _ms += ms;
        _real += static_cast<double>(ms) / 1000.0;
    }
    void setNowMs(std::int64_t ms) { _ms = ms; }

private:
    std::int64_t _ms;
    double _real = 0.0;
};

}  // namespace platform::core
