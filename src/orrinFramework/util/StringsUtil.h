#pragma once
// Small text helpers.
#include <cstddef>
#include <string>
#include <string_view>

namespace orrinFramework::util {

class StringsUtil {
public:
    StringsUtil() = delete;

    // Every line feed becomes changeTo; then the first pair of blanks, and only it, becomes one.
    static std::string removeLineBreaks(std::string_view string, std::string_view changeTo = " ");
    // Every occurrence of part removed.
    static std::string removePartFromString(std::string_view str, std::string_view part);
    // Drops trailing symbols that read as a number on their own (digits, white space).
    static std::string removeSuffixNumberFromString(std::string_view string);
    // Where that trailing run begins; -1 when there is none.
    static int getSuffixNumberStartIndex(std::string_view string);
    // A name for a cell of friends: unchanged when it has at most maxUnits UTF-16 units, else
    // its first maxUnits units followed by ellipsis. A character outside the basic plane that
    // the cut would split is left out whole, so the result is always valid text.
    static std::string cutName(std::string_view name, std::size_t maxUnits,
                               std::string_view ellipsis);
    // The UTF-8 text cut to at most maxBytes bytes, between characters: a letter the cut would
    // split is left out whole (half a letter would make the text unwritable as JSON).
    static std::string cutToBytes(std::string text, std::size_t maxBytes);
};

}  // namespace orrinFramework::util
