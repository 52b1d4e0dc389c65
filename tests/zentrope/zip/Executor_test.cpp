#include "zentrope/zip/Executor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "platform/core/Workers.h"
#include "platform/core/ServiceContext.h"

using zentrope::zip::Executor;

namespace {

class ExecutorStopTest : public ::testing::Test {
protected:
    void TearDown() override { platform::core::ServiceContext::resetForTests(); }
};

bool brokenPromise(std::future<int>& f) {
    try {
        f.get();
    } catch (const std::future_error& e) {
        return e.code() == std::future_errc::broken_promise;
    }
    return false;
}

}  // namespace

// The end of the game joins every worker, also one whose executor was let go of while its task
// still ran; what had not started is dropped and its future says so.
TEST_F(ExecutorStopTest, StoppingJoinsEveryWorkerAndDropsWhatHasNotStarted) {
    std::atomic<bool> release{false};
    std::atomic<bool> started{false};
    std::atomic<int> finished{0};
    auto executor = Executor::create();
    auto running = executor->submit([&] {
        started = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++finished;
        return 1;
    });
    std::vector<std::future<int>> queued;
    for (int i = 0; i < 3; ++i)
        queued.push_back(executor->submit([&] {
            ++finished;
            return 2;
        }));
    // A loader lets go of its executor while the load runs: the worker finishes by itself.
    auto detached = Executor::create();
    std::atomic<bool> detachedStarted{false};
    auto lastTask = detached->submit([&, keep = detached]() mutable {
        detachedStarted = true;
        keep.reset();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ++finished;
        return 3;
    });
    detached.reset();
    while (!started || !detachedStarted)
        std::this_thread::yield();

    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        release = true;
    });
    platform::core::Workers::stopAll();
    releaser.join();
    // Returned only once every worker had ended.
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(running.get(), 1);
    EXPECT_EQ(lastTask.get(), 3);
    for (auto& f : queued)
        EXPECT_TRUE(brokenPromise(f));

    // Made after the stop: refuses at once, nothing waits for ever.
    auto late = Executor::create()->submit([] { return 4; });
    EXPECT_TRUE(brokenPromise(late));
    executor.reset();
}
