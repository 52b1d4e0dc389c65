#pragma once
// Date-time texts as a phone runtime's date parser reads them, and the one form this game writes.
//
// Read: "YYYY/MM/DD HH:MM:SS" and "YYYY-MM-DD HH:MM:SS" (the device's local time; seconds may
// be left out), and ISO 8601 "YYYY-MM-DDTHH:MM[:SS[.fff]]" followed by "Z" or an offset
// "+HH:MM" / "-HHMM" (without a zone it is local time). Anything else, a field out of its range
// or a text longer than MAX_TEXT, reads as none.
// Written: ISO 8601 with the device's offset at that instant, "2026-12-27T13:45:10.000+01:00",
// which names its moment whatever zone reads it back; or the same in UTC with a "Z".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::core {

class DateText {
public:
    DateText() = delete;

    static constexpr std::size_t MAX_TEXT = 64;

    // Milliseconds since 1970-01-01 00:00 UTC, or none.
    static std::optional<std::int64_t> parse(std::string_view text);
    // The instant as local ISO 8601 text with its offset (the zone of TimeZone).
    static std::string localIso(std::int64_t ms);
    // The instant as ISO 8601 text in UTC, "2026-12-27T12:45:10.000Z".
    static std::string utcIso(std::int64_t ms);
};

}  // namespace platform::core
