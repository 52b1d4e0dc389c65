#pragma once
// Reading fields of a parsed library document.
//
// Sections: 1. require (the mandatory-field rule, shared with other record readers)
//           2. typed readers used by the molds (each fails with a ZentropeError naming the
//              field and the object when the value has the wrong shape)
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zentrope::mold {

// 1. The value of `field` in `o`; a key present with null passes and gives null. Fails with
// "Required field '<field>' not present in <o as JSON>" when the key is absent (or `o` is not
// an object). Every error quotes the object as a short excerpt, never whole.
const nlohmann::json& require(const nlohmann::json& o, std::string_view field);

// 2. Typed readers. `read*` take a required field, `opt*` an optional one (absent or null
// gives the default).
namespace read {
double number(const nlohmann::json& o, std::string_view field);
double optNumber(const nlohmann::json& o, std::string_view field, double fallback);
// Reals are cut toward zero; values outside 32 bits are a fault of the document.
std::int32_t integer(const nlohmann::json& o, std::string_view field);
std::uint32_t unsignedInteger(const nlohmann::json& o, std::string_view field);
std::string text(const nlohmann::json& o, std::string_view field);
std::optional<std::string> optText(const nlohmann::json& o, std::string_view field);
// Booleans by truthiness (false, 0, "" and null are false).
bool optFlag(const nlohmann::json& o, std::string_view field, bool fallback);
// A required list.
const nlohmann::json& list(const nlohmann::json& o, std::string_view field);
// An array of at least `count` numbers; the first `count` are written to out.
void numbers(const nlohmann::json& o, std::string_view field, double* out, std::size_t count);
bool optNumbers(const nlohmann::json& o, std::string_view field, double* out, std::size_t count);
}  // namespace read

}  // namespace zentrope::mold
