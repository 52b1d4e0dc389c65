// The desktop job scheduler: the quit event goes out when the delay has passed on the device
// clock (not before, once), and the registry hands out the stand-in or an installed double.
#include "platform/device/JobScheduler.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/MainThread.h"
#include "platform/core/ServiceContext.h"
#include "support/device/FakeJobScheduler.h"

using platform::device::JobScheduler;
using platform::device::QuitJobScheduler;

namespace {

class JobSchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        clock = std::make_shared<platform::core::ManualClock>();
        platform::core::Clock::setDevice(clock);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        platform::core::ServiceContext::resetForTests();
    }
    // Quit events waiting in the queue (left there).
    static int quits() {
        SDL_PumpEvents();
        SDL_Event events[8];
        return SDL_PeepEvents(events, 8, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT);
    }
    // One frame's turn of the main-thread queue, after the clock moved by ms.
    void frame(std::int64_t ms) {
        clock->advanceMs(ms);
        platform::core::MainThread::drain();
    }
    std::shared_ptr<platform::core::ManualClock> clock;
};

TEST_F(JobSchedulerTest, TheQuitGoesOutOnceTheDelayHasPassed) {
    struct Case {
        double delay;
        std::int64_t before, after;  // ms of the frame just short of the delay, then past it
    };
    for (const Case c : {Case{1, 990, 20}, Case{0.5, 480, 40}, Case{3, 2999, 1}}) {
        SCOPED_TRACE(c.delay);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        auto jobs = std::make_shared<QuitJobScheduler>();
        ASSERT_TRUE(jobs->initialize());
        jobs->terminateApp(c.delay);
        EXPECT_TRUE(jobs->isScheduled());
        frame(c.before);
        EXPECT_EQ(quits(), 0);
        frame(c.after);
        EXPECT_EQ(quits(), 1);
        EXPECT_FALSE(jobs->isScheduled());
        // Nothing more afterwards.
        frame(5000);
        EXPECT_EQ(quits(), 1);
    }
}

TEST_F(JobSchedulerTest, NoDelayQuitsAtOnceAndASecondRequestNeverDelaysTheFirst) {
    auto jobs = std::make_shared<QuitJobScheduler>();
    ASSERT_TRUE(jobs->initialize());
    jobs->terminateApp(0);
    EXPECT_EQ(quits(), 1);

    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    jobs->terminateApp(2);
    jobs->terminateApp(10);  // later: the first time stands
    frame(2000);
    EXPECT_EQ(quits(), 1);
}

TEST_F(JobSchedulerTest, AGoneSchedulerSendsNothing) {
    auto jobs = std::make_shared<QuitJobScheduler>();
    ASSERT_TRUE(jobs->initialize());
    jobs->terminateApp(1);
    jobs.reset();
    frame(2000);
    frame(16);
    EXPECT_EQ(quits(), 0);
}

TEST_F(JobSchedulerTest, TheRegistryHandsOutTheStandInOrTheInstalledDouble) {
    EXPECT_NE(std::dynamic_pointer_cast<QuitJobScheduler>(JobScheduler::device()), nullptr);
    auto fake = std::make_shared<support::device::FakeJobScheduler>();
    JobScheduler::setDevice(fake);
    EXPECT_EQ(JobScheduler::device(), fake);
    JobScheduler::setDevice(nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<QuitJobScheduler>(JobScheduler::device()), nullptr);
}

}  // namespace
