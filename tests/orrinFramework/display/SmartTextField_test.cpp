/*
 * Exercises a text wrapper that holds a front field and, once a shadow is asked for, a back field
 * behind it. A real font is registered for each test, so widths and glyph bounds come from
 * measured text rather than from fixed numbers. Width limits show up as scale on the wrapper,
 * while precise alignment moves the front inside it, so the checks read one or the other. Number
 * counts run on a Juggler that the tests advance by hand, and no real time passes. The
 * compensation flag is static and shared between fields, which is why the fixture puts it back.
 */
#include "orrinFramework/display/SmartTextField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/display/TextField.h"
#include "platform/tween/Juggler.h"
#include "project/util/RealFont.h"
#include "project/util/TextUtil.h"

namespace {

using orrinFramework::display::SmartTextField;
using platform::display::TextFormat;
using project::util::TextUtil;

class SmartTextFieldTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no measurement runs without the
    // font.
    void SetUp() override { ASSERT_TRUE(text_test::registerRealFont(4)); }
    void TearDown() override {
        // The flag outlives a single field, and the last leading case leaves it false; without
        // this the next test would start with compensation off.
        SmartTextField::isCompensatingBadScaleFactor = true;
        text_test::unregisterRealFont();
    }
    static std::shared_ptr<TextFormat> format(double size = 72, const char* align = "center") {
        return std::make_shared<TextFormat>("za_dod_main", size, 0xFFFFFF,
                                            platform::display::parseHAlign(align));
    }
};

TEST_F(SmartTextFieldTest, LeadingCompensationPerFactor) {
    // With compensation on, the leading of 5 is replaced: 0 at factor 4, and -36 at factor 2 for
    // the 72 size. With it off, 5 comes through at both factors.
    struct Case {
        int factor;
        bool compensating;
        double leading;
    } cases[] = {{4, true, 0}, {2, true, -36}, {2, false, 5}, {4, false, 5}};
    for (const auto& c : cases) {
        // Factor and flag go in before create, because the expected leading is read straight after
        // it with no further call.
        orrinFramework::util::DeviceAdapt::setScaleFactor(c.factor);
        SmartTextField::isCompensatingBadScaleFactor = c.compensating;
        auto f = format();
        // A value that differs from both compensated results, so an untouched leading can be told
        // from a replaced one.
        f->leading = 5;
        auto t = SmartTextField::create("Hi", f);
        EXPECT_DOUBLE_EQ(f->leading, c.leading) << c.factor;  // the caller's format itself
        EXPECT_DOUBLE_EQ(t->front()->format().leading, c.leading);
    }
}

TEST_F(SmartTextFieldTest, MissingFormatIsRefused) {
    // Calls the constructor directly, so the refusal is shown to come from there and not from a
    // factory.
    EXPECT_THROW(SmartTextField("x", nullptr), std::invalid_argument);
}

TEST_F(SmartTextFieldTest, FrontIsAnUntouchableBatchableFieldPivotedOnItsAlignment) {
    auto t = TextUtil::newText("Play", 72, 0x00FF00, "right");
    auto front = t->front();
    ASSERT_TRUE(front);
    EXPECT_EQ(t->numChildren(), 1);
    EXPECT_FALSE(front->touchable());
    EXPECT_TRUE(front->batchable());
    EXPECT_EQ(front->format().font, "za_dod_main");
    // Right alignment puts the pivot on the right edge, so pivotX equals the full width;
    // vertically it stays at the top.
    EXPECT_NEAR(front->pivotX(), front->width(), 1e-6);
    EXPECT_DOUBLE_EQ(front->pivotY(), 0);
    EXPECT_FALSE(t->isWordWrap());
}

