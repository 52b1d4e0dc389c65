// The gift quest's countdowns: the text rule (whole days from three days on, the hours up to 71
// below), the expiry on the first tick below zero (heard inside the start only by listeners
// added before it), the shrink that is never undone, and the labelled block on its two plates.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/core/Clock.h"
#include "platform/display/TextField.h"
#include "project/dialog/specialEvents/general/EventTimerView.h"
#include "project/dialog/specialEvents/general/TimerElement.h"
#include "project/localization/Language.h"
#include "project/screen/ScreenFixture.h"
#include "project/specialEvents/xmasGift/SantaEventTimer.h"
#include "project/specialEvents/xmasGift/SantaTimerBlock.h"

namespace {

using project::dialog::specialEvents::general::EventTimerView;
using project::dialog::specialEvents::general::TimerElement;
using project::localization::Language;
using project::specialEvents::xmasGift::SantaEventTimer;
using project::specialEvents::xmasGift::SantaTimerBlock;
// All four are doubles in milliseconds, so products such as 72 * H pass straight to StartTimer and
// formatTime; the clock takes whole milliseconds and needs a cast.
constexpr double S = 1000, M = 60 * S, H = 60 * M, DAY = 24 * H;

// Takes the day suffix from the same language table as the view, so the expected text holds
// whatever language is loaded. The trailing space separates it from the clock part.
std::string days(int n) {
    return std::to_string(n) + Language::getText("day_short") + " ";
}

TEST(EventTimerText, DaysAreCountedFromThreeOnAndTheHoursRunOnBelow) {
    struct Case {
        double ms;
        std::optional<std::string> text;
    };
    // The pairs sit on both sides of each boundary. 72 h gives "3 days" plus zeros, while one
    // second less gives 71:59:59 without days, since 2 * 24 + 23 = 71. Milliseconds are cut off,
    // not rounded: 999 ms reads as zeros. Zero still has a text, and only a negative time gives
    // nullopt, which is what the timer takes as expiry.
    const Case cases[] = {
        {72 * H, days(3) + "00:00:00"},
        {72 * H - 1 * S, "71:59:59"},
        {3 * DAY + 4 * H + 5 * M + 6 * S, days(3) + "04:05:06"},
        {2 * DAY + 23 * H + 59 * M + 59 * S + 999, "71:59:59"},
        {10 * DAY + 30 * S, days(10) + "00:00:30"},
        {9 * M + 5 * S, "00:09:05"},
        {999, "00:00:00"},
        {0, "00:00:00"},
        {-1, std::nullopt},
        {-5 * H, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EventTimerView::formatTime(c.ms), c.text) << c.ms;
}

class GiftQuestCountdownTest : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The view reads its time from the device clock, so a manual one lets a test move time and
        // ticks independently.
        clock = std::make_shared<platform::core::ManualClock>(1'800'000'000'000);
        platform::core::Clock::setDevice(clock);
    }
    // Moves the clock before running the frames, so a tick inside those frames already sees the
    // later time. With the order reversed the ticks would still read the old time and nothing
    // would expire.
    void pass(double s) {
        clock->advanceMs(static_cast<std::int64_t>(s * 1000));
        seconds(s);
    }
    std::shared_ptr<platform::core::ManualClock> clock;
};

TEST_F(GiftQuestCountdownTest, UnderASecondShowsZerosAndTheNextTickExpiresItOnce) {
    auto t = TimerElement::create(400, 46, 0xFFFFFF);
    EXPECT_EQ(t->textField()->text(), TimerElement::INITIAL_TEXT);
    int ended = 0;
    t->TimerExpired->addListener([&ended] { ++ended; });
    // 999 ms already shows zeros but is not negative, so the timer has to keep ticking without
    // raising the event.
    t->StartTimer(999);
    EXPECT_EQ(t->textField()->text(), "00:00:00");
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(t->isTicking());
    // 999 - 1020 = -21 ms, so the tick in these frames is the first to find a time below zero.
    pass(1.02);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(t->isTicking());
    EXPECT_EQ(t->textField()->text(), "00:00:00");
    // Further seconds would raise the event again if the expiry had left the ticking on.
    pass(3);
    EXPECT_EQ(ended, 1) << "raised once";
    t->destroy();
}

TEST_F(GiftQuestCountdownTest, ATimeAlreadyGoneExpiresInsideTheStart) {
    // Listeners added before the start hear it (the icons); those added after do not (the
    // dialogs).
    auto before = TimerElement::create(400);
    int heardBefore = 0;
    before->TimerExpired->addListener([&heardBefore] { ++heardBefore; });
    before->StartTimer(-1);
    EXPECT_EQ(heardBefore, 1);
    EXPECT_FALSE(before->isTicking());

    auto after = TimerElement::create(400);
    // The event goes out during this call, while nobody listens, and it is not replayed to the
    // listener added below.
    after->StartTimer(-1);
    int heardAfter = 0;
    after->TimerExpired->addListener([&heardAfter] { ++heardAfter; });
    pass(2);
    EXPECT_EQ(heardAfter, 0);
    EXPECT_EQ(after->textField()->text(), "00:00:00");
    before->destroy();
    after->destroy();
}

