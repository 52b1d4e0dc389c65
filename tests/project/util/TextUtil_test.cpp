/*
 * Checks the text fields that TextUtil builds: position, pivot, width limits, line spacing, font
 * choice and the shadowed pair, followed by its plain string helpers. Layout results depend on
 * glyph sizes, so the field tests register the game's font first and remove it afterwards.
 * Positions and limits go in as design units and come out scaled by the factor, so the expected
 * values pass through adapt. The parameterised tests run at factors 2 and 4, while the string and
 * look record tests stand alone.
 */
#include "project/util/TextUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "orrinFramework/util/Transform.h"
#include "platform/display/TextField.h"
#include "project/util/RealFont.h"
#include "project/util/TextFieldWithShadow.h"

namespace {

using platform::display::TextField;
using project::util::TextUtil;

// Runs each test at both scale factors on the real font.
class TextUtilTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        font = text_test::registerRealFont(GetParam());
        // A failed assertion here keeps the test body from running, so the tests can use the font
        // without checking it.
        ASSERT_TRUE(font);
    }
    // The registration and the scale factor are global, so they must not outlast the test.
    void TearDown() override { text_test::unregisterRealFont(); }
    int factor() const { return GetParam(); }
    // Design units equal pixels at factor 4 and are halved at factor 2: 100 gives 100 or 50.
    double adapt(double design) const { return design * factor() / 4.0; }
    std::shared_ptr<platform::display::BitmapFont> font;
};

TEST_P(TextUtilTest, PivotIsTheTopAtTheAlignedEnd) {
    struct Case {
        const char* align;
        double pivotShare;  // of the width
    } cases[] = {{"left", 0}, {"center", 0.5}, {"right", 1}};
    for (const auto& c : cases) {
        auto t = TextUtil::createTxt(100, 40, "OK", TextUtil::ZA_DOD_MAIN, 72, c.align);
        // The pivot follows the measured width, so x marks the left edge, the middle or the right
        // edge of the text.
        EXPECT_NEAR(t->pivotX(), t->width() * c.pivotShare, 1e-6) << c.align;
        EXPECT_DOUBLE_EQ(t->pivotY(), 0);
        EXPECT_DOUBLE_EQ(t->x(), adapt(100));
        EXPECT_DOUBLE_EQ(t->y(), adapt(40));
        // Whatever alignHor says, the field's own text alignment is centred.
        EXPECT_EQ(t->format().horizontalAlign, platform::display::HAlign::Center);
        EXPECT_EQ(t->format().font, "za_dod_main");
        EXPECT_TRUE(t->batchable());
        EXPECT_FALSE(t->touchable());
    }
}

TEST_P(TextUtilTest, MaxWidthSqueezesOnlyWiderTexts) {
    const std::string caption = "Collect all the presents";
    const double natural = TextUtil::createTxt(0, 0, caption, "za_dod_main", 72)->width();
    ASSERT_GT(natural, 50);
    // The inverse of adapt, with the fraction cut off. The 20 units added in the second case below
    // keep that limit above the real width despite the rounding.
    const int naturalDesign = static_cast<int>(natural * 4 / factor());
    struct Case {
        int maxWidth;
        bool squeezed;
    } cases[] = {{-1, false}, {naturalDesign + 20, false}, {naturalDesign * 2 / 3, true}};
    // A limit of -1 means none, and one wider than the text changes nothing. The limit of two
    // thirds makes the field narrower through scaleX alone, which is why the height is compared
    // with that of an unlimited field.
    for (const auto& c : cases) {
        auto t = TextUtil::createTxt(0, 0, caption, "za_dod_main", 72, "left", TextUtil::WHITE,
                                     c.maxWidth);
        const double h = TextUtil::createTxt(0, 0, caption, "za_dod_main", 72)->height();
        EXPECT_DOUBLE_EQ(t->height(), h) << c.maxWidth;  // height unchanged
        if (c.squeezed) {
            EXPECT_NEAR(t->width(), adapt(c.maxWidth), 1e-6);
            EXPECT_LT(t->scaleX(), 1);
        } else {
            EXPECT_DOUBLE_EQ(t->scaleX(), 1) << c.maxWidth;
            EXPECT_NEAR(t->width(), natural, 1e-6);
        }
    }
}

