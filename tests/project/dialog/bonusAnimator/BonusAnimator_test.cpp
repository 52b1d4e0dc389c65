// The booster reward animation on virtual clocks (the main clock by frames, the property tween
// engine on a manual device clock): the bubbles' places, the units' delays, one credit per
// landing, the end event after the last one, the column, the cover and shadow, and destroy.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "Main.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/core/Clock.h"
#include "platform/core/ServiceContext.h"
#include "platform/display/Image.h"
#include "platform/tween/PropertyTweener.h"
#include "project/app/AppLayers.h"
#include "project/data/AppData.h"
#include "project/dialog/bonusAnimator/BonusAnimator.h"
#include "project/dialog/bonusAnimator/BoosterImageMap.h"
#include "project/dialog/bonusAnimator/FlyingBonus2.h"
#include "project/dialog/bonusAnimator/OpeningBonus.h"
#include "project/location/menu/BonusIcon.h"
#include "project/screen/ScreenFixture.h"

namespace {

using project::data::GiftBoosterData;
using project::dialog::bonusAnimator::BonusAnimator;
using project::dialog::bonusAnimator::BoosterImageMap;
using project::dialog::bonusAnimator::OpeningBonus;

// Length of one step in seconds, at 60 frames a second.
constexpr double FRAME = 1.0 / 60;

double adaptSize(double designUnits) {
    return orrinFramework::util::DeviceAdapt::adaptSize(designUnits);
}

// Drives the animation frame by frame on two clocks kept in step, and notes on the way when each
// unit was made and began to fly. The end listener records the stock at the moment of the event,
// so tests can compare it with the credits.
class BonusAnimatorTest : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        app().data = std::make_shared<project::data::AppData>();
        clock = std::make_shared<platform::core::ManualClock>();
        // The manual clock has to be in place before the animator makes any tween, and the shared
        // tweener is emptied so that nothing from an earlier test is still running on it.
        platform::core::Clock::setDevice(clock);
        platform::tween::PropertyTweener::shared().removeAll();
        container = platform::display::Sprite::create();
        panel = platform::display::Sprite::create();
        // The panel goes in before the container, so the bubbles and icons are drawn above it.
        root->addChild(panel);
        root->addChild(container);
        animator = BonusAnimator::create(container, panel);
        animator->EventBonusesEndFly->addListener([this] {
            ends.push_back({frames, stock("bomb1"), stock("hammer"), stock("time")});
        });
    }
    void TearDown() override {
        // Destroyed while the data and the tweener still exist. A test may have destroyed the
        // animator already, so destroy has to bear a second call.
        if (animator)
            animator->destroy();
        animator.reset();
        platform::tween::PropertyTweener::shared().removeAll();
        platform::core::ServiceContext::resetForTests();
        ScreenFixture::TearDown();
    }

    // One frame on both clocks; the device clock follows the frames to the millisecond.
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ++frames;
            // Worked out from the total frame count, so rounding never adds up: the clock stands
            // at 17, 33 and 50 ms after frames 1, 2 and 3, in steps of 17, 16 and 17.
            const auto wanted = static_cast<std::int64_t>(std::llround(frames * 1000.0 / 60));
            clock->advanceMs(wanted - elapsedMs);
            elapsedMs = wanted;
            stage->advanceFrame(FRAME);
            juggler->advanceTime(FRAME);
            // The tweener reads the device clock, so it is updated only after that clock has
            // moved, and sampling comes last to see the state at the end of the frame.
            platform::tween::PropertyTweener::shared().update();
            sample();
        }
    }
    // Rounds up to whole frames. The tiny amount taken off keeps a product that lands just above a
    // whole number from costing one frame more.
    void tickFor(double s) { tick(static_cast<int>(std::ceil(s * 60 - 1e-9))); }

    // Any name other than "bomb1" and "hammer" reads the time stock, so a new booster needs its
    // own branch before it can be tested.
    int stock(const std::string& name) {
        const auto& d = *app().data;
        if (name == "bomb1")
            return d.bomb1Count();
        if (name == "hammer")
            return d.hammerCount();
        return d.timeCount();
    }
    // When each unit started flying and landed (frame numbers), by the order they were made.
    void sample() {
        for (const auto& unit : animator->flyingUnits()) {
            // The lookup inserts an unknown unit at once, so the map's size less one is its place
            // in order of creation. The positions are copied on first sight, because a unit leaves
            // the animator's list when it has landed.
            auto& seen = units[unit.get()];
            if (seen.made < 0) {
                seen.made = frames;
                seen.start = unit->startPos();
                seen.end = unit->endPos();
                seen.name = unit->boosterName();
                seen.order = static_cast<int>(units.size()) - 1;
            }
            if (unit->isFlying() && seen.flew < 0)
                seen.flew = frames;
        }
        // Only the first bubble is watched; its opening stands for the whole row.
        if (firstOpenFrame < 0 && !animator->bubbles().empty() &&
            animator->bubbles().front()->isOpened())
            firstOpenFrame = frames;
    }
    std::vector<GiftBoosterData> gifts(std::initializer_list<std::pair<const char*, int>> list) {
        std::vector<GiftBoosterData> out;
        for (const auto& [name, count] : list)
            out.emplace_back(name, count);
        // The row of offsets is picked by the number of gifts, so the list must hold one to five.
        // An empty run has to bypass this helper and pass its list straight to run().
        const auto& row = BonusAnimator::REWARD_ELEMENTS_POSITIONS[out.size() - 1];
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i].startPosX = row[i].x;
            out[i].startPosY = row[i].y;
        }
        // Turns the design-unit offsets from the centre into the stage positions openBoosterPosX
        // and openBoosterPosY, where the bubbles are put.
        return BonusAnimator::adaptBonusesPositions(out);
    }
    // The calls come in the order of a full run: the icon column that the units fly to, then the
    // selected panel, then the bubbles.
    void run(std::vector<GiftBoosterData> list) {
        animator->showBoosters();
        animator->onSelectedPanel();
        animator->startBoostersAnimation(std::move(list),
                                         {Main::stageWidth / 2, Main::stageHeight / 2});
    }
    // The value -1 means not seen yet, which lets sample() write each frame number only once.
    struct Unit {
        int made = -1, flew = -1, order = -1;
        std::string name;
        platform::display::Point start{0, 0}, end{0, 0};
    };
    // Gives the first unit of that name. It returns a value and so cannot ASSERT; an unknown name
    // is reported as a failure and gives the origin.
    platform::display::Point endOf(const std::string& name) const {
        for (const auto& u : unitsInOrder())
            if (u.name == name)
                return u.end;
        ADD_FAILURE() << "no unit " << name;
        return {0, 0};
    }
    platform::display::Point startOf(const std::string& name) const {
        for (const auto& u : unitsInOrder())
            if (u.name == name)
                return u.start;
        ADD_FAILURE() << "no unit " << name;
        return {0, 0};
    }
    std::vector<Unit> unitsInOrder() const {
        // The orders run from 0 without gaps, so every slot is filled although the map itself is
        // sorted by address.
        std::vector<Unit> out(units.size());
        for (const auto& [_, u] : units)
            out[static_cast<std::size_t>(u.order)] = u;
        return out;
    }
    struct End {
        int frame, bomb1, hammer, time;
    };

    std::shared_ptr<platform::core::ManualClock> clock;
    std::shared_ptr<platform::display::Sprite> container;
    std::shared_ptr<platform::display::Sprite> panel;
    std::shared_ptr<BonusAnimator> animator;
    // The addresses serve only as keys and are never followed, so an entry may outlast its unit.
    std::map<const void*, Unit> units;
    std::vector<End> ends;
    int frames = 0;
    std::int64_t elapsedMs = 0;
    int firstOpenFrame = -1;
};

