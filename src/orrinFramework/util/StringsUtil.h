#pragma once
// Small text helpers.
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
};

}  // namespace orrinFramework::util
