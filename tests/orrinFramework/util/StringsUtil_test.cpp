/*
 * Checks text helpers that drop line breaks, remove a part, split off a trailing number and
 * shorten text to a limit. The two shortening functions measure differently: one counts UTF-16
 * units and appends a mark, the other counts UTF-8 bytes and appends nothing. Both must leave out
 * a character that would not fit whole.
 */
#include "orrinFramework/util/StringsUtil.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

using orrinFramework::util::StringsUtil;

namespace {

TEST(StringsUtil, RemoveLineBreaksCollapsesOnlyTheFirstDoubleBlank) {
    EXPECT_EQ(StringsUtil::removeLineBreaks("a\n\nb"), "a b");
    // Each break first becomes a blank, giving two blanks after a and two after b; only the first
    // pair is then reduced to one.
    EXPECT_EQ(StringsUtil::removeLineBreaks("a\n\nb\n\nc"), "a b  c");
    EXPECT_EQ(StringsUtil::removeLineBreaks("a\nb", "-"), "a-b");
}

TEST(StringsUtil, RemovePart) {
    EXPECT_EQ(StringsUtil::removePartFromString("abcabc", "b"), "acac");
    EXPECT_EQ(StringsUtil::removePartFromString("abc", ""), "abc");
}

struct Suffix {
    const char* text;
    const char* stripped;
    int index;
};

class Suffixes : public ::testing::TestWithParam<Suffix> {};

TEST_P(Suffixes, TrailingNumbers) {
    const Suffix s = GetParam();
    EXPECT_EQ(StringsUtil::removeSuffixNumberFromString(s.text), s.stripped);
    EXPECT_EQ(StringsUtil::getSuffixNumberStartIndex(s.text), s.index);
}

// The index is where the suffix begins, or -1 without a number. Blanks around the number belong to
// the suffix: "box 7 " is cut at the blank at index 3, leaving "box".
INSTANTIATE_TEST_SUITE_P(Table, Suffixes,
                         ::testing::Values(Suffix{"level12", "level", 5}, Suffix{"abc", "abc", -1},
                                           Suffix{"", "", -1}, Suffix{"123", "", 0},
                                           Suffix{"box 7 ", "box", 3}));

TEST(StringsUtil, CutNameCountsUtf16UnitsAndNeverSplitsACharacter) {
    struct Case {
        const char* name;
        std::size_t max;
        const char* expected;
    };
    // In "ab🎄cd" the letters use two units and the tree would need the third and fourth, so a
    // limit of 3 keeps just "ab".
    const Case cases[] = {
        {"Alexandrina", 11, "Alexandrina"},      // exactly 11: whole
        {"Alexandrinas", 11, "Alexandrina..."},  // 12: the first 11 and "..."
        {"", 11, ""},                            // the caller decides for no name
        {"Ölçüm Şahinoğlu", 5, "Ölçüm..."},      // two-byte letters count one unit
        {"🎄Anna", 2, "🎄..."},                    // a tree emoji counts two
        {"ab🎄cd", 3, "ab..."},                   // the cut would split it: left out
        {"Jo", 10, "Jo"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringsUtil::cutName(c.name, c.max, "..."), c.expected) << c.name;
    // The mark is not counted against the limit: ten letters are kept and the two dots come on
    // top.
    EXPECT_EQ(StringsUtil::cutName("Bartholomew", 10, ".."), "Bartholome..");
}

TEST(StringsUtil, CutToBytesNeverLeavesHalfALetter) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t max;
        std::string expected;
    };
    // "Zoë!" takes five bytes, with ë in the third and fourth. A limit of 4 keeps it whole, while
    // 3 would keep half of it, so the cut falls back to "Zo".
    const Case cases[] = {
        {"short", "Anna", 8, "Anna"},
        {"exact", "Anna", 4, "Anna"},
        {"plain cut", "Annabel", 4, "Anna"},
        {"cut after a two-byte letter", "Zo\u00EB!", 4, "Zo\u00EB"},
        {"cut inside a two-byte letter", "Zo\u00EB!", 3, "Zo"},
        {"cut inside a three-byte letter", "ab\u20AC", 4, "ab"},
        {"cut inside a four-byte letter", "a\U0001F384", 4, "a"},
        {"after a four-byte letter", "\U0001F384b", 4, "\U0001F384"},
        {"nothing fits", "\u00EB", 1, ""},
        {"zero", "Anna", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cut = StringsUtil::cutToBytes(c.text, c.max);
        EXPECT_EQ(cut, c.expected);
        EXPECT_LE(cut.size(), c.max);
        // By default dump throws on invalid UTF-8, so a letter cut in half would be caught here.
        EXPECT_NO_THROW((void)nlohmann::json(cut).dump());
    }
}

}  // namespace
