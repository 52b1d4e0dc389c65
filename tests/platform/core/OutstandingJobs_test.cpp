/*
 * Checks that background work is counted by tickets and can be waited for. Starting a job puts its
 * name on one process-wide list; finishing a ticket, or losing its last copy, takes it off. The
 * wait returns the names still listed, so an empty result means that all work ended. It calls the
 * given pump while it waits, so work that needs the waiting thread can go forward.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/core/OutstandingJobs.h"
#include "platform/core/ServiceContext.h"

using namespace platform::core;
using namespace std::chrono_literals;

namespace {

class OutstandingJobsTest : public ::testing::Test {
protected:
    void SetUp() override { platform::core::ServiceContext::resetForTests(); }
    void TearDown() override { platform::core::ServiceContext::resetForTests(); }
};

}  // namespace

TEST_F(OutstandingJobsTest, AJobCountsFromStartUntilItsTicketFinishesOrGoes) {
    auto a = OutstandingJobs::start("decoding a.png");
    {
        auto b = OutstandingJobs::start("loading b.json");
        EXPECT_EQ(OutstandingJobs::count(), 2u);
        EXPECT_EQ(OutstandingJobs::describe(),
                  (std::vector<std::string>{"decoding a.png", "loading b.json"}));
    }
    // The last copy went without finish(): a job dropped unrun ends too.
    EXPECT_EQ(OutstandingJobs::describe(), std::vector<std::string>{"decoding a.png"});
    auto copy = a;
    copy.finish();
    EXPECT_TRUE(copy.isFinished());
    EXPECT_TRUE(a.isFinished());  // one job, however many copies
    a.finish();                   // again: nothing more happens
    EXPECT_EQ(OutstandingJobs::count(), 0u);
    OutstandingJobs::Ticket none;
    EXPECT_TRUE(none.isFinished());
    none.finish();
}

TEST_F(OutstandingJobsTest, WaitingReturnsOnceAnotherThreadFinishesItsJob) {
    auto ticket = OutstandingJobs::start("slow decode");
    std::atomic<bool> finished{false};
    std::thread worker([&ticket, &finished] {
        std::this_thread::sleep_for(30ms);
        // The flag goes up before the ticket ends, so a wait that returns because of this job must
        // find it set.
        finished = true;
        ticket.finish();
    });
    auto left = OutstandingJobs::waitIdle(60s);
    EXPECT_TRUE(left.empty());
    EXPECT_TRUE(finished);
    // The worker holds references to the locals above, so it is joined before they go.
    worker.join();
    // Nothing outstanding: no wait at all.
    EXPECT_TRUE(OutstandingJobs::waitIdle(0ms).empty());
}

TEST_F(OutstandingJobsTest, WaitingPastTheLimitNamesTheJobsLeftAndKeepsPumping) {
    // The ticket stays in scope through the wait; dropping it would end the job and the wait with
    // it.
    auto stuck = OutstandingJobs::start("decoding never.png");
    int pumps = 0;
    auto start = std::chrono::steady_clock::now();
    auto left = OutstandingJobs::waitIdle(
        50ms, [&] { ++pumps; }, 1ms);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
    EXPECT_EQ(left, std::vector<std::string>{"decoding never.png"});
    EXPECT_GT(pumps, 1);
}

TEST_F(OutstandingJobsTest, APumpThatFinishesTheWorkEndsTheWait) {
    auto transfer = OutstandingJobs::start("HTTP GET http://127.0.0.1/x");
    int pumps = 0;
    auto left = OutstandingJobs::waitIdle(60s, [&] {
        if (++pumps == 3)
            transfer.finish();
    });
    EXPECT_TRUE(left.empty());
    // The job ends inside the third call, and no fourth follows.
    EXPECT_EQ(pumps, 3);
}
