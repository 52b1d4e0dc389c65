/*
 * Tests the geometry of a single display object and the properties that tweens change by name.
 * Position, pivot, scale, skew and rotation combine into a matrix, from which bounds and
 * conversions between coordinate spaces follow. Width and height are not stored on their own:
 * writing them changes the scale. The expected values are mostly small enough to work out by hand,
 * and comparisons allow a small tolerance because rotations bring in rounding.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "platform/display/Display.h"

using namespace platform::display;

namespace {
constexpr double EPS = 1e-9;

void expectRect(const Rectangle& r, double x, double y, double w, double h, double eps = 1e-6) {
    EXPECT_NEAR(r.x, x, eps);
    EXPECT_NEAR(r.y, y, eps);
    EXPECT_NEAR(r.width, w, eps);
    EXPECT_NEAR(r.height, h, eps);
}
}  // namespace

TEST(DisplayObject, BoundsFollowPivotScaleAndRotation) {
    auto sprite = Sprite::create();
    auto quad = Quad::create(100, 50);
    sprite->addChild(quad);
    quad->setPosition(10, 20);
    quad->setPivotX(50);
    quad->setPivotY(25);
    // The pivot point lands on the position, so the corner is at 10 - 50 = -40 and 20 - 25 = -5.
    expectRect(quad->getBounds(sprite.get()), -40, -5, 100, 50);

    quad->setScale(2);
    // Scaling also doubles the pivot's distance from the corner: 10 - 100 = -90 and 20 - 50 = -30.
    expectRect(quad->getBounds(sprite.get()), -90, -30, 200, 100);

    quad->setScale(1);
    quad->setRotation(std::numbers::pi / 2);  // a quarter turn about the pivot
    // Width and height change places, while the centre stays at (10, 20) because the pivot is the
    // middle of the quad.
    expectRect(quad->getBounds(sprite.get()), 10 - 25, 20 - 50, 50, 100);
    // In its own space the quad's position, pivot and rotation play no part.
    expectRect(quad->getBounds(quad.get()), 0, 0, 100, 50);
}

TEST(DisplayObject, RotationIsKeptWithinHalfTurn) {
    Quad q(1, 1);
    q.setRotation(3 * std::numbers::pi / 2);
    // Three quarters of a turn is brought into range by taking off a full turn: 270 degrees
    // becomes -90.
    EXPECT_NEAR(q.rotation(), -std::numbers::pi / 2, EPS);
}

TEST(DisplayObject, LocalToGlobalRoundTripsThroughNestedTransforms) {
    auto stage = Stage::create(800, 600);
    auto outer = Sprite::create();
    auto inner = Sprite::create();
    stage->addChild(outer);
    outer->addChild(inner);
    outer->setPosition(100, 50);
    outer->setScale(2);
    outer->setRotation(0.3);
    inner->setPosition(-7, 12);
    inner->setSkewX(0.2);
    inner->setScaleY(-1.5);
    inner->setPivotX(3);

    Point local{13.5, -4.25};
    Point global = inner->localToGlobal(local);
    // The way back inverts the whole chain. The skew, the negative scale and the pivot are there
    // so that a mistake in the order of the steps would show.
    Point back = inner->globalToLocal(global);
    EXPECT_NEAR(back.x, local.x, 1e-9);
    EXPECT_NEAR(back.y, local.y, 1e-9);

    // Unrotated case checked by hand: scale 2 then offset 100, 50.
    outer->setRotation(0);
    Point g = outer->localToGlobal({10, 10});
    EXPECT_NEAR(g.x, 120, EPS);
    EXPECT_NEAR(g.y, 70, EPS);
}

TEST(DisplayObject, TransformationMatrixBetweenSiblings) {
    auto root = Sprite::create();
    auto a = Sprite::create();
    auto b = Sprite::create();
    root->addChild(a);
    root->addChild(b);
    a->setPosition(10, 0);
    b->setPosition(0, 30);
    b->setScale(2);
    // The way leads from a up to their common parent and then down into b, which inverts b's
    // position and scale.
    Matrix m = a->getTransformationMatrix(b.get());
    Point p = m.transformPoint(0, 0);  // a's origin seen from b: (10, -30) / 2
    EXPECT_NEAR(p.x, 5, EPS);
    EXPECT_NEAR(p.y, -15, EPS);
}

// The new scale is the new width divided by the unscaled width of 50, with the old sign kept: 25 /
// 50 = 0.5, which becomes -0.5 when the scale was -2. A scale of 0 has no sign and counts as
// positive, so 100 gives 2.
struct WidthCase {
    double scaleX;
    double newWidth;
    double expectedScaleX;
};

class WidthWrite : public ::testing::TestWithParam<WidthCase> {};

TEST_P(WidthWrite, KeepsTheSignOfTheScale) {
    auto c = GetParam();
    Quad q(50, 20);
    q.setScaleX(c.scaleX);
    q.setWidth(c.newWidth);
    EXPECT_NEAR(q.scaleX(), c.expectedScaleX, EPS);
    EXPECT_NEAR(q.width(), std::abs(c.newWidth), EPS);
    // Writing the width must leave the other axis alone.
    EXPECT_NEAR(q.scaleY(), 1.0, EPS);
}

INSTANTIATE_TEST_SUITE_P(Cases, WidthWrite,
                         ::testing::Values(WidthCase{1, 100, 2}, WidthCase{-1, 100, -2},
                                           WidthCase{-2, 25, -0.5}, WidthCase{0, 100, 2},
                                           WidthCase{0.5, 50, 1}));

TEST(DisplayObject, HeightWriteOnZeroSizedObjectLeavesScaleAtOne) {
    Sprite empty;
    empty.setScaleY(0);
    // With no content the height stays 0 at every scale, so no scale can reach 40 and dividing
    // would fail. The scale ends at 1, not at the earlier 0.
    empty.setHeight(40);
    EXPECT_EQ(empty.scaleY(), 1.0);
}

TEST(DisplayObject, AlignPivotByName) {
    Quad q(100, 40);
    q.alignPivot("right", "bottom");
    EXPECT_EQ(q.pivotX(), 100);
    EXPECT_EQ(q.pivotY(), 40);
    q.alignPivot("left", "top");
    EXPECT_EQ(q.pivotX(), 0);
    EXPECT_EQ(q.pivotY(), 0);
    // A name that is not known is treated as centred, so the vertical pivot becomes 40 / 2 = 20.
    q.alignPivot("center", "somethingElse");
    EXPECT_EQ(q.pivotX(), 50);
    EXPECT_EQ(q.pivotY(), 20);
}

TEST(DisplayObject, TweenPropertiesByName) {
    Quad q(10, 10, 0x112233);
    for (const char* name : {"x", "y", "scaleX", "scaleY", "rotation", "alpha", "skewX", "skewY",
                             "pivotX", "pivotY"}) {
        ASSERT_TRUE(q.setTweenProperty(name, 0.5)) << name;
        double v = 0;
        ASSERT_TRUE(q.getTweenProperty(name, v)) << name;
        EXPECT_NEAR(v, 0.5, EPS) << name;
    }
    // This one name sets both axes; the check looks at scaleY, which the loop had left at 0.5.
    ASSERT_TRUE(q.setTweenProperty("scale", 2));
    EXPECT_EQ(q.scaleY(), 2);
    // The loop left rotation and skew at 0.5, which would mix the height into the measured width,
    // so they are cleared first.
    q.setRotation(0);
    q.setSkewX(0);
    q.setSkewY(0);
    ASSERT_TRUE(q.setTweenProperty("width", 40));
    EXPECT_NEAR(q.width(), 40, 1e-6);
    ASSERT_TRUE(q.setTweenProperty("red", 255));
    // Only the red byte changes: 0x112233 becomes 0xFF2233, with green and blue as they were.
    EXPECT_EQ(q.color(), 0xFF2233u);
    double blue = 0;
    ASSERT_TRUE(q.getTweenProperty("blue", blue));
    EXPECT_EQ(blue, 0x33);
    double unknown = 0;
    // An unknown name is refused through the return value, for reading and for writing, without an
    // exception.
    EXPECT_FALSE(q.getTweenProperty("volume", unknown));
    EXPECT_FALSE(q.setTweenProperty("volume", 1));
}

TEST(DisplayObject, DisposeIsIdempotentAndDropsListeners) {
    auto q = Quad::create(1, 1);
    int calls = 0;
    q->addEventListener("ping", [&](Event&) { ++calls; });
    q->dispose();
    q->dispose();
    EXPECT_TRUE(q->isDisposed());
    // Sending an event to a disposed object is allowed, but its listeners are gone.
    q->dispatchEventWith("ping");
    EXPECT_EQ(calls, 0);
}

TEST(DisplayObject, SetTransformationMatrixDecomposes) {
    Quad q(10, 10);
    q.setPosition(5, 6);
    q.setScaleX(2);
    q.setScaleY(3);
    q.setRotation(0.4);
    Matrix m = q.transformationMatrix();
    Quad r(10, 10);
    // The second quad gets only the matrix and must find position, scales and rotation in it.
    // Without skew or pivot the split is unique for positive scales, so the values can be compared
    // one by one.
    r.setTransformationMatrix(m);
    EXPECT_NEAR(r.x(), 5, 1e-9);
    EXPECT_NEAR(r.scaleX(), 2, 1e-9);
    EXPECT_NEAR(r.scaleY(), 3, 1e-9);
    EXPECT_NEAR(r.rotation(), 0.4, 1e-9);
}
