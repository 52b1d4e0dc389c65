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
    // From now on every instant answers this offset; nullopt: the device's zone again.
    static void setFixed(std::optional<std::int32_t> minutesBehind);
};

}  // namespace platform::core
