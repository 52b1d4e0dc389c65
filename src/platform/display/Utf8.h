#pragma once
// Text is UTF-8 in memory. These helpers decode it and count it in UTF-16 code units, the unit
// in which the game measures text lengths and positions. Malformed bytes decode as U+FFFD, one
// per bad byte, so no input can make them fail.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::display {

std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);
void appendUtf8(std::string& out, char32_t codePoint);
// Code points outside the basic plane count 2.
std::size_t utf16Length(std::string_view text);
// The UTF-16 code unit at a position (0 when outside); a surrogate of a pair counts as its own
// unit.
char16_t utf16CodeUnitAt(std::string_view text, std::size_t index);
// A substring by UTF-16 positions (half a surrogate pair is dropped), `count` npos to the end.
std::string utf16Substring(std::string_view text, std::size_t start,
                           std::size_t count = std::string_view::npos);

}  // namespace platform::display
