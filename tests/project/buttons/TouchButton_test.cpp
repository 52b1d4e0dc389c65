// The tap rule, the press tint, hold repetition, placement, drag cancel inside a scroll
// container and the end of life of the game's touch button.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <type_traits>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/Image.h"
#include "platform/display/Mesh.h"
#include "platform/display/Sprite.h"
#include "platform/ui/ScrollContainer.h"
#include "project/buttons/ButtonFixture.h"
#include "project/buttons/TouchButton.h"
#include "zentrope/display/StaticMovie.h"

using namespace project::buttons;
using orrinFramework::util::DeviceAdapt;
using platform::display::Point;
using platform::display::TouchPhase;

namespace {

// Refused at compile time: an action with two parameters could never be called by a button.
static_assert(std::is_constructible_v<TouchButton::Action, void (*)()>);
// The one-parameter form is handed the button itself, which lets one function serve several
// buttons. Which form was stored can be asked later through touchFunction().parameterCount().
static_assert(std::is_constructible_v<TouchButton::Action, void (*)(TouchButton&)>);
static_assert(!std::is_constructible_v<TouchButton::Action, void (*)(TouchButton&, int)>);
static_assert(!std::is_constructible_v<TouchButton::Action, void (*)(int, int)>);
// A plain number is no callable and must be refused, while a null pointer has to stay acceptable,
// because the tests below build buttons with nullptr as their action.
static_assert(!std::is_constructible_v<TouchButton::Action, int>);

class TouchButtonTest : public buttons_test::ButtonFixture {
protected:
    // A plain round button with an inner sign at the design point (200, 200), on the stage.
    std::shared_ptr<TouchButton> addButton(TouchButton::Action action,
                                           const char* back = "shopPart1") {
        // The point goes through adaptSize because create takes its position in stage units. Both
        // coordinates are the top left corner of the button, not its centre.
        auto b = TouchButton::create(
            back, "closeSign", Point{DeviceAdapt::adaptSize(200), DeviceAdapt::adaptSize(200)},
            std::move(action));
        stage->addChild(b);
        return b;
    }
    // This holds only for buttons created with a position: they have their pivot in the middle, so
    // x and y name the centre. A button created with std::nullopt keeps its pivot at 0 and would
    // give its corner here.
    Point centreOf(const TouchButton& b) { return {b.x(), b.y()}; }
};

struct TapCase {
    int factor;
    double designDistance;
    bool fires;
};

class TapDistance : public buttons_test::ButtonFixture,
                    public ::testing::WithParamInterface<TapCase> {
protected:
    void SetUp() override {
        // The factor has to be set before the base SetUp runs, so that the set-up already works
        // with the value of this case.
        factor = GetParam().factor;
        ButtonFixture::SetUp();
    }
};

}  // namespace

TEST_P(TapDistance, FiresOnlyWhenTheFingerEndsCloseEnough) {
    const auto c = GetParam();
    int runs = 0;
    auto b = TouchButton::create("shopPart1", "", Point{10, 10}, [&] { ++runs; });
    stage->addChild(b);
    // Each axis moves by the distance divided by the root of two. For 100 design units that is
    // about 70.7 per axis, which a check of the single axes would accept, while the straight line
    // of 100 must be refused.
    const double x = b->x(), y = b->y();
    // Along a diagonal: the straight-line distance counts, not the axes.
    const double d = DeviceAdapt::adaptSize(c.designDistance) / std::sqrt(2.0);
    press(x, y);
    release(x + d, y + d);
    EXPECT_EQ(runs, c.fires ? 1 : 0) << "factor " << c.factor << ", " << c.designDistance;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TapDistance,
    ::testing::Values(TapCase{4, 0, true}, TapCase{4, 99, true}, TapCase{4, 99.9, true},
                      TapCase{4, 100, false}, TapCase{4, 250, false}, TapCase{2, 0, true},
                      TapCase{2, 99, true}, TapCase{2, 100, false}, TapCase{2, 180, false}),
    [](const ::testing::TestParamInfo<TapCase>& info) {
        // Test names may hold no decimal point and must be unique. Multiplying by ten before the
        // cut to int keeps 99 and 99.9 apart, as f4_d990 and f4_d999; without it both would end in
        // d99.
        auto name = "f" + std::to_string(info.param.factor) + "_d" +
                    std::to_string(static_cast<int>(info.param.designDistance * 10));
        return name;
    });

