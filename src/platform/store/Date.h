#pragma once
// Dates inside dynamic values. nlohmann::json has no date type, so a date is the tagged object
// {"$date": <milliseconds since the Unix epoch, integer>} — exactly one key, integer value.
// The save store writes such an object with a date marker of its own and reads it back as the
// same object, so a date stays a date across a flush and a restart.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

namespace platform::store {

inline constexpr const char* DATE_TAG = "$date";

inline nlohmann::json makeDate(std::int64_t msSinceEpoch) {
    return nlohmann::json::object({{DATE_TAG, msSinceEpoch}});
}

inline bool isDate(const nlohmann::json& value) {
    if (!value.is_object() || value.size() != 1)
        return false;
    auto it = value.find(DATE_TAG);
    return it != value.end() && (it->is_number_integer());
}

// The date's milliseconds, or nothing when the value is not a date.
inline std::optional<std::int64_t> dateMs(const nlohmann::json& value) {
    if (!isDate(value))
        return std::nullopt;
    const auto& ms = value.at(DATE_TAG);
    if (ms.is_number_unsigned())
        return static_cast<std::int64_t>(ms.get<std::uint64_t>());
    return ms.get<std::int64_t>();
}

}  // namespace platform::store
