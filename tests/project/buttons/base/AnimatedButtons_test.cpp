// The animated branch of the buttons: switching off, hold repetition in four speeds, the
// squash instead of the tint, and the wrapped picture of a container button.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/Image.h"
#include "project/buttons/ButtonFixture.h"
#include "project/buttons/base/AnimatedButton.h"
#include "project/buttons/base/DisplayContainerButton.h"
#include "project/buttons/base/TouchButton.h"
#include "project/util/ImageUtil.h"
#include "zentrope/display/StaticMovie.h"

using namespace project::buttons::base;
using orrinFramework::util::DeviceAdapt;
using platform::display::Point;

namespace {

class AnimatedButtonsTest : public buttons_test::ButtonFixture {
protected:
    // The touch is aimed at the middle of the bounds in stage space, which works for every button
    // type whatever its pivot or scale. The offset dx moves only the release, to try the tap
    // limit.
    template <class B>
    void tap(B& b, double dx = 0) {
        const auto r = b.getBounds(stage.get());
        press(r.x + r.width / 2, r.y + r.height / 2);
        release(r.x + r.width / 2 + dx, r.y + r.height / 2);
    }
};

}  // namespace

TEST_F(AnimatedButtonsTest, PositionIsUsedAsGivenWithCentredPivots) {
    auto b = TouchButton::create("circleBtn", "closeSign", Point{300, 200});
    // Here the given point is the button's own x and y, with no shift by half the size. As the
    // pictures have their pivots in the middle, (300, 200) is the centre, while
    // project::buttons::TouchButton takes the same argument as its top left corner.
    EXPECT_DOUBLE_EQ(b->x(), 300);
    EXPECT_DOUBLE_EQ(b->backImage->pivotX(), b->backImage->width() / 2);
    EXPECT_DOUBLE_EQ(b->innerImage->pivotY(), b->innerImage->height() / 2);
    EXPECT_FALSE(b->innerImage->touchable());
    EXPECT_DOUBLE_EQ(b->scaleX(), 1) << "no round-back enlargement in this branch";
}

TEST_F(AnimatedButtonsTest, DisabledButtonsHearNothing) {
    int runs = 0;
    auto b = TouchButton::create("circleBtn", "closeSign", Point{300, 200}, [&] { ++runs; });
    stage->addChild(b);
    // There are two ways to switch off. The enabled field only stops the touches and leaves the
    // colours alone, while setButtonEnabled(false) also paints the button grey until it is
    // switched on again.
    b->enabled = false;
    tap(*b);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(b->backImage->color(), 0xFFFFFFu) << "no tint while disabled";
    // The field is set back first so that the following checks depend on setButtonEnabled alone.
    b->enabled = true;
    b->setButtonEnabled(false);
    EXPECT_EQ(b->backImage->color(), TouchButton::PRESSED_COLOR);
    tap(*b);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(b->backImage->color(), TouchButton::PRESSED_COLOR) << "stays grey";
    b->setButtonEnabled(true);
    tap(*b);
    EXPECT_EQ(runs, 1);
    tap(*b, DeviceAdapt::adaptSize(100));
    EXPECT_EQ(runs, 1) << "the same tap limit";
}

TEST_F(AnimatedButtonsTest, HoldRepetitionSpeedsUpInFourSteps) {
    int runs = 0;
    auto b = TouchButton::create("circleBtn", "", Point{300, 200}, [&] { ++runs; });
    stage->addChild(b);
    const auto r = b->getBounds(stage.get());
    press(r.x + r.width / 2, r.y + r.height / 2);
    std::vector<int> after;
    for (int i = 1; i <= 61; ++i) {
        b->step();
        if (i == 39 || i == 49 || i == 59 || i == 60 || i == 61)
            after.push_back(runs);
    }
    // Frames 1 to 39 bring 7 calls, one every 5 frames. Frames 40 to 49 add 3, frames 50 to 59 add
    // one each, and frames 60 and 61 add 5 each: 7, 10, 20, 25, 30.
    EXPECT_EQ(after, (std::vector<int>{7, 10, 20, 25, 30}));
    // canPush stops only the repetition. The step adds nothing, but the release that follows still
    // counts as a tap and brings the total to 31.
    b->canPush = false;
    b->step();
    EXPECT_EQ(runs, 30);
    release(r.x + r.width / 2, r.y + r.height / 2);
    EXPECT_EQ(runs, 31);
    b->canPush = true;
    press(r.x + r.width / 2, r.y + r.height / 2);
    // Five steps give exactly one call, the slow rate of the start. Had the counter gone on from
    // 61, each step would have added several.
    for (int i = 0; i < 5; ++i)
        b->step();
    EXPECT_EQ(runs, 32) << "the counter starts again";
}

