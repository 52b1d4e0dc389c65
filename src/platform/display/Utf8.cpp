/*
 * Converts between UTF-8 and code points, and measures UTF-8 text in UTF-16 units without building
 * a UTF-16 copy. The reading functions share one decoder, next, which moves at least one byte on
 * each call, so their loops end on malformed input too. Positions are found by walking from the
 * start of the text, so each indexed lookup costs time in proportion to its position.
 */
#include "platform/display/Utf8.h"

namespace platform::display {

namespace {
constexpr char32_t REPLACEMENT = 0xFFFD;

// Decodes one code point at `i` and moves `i` past it.
char32_t next(std::string_view s, std::size_t& i) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    // The lead byte's high bits give the length: 0xC3 >> 5 is 0x6, so 2 bytes; 0xE2 >> 4 is 0xE,
    // so 3. A stray continuation byte gives 0.
    int len = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return REPLACEMENT;
    }
    // Keeps the lead byte's payload bits, then each further byte adds six: E2 82 AC goes 0x2,
    // 0x82, 0x20AC.
    char32_t cp = c & (0xFF >> (len + 1));
    for (int k = 1; k < len; ++k) {
        auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            // Skips just the lead byte, so good text after it survives: E2 41 42 decodes as
            // U+FFFD, A, B.
            ++i;
            return REPLACEMENT;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Smallest code point that needs each length. A longer form than necessary is refused: C0 80
    // would give 0, below 0x80, and becomes two U+FFFD.
    static constexpr char32_t MIN[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < MIN[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return REPLACEMENT;
    }
    i += len;
    return cp;
}
}  // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    // Enough for any input, as each code point uses up at least one byte.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
        out.push_back(next(text, i));
    return out;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = REPLACEMENT;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text)
        appendUtf8(out, c);
    return out;
}

std::size_t utf16Length(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size();)
        n += next(text, i) >= 0x10000 ? 2 : 1;
    return n;
}

char16_t utf16CodeUnitAt(std::string_view text, std::size_t index) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = next(text, i);
        if (cp >= 0x10000) {
            // Splits the code point into a surrogate pair: U+1F600 leaves 0xF600, giving 0xD83D at
            // pos and 0xDE00 at pos + 1.
            char32_t v = cp - 0x10000;
            if (pos == index)
                return static_cast<char16_t>(0xD800 + (v >> 10));
            if (pos + 1 == index)
                return static_cast<char16_t>(0xDC00 + (v & 0x3FF));
            pos += 2;
        } else {
            if (pos == index)
                return static_cast<char16_t>(cp);
            ++pos;
        }
    }
    return 0;
}

std::string utf16Substring(std::string_view text, std::size_t start, std::size_t count) {
    std::string out;
    // npos is kept as it is, because adding a non-zero start would wrap it round to a small end.
    std::size_t end = count == std::string_view::npos ? std::string_view::npos : start + count;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < text.size() && pos < end;) {
        char32_t cp = next(text, i);
        std::size_t units = cp >= 0x10000 ? 2 : 1;
        // A pair must fit whole: for "a" followed by U+1F600, start 0 and count 2 give just "a",
        // since the pair would end at 3.
        if (pos >= start && pos + units <= end)
            appendUtf8(out, cp);
        pos += units;
    }
    return out;
}

}  // namespace platform::display
