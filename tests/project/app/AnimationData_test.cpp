/*
 * Tests the parser that turns timeline XML into layers of key frames with position, scale, skew,
 * alpha and duration. Two built-in animations are checked against known key frames, and small
 * hand-made timelines cover matrix defaults, mirroring and a layer that ends without a symbol.
 * Positions depend on the global scale factor, so it has to be set before parsing.
 */
#include "project/app/AnimationData.h"

#include <gtest/gtest.h>

#include <cmath>

#include "orrinFramework/util/DeviceAdapt.h"
#include "project/app/customAnimation/CustomAnimation.h"
#include "platform/core/ServiceContext.h"

using project::app::AnimationData;

namespace {

class AnimationDataTest : public ::testing::Test {
protected:
    // At factor 4 positions come out as written in the XML, so 255.05 stays 255.05; at factor 2
    // the same value is halved to 127.525.
    void SetUp() override { orrinFramework::util::DeviceAdapt::setScaleFactor(4); }
    void TearDown() override { platform::core::ServiceContext::resetForTests(); }
};

// Builds a timeline of one layer with one key frame. The first argument is the attribute text of
// the Matrix element, and the second is placed after the matrix, still inside the symbol instance.
std::string oneFrame(const std::string& matrix, const std::string& extra = "") {
    return R"(<data><DOMTimeline name="t"><layers><DOMLayer name="L"><frames><DOMFrame index="0">)"
           R"(<elements><DOMSymbolInstance libraryItemName="pic"><matrix><Matrix )" +
           matrix + "/></matrix>" + extra +
           "</DOMSymbolInstance></elements></DOMFrame></frames></DOMLayer></layers>"
           "</DOMTimeline></data>";
}

TEST_F(AnimationDataTest, TheHammerStrikeHasItsSevenKeyFrames) {
    auto a = AnimationData::parse(AnimationData::HAMMER_STRIKE_ANIMATION_XML);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name, "hammerStrikeAnimation");
    ASSERT_EQ(a->objectData.size(), 1u);
    const auto& layer = a->objectData[0];
    EXPECT_EQ(layer.name, "hammerStrike");
    ASSERT_EQ(layer.frameData.size(), 7u);
    const int indices[] = {0, 7, 24, 28, 33, 35, 53};
    // A duration reaches to the next key frame: 7 - 0 = 7, then 24 - 7 = 17. The last frame has 0,
    // so the sum equals the last index, 53.
    const int durations[] = {7, 17, 4, 5, 2, 18, 0};
    int total = 0;
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(layer.frameData[i].index, indices[i]);
        EXPECT_EQ(layer.frameData[i].duration, durations[i]);
        total += durations[i];
    }
    EXPECT_EQ(total, 53);
    const auto& first = layer.frameData[0];
    EXPECT_DOUBLE_EQ(first.x, 255.05);
    EXPECT_DOUBLE_EQ(first.y, 610.75);
    EXPECT_DOUBLE_EQ(first.alpha, 0.21875);
    EXPECT_NEAR(first.scaleX, 0.7274, 1e-4);
    // Skews are stored in radians; the check converts to degrees.
    EXPECT_NEAR(first.skewY * 180 / M_PI, -67.9, 0.05);
    const auto& third = layer.frameData[2];  // no b, c, no colour
    EXPECT_DOUBLE_EQ(third.alpha, 1.0);
    EXPECT_DOUBLE_EQ(third.skewX, 0.0);
    EXPECT_DOUBLE_EQ(third.skewY, 0.0);
    EXPECT_DOUBLE_EQ(layer.frameData[6].alpha, 0.0);
}

TEST_F(AnimationDataTest, PositionsAreConvertedToScreenUnits) {
    orrinFramework::util::DeviceAdapt::setScaleFactor(2);
    auto a = AnimationData::parse(AnimationData::HAMMER_STRIKE_ANIMATION_XML);
    EXPECT_DOUBLE_EQ(a->objectData[0].frameData[0].x, 255.05 / 2);
}