TEST_F(GiftQuestCountdownTest, TheTimeFollowsTheDeviceClockAndAListenerMayDestroyTheView) {
    auto t = TimerElement::create(400);
    t->StartTimer(2 * S + 500);
    EXPECT_EQ(t->textField()->text(), "00:00:02");
    // Only the clock moves here, by 2000 of the 2500 ms. The single tick that follows must show
    // the 500 ms left, not one second less than the last text.
    clock->advanceMs(static_cast<std::int64_t>(2 * S));  // late ticks (the background)
    seconds(1.01);
    EXPECT_EQ(t->textField()->text(), "00:00:00");
    int ended = 0;
    // The view is destroyed from within its own tick, so the ticking code must cope with a text
    // field that is gone once the event returns. The local pointer keeps the object itself alive
    // for the checks below.
    t->TimerExpired->addListener([&] {
        ++ended;
        t->destroy();
    });
    pass(1.01);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(t->isDisposed);
    EXPECT_FALSE(t->textField());
}

TEST_F(GiftQuestCountdownTest, AnElementThatOnceShrankStaysShrunk) {
    // Widths of the long and the short text at full size decide a limit between them.
    const double unit = orrinFramework::util::DeviceAdapt::adaptSize(1);
    // The limit is far too wide to cause shrinking, so both widths are measured at scale 1.
    auto probe = TimerElement::create(100000);
    probe->StartTimer(72 * H + 500);
    const double wideW = probe->content->width();
    probe->StartTimer(72 * H - 1 * S + 500);
    const double narrowW = probe->content->width();
    ASSERT_GT(wideW, narrowW);
    ASSERT_DOUBLE_EQ(probe->content->scaleX(), 1);
    probe->destroy();

    // Widths are in stage units but create takes design units, hence the division. With widths of
    // 300 and 200 and a unit of 1 the limit is 250: the long text must shrink and the short one
    // would fit unscaled.
    const int limit = static_cast<int>((wideW + narrowW) / 2 / unit);
    auto t = TimerElement::create(limit);
    t->StartTimer(72 * H + 500);
    EXPECT_NEAR(t->content->width(), limit * unit, 0.5) << "shrunk to the limit";
    const double shrunk = t->content->scaleX();
    EXPECT_LT(shrunk, 1);
    EXPECT_DOUBLE_EQ(t->content->scaleY(), shrunk) << "uniformly";
    // 72 h + 500 ms less 1010 ms falls just under 72 h, so the day part disappears and the text
    // becomes the narrow one.
    pass(1.01);
    EXPECT_EQ(t->textField()->text(), "71:59:59");
    EXPECT_DOUBLE_EQ(t->content->scaleX(), shrunk) << "not reset for the shorter text";
    EXPECT_LT(t->content->width(), limit * unit);
    t->destroy();
}

TEST_F(GiftQuestCountdownTest, ThePrefixLeadsAndThePivotIsTheTopCentre) {
    auto t = TimerElement::create(100000, 52, 0xCF8E47, "Ends in ");
    t->StartTimer(5 * S + 100);
    EXPECT_EQ(t->textField()->text(), "Ends in 00:00:05");
    // Bounds are taken in the content's own space, the space the pivot is given in, so scale and
    // position do not affect the comparison.
    const auto b = t->content->getBounds(t->content.get());
    EXPECT_NEAR(t->content->pivotX(), b.x + b.width / 2, 0.5);
    EXPECT_NEAR(t->content->pivotY(), b.y, 0.5);
    t->destroy();
}

TEST_F(GiftQuestCountdownTest, TheBlockShowsItsPlateAndLabelByItsState) {
    struct Case {
        bool backState;
        const char* plate;
        const char* label;
    };
    // The flag selects plate and label together: true counts to the end of the event, false to its
    // start.
    const Case cases[] = {
        {true, "santaEventTimerBack", "timer_end"},
        {false, "santaEventBlueTimerBack", "timer_start"},
    };
    for (const auto& c : cases) {
        auto block = SantaTimerBlock::create(c.backState);
        ASSERT_TRUE(block->plate()) << c.plate;
        EXPECT_EQ(block->plate()->name(), c.plate);
        EXPECT_EQ(block->timer()->eventState(), c.backState);
        block->StartTimer(3 * H + 4 * M + 5 * S + 100);
        EXPECT_EQ(block->timer()->textField()->text(), Language::getText(c.label) + " 03:04:05");
        const auto& timer = block->timer()->content;
        EXPECT_DOUBLE_EQ(timer->x(), orrinFramework::util::DeviceAdapt::adaptSize(261));
        EXPECT_DOUBLE_EQ(timer->y(), orrinFramework::util::DeviceAdapt::adaptSize(20));
        // This listens on the block's own event, which has to pass on the expiry of the timer
        // inside it.
        int forwarded = 0;
        block->TimerExpired->addListener([&forwarded] { ++forwarded; });
        // 3 h 5 min is 54.9 s more than the time started with, so one tick is enough to expire it.
        clock->advanceMs(static_cast<std::int64_t>(3 * H + 5 * M));
        seconds(1.01);
        EXPECT_EQ(forwarded, 1) << c.plate;
        block->destroy();
        EXPECT_TRUE(block->timer() == nullptr);
    }
}

}  // namespace