TEST_F(BonusAnimatorTest, ThreeBombsFlyOneAfterAnotherAndEachLandingCreditsOne) {
    const int before = stock("bomb1");
    run(gifts({{"bomb1", 3}}));
    ASSERT_EQ(animator->bubbles().size(), 1u);
    const auto& bubble = animator->bubbles()[0]->content;
    EXPECT_DOUBLE_EQ(bubble->x(), Main::stageWidth / 2);
    EXPECT_DOUBLE_EQ(bubble->y(), Main::stageHeight / 2);
    std::vector<int> credits;  // frame of each rise of the bomb count
    int last = before;
    for (int i = 0; i < 4 * 60; ++i) {
        tick();
        // Looked at after every frame, so two landings in one frame would show up as a rise of two
        // and fail.
        if (stock("bomb1") != last) {
            EXPECT_EQ(stock("bomb1"), last + 1) << "one booster per landing";
            last = stock("bomb1");
            credits.push_back(frames);
        }
    }
    EXPECT_EQ(firstOpenFrame, 28);
    const auto order = unitsInOrder();
    ASSERT_EQ(order.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(order[k].name, "bomb1");
        EXPECT_EQ(order[k].made, 28) << "every unit is made when the bubbles have opened";
        // The first unit waits 0.2 s after the opening and each further one 0.2 s more, so they
        // set off near frames 40, 52 and 64. One frame of tolerance is allowed.
        const double due = 28 + (0.2 + 0.2 * k) * 60;
        EXPECT_NEAR(order[k].flew, due, 1.0) << "unit " << k;
    }
    ASSERT_EQ(credits.size(), 3u);
    EXPECT_LT(credits[0], credits[1]);
    EXPECT_LT(credits[1], credits[2]);
    ASSERT_EQ(ends.size(), 1u);
    // The end is raised in the very frame of the third credit, with the stock already at its final
    // value.
    EXPECT_EQ(ends[0].frame, credits[2]);
    EXPECT_EQ(ends[0].bomb1, before + 3) << "the end comes after the last credit";
    EXPECT_TRUE(animator->flyingUnits().empty());
}