TEST_F(AnimatedButtonsTest, ADefaultColourStaysOnTheInnerImage) {
    auto b = TouchButton::create("circleBtn", "closeSign", Point{300, 200});
    // The colour is set before the touch and replaces white as the resting colour of the inner
    // image. A press leaves it alone, so only the back shows the grey.
    b->defaultColor = 0xFF0000;
    stage->addChild(b);
    const auto r = b->getBounds(stage.get());
    press(r.x + r.width / 2, r.y + r.height / 2);
    EXPECT_EQ(b->backImage->color(), TouchButton::PRESSED_COLOR);
    EXPECT_EQ(b->innerImage->color(), 0xFF0000u);
    release(r.x + r.width / 2, r.y + r.height / 2);
    EXPECT_EQ(b->innerImage->color(), 0xFF0000u);
}

TEST_F(AnimatedButtonsTest, AnimatedButtonsTintOrSquash) {
    auto coloured = AnimatedButton::create("circleBtn", "", Point{200, 200});
    stage->addChild(coloured);
    auto r = coloured->getBounds(stage.get());
    press(r.x + r.width / 2, r.y + r.height / 2);
    EXPECT_EQ(coloured->backImage->color(), TouchButton::PRESSED_COLOR);
    release(r.x + r.width / 2, r.y + r.height / 2);

    // The last argument switches the tint off and the squash on; the first button leaves it out
    // and is tinted.
    auto squashed = AnimatedButton::create("circleBtn", "", Point{800, 200}, {}, nullptr, false);
    stage->addChild(squashed);
    // A scale other than 1 is set on purpose: the release puts the button back to its primary
    // scale of 1, not to the scale it had when it was pressed. The bounds are read again since the
    // scale changed them.
    squashed->setScale(0.7);
    r = squashed->getBounds(stage.get());
    press(r.x + r.width / 2, r.y + r.height / 2);
    EXPECT_EQ(squashed->backImage->color(), 0xFFFFFFu) << "never tinted";
    release(r.x + r.width / 2, r.y + r.height / 2);
    EXPECT_DOUBLE_EQ(squashed->scaleX(), 1) << "the release restores the primary scale";
}

TEST_F(AnimatedButtonsTest, AContainerButtonSquashesItsPictureAndStaysPut) {
    auto face =
        project::util::ImageUtil::createStaticMovie("RateUs_Btn1", nullptr, std::nullopt, true);
    int runs = 0;
    auto b = DisplayContainerButton::create(face, Point{400, 300}, [&] { ++runs; });
    stage->addChild(b);
    EXPECT_TRUE(b->tintedParts().empty());
    const auto r = b->getBounds(stage.get());
    press(r.x + r.width / 2, r.y + r.height / 2);
    frame(3);  // 4 frames in: still inside the first quarter, the squash toward (11, 12)
    // The scale must lie between its lowest value and 1, so the check does not depend on the exact
    // curve of the tween.
    EXPECT_LT(face->scaleX(), 1);
    EXPECT_GT(face->scaleX(), 0.887);
    EXPECT_GT(face->x(), 0);
    // Both coordinates share the same progress toward (11, 12), so their ratio holds at any moment
    // of the squash. The button itself keeps its place and scale, and the bounds taken before the
    // press remain right for the release.
    EXPECT_NEAR(face->x() / face->y(), 11.0 / 12.0, 1e-6);
    EXPECT_DOUBLE_EQ(b->x(), 400);
    EXPECT_DOUBLE_EQ(b->scaleX(), 1);
    frame(20);  // past 0.33 s
    EXPECT_NEAR(face->scaleX(), 1, 1e-9);
    EXPECT_NEAR(face->x(), 0, 1e-9);
    EXPECT_NEAR(face->y(), 0, 1e-9);
    release(r.x + r.width / 2, r.y + r.height / 2);
    EXPECT_EQ(runs, 1);

    auto centred = DisplayContainerButton::create(
        project::util::ImageUtil::createStaticMovie("RateUs_Btn2", nullptr, std::nullopt, true),
        Point{900, 300}, {}, true);
    // The pivot is the middle of the content in the button's own coordinates, which need not start
    // at 0. Content from -10 with a width of 100 would give a pivot of 40.
    EXPECT_NEAR(centred->pivotX(),
                centred->getBounds(centred.get()).width / 2 + centred->getBounds(centred.get()).x,
                1e-9);
    centred->destroy();
    EXPECT_EQ(centred->numChildren(), 0);
}
