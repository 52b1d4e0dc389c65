/*
 * Opens the level map at a chosen highest done level and checks what it builds, how it scrolls and
 * where its buttons lead. Level numbers count from 1 and indices from 0, so level n sits at index
 * n - 1; most expected counts rest on that shift. The map builds only a window of indices around
 * its start level, together with index 0 and the last index. Moving the scroller does not widen
 * this window by itself: the map compares positions in step, so the scrolling tests call step once
 * before the first move and again after each one.
 */
#include "project/screen/levelPack/LevelPack.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/display/Image.h"
#include "platform/display/MeshBatch.h"
#include "platform/display/Sprite.h"
#include "project/buttons/LevelPackButton.h"
#include "project/dialog/InfoDialog.h"
#include "project/screen/LevelScreen.h"
#include "project/screen/levelPack/LevelPackAnimations.h"
#include "project/screen/levelPack/LevelPackFixture.h"
#include "project/screen/levelPack/LevelPackScroller.h"
#include "project/screen/levelPack/LevelPositions.h"
#include "project/screen/mainMenu/MainMenu.h"
#include "project/snow/SnowManager.h"

namespace {

using project::screen::LevelScreen;
using project::screen::levelPack::LevelPack;
using project::screen::levelPack::LevelPackInitData;
using project::screen::levelPack::LevelPositions;

// The number of levels on the map, so the last index is 4296. The expected counts near the upper
// end depend on it and must be worked out again if it changes.
constexpr int LEVELS = 4297;

class LevelPackTest : public levelpack_test::LevelPackFixture {
protected:
    // Pictures in the button container that are plain images (locks), and buttons.
    int locks() const {
        int n = 0;
        const auto& c = map->levelButtons();
        for (int i = 0; i < c->numChildren(); ++i)
            n += std::dynamic_pointer_cast<platform::display::Image>(c->getChildAt(i)) ? 1 : 0;
        return n;
    }
    // Whatever in the container is not a plain image counts as a button, so a new kind of picture
    // there would upset both counts.
    int buttons() const { return map->levelButtons()->numChildren() - locks(); }
    // A quad has four vertices, and each digit or star is one quad, so this gives the number of
    // digits and stars in the batch.
    int quads(int batch) const { return map->digitBatch(batch)->numVertices() / 4; }
    // The pivot is turned into a stage point at the moment of the tap, so the touch meets the
    // button wherever the map is scrolled.
    void tap(const std::shared_ptr<platform::display::DisplayObject>& b) {
        const auto p = b->localToGlobal({b->pivotX(), b->pivotY()});
        press(p.x, p.y);
        release(p.x, p.y);
    }
    // A positive distance moves down towards level 1, a negative one up towards the last level.
    // The step afterwards is what makes the map react to the new position.
    void scrollBy(double d) {
        map->scroller()->setVerticalScrollPosition(map->scroller()->verticalScrollPosition() + d);
        map->step();
    }
};

TEST_F(LevelPackTest, FreshPlayerStartsAtLevelOneWithOneButton) {
    open(0);
    EXPECT_EQ(map->startLevelNum(), 1);
    EXPECT_EQ(buttons(), 1);
    auto first = map->levelButton(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->levelNum, 1);
    // The window is centred on the start level taken as an index: indices 0 .. 101 and the last.
    EXPECT_EQ(map->waterfallCentre(), 1);
    // Indices 0 to 101 are 102 pictures and the last index is one more. Only index 0 is a button,
    // which leaves 102 locks.
    EXPECT_EQ(map->builtCount(), 103);
    EXPECT_TRUE(map->isBuilt(LEVELS - 1));
    EXPECT_TRUE(map->isBuilt(101));
    EXPECT_FALSE(map->isBuilt(102));
    EXPECT_EQ(locks(), 102);
    EXPECT_EQ(quads(0), 1);  // the digit "1", no star
    EXPECT_EQ(map->scroller()->verticalScrollPosition(), LevelPack::scrollPositionForLevel(1));
    EXPECT_EQ(map->name, "levelPack");
}

TEST_F(LevelPackTest, WindowAroundTheLastDoneLevel) {
    open(4000);
    EXPECT_EQ(map->startLevelNum(), 4000);
    EXPECT_EQ(map->waterfallCentre(), 4000);
    EXPECT_EQ(map->stepUp(), 100);
    EXPECT_EQ(map->stepDown(), 100);
    // 3900 .. 4100, index 0 and the last index.
    EXPECT_EQ(map->builtCount(), 203);
    EXPECT_TRUE(map->isBuilt(0) && map->isBuilt(3900) && map->isBuilt(4100) && map->isBuilt(4296));
    EXPECT_FALSE(map->isBuilt(3899) || map->isBuilt(4101));
    // Done levels up to index 3999, the next level's button at index 4000, locks above.
    EXPECT_EQ(buttons(), 1 + 101);
    // Indices 4001 to 4100 give 100 locks and the last index one more. With the 102 buttons that
    // makes the 203 built.
    EXPECT_EQ(locks(), 100 + 1);
    ASSERT_TRUE(map->levelButton(4001));
    // Level 4002 is built, but as a lock, and levelButton finds only real buttons.
    EXPECT_FALSE(map->levelButton(4002));
}

TEST_F(LevelPackTest, EntryLevelFromTheOptions) {
    struct Case {
        int fromLevel;
        int expected;
    };
    // -1 means no level was chosen, so the map starts at the last done level, 300. Level 4297 is
    // accepted although it is still locked; 4298 lies past the end and falls back to 300 too.
    for (const auto& c :
         {Case{-1, 300}, Case{50, 50}, Case{LEVELS, LEVELS}, Case{LEVELS + 1, 300}}) {
        open(300, LevelPackInitData::create().setFromLevelNum(c.fromLevel));
        EXPECT_EQ(map->startLevelNum(), c.expected) << c.fromLevel;
        EXPECT_DOUBLE_EQ(map->scroller()->verticalScrollPosition(),
                         LevelPack::scrollPositionForLevel(c.expected));
    }
}

TEST_F(LevelPackTest, DigitsAndStarsGoToTheBatchOfTheirThousand) {
    app().data->stars.assign(LEVELS, 0);
    app().data->stars[999] = 3;   // level 1000, index 999
    app().data->stars[1000] = 2;  // level 1001, index 1000
    // The batch goes by index, not by level number: level 1000 has four digits but index 999, so
    // it belongs to batch 0. The sum there is 1 + 297 + 4 + 3 = 305 quads.
    open(1100, LevelPackInitData::create().setFromLevelNum(1000));
    // Batch 0: level 1 and levels 901 .. 1000 (99 of three digits, one of four), 3 stars.
    EXPECT_EQ(quads(0), 1 + 99 * 3 + 4 + 3);
    // Batch 1: levels 1001 .. 1101, four digits each, 2 stars; the last level is locked.
    EXPECT_EQ(quads(1), 101 * 4 + 2);
    EXPECT_EQ(quads(2), 0);
    EXPECT_EQ(quads(3), 0);
    // The batches must let touches through, as they hold only the digits and stars that belong to
    // the buttons.
    for (int i = 0; i < LevelPack::BATCHES; ++i)
        EXPECT_FALSE(map->digitBatch(i)->touchable());
}

TEST_F(LevelPackTest, FourDigitNumbersShrinkAndLeadLess) {
    open(4000);  // level 4297 is locked; 4001 (index 4000) is the next level
    const auto raw = LevelPositions::getRawPositionByLevel(4001);
    // Index 4000 is looked up in batch 3, which therefore takes the indices from 4000 on as well
    // as those from 3000.
    const auto& batch = map->digitBatch(3);
    // The digits of index 4000 are the last four quads the batch received; find the first of
    // them by its left edge.
    const int firstQuad = batch->numVertices() / 4 - 4;
    // Vertex 0 of a quad is its top left corner and vertex 3 its bottom right one.
    const auto topLeft = batch->vertexPosition(firstQuad * 4);
    const auto bottomRight = batch->vertexPosition(firstQuad * 4 + 3);
    // A trimmed picture starts inside its frame.
    const auto four = atlas->getTexture("pack_digit_4");
    // A picture that was not trimmed has no frame; the empty rectangle then adds no offset.
    const auto frame = four->frame().value_or(platform::display::Rectangle{});
    // The lead of 66 shrinks together with the digits, to 66 * 0.88 = 58.08, while the 92
    // downwards stays whole. The level's position loses its fraction before either is added.
    EXPECT_NEAR(topLeft.x, std::trunc(raw.x) + (66 - frame.x) * 0.88, 0.5);
    EXPECT_NEAR(topLeft.y, std::trunc(raw.y) + 92 - frame.y * 0.88, 0.5);
    EXPECT_NEAR(bottomRight.y - topLeft.y, four->height() * 0.88, 0.5);
}

TEST_F(LevelPackTest, ScrollingGrowsTheWindowOnTheSideItMovesTowards) {
    open(2000);
    map->step();  // the first frame only remembers the position
    EXPECT_EQ(map->stepDown(), 100);
    EXPECT_EQ(map->stepUp(), 100);
    scrollBy(95);  // down, towards level 1: ceil(95 / 30) = 4
    EXPECT_EQ(map->stepDown(), 104);
    EXPECT_TRUE(map->isBuilt(2000 - 104));
    EXPECT_FALSE(map->isBuilt(2000 - 105));
    // 31 / 30 rounds up to 2, so the upper side goes from 100 to 102. The lower side keeps what it
    // gained before.
    scrollBy(-31);  // up: 2 more above
    EXPECT_EQ(map->stepUp(), 102);
    EXPECT_TRUE(map->isBuilt(2102));
    EXPECT_FALSE(map->isBuilt(2103));
    const int built = map->builtCount();
    scrollBy(0);  // no movement builds the one index the window's edge already holds
    EXPECT_EQ(map->builtCount(), built);
}

TEST_F(LevelPackTest, NothingIsBuiltPastTheEnds) {
    open(0);
    map->step();
    scrollBy(3000);  // far down, below level 1
    // 3000 / 30 adds 100 to the reach, but every index below the old window is under 0, so the
    // count of built pictures stays at 103.
    EXPECT_EQ(map->stepDown(), 200);
    EXPECT_EQ(map->builtCount(), 103);
    open(LEVELS - 50);
    map->step();
    scrollBy(-3000);
    // The start level 4247 is used as an index, so the window runs from 4147 to 4296, which is 150
    // indices.
    EXPECT_EQ(map->builtCount(), 1 + 150);  // index 0 and the top 150 indices
    EXPECT_TRUE(map->isBuilt(LEVELS - 1));
}

// With the last level done there is no further index for a next button, and the last index, a lock
// in the other tests, becomes a button.
TEST_F(LevelPackTest, EveryLevelDoneHasNoNextButton) {
    open(LEVELS);
    EXPECT_EQ(locks(), 0);
    auto last = map->levelButton(LEVELS);
    ASSERT_TRUE(last);
    EXPECT_TRUE(map->levelButton(1));
}

TEST_F(LevelPackTest, ALevelButtonStartsItsLevel) {
    open(5);
    auto button = map->levelButton(3);
    ASSERT_TRUE(button);
    tap(button);
    // The tap stores the level number at once, while the level screen is still only the incoming
    // one behind the gate.
    EXPECT_EQ(app().data->levelNum, 3);
    ASSERT_TRUE(screens().gate);
    const auto next = screens().incomeScreen();
    EXPECT_TRUE(std::dynamic_pointer_cast<LevelScreen>(next));
    tap(map->levelButton(4));  // the gate is closing: no second screen
    EXPECT_EQ(screens().incomeScreen(), next);
}

TEST_F(LevelPackTest, HomeButtonGoesToTheMainMenu) {
    open(5);
    ASSERT_TRUE(map->homeButton());
    EXPECT_NEAR(map->homeButton()->x(), 146, 0.5);
    EXPECT_NEAR(map->homeButton()->y(), 1370, 0.5);
    tap(map->homeButton());
    EXPECT_TRUE(
        std::dynamic_pointer_cast<project::screen::mainMenu::MainMenu>(screens().incomeScreen()));
}

TEST_F(LevelPackTest, SnowFallsInFrontOfEverything) {
    open(5);
    ASSERT_TRUE(map->snowManager());
    EXPECT_EQ(map->snowManager()->snowflakeCreatingCount, 8);
    const auto& content = map->content;
    // Child 0 is the bottom of the content, so whatever else the map adds is drawn over the
    // scroller.
    EXPECT_EQ(content->getChildAt(0), map->scroller());
    EXPECT_GE(map->snowManager()->snowflakes.size(), 1u);
}

TEST_F(LevelPackTest, TheQueueIsLaunchedAndDestroyedWithTheMap) {
    open(5);
    EXPECT_TRUE(map->dialogsQueue().wasLaunched());
    // The leading false asks for no priority; the remaining values are the dialog's own arguments,
    // the same three that create takes further down.
    map->addDialogQueueByClass<project::dialog::InfoDialog>(false, std::string("a"),
                                                            std::string("b"), false);
    ASSERT_EQ(map->dialogs.size(), 1u);  // idle: opened at once
    map->addDialogQueueByClass<project::dialog::InfoDialog>(false, std::string("c"),
                                                            std::string("d"), false);
    EXPECT_EQ(map->dialogs.size(), 1u);
    EXPECT_EQ(map->dialogsQueue().size(), 1u);
    int ran = 0;
    map->addDialogQueueByHandler(
        [&ran] { ++ran; }, project::dialog::DialogClass::of<project::dialog::InfoDialog>(), true);
    ASSERT_EQ(map->dialogsQueue().size(), 2u);
    // No dialog is really closed here, so both notices are sent by hand: first the open dialog's
    // own, then the shared one, which carries a throwaway dialog.
    map->dialogs.front()->removeEvent->dispatch();
    project::dialog::Dialog::onAnyDialogRemovedEvent->dispatch(
        std::shared_ptr<project::dialog::Dialog>(
            project::dialog::Dialog::create<project::dialog::InfoDialog>("e", "f", false)));
    EXPECT_EQ(ran, 1) << "the first-priority handler went ahead of the waiting dialog";
    // The handler has left the queue and dialog "c" still waits in it.
    EXPECT_EQ(map->dialogsQueue().size(), 1u);
    map->destroy();
    EXPECT_EQ(map->dialogsQueue().size(), 0u);
    map->destroy();  // harmless twice
}

TEST_F(LevelPackTest, RebuildShowsTheNewHighestLevel) {
    open(5);
    // This is a copy of the pointer, not a reference: the rebuild replaces the map's scroller, and
    // a reference would compare the new one with itself.
    const auto oldScroller = map->scroller();
    app().data->setMaxDoneLevel(6);
    map->updateLevelButtons();
    EXPECT_NE(map->scroller(), oldScroller);
    EXPECT_EQ(map->startLevelNum(), 6);
    EXPECT_TRUE(map->levelButton(7));
    EXPECT_EQ(map->content->getChildAt(0), map->scroller());
    // The new centre 6 reaches from index 0 to 106, which is 107, and the last index is added.
    EXPECT_EQ(map->builtCount(), 107 + 1);
}

TEST_F(LevelPackTest, TheLastLevelCanBeScrolledToAndLevelOneSitsOnScreen) {
    open(0);
    const auto& s = map->scroller();
    // Level 1's button is on screen at entry.
    auto first = map->levelButton(1);
    const auto r = first->getBounds(map->content.get());
    EXPECT_GT(r.y, 0);
    EXPECT_LT(r.y + r.height, Main::stageHeight);
    // The top of the range shows the last level.
    s->setVerticalScrollPosition(s->minVerticalScrollPosition());
    map->step();
    ASSERT_TRUE(map->isBuilt(LEVELS - 1));
    const auto top = LevelPositions::getRawPositionByLevel(LEVELS);
    // The path position is moved by the sprite's offset and the scroll position to get its height
    // on screen.
    const double screenY = top.y + map->scrollSprite()->y() - s->verticalScrollPosition();
    EXPECT_GT(screenY, 0);
    EXPECT_LT(screenY, Main::stageHeight);
}

TEST_F(LevelPackTest, TheSkyFollowsTheView) {
    open(3000);
    map->step();
    const auto& back = map->scenery()->upperBack();
    ASSERT_TRUE(back);
    const auto& lower = map->scenery()->lowerBack();
    for (int i = 0; i < 3; ++i) {
        const auto a = back->getBounds(map->content.get());
        const auto b = lower->getBounds(map->content.get());
        // The view is filled either by one of the two backgrounds alone or by both, the upper one
        // ending exactly where the lower one begins.
        const bool covered =
            (a.y <= 0 && a.y + a.height >= Main::stageHeight) ||
            (b.y <= 0 && b.y + b.height >= Main::stageHeight) ||
            (a.y + a.height == b.y && a.y <= 0 && b.y + b.height >= Main::stageHeight);
        EXPECT_TRUE(covered) << i;
        scrollBy(-20000);
    }
}

}  // namespace