TEST_F(BonusAnimatorTest, TheUnitsOfSeveralGiftsShareOneSequenceInGiftOrder) {
    const int hammer = stock("hammer"), time = stock("time");
    auto list = gifts({{"hammer", 1}, {"time", 2}});
    // The positions are cut to whole numbers. Two gifts stand 344 design units to the left and
    // right of the centre, at the same height.
    EXPECT_EQ(list[0].openBoosterPosX, static_cast<int>(Main::stageWidth / 2 - adaptSize(344)));
    EXPECT_EQ(list[1].openBoosterPosX, static_cast<int>(Main::stageWidth / 2 + adaptSize(344)));
    EXPECT_EQ(list[0].openBoosterPosY, static_cast<int>(Main::stageHeight / 2));
    run(list);
    tickFor(5);
    const auto order = unitsInOrder();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0].name, "hammer");
    EXPECT_EQ(order[1].name, "time");
    EXPECT_EQ(order[2].name, "time");
    // The delay runs on across the gifts: the hammer leaves near frame 40 and the two time units
    // near 52 and 64, rather than both gifts starting together.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(order[k].flew, 28 + (0.2 + 0.2 * k) * 60, 1.0) << k;
    EXPECT_EQ(stock("hammer"), hammer + 1);
    EXPECT_EQ(stock("time"), time + 2);
    ASSERT_EQ(ends.size(), 1u);
}

TEST_F(BonusAnimatorTest, BubblesStandAtTheirRowOfOffsetsAboutTheCentre) {
    for (std::size_t n = 1; n <= 5; ++n) {
        const char* names[] = {"bomb1", "bomb2", "bomb3", "hammer", "time"};
        std::vector<GiftBoosterData> list;
        for (std::size_t i = 0; i < n; ++i)
            list.emplace_back(names[i], 1);
        const auto& row = BonusAnimator::REWARD_ELEMENTS_POSITIONS[n - 1];
        ASSERT_EQ(row.size(), n);
        for (std::size_t i = 0; i < n; ++i) {
            list[i].startPosX = row[i].x;
            list[i].startPosY = row[i].y;
        }
        // The result is ignored, because the positions are written into the list that is passed
        // in.
        BonusAnimator::adaptBonusesPositions(list);
        // An animator without a panel has to work too. The bubbles are made within
        // startBoostersAnimation, so no frame is needed before they are checked.
        auto fresh = BonusAnimator::create(platform::display::Sprite::create(), nullptr);
        fresh->startBoostersAnimation(list, {0, 0});
        ASSERT_EQ(fresh->bubbles().size(), n);
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_DOUBLE_EQ(fresh->bubbles()[i]->content->x(),
                             std::trunc(Main::stageWidth / 2 + adaptSize(row[i].x)));
            EXPECT_DOUBLE_EQ(fresh->bubbles()[i]->content->y(),
                             std::trunc(Main::stageHeight / 2 + adaptSize(row[i].y)));
        }
        fresh->destroy();
    }
}

