/*
 * Looks up fields of a JSON object and converts them to plain types, throwing a ZentropeError when
 * a value does not fit. Required readers go through require(), optional ones through find(), and
 * both kinds of number reader meet in asNumber(). References and pointers handed out point into
 * the caller's document, so it must outlive them.
 */
#include "zentrope/mold/Require.h"

#include <cmath>
#include <limits>

#include "orrinFramework/util/DynamicValue.h"
#include "platform/core/BoundedJson.h"
#include "zentrope/mold/ZentropeError.h"

namespace zentrope::mold {

namespace {

// Marked as not returning, so the readers can go straight on to convert the value after calling
// it.
[[noreturn]] void wrongShape(const nlohmann::json& o, std::string_view field,
                             std::string_view what) {
    throw ZentropeError("Field '" + std::string(field) + "' " + std::string(what) + " in " +
                        platform::core::BoundedJson::excerpt(o));
}

// Null here means the key is absent or the value is not an object. A key holding JSON null gives a
// real pointer, which lets each reader decide how to treat it.
const nlohmann::json* find(const nlohmann::json& o, std::string_view field) {
    if (!o.is_object())
        return nullptr;
    auto it = o.find(field);
    return it == o.end() ? nullptr : &*it;
}

double asNumber(const nlohmann::json& o, std::string_view field, const nlohmann::json& v) {
    if (!v.is_number())
        wrongShape(o, field, "is not a number");
    double d = v.get<double>();
    // JSON text cannot spell NaN or infinity, but a value built in memory can hold them. NaN would
    // pass both range comparisons in the integer readers and make their casts undefined.
    if (!std::isfinite(d))
        wrongShape(o, field, "is not a finite number");
    return d;
}

}  // namespace

const nlohmann::json& require(const nlohmann::json& o, std::string_view field) {
    if (const auto* v = find(o, field))
        return *v;
    throw ZentropeError("Required field '" + std::string(field) + "' not present in " +
                        platform::core::BoundedJson::excerpt(o));
}

namespace read {

double number(const nlohmann::json& o, std::string_view field) {
    return asNumber(o, field, require(o, field));
}

double optNumber(const nlohmann::json& o, std::string_view field, double fallback) {
    const auto* v = find(o, field);
    // Only absence and null give the fallback; a value of another type, such as "1", still fails.
    if (!v || v->is_null())
        return fallback;
    return asNumber(o, field, *v);
}

std::int32_t integer(const nlohmann::json& o, std::string_view field) {
    // Cut before the range test, so 2147483647.9 is accepted as 2147483647. Doubles hold every
    // 32-bit integer exactly, so the comparison loses nothing.
    double d = std::trunc(number(o, field));
    if (d < std::numeric_limits<std::int32_t>::min() ||
        d > std::numeric_limits<std::int32_t>::max())
        wrongShape(o, field, "is out of range");
    return static_cast<std::int32_t>(d);
}

std::uint32_t unsignedInteger(const nlohmann::json& o, std::string_view field) {
    double d = std::trunc(number(o, field));
    // -0.5 is cut to negative zero, which is not below 0, and so reads as 0.
    if (d < 0 || d > std::numeric_limits<std::uint32_t>::max())
        wrongShape(o, field, "is out of range");
    return static_cast<std::uint32_t>(d);
}

std::string text(const nlohmann::json& o, std::string_view field) {
    const auto& v = require(o, field);
    if (!v.is_string())
        wrongShape(o, field, "is not a text");
    return v.get<std::string>();
}

std::optional<std::string> optText(const nlohmann::json& o, std::string_view field) {
    const auto* v = find(o, field);
    if (!v || v->is_null())
        return std::nullopt;
    if (!v->is_string())
        wrongShape(o, field, "is not a text");
    return v->get<std::string>();
}

bool optFlag(const nlohmann::json& o, std::string_view field, bool fallback) {
    const auto* v = find(o, field);
    // Unlike the other optional readers, this one does not take null as absent: null goes to
    // toBool, so the fallback applies to a missing key alone.
    if (!v)
        return fallback;
    return orrinFramework::util::DynamicValue::toBool(*v);
}

const nlohmann::json& list(const nlohmann::json& o, std::string_view field) {
    const auto& v = require(o, field);
    if (!v.is_array())
        wrongShape(o, field, "is not a list");
    return v;
}

void numbers(const nlohmann::json& o, std::string_view field, double* out, std::size_t count) {
    const auto& v = require(o, field);
    // Longer arrays pass and their extra items are ignored: [3, 4, 5] with a count of 2 writes 3
    // and 4.
    if (!v.is_array() || v.size() < count)
        wrongShape(o, field, "is not a list of " + std::to_string(count) + " numbers");
    for (std::size_t i = 0; i < count; ++i) {
        if (!v[i].is_number() || !std::isfinite(v[i].get<double>()))
            wrongShape(o, field, "is not a list of " + std::to_string(count) + " numbers");
        // Items are written as they are checked, so a failure on a later item leaves the earlier
        // ones in out.
        out[i] = v[i].get<double>();
    }
}

bool optNumbers(const nlohmann::json& o, std::string_view field, double* out, std::size_t count) {
    const auto* v = find(o, field);
    // Returning false leaves out untouched, which is how callers keep their defaults. A present
    // value must pass the full check in numbers().
    if (!v || v->is_null())
        return false;
    numbers(o, field, out, count);
    return true;
}

}  // namespace read
}  // namespace zentrope::mold
