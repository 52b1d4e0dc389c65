#pragma once
// The conversion rules of dynamic values (decoded JSON, remote configuration, save values).
// Every reader of a dynamic record converts through here, so that a number stored as text, a
// real read into a whole-number field or a null read into a boolean behave the same everywhere.
//
// Sections:
//   1. presence: absent (no key / discarded) versus null
//   2. coercions to integer, unsigned, real, boolean, text
//   3. truthiness
//   4. version comparison
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace orrinFramework::util {

class DynamicValue {
public:
    DynamicValue() = delete;

    // 1. Presence ----------------------------------------------------------------------------
    // A key that is not there. A key present with the value null is not absent.
    static bool isAbsent(const nlohmann::json& object, std::string_view key);
    static bool has(const nlohmann::json& object, std::string_view key) {
        return !isAbsent(object, key);
    }
    // The value under key, or a discarded value when absent (never throws).
    static const nlohmann::json& get(const nlohmann::json& object, std::string_view key);

    // 2. Coercions ---------------------------------------------------------------------------
    // Numbers lose their fraction toward zero; booleans are 0/1; texts are read as numbers (0 when
    // they are none); null, absent, arrays and objects give 0. Out-of-range values saturate.
    static std::int32_t toInt(const nlohmann::json& v);
    static std::uint32_t toUInt(const nlohmann::json& v);
    static std::int64_t toInt64(const nlohmann::json& v);
    // Null gives 0; a text that is not a number, an absent value, an array or an object give NaN.
    static double toNumber(const nlohmann::json& v);
    // Numbers: not 0 and not NaN; texts: not empty; null/absent: false; arrays/objects: true.
    static bool toBool(const nlohmann::json& v);
    // Texts as they are; numbers and booleans written out; null and absent give "".
    static std::string toText(const nlohmann::json& v);

    // 3. Truthiness --------------------------------------------------------------------------
    // False for null, absent, false, 0, NaN and ""; true for everything else.
    static bool isTruthy(const nlohmann::json& v) { return toBool(v); }

    // 4. Versions ----------------------------------------------------------------------------
    // Compares dotted versions numerically part by part ("1.10" > "1.9"; missing parts are 0).
    // Negative, zero or positive like strcmp.
    static int compareVersions(std::string_view a, std::string_view b);
};

}  // namespace orrinFramework::util
