// The event countdown: the short text form, the ticking element on the main clock against the
// device clock, its end raised once (also inside the start), an owner that destroys it from its
// listener, and the fit to the maximum width with and without a prefix.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/core/Clock.h"
#include "platform/display/TextField.h"
#include "project/screen/ScreenFixture.h"
#include "project/specialEvents/general/TimerData.h"
#include "project/specialEvents/general/TimerElement.h"

namespace {

using project::specialEvents::general::TimerData;
using project::specialEvents::general::TimerElement;
// Durations are doubles in milliseconds, the unit that updateData() and StartTimer() take.
constexpr double S = 1000, M = 60 * S, H = 60 * M, DAY = 24 * H;

TEST(TimerDataShortForm, HoursOnlyWhenThereAreAnyAndNeverDays) {
    struct Case {
        double ms;
        double shiftSeconds;
        const char* text;
    };
    // Hours are written without a leading zero and left out when there are none. From three days
    // on, whole days are dropped: 3 days and 1:02:03 shows 1:02:03, while 2 days and 5 hours shows
    // 2 * 24 + 5 = 53 hours. The shift is in seconds, so 59:07 plus 60 becomes 1:00:07.
    const Case cases[] = {
        {1 * H + 2 * M + 3 * S, 0, "1:02:03"},
        {59 * M + 7 * S, 0, "59:07"},
        {3 * DAY + 1 * H + 2 * M + 3 * S, 0, "1:02:03"},  // the hours within the day
        {2 * DAY + 5 * H, 0, "53:00:00"},                 // under three days they run on
        {59 * M + 7 * S, 60, "1:00:07"},                  // the shift is added to the seconds
        {-1, 0, "00:00"},
    };
    for (const auto& c : cases) {
        TimerData t(TimerData::TIME_VIEW_MODE_SHORT, c.shiftSeconds);
        t.updateData(c.ms);
        EXPECT_EQ(t.getFormattedTime(), c.text) << c.ms;
    }
    // Once a negative time has been seen, a later positive one does not revive the data; a new
    // countdown needs a new object.
    TimerData t(TimerData::TIME_VIEW_MODE_SHORT);
    t.updateData(-5);
    t.updateData(10 * M);
    EXPECT_TRUE(t.isTimeExpired()) << "expired for good";
    EXPECT_EQ(t.getFormattedTime(), "00:00");
}

// Two clocks matter here: the main clock decides when a tick runs, and the device clock decides
// how much time is left. Keeping them apart lets a test delay the ticks.
class TimerElementTest : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        clock = std::make_shared<platform::core::ManualClock>(1'800'000'000'000);
        platform::core::Clock::setDevice(clock);
    }
    // Seconds on both the main clock and the device clock.
    void pass(double seconds) {
        // The device clock moves first, so that the ticks run by the next line already read the
        // new time.
        clock->advanceMs(static_cast<std::int64_t>(seconds * 1000));
        this->seconds(seconds);
    }
    std::shared_ptr<platform::core::ManualClock> clock;
};

TEST_F(TimerElementTest, UnderASecondShowsZerosThenTheNextTickEndsIt) {
    auto t = TimerElement::create(400, 46, 0xFFFFFF);
    EXPECT_EQ(t->textField()->text(), TimerElement::INITIAL_TEXT);
    int ended = 0;
    // 600 ms are less than a whole second and show as zeros, yet the end is judged by the
    // milliseconds, so the element keeps ticking until the tick after 1.02 seconds finds the time
    // over.
    t->StartTimer(600);
    t->TimerExpiredEvent->addListener([&ended] { ++ended; });
    EXPECT_EQ(t->textField()->text(), "00:00:00");
    EXPECT_FALSE(t->timerData()->isTimeExpired());
    EXPECT_TRUE(t->isTicking());
    pass(1.02);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(t->isTicking()) << "the tick stops at the end";
    pass(3);
    EXPECT_EQ(ended, 1) << "raised once";
    EXPECT_EQ(t->textField()->text(), "00:00:00");
    t->destroy();
}

TEST_F(TimerElementTest, TheTextFollowsTheDeviceClockEvenWhenTicksComeLate) {
    auto t = TimerElement::create(400, 46, 0xFFFFFF);
    t->StartTimer(2 * H);
    EXPECT_EQ(t->textField()->text(), "02:00:00");
    // 7200 - 1.01 leaves 7198.99 seconds, and the fraction is cut, hence 01:59:58 and not
    // 01:59:59.
    pass(1.01);
    EXPECT_EQ(t->textField()->text(), "01:59:58");
    // The device clock ran on while the game stood still (the background): the next tick shows
    // the true time left at once.
    clock->advanceMs(static_cast<std::int64_t>(30 * M));
    // Only the main clock moves here, enough for one tick. The time left is 7198.99 - 1800 =
    // 5398.99 seconds, shown as 01:29:58.
    seconds(1.01);
    EXPECT_EQ(t->textField()->text(), "01:29:58");
    t->destroy();
}

