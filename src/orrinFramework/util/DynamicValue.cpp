/*
 * Reads loosely typed JSON values as numbers, flags, text and versions without requiring the
 * stored type to match. Lookups return a discarded value for a missing key, and the converters
 * accept it like any other input: the integer ones give 0, toNumber gives NaN, toBool false and
 * toText an empty text. Numeric conversions share numberOf, which maps a value to a double, and
 * saturate, which fits that double into an integer type.
 */
#include "orrinFramework/util/DynamicValue.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <vector>

namespace orrinFramework::util {

namespace {

const nlohmann::json& discarded() {
    static const nlohmann::json d(nlohmann::json::value_t::discarded);
    return d;
}

// A text read as a number: blanks around it are allowed, an empty text is 0, anything else NaN.
double textToNumber(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return 0.0;
    std::size_t e = s.find_last_not_of(" \t\r\n");
    std::string t = s.substr(b, e - b + 1);
    const char* begin = t.c_str();
    char* end = nullptr;
    double d = std::strtod(begin, &end);
    // strtod stops at the first character it cannot use, so the whole trimmed text must be
    // consumed: " 12 " gives 12, while "12px" gives NaN.
    if (end != begin + t.size())
        return std::numeric_limits<double>::quiet_NaN();
    return d;
}

template <class I>
I saturate(double d) {
    // NaN has to be caught first: it fails both range comparisons below, and casting it to an
    // integer is undefined.
    if (std::isnan(d))
        return 0;
    d = std::trunc(d);
    if (d <= static_cast<double>(std::numeric_limits<I>::min()))
        return std::numeric_limits<I>::min();
    // The comparison includes equality because the int64 maximum rounds up to 2^63 as a double,
    // which no longer fits the type. For int32, 3.9 gives 3 and 3e9 gives 2147483647; for uint32,
    // -1 gives 0.
    if (d >= static_cast<double>(std::numeric_limits<I>::max()))
        return std::numeric_limits<I>::max();
    return static_cast<I>(d);
}

double numberOf(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::number_integer:
            return static_cast<double>(v.get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned:
            return static_cast<double>(v.get<std::uint64_t>());
        case nlohmann::json::value_t::number_float:
            return v.get<double>();
        case nlohmann::json::value_t::boolean:
            return v.get<bool>() ? 1.0 : 0.0;
        case nlohmann::json::value_t::string:
            return textToNumber(v.get_ref<const std::string&>());
        case nlohmann::json::value_t::null:
            return 0.0;
        // Arrays, objects and discarded values end here, so a missing key is NaN while a stored
        // null is 0.
        default:
            return std::numeric_limits<double>::quiet_NaN();
    }
}

}  // namespace

bool DynamicValue::isAbsent(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object())
        return true;
    // A key that is present with a null value does not count as absent.
    return object.find(key) == object.end();
}

const nlohmann::json& DynamicValue::get(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object())
        return discarded();
    auto it = object.find(key);
    // The reference points into the object, so it is valid only while that entry exists.
    return it == object.end() ? discarded() : *it;
}

std::int32_t DynamicValue::toInt(const nlohmann::json& v) {
    // is_number_integer is also true for unsigned values, hence the inner test. They are compared
    // as unsigned, since a large one could turn negative as int64.
    if (v.is_number_integer()) {
        // Exact for whole numbers, also beyond the range of a double's mantissa.
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            return u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                       ? std::numeric_limits<std::int32_t>::max()
                       : static_cast<std::int32_t>(u);
        }
        auto i = v.get<std::int64_t>();
        if (i > std::numeric_limits<std::int32_t>::max())
            return std::numeric_limits<std::int32_t>::max();
        if (i < std::numeric_limits<std::int32_t>::min())
            return std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(i);
    }
    return saturate<std::int32_t>(numberOf(v));
}

std::uint32_t DynamicValue::toUInt(const nlohmann::json& v) {
    return saturate<std::uint32_t>(numberOf(v));
}

std::int64_t DynamicValue::toInt64(const nlohmann::json& v) {
    // Signed integers are returned as stored, because a double rounds beyond 2^53.
    if (v.is_number_integer() && !v.is_number_unsigned())
        return v.get<std::int64_t>();
    return saturate<std::int64_t>(numberOf(v));
}

double DynamicValue::toNumber(const nlohmann::json& v) {
    return numberOf(v);
}

bool DynamicValue::toBool(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::boolean:
            return v.get<bool>();
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float: {
            double d = numberOf(v);
            return d != 0.0 && !std::isnan(d);
        }
        case nlohmann::json::value_t::string:
            // Text counts by its length alone, so "0" and "false" are both true.
            return !v.get_ref<const std::string&>().empty();
        case nlohmann::json::value_t::array:
        case nlohmann::json::value_t::object:
            return true;
        default:
            return false;
    }
}

std::string DynamicValue::toText(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::string:
            return v.get<std::string>();
        case nlohmann::json::value_t::null:
        case nlohmann::json::value_t::discarded:
            return "";
        case nlohmann::json::value_t::number_float: {
            double d = v.get<double>();
            // Whole numbers are written without a fraction or exponent, so 3.0 gives "3". The
            // limit of 1e15 keeps the cast within int64, and the finite test keeps infinity and
            // NaN out of it.
            if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) {
                return std::to_string(static_cast<std::int64_t>(d));
            }
            std::ostringstream o;
            // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is written as
            // "0.3".
            o.precision(15);
            o << d;
            return o.str();
        }
        default:
            // The remaining types use their JSON form, such as "true" for a flag or "[1,2]" for an
            // array.
            return v.dump();
    }
}

// Compares dotted versions part by part as numbers and returns -1, 0 or 1: "1.10" is above "1.9"
// because 10 > 9.
int DynamicValue::compareVersions(std::string_view a, std::string_view b) {
    auto parts = [](std::string_view s) {
        std::vector<long long> out;
        std::size_t i = 0;
        // The bound includes the end, so an empty text yields a single 0 and "1." yields 1 and 0.
        while (i <= s.size()) {
            std::size_t j = s.find('.', i);
            if (j == std::string_view::npos)
                j = s.size();
            long long n = 0;
            // from_chars leaves n at 0 when the part has no leading number or overflows, and stops
            // at the first other character, so "3b" counts as 3.
            std::from_chars(s.data() + i, s.data() + j, n);
            out.push_back(n);
            i = j + 1;
        }
        return out;
    };
    auto pa = parts(a);
    auto pb = parts(b);
    std::size_t n = std::max(pa.size(), pb.size());
    for (std::size_t k = 0; k < n; ++k) {
        // The shorter version is padded with zeros, which makes "1.2" equal to "1.2.0".
        long long x = k < pa.size() ? pa[k] : 0;
        long long y = k < pb.size() ? pb[k] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

}  // namespace orrinFramework::util