TEST_F(SmartTextFieldTest, MaxWidthSqueezeTable) {
    auto probe = TextUtil::newText("Collect the presents", 72);
    // The limit is derived from the measured width, so the table does not depend on the font's
    // metrics. A natural width of 600 would give a limit of 400 and sx of about 0.667, which lies
    // below the 0.8 floor but above 0.4.
    const double natural = probe->width();
    // Rounded down to a whole number because maxWidth() is compared as an int below.
    const double limit = std::floor(natural * 2 / 3);
    const double sx = limit / natural;
    // NaN stands for no floor. With sx at 0.667 and a floor of 0.8, scaleY becomes 0.667 / 0.8 =
    // 0.833, which brings the ratio of x to y scale back to exactly 0.8.
    struct Case {
        double minProportions;
        double scaleY;
    } cases[] = {
        {std::nan(""), 1},
        {0.8, sx / 0.8},  // letters may not get thinner than 0.8: the height shrinks too
        {0.3, 1},         // floors of 0.4 or less are ignored
        {1.5, 1},         // as are floors above 1
    };
    for (const auto& c : cases) {
        // A fresh field for each row, so that no scale or limit carries over from the row before.
        auto t = TextUtil::newText("Collect the presents", 72);
        t->applyMaxWidth(limit, c.minProportions);
        EXPECT_NEAR(t->scaleX(), sx, 1e-9) << c.minProportions;
        EXPECT_NEAR(t->scaleY(), c.scaleY, 1e-9) << c.minProportions;
        EXPECT_EQ(t->maxWidth(), static_cast<int>(limit));
    }
}

TEST_F(SmartTextFieldTest, ShorterTextReturnsToNaturalProportions) {
    auto t = TextUtil::newText("Collect the presents", 72);
    t->setMaxWidth(200);
    EXPECT_LT(t->scaleX(), 1);
    // The limit stays in force, but the squeeze is worked out again from the new text: "Go" fits
    // and returns to 1, and the longer text after it is squeezed to 200 without a second
    // setMaxWidth.
    t->setText("Go");
    EXPECT_DOUBLE_EQ(t->scaleX(), 1);
    t->setText("Collect the presents again");
    EXPECT_NEAR(t->width(), 200, 1e-6);
}

TEST_F(SmartTextFieldTest, MaxWidthDoesNothingInWordWrapMode) {
    auto t = TextUtil::newTextWithWordWrap("Collect all the presents before the time runs out", 60,
                                           600, 300);
    t->setMaxWidth(100);
    EXPECT_DOUBLE_EQ(t->scaleX(), 1);
    // -1 means no limit, so the call was dropped and not stored for later.
    EXPECT_EQ(t->maxWidth(), -1);
}

TEST_F(SmartTextFieldTest, ShadowIsMadeOnceAndRestyled) {
    auto t = TextUtil::newText("Score", 72);
    t->applyShadow();
    ASSERT_TRUE(t->back());
    EXPECT_EQ(t->numChildren(), 2);
    // Index 0 draws first, which keeps the shadow behind the front.
    EXPECT_EQ(t->getChildIndex(t->back().get()), 0);
    EXPECT_DOUBLE_EQ(t->back()->y() - t->front()->y(), 6);
    EXPECT_DOUBLE_EQ(t->back()->alpha(), 0.3);
    auto first = t->back();
    t->applyShadow(0x112233, 1, 0, 4);
    // Compares the pointers: a second call must restyle the existing back field, since a new one
    // would leave two shadows or break references held by callers.
    EXPECT_EQ(t->back(), first);
    EXPECT_EQ(t->numChildren(), 2);
    EXPECT_EQ(t->back()->format().color, 0x112233u);
    EXPECT_DOUBLE_EQ(t->back()->alpha(), 1);
    EXPECT_DOUBLE_EQ(t->back()->y() - t->front()->y(), 4);
}

