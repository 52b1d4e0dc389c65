/*
 * Edits short texts and returns the result as a new string or an index, with no state kept between
 * calls. Removal and the trailing-number scan work on single bytes, while the two cutting
 * functions keep characters whole, one counting UTF-16 units and the other bytes.
 */
#include "orrinFramework/util/StringsUtil.h"

#include "platform/display/Utf8.h"

namespace orrinFramework::util {

namespace {
bool readsAsNumber(char c) {
    return (c >= '0' && c <= '9') || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' ||
           c == '\v';
}
}  // namespace

std::string StringsUtil::removeLineBreaks(std::string_view string, std::string_view changeTo) {
    std::string out;
    out.reserve(string.size());
    for (char c : string) {
        if (c == '\n')
            out += changeTo;
        else
            out += c;
    }
    // With the default changeTo, "a \nb" has become "a  b" here and leaves as "a b".
    auto pos = out.find("  ");
    if (pos != std::string::npos)
        out.erase(pos, 1);
    return out;
}

std::string StringsUtil::removePartFromString(std::string_view str, std::string_view part) {
    std::string out(str);
    // An empty part would be found at i again and again, and the loop below would never end.
    if (part.empty())
        return out;
    std::string result;
    std::size_t i = 0;
    while (true) {
        std::size_t j = out.find(part, i);
        if (j == std::string::npos)
            break;
        result.append(out, i, j - i);
        // The search goes on in the original text, so a match formed by a removal stays: "aabb"
        // without "ab" gives "ab".
        i = j + part.size();
    }
    result.append(out, i, std::string::npos);
    return result;
}

std::string StringsUtil::removeSuffixNumberFromString(std::string_view string) {
    std::size_t n = string.size();
    // White space counts too, so "Level 12" becomes "Level".
    while (n > 0 && readsAsNumber(string[n - 1]))
        --n;
    return std::string(string.substr(0, n));
}

int StringsUtil::getSuffixNumberStartIndex(std::string_view string) {
    if (string.empty() || !readsAsNumber(string.back()))
        return -1;
    std::size_t n = string.size();
    while (n > 0 && readsAsNumber(string[n - 1]))
        --n;
    // A text made up wholly of such symbols gives 0, as "42" does; "abc12" gives 3.
    return static_cast<int>(n);
}

std::string StringsUtil::cutName(std::string_view name, std::size_t maxUnits,
                                 std::string_view ellipsis) {
    if (platform::display::utf16Length(name) <= maxUnits)
        return std::string(name);
    // The ellipsis comes on top of maxUnits, so the result can be longer than the limit.
    return platform::display::utf16Substring(name, 0, maxUnits) + std::string(ellipsis);
}

std::string StringsUtil::cutToBytes(std::string text, std::size_t maxBytes) {
    if (text.size() <= maxBytes)
        return text;
    // text[end] is the first byte to drop; a continuation byte there means the cut falls inside a
    // letter.
    std::size_t end = maxBytes;
    // Back to the first byte of the letter that would be split.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

}  // namespace orrinFramework::util
