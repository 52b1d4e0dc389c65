#include "orrinFramework/util/StringsUtil.h"

#include <gtest/gtest.h>

using orrinFramework::util::StringsUtil;

namespace {

TEST(StringsUtil, RemoveLineBreaksCollapsesOnlyTheFirstDoubleBlank) {
    EXPECT_EQ(StringsUtil::removeLineBreaks("a\n\nb"), "a b");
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

INSTANTIATE_TEST_SUITE_P(Table, Suffixes,
                         ::testing::Values(Suffix{"level12", "level", 5}, Suffix{"abc", "abc", -1},
                                           Suffix{"", "", -1}, Suffix{"123", "", 0},
                                           Suffix{"box 7 ", "box", 3}));

}  // namespace
