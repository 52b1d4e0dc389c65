/*
 * Checks how a Transform record is applied to display objects and how objects are moved,
 * re-centred, stretched and disposed within a display tree. A record carries optional values, and
 * Transform::set writes only those that are set, converting positions and sizes by the device
 * scale factor unless told not to. The tree tests build small parent chains with known offsets and
 * scales, so that each expected coordinate can be worked out by hand. Scale factor and text
 * appliers are shared static state, which the fixture sets up and clears around its tests.
 */
#include "orrinFramework/util/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "orrinFramework/device/DisplayScale.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "orrinFramework/util/GraphUtils.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/core/ServiceContext.h"

using orrinFramework::util::DeviceAdapt;
using orrinFramework::util::GraphUtils;
using orrinFramework::util::Transform;
using platform::display::DisplayObject;
using platform::display::Quad;
using platform::display::Sprite;

namespace {

class TransformTest : public ::testing::Test {
protected:
    // With a factor of 2, adapted positions and sizes arrive on the object halved.
    void SetUp() override { DeviceAdapt::setScaleFactor(2); }
    void TearDown() override {
        // The colour test registers lambdas that hold references to its local vectors; left
        // registered, they would point at dead objects in the next test.
        Transform::clearTextAppliers();
        platform::core::ServiceContext::resetForTests();
    }
};

TEST_F(TransformTest, FlipXOfAPositionRecord) {
    auto q = Quad::create(10, 10);
    // Flipping turns the horizontal scale to -1 and leaves the position's sign alone: -202 / 2
    // gives -101.
    Transform::set(*q, Transform::create(-202, -194).flipX());
    EXPECT_EQ(q->x(), -101);
    EXPECT_EQ(q->y(), -97);
    EXPECT_EQ(q->scaleX(), -1);
    EXPECT_EQ(q->scaleY(), 1);
}

TEST_F(TransformTest, AxisScaleOverridesTheCommonOneAndSizeOverridesScales) {
    auto q = Quad::create(10, 10);
    Transform t;
    // The common scale serves both axes until one has its own value, so only y ends up at 2.
    t.scale = 2;
    t.scaleX = 0.5;
    Transform::set(*q, t);
    EXPECT_EQ(q->scaleX(), 0.5);
    EXPECT_EQ(q->scaleY(), 2);

    auto r = Quad::create(10, 10);
    // The scale of 3 alone would make this quad 30 by 30; the size wins and is divided by the
    // factor, 40 / 2 and 80 / 2.
    Transform::set(*r, Transform::New().scaleHV(3, 3).setSize(40, 80));  // 20 x 40 stage units
    EXPECT_NEAR(r->width(), 20, 1e-9);
    EXPECT_NEAR(r->height(), 40, 1e-9);
}

TEST_F(TransformTest, UnadaptedPositionRotationAndAlpha) {
    auto q = Quad::create(10, 10);
    // The false turns off the scale factor, so 30 and 40 are written as they stand. Degrees are
    // turned into the radians that rotation() reports.
    Transform::set(*q, Transform::create(30, 40, false).rotateDeg(90).setAlpha(0.25));
    EXPECT_EQ(q->x(), 30);
    EXPECT_EQ(q->y(), 40);
    EXPECT_NEAR(q->rotation(), std::numbers::pi / 2, 1e-12);
    EXPECT_EQ(q->alpha(), 0.25);
    Transform::set(*q, Transform::New());  // all unset: nothing moves
    EXPECT_EQ(q->x(), 30);
}

TEST_F(TransformTest, ColourOneIsUnsetAndBlackIsApplied) {
    std::vector<std::uint32_t> applied;
    std::vector<std::int32_t> widths;
    Transform::registerTextAppliers(
        [&](DisplayObject&, std::uint32_t c) {
            applied.push_back(c);
            return true;
        },
        [&](DisplayObject&, std::int32_t w) {
            widths.push_back(w);
            return true;
        });
    auto q = Quad::create(1, 1);
    // The fourth argument is the colour. Its unset mark is 1 rather than 0, because 0 is black and
    // must remain usable.
    Transform::set(*q, Transform(Transform::UNSET, Transform::UNSET, Transform::UNSET, 1));
    EXPECT_TRUE(applied.empty());
    Transform::set(*q, Transform(Transform::UNSET, Transform::UNSET, Transform::UNSET, 0));
    EXPECT_EQ(applied, (std::vector<std::uint32_t>{0}));
    Transform t;
    t.textMaxWidth = 300;
    Transform::set(*q, t);
    // The width reaches the applier as 300, not halved by the scale factor.
    EXPECT_EQ(widths, (std::vector<std::int32_t>{300}));
}

TEST_F(TransformTest, APlainTextFieldTakesTheColourIntoItsFormat) {
    auto field = platform::display::TextField::create(100, 20, "hi");
    field->setColor(0x123456);
    // This test registers no appliers, so the colour reaches the field's format without them. An
    // unset colour must leave the earlier one in place.
    Transform::set(*field, Transform(Transform::UNSET, Transform::UNSET, Transform::UNSET, 1));
    EXPECT_EQ(field->format().color, 0x123456u);
    Transform::set(*field, Transform(Transform::UNSET, Transform::UNSET, Transform::UNSET, 0));
    EXPECT_EQ(field->format().color, 0u);
}

TEST_F(TransformTest, SwapParentKeepsPlaceAndScale) {
    auto stage = platform::display::Stage::create(800, 600);
    auto root = Sprite::create();
    stage->addChild(root);
    auto parent = Sprite::create();
    parent->setX(100);
    parent->setScale(2);
    root->addChild(parent);
    auto q = Quad::create(5, 5);
    q->setPosition(10, 10);
    parent->addChild(q);
    // The old parent's offset and scale are folded into the object: x becomes 100 + 2 * 10 = 120,
    // y becomes 0 + 2 * 10 = 20, and the scale 1 * 2.
    Transform::swapParent(*q, *root);
    EXPECT_EQ(q->parent(), root.get());
    EXPECT_DOUBLE_EQ(q->x(), 120);
    EXPECT_DOUBLE_EQ(q->y(), 20);
    EXPECT_DOUBLE_EQ(q->scaleX(), 2);
    EXPECT_DOUBLE_EQ(q->scaleY(), 2);
}

TEST_F(TransformTest, SwapParentOffTheStageFails) {
    auto parent = Sprite::create();
    auto target = Sprite::create();
    auto q = Quad::create(5, 5);
    parent->addChild(q);
    // Written out instead of using EXPECT_THROW so that the message can be compared too.
    try {
        Transform::swapParent(*q, *target);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Object is not yet on Display Tree");
    }
    // The position-only move needs no stage.
    parent->setX(7);
    q->setX(1);
    // The refused swap left q under its old parent, so the offsets still add up: 7 + 1 = 8.
    Transform::moveToAnotherParent(*q, *target);
    EXPECT_EQ(q->parent(), target.get());
    EXPECT_DOUBLE_EQ(q->x(), 8);
}

TEST_F(TransformTest, PivotHelpers) {
    auto q = Quad::create(40, 20);
    q->setPosition(5, 5);
    // The pivot moves to the middle of the 40 by 20 quad and the position follows by the same
    // amount, 5 + 20 and 5 + 10, so the picture stays where it was. Resetting the pivot undoes
    // both.
    Transform::centerPivotAndCompensatePos(*q);
    EXPECT_EQ(q->pivotX(), 20);
    EXPECT_EQ(q->pivotY(), 10);
    EXPECT_EQ(q->x(), 25);
    EXPECT_EQ(q->y(), 15);
    auto c = Transform::getTechnicalCenter(*q);
    EXPECT_DOUBLE_EQ(c.x, 25);
    EXPECT_DOUBLE_EQ(c.y, 15);
    Transform::resetPivotAndCompensatePos(*q);
    EXPECT_EQ(q->pivotX(), 0);
    EXPECT_EQ(q->x(), 5);
}

TEST_F(TransformTest, LocalCoordinates) {
    auto root = Sprite::create();
    auto a = Sprite::create();
    a->setPosition(50, 0);
    root->addChild(a);
    auto b = Sprite::create();
    b->setPosition(0, 30);
    b->setScale(2);
    root->addChild(b);
    auto q = Quad::create(1, 1);
    q->setPosition(10, 10);
    a->addChild(q);
    // A container source: its own origin.
    auto p = Transform::getLocalCoordinates(*b, *a);
    EXPECT_DOUBLE_EQ(p.x, 25);
    EXPECT_DOUBLE_EQ(p.y, -15);
    // Any other source: its position in its parent, plus the offset.
    auto r = Transform::getLocalCoordinates(*b, *q, platform::display::Point{2, 2});
    EXPECT_DOUBLE_EQ(r.x, 31);
    EXPECT_DOUBLE_EQ(r.y, -9);
}

TEST_F(TransformTest, StretchToScreen) {
    orrinFramework::device::DisplayScale::apply(1920, 1080);
    auto stage = platform::display::Stage::create(1920, 1080);
    auto root = Sprite::create();
    // 1.40625 is 1080 / 768, so the stage measures 1365.333 by 768 in root's units. The quad also
    // has to cancel its panel's offset, hence the expected x of -100.
    root->setScale(1.40625);
    stage->addChild(root);
    auto panel = Sprite::create();
    panel->setX(100);
    root->addChild(panel);
    auto q = Quad::create(10, 10);
    panel->addChild(q);
    Transform::stretchToScreen(*q);
    EXPECT_NEAR(q->x(), -100, 1e-9);
    EXPECT_NEAR(q->width(), 1365.333, 1e-3);
    EXPECT_NEAR(q->height(), 768, 1e-9);
    auto loose = Quad::create(1, 1);
    // An object without a parent is refused.
    EXPECT_THROW(Transform::stretchToScreen(*loose), std::invalid_argument);
}

TEST(GraphUtils, DeepDisposeGoesDeepestFirst) {
    auto outer = Sprite::create();
    auto inner = Sprite::create();
    auto img = Quad::create(1, 1);
    auto sibling = Quad::create(1, 1);
    inner->addChild(img);
    outer->addChild(sibling);
    outer->addChild(inner);
    auto holder = Sprite::create();
    holder->addChild(outer);
    GraphUtils::deepDispose(outer);
    EXPECT_TRUE(img->isDisposed());
    EXPECT_TRUE(inner->isDisposed());
    EXPECT_TRUE(sibling->isDisposed());
    EXPECT_TRUE(outer->isDisposed());
    // The disposed object also leaves its own parent, and the containers below it are emptied. The
    // local pointers keep the objects alive for these checks.
    EXPECT_EQ(holder->numChildren(), 0);
    EXPECT_EQ(inner->numChildren(), 0);
    EXPECT_NO_THROW(GraphUtils::deepDispose(nullptr));
}

TEST(GraphUtils, RemoveChildrenFromParentKeepsThemAlive) {
    auto s = Sprite::create();
    auto a = Quad::create(1, 1);
    s->addChild(a);
    s->addChild(Quad::create(1, 1));
    // The same container comes back, so calls can be chained.
    EXPECT_EQ(GraphUtils::removeChildrenFromParent(s), s);
    EXPECT_EQ(s->numChildren(), 0);
    EXPECT_FALSE(a->isDisposed());
}

}  // namespace