TEST_F(TimerElementTest, ATimeAlreadyOverEndsInsideTheStartBeforeTheOwnerListens) {
    auto t = TimerElement::create(400, 46, 0xFFFFFF);
    int early = 0, late = 0;
    t->TimerExpiredEvent->addListener([&early] { ++early; });
    // The end is raised before StartTimer() returns. An owner that subscribes afterwards has to
    // check isTicking() or the timer data, because the event is not repeated.
    t->StartTimer(-1);
    t->TimerExpiredEvent->addListener([&late] { ++late; });
    EXPECT_EQ(early, 1) << "raised during the start";
    EXPECT_EQ(late, 0) << "an owner listening after the start hears nothing";
    EXPECT_FALSE(t->isTicking());
    EXPECT_EQ(t->textField()->text(), "00:00:00");
    pass(2);
    EXPECT_EQ(late, 0);
    t->destroy();
}

TEST_F(TimerElementTest, AnOwnerThatDestroysTheElementInItsListenerEndsTheUpdate) {
    auto t = TimerElement::create(400, 46, 0xFFFFFF);
    t->StartTimer(500);
    std::weak_ptr<TimerElement> weak = t;
    // The listener is stored in the element's own event, so a shared pointer captured here would
    // keep the element alive through itself.
    t->TimerExpiredEvent->addListener([weak] {
        if (auto self = weak.lock())
            self->destroy();
    });
    // Kept separately, because destroy() clears the element's text field and the text could not be
    // read afterwards.
    const auto field = t->textField();
    pass(1.02);
    EXPECT_TRUE(t->isDisposed);
    EXPECT_FALSE(t->textField());
    EXPECT_FALSE(t->timerData());
    EXPECT_EQ(field->text(), "00:00:00") << "nothing drawn after the listener";
    pass(2);  // no tick left to run
}

TEST_F(TimerElementTest, TheFitCountsThePrefixAndGrowsBackWhenTheTextIsShort) {
    using orrinFramework::util::DeviceAdapt;
    struct Case {
        const char* name;
        int maxWidth;
        const char* prefix;
        bool shrinks;
    };
    // The first two cases differ in the prefix alone, which shows that the fit measures the whole
    // text and not just the digits.
    const Case cases[] = {
        {"short time, wide room", 400, "", false},
        {"the same time with a long prefix", 400, "Time left until the end: ", true},
        {"narrow room", 60, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = TimerElement::create(c.maxWidth, 46, 0xFFFFFF, c.prefix);
        t->StartTimer(5 * H);
        EXPECT_EQ(t->textField()->text(), std::string(c.prefix) + "05:00:00");
        const double limit = DeviceAdapt::adaptSize(c.maxWidth);
        const double w = t->content->width(), h = t->content->height();
        // The larger side has to fit the adapted limit, with half a unit allowed for rounding.
        EXPECT_LE(std::max(w, h), limit + 0.5);
        EXPECT_EQ(t->content->scaleX() < 1.0, c.shrinks);
        EXPECT_DOUBLE_EQ(t->content->scaleX(), t->content->scaleY()) << "uniformly";
        t->destroy();
    }
    // Wide days text, then a short one: back at scale 1.
    auto t = TimerElement::create(110, 46, 0xFFFFFF, "Ends in ");
    // Five days give a text too wide for 110, so this start leaves a scale below 1 for the second
    // start to undo.
    t->StartTimer(5 * DAY);
    const double shrunk = t->content->scaleX();
    EXPECT_LT(shrunk, 1.0);
    t->setShortViewMode();
    t->StartTimer(5 * S);
    EXPECT_EQ(t->textField()->text(), "Ends in 00:05");
    EXPECT_GT(t->content->scaleX(), shrunk) << "the scale is reset before the fit";
    t->destroy();
}

TEST_F(TimerElementTest, WithoutUniformFitOnlyTheWidthIsCut) {
    auto t = TimerElement::create(60, 46, 0xFFFFFF);
    // Set before any time is drawn, so that the first fit already follows it.
    t->autoScaleHeight = false;
    t->initTimerData();
    EXPECT_FALSE(t->isTicking()) << "timer data without a tick";
    const double heightBefore = t->content->height();
    // Draws the given time left without starting a tick. The width is cut to the adapted 60 while
    // the height keeps the value measured before.
    t->manuallyUpdateTimer(5 * H);
    EXPECT_EQ(t->textField()->text(), "05:00:00");
    EXPECT_NEAR(t->content->width(), orrinFramework::util::DeviceAdapt::adaptSize(60), 0.5);
    EXPECT_NEAR(t->content->height(), heightBefore, 0.5) << "the height stays";
    t->destroy();
}

}  // namespace