TEST_F(AnimationDataTest, TheBonusGlowBloomsFadesAndHandsOver) {
    auto a = AnimationData::parse(AnimationData::BONUS_EFFECT_XML);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name, "bonus_eff");
    ASSERT_EQ(a->objectData.size(), 2u);
    const auto& bloom = a->objectData[0].frameData;
    EXPECT_EQ(a->objectData[0].name, "b_el1");
    // Both layers show the same symbol, so the name cannot tell them apart; their order in
    // objectData does.
    EXPECT_EQ(a->objectData[1].name, "b_el1");
    ASSERT_GE(bloom.size(), 3u);
    EXPECT_NEAR(bloom[0].scaleX, 0.5, 0.05);
    EXPECT_EQ(bloom[1].index, 12);
    EXPECT_NEAR(bloom[1].scaleX, 0.75, 0.05);
    EXPECT_EQ(bloom[2].index, 25);
    EXPECT_DOUBLE_EQ(bloom[2].alpha, 0.0);
    EXPECT_EQ(bloom.back().index, 59);
    EXPECT_DOUBLE_EQ(bloom.back().alpha, 0.0);
    const auto& steady = a->objectData[1].frameData;
    EXPECT_DOUBLE_EQ(steady[0].alpha, 0.0);
    // The second layer starts invisible and shows from frame 11, one frame before the bloom's
    // second key at 12, so the two overlap while the first fades out by frame 25.
    EXPECT_EQ(steady[1].index, 11);
    EXPECT_GT(steady[1].alpha, 0.0);
}

TEST_F(AnimationDataTest, MatrixDefaultsAndTheMirror) {
    struct Case {
        std::string matrix;
        double scaleX, scaleY, skewX, skewY;
    };
    // Missing attributes fall back to the identity matrix. A negative d gives no negative scale:
    // -0.5 becomes scaleY 0.5 with skewX of pi. The last row is a quarter turn, where a and d are
    // 0, yet both scales stay 1 and both skews are pi / 2.
    const std::vector<Case> cases = {
        {"", 1, 1, 0, 0},
        {R"(a="2" d="3")", 2, 3, 0, 0},
        {R"(d="-0.5")", 1, 0.5, M_PI, 0},
        {R"(a="0" b="1" c="-1" d="0")", 1, 1, M_PI / 2, M_PI / 2},
    };
    for (const auto& c : cases) {
        auto a = AnimationData::parse(oneFrame(c.matrix));
        ASSERT_TRUE(a) << c.matrix;
        const auto& f = a->objectData[0].frameData[0];
        EXPECT_NEAR(f.scaleX, c.scaleX, 1e-12) << c.matrix;
        EXPECT_NEAR(f.scaleY, c.scaleY, 1e-12) << c.matrix;
        EXPECT_NEAR(f.skewX, c.skewX, 1e-12) << c.matrix;
        EXPECT_NEAR(f.skewY, c.skewY, 1e-12) << c.matrix;
        EXPECT_EQ(f.duration, 0);
        EXPECT_DOUBLE_EQ(f.alpha, 1.0);
    }
}

TEST_F(AnimationDataTest, ALastKeyFrameWithoutASymbolLeavesTheLayerUndrawn) {
    auto a = AnimationData::parse(
        R"(<data><DOMTimeline name="t"><layers><DOMLayer name="L"><frames>)"
        R"(<DOMFrame index="0" duration="3"><elements><DOMSymbolInstance libraryItemName="p">)"
        R"(<matrix><Matrix/></matrix></DOMSymbolInstance></elements></DOMFrame>)"
        R"(<DOMFrame index="3"><elements/></DOMFrame></frames></DOMLayer></layers>)"
        R"(</DOMTimeline></data>)");
    ASSERT_TRUE(a);
    // The layer takes its name from its last key frame, so an empty one there blanks the name even
    // though the first frame has a symbol. The key frames themselves are both kept.
    EXPECT_EQ(a->objectData[0].name, "");
    EXPECT_EQ(a->objectData[0].frameData.size(), 2u);
}

TEST_F(AnimationDataTest, TextThatIsNoTimelineGivesNothing) {
    // Broken XML and well-formed XML without a timeline both return null instead of throwing, so
    // callers have to test the result.
    EXPECT_EQ(AnimationData::parse("not xml <"), nullptr);
    EXPECT_EQ(AnimationData::parse("<data/>"), nullptr);
}

}  // namespace