TEST_F(SmartTextFieldTest, WhichPropertiesReachTheShadow) {
    auto t = TextUtil::newText("Score", 72);
    t->applyShadow();
    // Colour stops at the front, so the shadow keeps its own. Text, size, leading and font go to
    // both fields, as otherwise the shadow would no longer match the letters above it.
    t->setColor(0xFF0000);
    EXPECT_EQ(t->front()->format().color, 0xFF0000u);
    EXPECT_EQ(t->back()->format().color, 0x000000u);
    t->setText("Best");
    EXPECT_EQ(t->back()->text(), "Best");
    t->setFontSize(50);
    EXPECT_DOUBLE_EQ(t->back()->format().size, 50);
    t->setLeading(-10);
    EXPECT_DOUBLE_EQ(t->back()->format().leading, -10);
    t->setFont("_sans");
    EXPECT_EQ(t->back()->format().font, "_sans");
    EXPECT_EQ(t->font(), "_sans");
}

TEST_F(SmartTextFieldTest, AlignPreciselyCentresTheVisibleGlyphs) {
    auto centreOf = [](const std::shared_ptr<SmartTextField>& t) {
        // Bounds are asked for in the wrapper's space, so the front's own offset is part of the
        // result.
        auto r = t->front()->getTextBounds(t.get());
        return std::pair{r.x + r.width / 2, r.y + r.height / 2};
    };
    // One text without descenders and one with them: the same box size, but glyphs at different
    // heights within it.
    auto caps = TextUtil::newTextWithWordWrap("HELLO", 72, 800, 200, 0xFFFFFF, "center");
    auto desc = TextUtil::newTextWithWordWrap("gypqj", 72, 800, 200, 0xFFFFFF, "center");
    caps->alignPrecisely("center", "center");
    desc->alignPrecisely("center", "center");
    for (const auto& t : {caps, desc}) {
        auto [cx, cy] = centreOf(t);
        // Vertically the glyphs themselves are centred on the origin; horizontally it is the box,
        // hence the exact check on x() and the loose one on cx.
        EXPECT_NEAR(cy, 0, 1e-6);
        EXPECT_NEAR(t->front()->x(), -t->front()->width() / 2, 1e-6);
        EXPECT_NEAR(cx, 0, 20);  // the line is centred in the box, the box on the origin
        // The alignment moves the front, not the wrapper's pivot.
        EXPECT_DOUBLE_EQ(t->pivotX(), 0);
    }
    // Capitals and descenders sit differently in their boxes, so the fronts move differently.
    EXPECT_GT(std::abs(caps->front()->y() - desc->front()->y()), 1);

    auto top = TextUtil::newTextWithWordWrap("HELLO", 72, 800, 200);
    top->alignPrecisely("left", "top");
    // For "top" the upper edge of the glyphs lies on 0, not the upper edge of the box.
    EXPECT_NEAR(top->front()->getTextBounds(top.get()).y, 0, 1e-6);
    EXPECT_DOUBLE_EQ(top->front()->x(), 0);
    auto bottom = TextUtil::newTextWithWordWrap("HELLO", 72, 800, 200);
    bottom->alignPrecisely("right", "bottom");
    auto r = bottom->front()->getTextBounds(bottom.get());
    EXPECT_NEAR(r.y + r.height, 0, 1e-6);
    // Right alignment puts the whole box to the left of the origin, so x is minus its width.
    EXPECT_NEAR(bottom->front()->x(), -bottom->front()->width(), 1e-6);
}

TEST_F(SmartTextFieldTest, WordWrapShrinksIntoItsBoxOrGrowsDownward) {
    const std::string longText =
        "Collect every present under the tree before the clock runs out and win three stars";
    // Shrinking is on from the start in word wrap mode: at size 72 this text needs more than the
    // 200 of height, so the rendered size has to drop.
    auto t = TextUtil::newTextWithWordWrap(longText, 72, 500, 200);
    EXPECT_TRUE(t->isWordWrap());
    EXPECT_GT(t->front()->numLines(), 1);
    EXPECT_LT(t->front()->renderedFontSize(), 72);
    EXPECT_LE(t->front()->height(), 200 + 1e-6);

    // Without shrinking the size returns to 72 and the height gives way instead; the width of 500
    // holds in both modes.
    t->setAutoScale(false);
    EXPECT_DOUBLE_EQ(t->front()->renderedFontSize(), 72);
    EXPECT_GT(t->front()->height(), 200);
    EXPECT_NEAR(t->front()->width(), 500, 1e-6);

    auto single = TextUtil::newText("x", 72);
    // Caught by hand because the message is checked too; FAIL covers the case where nothing is
    // thrown.
    try {
        single->setAutoScale(true);
        FAIL() << "autoScale on a single-line field";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "This should be used only for word wrap textfield");
    }
}

