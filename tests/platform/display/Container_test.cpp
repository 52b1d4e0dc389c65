/*
 * Tests the tree of display objects: how children are added, moved, reordered and removed, and
 * what that does to bounds, hit tests, events and disposal. A child has one parent at a time, and
 * its index in that parent is its place in the stacking order, with the last on top. Some wrong
 * arguments throw while others give a null result, and the tests fix which does which.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Display.h"

using namespace platform::display;

TEST(Container, AddingAParentedChildMovesIt) {
    auto a = Sprite::create();
    auto b = Sprite::create();
    auto child = Quad::create(1, 1);
    a->addChild(child);
    // Adding to b takes the child out of a first, so no explicit removal is needed.
    b->addChild(child);
    EXPECT_EQ(a->numChildren(), 0);
    EXPECT_EQ(b->numChildren(), 1);
    EXPECT_EQ(child->parent(), b.get());
}

TEST(Container, AddChildAtWithinTheSameParentReorders) {
    auto s = Sprite::create();
    auto x = s->addChild(Quad::create(1, 1));
    auto y = s->addChild(Quad::create(1, 1));
    auto z = s->addChild(Quad::create(1, 1));
    // The order goes from x, y, z to z, x, y. As z is already a child, it moves and the count
    // stays at 3.
    s->addChildAt(z, 0);
    EXPECT_EQ(s->getChildAt(0), z);
    EXPECT_EQ(s->getChildAt(1), x);
    // Negative indices count from the end, so -1 is the last child.
    EXPECT_EQ(s->getChildAt(-1), y);
    s->addChild(z);  // to the top again
    EXPECT_EQ(s->getChildIndex(z.get()), 2);
    EXPECT_EQ(s->numChildren(), 3);
    // Reading past the end gives null, unlike inserting or removing there, which throws.
    EXPECT_EQ(s->getChildAt(7), nullptr);
}

TEST(Container, IndexErrorsAndCycles) {
    auto s = Sprite::create();
    auto inner = Sprite::create();
    s->addChild(inner);
    EXPECT_THROW(s->addChildAt(Quad::create(1, 1), 5), std::out_of_range);
    // Since inner already lies within s, this would make s its own descendant and close a loop in
    // the tree.
    EXPECT_THROW(inner->addChild(s), std::invalid_argument);
    EXPECT_THROW(s->addChild(nullptr), std::invalid_argument);
    EXPECT_THROW(s->removeChildAt(3), std::out_of_range);
    // Removing an object that is not a child is no error; it simply returns null.
    EXPECT_EQ(s->removeChild(Quad::create(1, 1)), nullptr);
}

TEST(Container, RemoveChildrenWithDispose) {
    auto s = Sprite::create();
    std::vector<std::shared_ptr<DisplayObject>> kids;
    for (int i = 0; i < 5; ++i)
        kids.push_back(s->addChild(Quad::create(1, 1)));
    // Both ends are included, so 1 to 2 removes two of the five children. The vector keeps them
    // alive, which lets the checks below look at them afterwards.
    s->removeChildren(1, 2, true);
    EXPECT_EQ(s->numChildren(), 3);
    EXPECT_TRUE(kids[1]->isDisposed());
    EXPECT_TRUE(kids[2]->isDisposed());
    EXPECT_FALSE(kids[3]->isDisposed());
    EXPECT_EQ(kids[1]->parent(), nullptr);
    // Without arguments all remaining children go, but they are not disposed and can be used
    // again.
    s->removeChildren();
    EXPECT_EQ(s->numChildren(), 0);
    EXPECT_FALSE(kids[0]->isDisposed());
}

TEST(Container, SwapAndSetIndexAndContains) {
    auto s = Sprite::create();
    auto a = s->addChild(Quad::create(1, 1));
    auto inner = Sprite::create();
    s->addChild(inner);
    auto deep = inner->addChild(Quad::create(1, 1));
    // The order becomes inner, a; setting the index of inner to 1 below turns it back to a, inner.
    s->swapChildren(a.get(), inner.get());
    EXPECT_EQ(s->getChildAt(0), inner);
    s->setChildIndex(inner.get(), 1);
    EXPECT_EQ(s->getChildAt(1), inner);
    EXPECT_TRUE(s->contains(deep.get()));
    // An object counts as containing itself, and the search goes through all levels, not just
    // direct children.
    EXPECT_TRUE(s->contains(s.get()));
    EXPECT_FALSE(inner->contains(a.get()));
}

TEST(Container, UnionBoundsIncludeAZeroWidthChild) {
    auto s = Sprite::create();
    auto q = Quad::create(10, 10);
    s->addChild(q);
    auto line = Quad::create(0, 10);
    // The line covers no area but reaches from (50, 40) to (50, 50). Joined with the square from 0
    // to 10, that makes 50 by 50; skipping it as empty would leave 10 by 10.
    line->setPosition(50, 40);
    s->addChild(line);
    Rectangle b = s->getBounds(s.get());
    EXPECT_DOUBLE_EQ(b.width, 50);
    EXPECT_DOUBLE_EQ(b.height, 50);

    auto empty = Sprite::create();
    empty->setPosition(3, 4);
    // Without children the bounds shrink to a point at the container's own position, not to the
    // origin.
    Rectangle eb = empty->getBounds(nullptr);
    EXPECT_EQ(eb, (Rectangle{3, 4, 0, 0}));
}

TEST(Container, ClipRectCutsBoundsAndHits) {
    auto s = Sprite::create();
    s->addChild(Quad::create(100, 100));
    s->setClipRect(Rectangle{0, 0, 40, 30});
    EXPECT_EQ(s->getBounds(s.get()), (Rectangle{0, 0, 40, 30}));
    EXPECT_NE(s->hitTest({10, 10}), nullptr);
    // This point lies on the 100 by 100 quad but right of the clip edge at 40, so it must miss.
    EXPECT_EQ(s->hitTest({60, 10}), nullptr);
}

TEST(Container, AddedAndStageEventsInOrder) {
    auto stage = Stage::create(100, 100);
    auto parent = Sprite::create();
    auto child = Sprite::create();
    auto grandchild = Quad::create(1, 1);
    // Attached before anything reaches the stage, so the grandchild can hear of the stage only if
    // the event is passed down through the tree.
    child->addChild(grandchild);
    std::vector<std::string> log;
    child->addEventListener(Event::ADDED, [&](Event& e) {
        log.push_back("child added, target is child: " + std::to_string(e.target() == child.get()));
    });
    parent->addEventListener(Event::ADDED, [&](Event&) { log.push_back("parent heard added"); });
    grandchild->addEventListener(Event::ADDED_TO_STAGE,
                                 [&](Event&) { log.push_back("grandchild on stage"); });
    grandchild->addEventListener(Event::REMOVED_FROM_STAGE,
                                 [&](Event&) { log.push_back("grandchild off stage"); });

    parent->addChild(child);  // not on the stage yet: no stage events
    stage->addChild(parent);
    // Taking out the parent removes the whole branch from the stage, though the grandchild stays
    // attached to the child.
    parent->removeFromParent();
    // The parent hears the child's "added" bubbling up, then its own when it joins the stage.
    std::vector<std::string> expected{"child added, target is child: 1", "parent heard added",
                                      "parent heard added", "grandchild on stage",
                                      "grandchild off stage"};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(grandchild->isOnStage());
}

TEST(Container, DisposeDisposesTheTree) {
    auto s = Sprite::create();
    auto inner = Sprite::create();
    auto leaf = Quad::create(1, 1);
    s->addChild(inner);
    inner->addChild(leaf);
    s->dispose();
    EXPECT_TRUE(inner->isDisposed());
    EXPECT_TRUE(leaf->isDisposed());
    // Disposing a second time must do no harm.
    s->dispose();
}