TEST_P(TextUtilTest, LineSpacingPerScaleFactor) {
    auto one = TextUtil::createTxt(0, 0, "Level", "za_dod_main", 60);
    auto two = TextUtil::createTxt(0, 0, "Level\nLevel", "za_dod_main", 60);
    // Negative leading pulls the lines together at factor 2 and is absent at factor 4.
    const double expected = factor() == 4 ? 0.0 : -36.0;
    EXPECT_DOUBLE_EQ(two->format().leading, expected);
    ASSERT_EQ(two->numLines(), 2);
    // A line fills the font's line height at the glyphs' scale; the next one starts a written
    // line height plus the leading further down.
    const double step = font->lineHeight() * 60 / font->size() + expected;
    const double lineBox = font->glyphLineHeight() * 60 / font->size();
    EXPECT_NEAR(one->height(), lineBox, 1e-6);
    // The step is counted once, between the two lines, and the last line adds its full box. A
    // single line has no step, so leading doesn't change its height.
    EXPECT_NEAR(two->height(), step + lineBox, 1e-6);
}

TEST_P(TextUtilTest, VerdanaBecomesTheGameFontAtDoubleSize) {
    auto t = TextUtil::createTxt(0, 0, "dev", "Verdana", 20);
    EXPECT_EQ(t->format().font, "za_dod_main");
    // The replacement doubles the requested size: 20 becomes 40.
    EXPECT_DOUBLE_EQ(t->format().size, 40);
}

TEST_P(TextUtilTest, GlyphCheckFallsBackToTheDeviceFont) {
    struct Case {
        const char* text;
        bool check;
        const char* font;
    } cases[] = {
        {"Tap \xE6\x97\xA5", true, "_sans"},         // a CJK letter the font lacks
        {"Tap \xE6\x97\xA5", false, "za_dod_main"},  // no check: as passed
        {"Line one\r\nline two", true, "za_dod_main"},
        {"\xD0\x91\xD0\xBE\xD0\xBD\xD1\x83\xD1\x81 \xE2\x82\xAC", true, "za_dod_main"},
    };
    // One missing glyph is enough to switch the whole field to the device font, while the size
    // stays at 50. Line breaks don't count as missing, and the Cyrillic letters and the euro sign
    // are found in the font.
    for (const auto& c : cases) {
        auto t = TextUtil::createTxt(0, 0, c.text, "za_dod_main", 50, "left", TextUtil::WHITE, -1,
                                     -1, false, c.check);
        EXPECT_EQ(t->format().font, c.font) << c.text;
        EXPECT_DOUBLE_EQ(t->format().size, 50);
    }
}

TEST_P(TextUtilTest, GlyphCheckTable) {
    // No text at all passes the check, whereas a missing font fails it even for a plain letter.
    EXPECT_TRUE(TextUtil::hasGlyphs(std::nullopt, font.get()));
    EXPECT_TRUE(TextUtil::hasGlyphs(std::string("Gl\xC3\xBC"
                                                "ck 100%\n"),
                                    font.get()));
    EXPECT_FALSE(TextUtil::hasGlyphs(std::string("\xF0\x9F\x8E\x84"), font.get()));  // emoji
    EXPECT_FALSE(TextUtil::hasGlyphs(std::string("a"), nullptr));
    // Every letter of the Ukrainian alphabet and the accented Latin letters are in the font.
    EXPECT_TRUE(TextUtil::hasGlyphs(
        std::string("\xD0\x90\xD0\x91\xD0\x92\xD0\x93\xD2\x90\xD0\x94\xD0\x95\xD0\x84\xD0\x96"
                    "\xD0\x97\xD0\x98\xD0\x86\xD0\x87\xD0\x99\xD1\x97\xD1\x94\xD2\x91 "
                    "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\xA9\xC3\xA8\xC3\xB1\xC3\xA7\xC5\x93"),
        font.get()));
}

TEST_P(TextUtilTest, ShadowSitsSixDesignUnitsBelow) {
    auto s = TextUtil::createTextWithShadow(10, 20, "Hi", "za_dod_main", 60, "center");
    auto front = s->frontTextField();
    auto back = s->backTextField();
    // The gap is in design units too: 6 pixels at factor 4 and 3 at factor 2.
    EXPECT_DOUBLE_EQ(back->y() - front->y(), adapt(6));
    EXPECT_DOUBLE_EQ(back->x(), front->x());
    EXPECT_DOUBLE_EQ(back->alpha(), 0.3);
    EXPECT_DOUBLE_EQ(front->alpha(), 1);
    EXPECT_EQ(back->format().color, TextUtil::BLACK);
    EXPECT_EQ(front->format().color, TextUtil::WHITE);
    EXPECT_EQ(s->getChildIndex(back.get()), 0);  // below
    // The text is set on the pair and must reach both copies, or the shadow would show the old
    // caption.
    s->setText("Hello");
    EXPECT_EQ(back->text(), "Hello");
    EXPECT_EQ(s->text(), "Hello");
    s->setShadowStyle(0xFF0000, 1, 0, 4);
    // The new distance replaces the earlier 6 and isn't added to it.
    EXPECT_DOUBLE_EQ(back->y() - front->y(), adapt(4));
    EXPECT_EQ(back->format().color, 0xFF0000u);
}