TEST_F(TouchButtonTest, TheLimitIsFiftyStageUnitsAtFactorTwo) {
    // The factor is changed before the button is built, so its placement and its tap limit both
    // follow factor 2. There 100 design units are 50 stage units: a release 49.5 away fires, one
    // exactly 50 away does not, which leaves a single run.
    install(2);
    int runs = 0;
    auto b = addButton([&] { ++runs; });
    const auto c = centreOf(*b);
    press(c.x, c.y);
    release(c.x + 49.5, c.y);
    press(c.x, c.y);
    release(c.x + 50, c.y);
    EXPECT_EQ(runs, 1);
}

TEST_F(TouchButtonTest, CallsTheActionWithNothingOrWithTheButton) {
    int plain = 0;
    TouchButton* received = nullptr;
    auto a = addButton([&] { ++plain; });
    // The second button stands at 900 design units across, well away from the first at 200, so
    // that each press can reach only one of them and the two results stay separate.
    auto b = TouchButton::create("shopPart1", "", Point{DeviceAdapt::adaptSize(900), 10},
                                 [&](TouchButton& button) { received = &button; });
    stage->addChild(b);
    EXPECT_EQ(a->touchFunction().parameterCount(), 0);
    EXPECT_EQ(b->touchFunction().parameterCount(), 1);
    press(a->x(), a->y());
    release(a->x(), a->y());
    press(b->x(), b->y());
    release(b->x(), b->y());
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(received, b.get());
}

TEST_F(TouchButtonTest, TintsItsPartsWhilePressedAndOnlyThen) {
    int runs = 0;
    auto b = addButton([&] { ++runs; });
    ASSERT_EQ(b->tintedParts().size(), 2u);  // back and inner sign
    const auto c = centreOf(*b);
    press(c.x, c.y);
    // The loop covers the back and the inner sign, since both must turn grey together. The action
    // has not run at this point: a press alone only tints, and the release decides whether it was
    // a tap.
    for (const auto& m : b->tintedParts())
        EXPECT_EQ(m->color(), TouchButton::PRESSED_COLOR);
    EXPECT_EQ(runs, 0) << "the action waits for the release";
    release(c.x, c.y);
    for (const auto& m : b->tintedParts())
        EXPECT_EQ(m->color(), 0xFFFFFFu);
    EXPECT_EQ(runs, 1);
}

TEST_F(TouchButtonTest, ANullActionOnlyTints) {
    // A null action is a valid state: the button still listens and gives its press feedback, and
    // touchFunction() converts to false, which callers can test before they rely on an action.
    auto b = addButton(nullptr);
    const auto c = centreOf(*b);
    press(c.x, c.y);
    EXPECT_EQ(b->tintedParts().front()->color(), TouchButton::PRESSED_COLOR);
    release(c.x, c.y);
    EXPECT_EQ(b->tintedParts().front()->color(), 0xFFFFFFu);
    EXPECT_FALSE(b->touchFunction());
}

TEST_F(TouchButtonTest, HoldingRepeatsSlowlyThenFastAndStartsSlowAgain) {
    std::vector<int> at;
    // The pointer is declared before the button exists because the action captures it by reference
    // and reads holdFrames() at each call. The recorded values are therefore the frame numbers on
    // which the repetition fired.
    std::shared_ptr<TouchButton> b;
    b = addButton([&] { at.push_back(b->holdFrames()); });
    const auto c = centreOf(*b);
    press(c.x, c.y);
    for (int i = 0; i < 120; ++i)
        b->step();
    // Up to frame 56 the action repeats every 8 frames, which gives 7 calls. From frame 60 it
    // repeats every 3 frames up to 120, which gives 21 more, 28 in all. The release on the spot
    // then adds the 29th.
    std::vector<int> expected = {8, 16, 24, 32, 40, 48, 56};
    for (int f = 60; f <= 120; f += 3)
        expected.push_back(f);
    EXPECT_EQ(at, expected);
    EXPECT_EQ(expected.size(), 28u);
    release(c.x, c.y);
    EXPECT_EQ(at.size(), 29u) << "the release still counts as a tap";
    EXPECT_EQ(b->holdFrames(), 0);

    at.clear();
    press(c.x, c.y);
    for (int i = 0; i < 10; ++i)
        b->step();
    EXPECT_EQ(at, std::vector<int>{8});
    // Letting go 300 design units away is beyond the tap limit, so the release adds no call and
    // the single entry from frame 8 remains. The step after it shows that the repetition ended
    // with the touch.
    release(c.x + DeviceAdapt::adaptSize(300), c.y);
    EXPECT_EQ(at.size(), 1u);
    b->step();
    EXPECT_EQ(at.size(), 1u) << "a released button does not repeat";
}