TEST_F(BonusAnimatorTest, EndPointsAreFixedWhereTheIconsStandWhenTheFlightsStart) {
    run(gifts({{"hammer", 1}, {"time", 1}}));
    // The bubbles open in frame 28, and that is when the units are made and their end points
    // taken.
    tick(28);
    const auto& flying = animator->flyingUnits();
    ASSERT_EQ(flying.size(), 2u);
    tickFor(3);
    ASSERT_EQ(ends.size(), 1u);
    // Both icons have reached their place by now.
    const double shift = adaptSize(BonusAnimator::END_POINT_SHIFT);
    const auto& hammer = animator->icons()[0]->content;
    const auto& time = animator->icons()[4]->content;
    EXPECT_NEAR(time->x(), adaptSize(project::location::menu::BonusIcon::X), 1e-6);
    EXPECT_NEAR(time->y(), adaptSize(1058), 1e-6);
    // The extra-time icon had only just set off (it starts 0.4 s late) when the end points were
    // taken: its unit aimed left of the icon's final place; heights do not move.
    EXPECT_EQ(unitsInOrder().size(), 2u);
    // At frame 28 about 0.467 s have passed, so the last icon has moved for less than 0.07 s and
    // is still well to the left. The end point is not corrected later, hence the gap of more than
    // 50 design units.
    EXPECT_LT(endOf("time").x, time->x() + shift - adaptSize(50));
    EXPECT_NEAR(endOf("hammer").x, hammer->x() + shift, 1e-6) << "the hammer icon had arrived";
    EXPECT_NEAR(endOf("time").y, time->y() + shift, 1e-6);
    EXPECT_NEAR(endOf("hammer").y, hammer->y() + shift, 1e-6);
    // Start: the bubble's centre less 80 design units each way (panel at the origin).
    EXPECT_NEAR(startOf("time").x, Main::stageWidth / 2 + adaptSize(344) - adaptSize(80), 1e-6);
    EXPECT_NEAR(startOf("time").y, Main::stageHeight / 2 - adaptSize(80), 1e-6);
}

TEST_F(BonusAnimatorTest, TheColumnIsMadeOnceAndSlidesInAndOut) {
    // Hiding a column that was never shown must do nothing, not even make the icons.
    animator->hideBoosters();
    EXPECT_TRUE(animator->icons().empty());
    animator->showBoosters();
    // The second call must not build another set; the child count below would be ten if it did.
    animator->showBoosters();
    ASSERT_EQ(animator->icons().size(), 5u);
    EXPECT_EQ(container->numChildren(), 5);
    const double out = adaptSize(BonusAnimator::COLUMN_OUT_X);
    for (const auto& icon : animator->icons())
        EXPECT_EQ(icon->content->x(), out);
    // After 27 frames the first icon has finished its slide, while the fifth, which starts at 0.4
    // s, is barely on its way.
    tickFor(0.45);
    // The first icon has arrived; the last one has only just set off.
    EXPECT_NEAR(animator->icons()[0]->content->x(), adaptSize(18), 1e-6);
    EXPECT_LT(animator->icons()[4]->content->x(), adaptSize(18) - 100);
    tickFor(0.4);
    for (const auto& icon : animator->icons())
        EXPECT_NEAR(icon->content->x(), adaptSize(18), 1e-6);
    animator->hideBoosters();
    tickFor(0.35);
    for (const auto& icon : animator->icons())
        EXPECT_NEAR(icon->content->x(), out, 1e-6);
    animator->showBoosters();  // a slid-out column is not shown again
    EXPECT_EQ(container->numChildren(), 5);
}

TEST_F(BonusAnimatorTest, TheCoverHoldsTouchesAndTheShadowDarkensThePanelDuringARun) {
    // The panel is moved off the origin on purpose: the shadow is its child and has to take back
    // the 300 and 100 to begin at the stage's corner.
    panel->setPosition(300, 100);
    run(gifts({{"hammer", 1}}));
    const auto& layers = *app().layers;
    ASSERT_TRUE(animator->cover());
    EXPECT_EQ(animator->cover()->parent(), layers.upPath.get());
    EXPECT_TRUE(animator->cover()->touchable());
    ASSERT_TRUE(animator->shadow());
    EXPECT_EQ(animator->shadow()->parent(), panel.get());
    EXPECT_EQ(animator->shadow()->x(), -300);
    EXPECT_EQ(animator->shadow()->y(), -100);
    tickFor(0.5);
    EXPECT_NEAR(animator->shadow()->alpha(), 1, 1e-9);
    // The frame limit turns an end that never comes into a failed check instead of an endless
    // loop.
    while (ends.empty() && frames < 600)
        tick();
    ASSERT_EQ(ends.size(), 1u);
    // The cover goes with the end event itself, so touches are free again while the shadow is
    // still fading.
    EXPECT_EQ(animator->cover()->parent(), nullptr);
    tickFor(0.5);
    EXPECT_NEAR(animator->shadow()->alpha(), 0, 1e-9);
    // The bubble shrank away and left.
    tickFor(0.4);
    EXPECT_TRUE(animator->bubbles().empty());
}