TEST_P(TextUtilTest, MaxWidthHelpers) {
    auto t = TextUtil::createTxt(0, 0, "A long caption for the shop", "za_dod_main", 70);
    const double natural = t->width();
    // The full width in design units is natural * 4 / factor, so a multiplier of 2 gives half of
    // it, cut to a whole number.
    const int limitDesign = static_cast<int>(natural * 2 / factor());  // half the width
    TextUtil::updateMaxSize(*t, limitDesign);
    EXPECT_NEAR(t->width(), adapt(limitDesign), 1e-6);
    // The limit states the final width whatever the current squeeze is, so the field ends at about
    // a quarter of its natural width.
    TextUtil::updateMaxSize(*t, limitDesign / 2);  // squeezing an already squeezed field
    EXPECT_NEAR(t->width(), adapt(limitDesign / 2), 1e-6);
    // The field has been squeezed twice by now, and removing the limit must still bring back the
    // width measured at the start.
    TextUtil::applyMaxWidth(*t, -1);  // back to natural proportions
    EXPECT_NEAR(t->width(), natural, 1e-6);
    TextUtil::applyMaxWidth(*t, limitDesign);
    EXPECT_NEAR(t->width(), adapt(limitDesign), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(BothFactors, TextUtilTest, ::testing::Values(2, 4));

TEST(TextUtilStrings, CutAndRemove) {
    // Ten characters exceed the default limit of nine, so nine are kept and two dots follow. A
    // text of exactly nine stays whole.
    EXPECT_EQ(TextUtil::getCutText("abcdefghij"), "abcdefghi..");
    EXPECT_EQ(TextUtil::getCutText("abcd"), "abcd");
    EXPECT_EQ(TextUtil::getCutText("abcdefghi"), "abcdefghi");
    // Counted in 16-bit units: each Cyrillic letter is one unit, not two bytes.
    EXPECT_EQ(TextUtil::getCutText("\xD0\x90\xD0\x91\xD0\x92", 2), "\xD0\x90\xD0\x91..");
    EXPECT_EQ(TextUtil::removePartFromString("a-b-c", "-"), "abc");
    // All occurrences go, not just the first, and an empty part leaves the text as it was.
    EXPECT_EQ(TextUtil::removePartFromString("xxabxx", "xx"), "ab");
    EXPECT_EQ(TextUtil::removePartFromString("abc", ""), "abc");
}

}  // namespace

namespace {

TEST(TextUtilTransform, LookRecordColoursTheFrontAndSqueezesBothCopies) {
    // Factor 4 makes design units equal pixels, so the limit of 200 below can be compared with
    // widths directly.
    ASSERT_TRUE(text_test::registerRealFont(4));
    auto s = project::util::TextUtil::createTextWithShadow(0, 0, "A long shop caption",
                                                           "za_dod_main", 70);
    auto look = orrinFramework::util::Transform::New();
    look.color = 0x123456;
    look.textMaxWidth = 200;
    orrinFramework::util::Transform::set(*s, look);
    EXPECT_EQ(s->frontTextField()->format().color, 0x123456u);
    // The colour goes to the front copy alone and the shadow stays black, but both copies must be
    // squeezed or they would no longer line up.
    EXPECT_EQ(s->backTextField()->format().color, 0x000000u);
    EXPECT_NEAR(s->frontTextField()->width(), 200, 1e-6);
    EXPECT_NEAR(s->backTextField()->width(), 200, 1e-6);

    auto plain = project::util::TextUtil::createTxt(0, 0, "A long shop caption", "za_dod_main", 70);
    orrinFramework::util::Transform::set(*plain, look);
    EXPECT_NEAR(plain->width(), 200, 1e-6);
    EXPECT_EQ(plain->format().color, 0x123456u);
    // There is no fixture here to undo the global registration.
    text_test::unregisterRealFont();
}

}  // namespace