TEST_F(TouchButtonTest, TheTouchCallbacksRunOnEveryPressAndReleaseBeforeTheTint) {
    std::vector<std::string> log;
    auto b = addButton([&] { log.push_back("action"); });
    // The callbacks read the colour at the moment they run, which proves the order: the back is
    // still white when the press callback runs and still grey when the release callback runs.
    b->addTouchCallbacks(
        [&] { log.push_back(b->tintedParts()[0]->color() == 0xFFFFFF ? "began white" : "?"); },
        [&] {
            log.push_back(b->tintedParts()[0]->color() == TouchButton::PRESSED_COLOR ? "ended grey"
                                                                                     : "?");
        });
    const auto c = centreOf(*b);
    press(c.x, c.y);
    // The finger ends 500 design units away, so no action is logged, yet the release callback
    // runs. Code that must undo something on every release belongs in these callbacks and not in
    // the action.
    release(c.x + DeviceAdapt::adaptSize(500), c.y);
    EXPECT_EQ(log, (std::vector<std::string>{"began white", "ended grey"}));
}

TEST_F(TouchButtonTest, APositionIsTheTopLeftCornerAndThePivotTheCentre) {
    auto b = TouchButton::create("shopPart1", "", Point{100, 60});
    const double w = b->width(), h = b->height();
    // With a width of 0 the pivot checks below would hold for a button that never got its picture,
    // so the test stops here in that case.
    ASSERT_GT(w, 0);
    EXPECT_DOUBLE_EQ(b->pivotX(), w / 2);
    EXPECT_DOUBLE_EQ(b->pivotY(), h / 2);
    const auto bounds = b->bounds();
    EXPECT_NEAR(bounds.x, 100, 1e-9);
    EXPECT_NEAR(bounds.y, 60, 1e-9);

    auto loose = TouchButton::create("shopPart1", "", std::nullopt);
    EXPECT_EQ(loose->x(), 0);
    EXPECT_EQ(loose->pivotX(), 0);
    EXPECT_EQ(loose->pivotY(), 0);
}

TEST_F(TouchButtonTest, RoundBacksScaleTheWholeButtonAboutItsCentre) {
    auto plain = TouchButton::create("circleBtn", "closeSign", std::nullopt);
    auto placed = TouchButton::create("circleBtn", "closeSign", Point{100, 100});
    auto grey = TouchButton::create("greyCircleBtn", "soundOff", std::nullopt);
    auto square = TouchButton::create("shopPart1", "", std::nullopt);
    EXPECT_DOUBLE_EQ(plain->scaleX(), 1.15);
    EXPECT_DOUBLE_EQ(grey->scaleY(), 1.15);
    EXPECT_DOUBLE_EQ(square->scaleX(), 1.0);
    // Scaled about its corner without a position, about its centre with one.
    EXPECT_NEAR(plain->bounds().x, 0, 1e-9);
    // width() includes the scale, so it is divided by 1.15 to get the size used for placement.
    // With an unscaled width of 100 the pivot lands at x = 150 and the left edge at 150 - 57.5 =
    // 92.5, left of the requested 100.
    const double unscaled = plain->width() / 1.15;
    EXPECT_NEAR(placed->x(), 100 + unscaled / 2, 1e-9);
    EXPECT_NEAR(placed->bounds().x, 100 + unscaled / 2 - plain->width() / 2, 1e-9);
}

TEST_F(TouchButtonTest, WithoutABackTheInnerImageSitsAtMinusHalfItsSize) {
    auto b = TouchButton::create("", "closeSign", std::nullopt);
    // With no back the inner image is the only child, and its shift by minus half its size puts
    // its middle on the button's origin. Code that uses backImage() must expect null for such a
    // button.
    ASSERT_EQ(b->numChildren(), 1);
    const auto& inner = b->getChildAt(0);
    EXPECT_DOUBLE_EQ(inner->x(), -inner->width() / 2);
    EXPECT_DOUBLE_EQ(inner->y(), -inner->height() / 2);
    EXPECT_EQ(b->backImage(), nullptr);
}

TEST_F(TouchButtonTest, TheInnerImageIsCentredOnTheBackAndUntouchable) {
    auto b = TouchButton::create("circleBtn", "closeSign", std::nullopt);
    ASSERT_EQ(b->numChildren(), 2);
    // The child order matters: the back is child 0 and is drawn first, the sign lies over it. As
    // the sign is not touchable, the back under it is what a touch hits.
    const auto& back = b->getChildAt(0);
    const auto& inner = b->getChildAt(1);
    EXPECT_TRUE(back->touchable());
    EXPECT_FALSE(inner->touchable());
    EXPECT_NEAR(inner->x() + inner->width() / 2, back->width() / 2, 1e-9);
    EXPECT_NEAR(inner->y() + inner->height() / 2, back->height() / 2, 1e-9);
}