TEST_F(BonusAnimatorTest, DestroyingMidRunCreditsNothingMoreAndRaisesNoEnd) {
    const int before = stock("bomb1");
    run(gifts({{"bomb1", 4}}));
    // Stops at the first landing, with three of the four units still to come.
    while (stock("bomb1") == before && frames < 600)
        tick();
    ASSERT_EQ(stock("bomb1"), before + 1);
    // Keeps the cover alive past destroy, so its parent can be checked.
    const auto cover = animator->cover();
    ASSERT_TRUE(cover && cover->parent());
    animator->destroy();
    EXPECT_EQ(cover->parent(), nullptr);
    EXPECT_TRUE(animator->flyingUnits().empty());
    // Longer than the remaining flights would have taken, so a credit or an end that slipped
    // through would be seen.
    tickFor(4);
    EXPECT_EQ(stock("bomb1"), before + 1);
    EXPECT_TRUE(ends.empty());
    // No tween may be left behind, since the tweener is shared and would go on calling into the
    // destroyed animation.
    EXPECT_EQ(platform::tween::PropertyTweener::shared().size(), 0u);
}

TEST_F(BonusAnimatorTest, ARunWithoutGiftsShowsNothingAndNeverEnds) {
    // The end is raised by the last landing, and an empty list has none. The cover therefore stays
    // up, so a caller must not start an empty run and wait for its end.
    run({});
    tickFor(3);
    EXPECT_TRUE(animator->bubbles().empty());
    EXPECT_TRUE(animator->flyingUnits().empty());
    EXPECT_TRUE(ends.empty());
    EXPECT_NE(animator->cover()->parent(), nullptr);
}

TEST_F(BonusAnimatorTest, ABubbleOpensIn28FramesAndShrinksAwayIn20) {
    auto bubble = OpeningBonus::create(BoosterImageMap::getImage("bomb2"), 3);
    int opened = -1, removed = -1;
    bubble->openedEvent->addListener([&] { opened = frames; });
    bubble->removeEvent->addListener([&] { removed = frames; });
    ASSERT_TRUE(bubble->countText());
    EXPECT_EQ(bubble->countText()->text(), "3");
    tick(10);
    // After ten frames the ring has not begun to grow; it starts later than the bubble itself.
    EXPECT_EQ(bubble->ring()->scaleX(), 0);
    tick(30);
    EXPECT_EQ(opened, 28);
    EXPECT_NEAR(bubble->boosterGroup()->scaleX(), 2.14, 1e-9);
    EXPECT_NEAR(bubble->ring()->scaleX(), 2.0, 1e-9);
    bubble->startRemove();
    // The removal is measured from this frame, as the bubble stays open until startRemove is
    // called.
    const int from = frames;
    tick(25);
    EXPECT_EQ(removed - from, 20);
    EXPECT_EQ(bubble->boosterGroup()->scaleX(), 0);
    bubble->destroy();
}

struct ImageCase {
    const char* name;
    const char* picture;
};
class BoosterImageMapTest : public ::testing::TestWithParam<ImageCase> {};
TEST_P(BoosterImageMapTest, EachBoosterNameHasItsPicture) {
    EXPECT_EQ(BoosterImageMap::getImage(GetParam().name), GetParam().picture);
}
// Unknown names, here "key" and the empty one, fall back to the "bomb1" picture, so a wrong name
// shows a bomb instead of failing. The hammer and the time booster use pictures named differently
// from themselves.
const ImageCase IMAGES[] = {
    {"hammer", "hammerStrike"}, {"bomb1", "bomb1"}, {"bomb2", "bomb2"}, {"bomb3", "bomb3"},
    {"time", "shop_time_icon"}, {"key", "bomb1"},   {"", "bomb1"}};
INSTANTIATE_TEST_SUITE_P(Names, BoosterImageMapTest, ::testing::ValuesIn(IMAGES));

}  // namespace