TEST_F(SmartTextFieldTest, NumberTextRoundsHalvesUp) {
    auto t = TextUtil::newText("", 72);
    t->tweenNumberPrefix = "x";
    t->tweenNumberSuffix = "!";
    // Halves go towards positive infinity: 2.5 gives 3, but -1.5 gives -1, where std::round would
    // give -2. 2.49 stays at 2.
    struct Case {
        double value;
        const char* text;
    } cases[] = {{2.5, "x3!"}, {2.49, "x2!"}, {0, "x0!"}, {-1.5, "x-1!"}, {120, "x120!"}};
    for (const auto& c : cases) {
        t->setNumber(c.value);
        EXPECT_EQ(t->text(), c.text);
        // number() keeps the exact value; the rounding touches the text alone.
        EXPECT_DOUBLE_EQ(t->number(), c.value);
    }
}

TEST_F(SmartTextFieldTest, NumberCountRunsOnItsClock) {
    auto clock = std::make_shared<platform::tween::Juggler>();
    auto t = TextUtil::newText("7", 72);
    // The target comes first, then the start value, the seconds and the clock.
    t->tweenNumber(5, 5, 1, clock);
    EXPECT_EQ(t->text(), "7");  // equal values: untouched
    EXPECT_FALSE(t->isProcessingNumberTween());

    t->tweenNumber(100, 0, 1, clock);
    // The start value is written at once, before the clock has moved.
    EXPECT_EQ(t->text(), "0");
    try {
        // A count in progress refuses another one and carries on itself, as the 50 at half time
        // shows.
        t->tweenNumber(10, 0, 1, clock);
        FAIL() << "second count";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "SmartTextField number is already in tween");
    }
    clock->advanceTime(0.5);
    EXPECT_EQ(t->text(), "50");
    // 0.5 + 0.6 overshoots the one second, and the text still stops at 100.
    clock->advanceTime(0.6);
    EXPECT_EQ(t->text(), "100");
    EXPECT_FALSE(t->isProcessingNumberTween());
}

TEST_F(SmartTextFieldTest, DisposeDuringACountLeavesTheFinalText) {
    auto clock = std::make_shared<platform::tween::Juggler>();
    auto t = TextUtil::newText("", 72);
    t->tweenNumberSuffix = " pts";
    t->tweenNumber(40, 0, 1, clock);
    clock->advanceTime(0.25);
    // Held here because dispose removes the children from the wrapper, and the text must be
    // readable afterwards.
    auto front = t->front();
    t->dispose();
    // Disposal at a quarter of the count jumps to the target with its suffix, so the text does not
    // stay at a value in between.
    EXPECT_EQ(front->text(), "40 pts");
    EXPECT_TRUE(front->isDisposed());
    EXPECT_EQ(t->numChildren(), 0);
    clock->advanceTime(1);  // nothing left on the clock touches it
    EXPECT_EQ(front->text(), "40 pts");
}

TEST_F(SmartTextFieldTest, PivotWritesForgetTheRememberedAlignment) {
    auto t = TextUtil::newText("Menu", 72);
    t->alignPivot("center", "bottom");
    ASSERT_TRUE(t->containerAlignH());
    EXPECT_EQ(*t->containerAlignV(), "bottom");
    EXPECT_NEAR(t->pivotY(), t->front()->height(), 1e-6);
    // Each axis is remembered on its own: writing pivotX drops the horizontal alignment and leaves
    // the vertical one.
    t->setPivotX(3);
    EXPECT_FALSE(t->containerAlignH());
    EXPECT_TRUE(t->containerAlignV());
}

}  // namespace