TEST_F(TouchButtonTest, ABackOfTheGameLibraryIsItsStaticMovie) {
    auto b = TouchButton::create("ShopItemBack", "", std::nullopt);
    ASSERT_NE(b->backImage(), nullptr);
    // The picture may be an Image or a StaticMovie, depending on where the name is found, so
    // callers cannot assume one type. Both kinds are listed in tintedParts().
    EXPECT_NE(dynamic_cast<zentrope::display::StaticMovie*>(b->backImage().get()), nullptr);
    EXPECT_EQ(b->tintedParts().size(), 1u) << "a static movie takes the tint";
}

TEST_F(TouchButtonTest, RemovedListenersIgnoreTouchesUntilAddedAgain) {
    int runs = 0;
    auto b = addButton([&] { ++runs; });
    const auto c = centreOf(*b);
    // Without its listeners the button neither tints nor acts, though it stays on the stage. The
    // later press and release then work normally, so the ignored touch left no state behind.
    b->removeListener();
    press(c.x, c.y);
    EXPECT_EQ(b->tintedParts()[0]->color(), 0xFFFFFFu);
    release(c.x, c.y);
    EXPECT_EQ(runs, 0);
    b->addListener();
    press(c.x, c.y);
    release(c.x, c.y);
    EXPECT_EQ(runs, 1);
}

TEST_F(TouchButtonTest, ADragInsideAScrollContainerCancelsTheActionButNotTheRelease) {
    auto list = platform::ui::ScrollContainer::create(stage->stageWidth(), 600);
    stage->addChild(list);
    int runs = 0, began = 0, ended = 0;
    auto b = TouchButton::create("shopPart1", "closeSign", Point{100, 100}, [&] { ++runs; });
    b->addTouchCallbacks([&] { ++began; }, [&] { ++ended; });
    list->content()->addChild(b);
    // A tall content so that the list scrolls.
    auto filler = TouchButton::create("blackBack", "", Point{0, 2000});
    list->content()->addChild(filler);

    const auto at = b->localToGlobal({b->pivotX(), b->pivotY()});
    press(at.x, at.y);
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(b->tintedParts()[0]->color(), TouchButton::PRESSED_COLOR);
    // Six moves of 4 units carry the finger 24 units upwards, enough for the list to claim the
    // touch as a scroll. The button then forgets its start point, which is why returning to the
    // same place later cannot count as a tap.
    for (int i = 1; i <= 6; ++i)
        touch(TouchPhase::Moved, at.x, at.y - 4.0 * i);
    EXPECT_FALSE(b->isPressed()) << "the drag took the touch";
    EXPECT_FALSE(b->startPoint().has_value());
    b->step();
    EXPECT_EQ(b->holdFrames(), 0) << "no hold repetition after the cancel";
    EXPECT_EQ(ended, 0) << "the release is still to come";
    // Back to where the finger began: the release feedback runs, the action does not.
    touch(TouchPhase::Moved, at.x, at.y);
    release(at.x, at.y);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(began, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(b->tintedParts()[0]->color(), TouchButton::RELEASED_COLOR);

    frame(120);  // let the list settle
    // The place is asked for again because the scroll may have left the button elsewhere on the
    // stage; the first point could miss it.
    const auto again = b->localToGlobal({b->pivotX(), b->pivotY()});
    press(again.x, again.y);
    release(again.x, again.y);
    EXPECT_EQ(runs, 1) << "a plain tap in the list still works";
    EXPECT_EQ(ended, 2);
}

TEST_F(TouchButtonTest, DestroyReleasesEveryPartAndIsHarmlessTwice) {
    auto b = addButton(nullptr);
    // The parts are held here because destroy() empties tintedParts(), and their disposal could
    // not be checked afterwards.
    auto back = b->tintedParts()[0];
    auto inner = b->tintedParts()[1];
    b->destroy();
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_TRUE(back->isDisposed());
    EXPECT_TRUE(inner->isDisposed());
    EXPECT_EQ(b->numChildren(), 0);
    EXPECT_TRUE(b->tintedParts().empty());
    EXPECT_TRUE(b->isDisposed());
    EXPECT_NO_THROW(b->destroy());
}

TEST_F(TouchButtonTest, AnActionMayDestroyItsButton) {
    std::shared_ptr<TouchButton> b;
    int runs = 0;
    b = addButton([&] {
        ++runs;
        // The local copy keeps the button alive while the outer pointer is emptied and destroy()
        // runs. Both happen inside the button's own release handling, so that handling must not
        // depend on the button still being on the stage once the action returns.
        auto keep = b;
        b.reset();
        keep->destroy();
    });
    auto raw = b.get();
    const auto c = centreOf(*raw);
    press(c.x, c.y);
    release(c.x, c.y);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(stage->numChildren(), 0);
}
