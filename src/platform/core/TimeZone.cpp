#include "platform/core/TimeZone.h"

#include <atomic>
#include <ctime>

namespace platform::core {

namespace {
constexpr std::int32_t NONE = 1 << 30;
std::atomic<std::int32_t> fixed{NONE};
}  // namespace

std::int32_t TimeZone::minutesBehindUtc(std::int64_t atMs) {
    if (std::int32_t f = fixed.load(); f != NONE)
        return f;
    std::time_t t = static_cast<std::time_t>(atMs / 1000);
    std::tm local{};
    if (!localtime_r(&t, &local))
        return 0;
    return static_cast<std::int32_t>(-local.tm_gmtoff / 60);
}

std::int64_t TimeZone::instantOfWall(std::int64_t wallMs) {
    // The offset at the wall time read as UTC, then at the instant that gives: a second look
    // covers a change of offset between the two.
    const std::int64_t guess = wallMs + std::int64_t(minutesBehindUtc(wallMs)) * 60000;
    return wallMs + std::int64_t(minutesBehindUtc(guess)) * 60000;
}

void TimeZone::setFixed(std::optional<std::int32_t> minutesBehind) {
    fixed = minutesBehind ? *minutesBehind : NONE;
}

}  // namespace platform::core
