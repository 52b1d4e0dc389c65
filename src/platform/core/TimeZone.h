#pragma once
// The device's time zone, as the offset from universal time. Tests fix it with setFixed().
#include <cstdint>
#include <optional>

namespace platform::core {

class TimeZone {
public:
    TimeZone() = delete;
    // Minutes behind universal time at that instant: positive west of Greenwich (UTC-5: 300).
    static std::int32_t minutesBehindUtc(std::int64_t atMs);
    // The instant whose local wall-clock time, in milliseconds counted as if it were UTC, is
    // wallMs. A wall time that a change of offset skips or repeats takes the offset found first.
    static std::int64_t instantOfWall(std::int64_t wallMs);
    // From now on every instant answers this offset; nullopt: the device's zone again.
    static void setFixed(std::optional<std::int32_t> minutesBehind);
};

}  // namespace platform::core
