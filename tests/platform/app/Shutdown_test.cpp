// The runtime's end: the application leaves the screen, the workers stop, the game goes, the
// main-thread queue empties, in that order; and a quit signal ends the frame loop.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/QuitSignals.h"
#include "platform/app/Runtime.h"
#include "platform/assets/DecodeWorker.h"
#include "platform/core/MainThread.h"
#include "platform/core/Workers.h"
#include "platform/device/Lifecycle.h"
#include "platform/core/ServiceContext.h"

using namespace platform;
using namespace platform::app;

namespace {

// The config holds only a pointer to the caller's lifecycle, so the lifecycle must outlive the
// runtime built from it. Each test declares it first for that reason, since locals are destroyed
// in reverse order.
RuntimeConfig recording(device::Lifecycle& lifecycle) {
    RuntimeConfig c;
    c.headless = true;
    c.recordingOnly = true;
    c.width = 64;
    c.height = 48;
    c.lifecycle = &lifecycle;
    return c;
}

class ShutdownTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT leaves the test early. Stopped workers and installed signal
    // handlers belong to the whole process and would otherwise carry over into the next test.
    void TearDown() override {
        platform::core::ServiceContext::resetForTests();
        QuitSignals::restore();
    }
};

}  // namespace

TEST_F(ShutdownTest, LeavesTheScreenThenStopsTheWorkersThenTheGameThenEmptiesTheQueue) {
    device::Lifecycle lifecycle;
    Runtime rt(recording(lifecycle));
    ASSERT_TRUE(rt.open());
    rt.stepFrames(2);

    std::vector<std::string> order;
    // Added after open and the first frames, so the list holds just what shutdown sends. The
    // suffix appears once the workers have stopped; a bare "deactivate" therefore proves that the
    // event came before the stop.
    lifecycle.addListener([&](device::AppEvent e) {
        order.push_back(std::string(device::appEventName(e)) +
                        (core::Workers::stopped() ? " after the workers" : ""));
    });
    rt.addShutdownListener([&] {
        order.push_back(std::string("game") +
                        (core::Workers::stopped() ? " after the workers" : " before the workers"));
        // What the game posts while it goes is dropped with the queue.
        core::MainThread::post([&] { order.push_back("late task ran"); });
    });
    rt.addShutdownListener([&] { order.push_back("second listener"); });

    rt.shutdown();
    // The missing "late task ran" shows that the task posted by the first listener was discarded
    // and not run. The two listeners are called in the order they were added.
    EXPECT_EQ(order, (std::vector<std::string>{"deactivate", "background", "game after the workers",
                                               "second listener"}));
    EXPECT_EQ(core::MainThread::pending(), 0u);
    EXPECT_TRUE(rt.isShutDown());

    // Once only; and no frame runs afterwards.
    rt.shutdown();
    EXPECT_EQ(order.size(), 4u);
    // Two frames ran before the shutdown; three more steps must leave the count at 2.
    rt.stepFrames(3);
    EXPECT_EQ(rt.frameCount(), 2);
}

TEST_F(ShutdownTest, AnApplicationAlreadyInTheBackgroundHearsNothingMore) {
    device::Lifecycle lifecycle;
    Runtime rt(recording(lifecycle));
    ASSERT_TRUE(rt.open());
    rt.sendLifecycle(device::AppEvent::Deactivate);
    rt.sendLifecycle(device::AppEvent::Background);
    rt.stepFrames(1);
    int heard = 0;
    // Both events were sent before this listener was added, so it would count only a repeat sent
    // by shutdown.
    lifecycle.addListener([&](device::AppEvent) { ++heard; });
    rt.shutdown();
    EXPECT_EQ(heard, 0);
}

TEST_F(ShutdownTest, TheDecodeWorkerFinishesItsJobAndDropsTheRest) {
    auto& worker = assets::DecodeWorker::shared();
    std::atomic<int> ran{0};
    std::atomic<bool> started{false};
    worker.submit(
        [&] {
            // Set before the sleep, so that the test can stop the worker while this job is still
            // in progress.
            started = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ++ran;
        },
        "a long job");
    for (int i = 0; i < 5; ++i)
        worker.submit([&] { ++ran; }, "a job");
    // Without this wait the stop could come before the long job was picked up, and it would be
    // dropped with the others, leaving the count at 0.
    while (!started)
        std::this_thread::yield();

    core::Workers::stopAll();
    EXPECT_EQ(ran, 1) << "the running job ends, the queued ones are dropped, the thread joined";
    worker.submit([&] { ++ran; }, "a job");
    worker.waitIdle();
    EXPECT_EQ(ran, 1) << "a stopped worker takes no work";

    // Resetting the service clears the stopped state, and the same worker accepts jobs again: the
    // count goes from 1 to 2.
    core::ServiceContext::reset<core::Workers>();
    worker.submit([&] { ++ran; }, "a job");
    worker.waitIdle();
    EXPECT_EQ(ran, 2) << "work is taken again";
}

TEST_F(ShutdownTest, AQuitSignalEndsTheRunAfterTheFrameInProgress) {
    for (int signal : {SIGTERM, SIGINT}) {
        device::Lifecycle lifecycle;
        Runtime rt(recording(lifecycle));
        ASSERT_TRUE(rt.open());
        // Must come before the frames run, or the raised signal would take its default action and
        // end the test process.
        QuitSignals::install();
        rt.addEnterFrameListener([&](double) {
            // The raise is handled inside the fifth frame, whose number is already counted here.
            // The run lets that frame finish and starts no sixth, so the count stays 5.
            if (rt.frameCount() == 5)
                std::raise(signal);
        });
        EXPECT_EQ(rt.run(1000), 0);
        EXPECT_EQ(rt.frameCount(), 5) << signal;
        EXPECT_EQ(QuitSignals::received(), signal);

        // The next one would end the process: nothing catches it any more.
        struct sigaction now {};
        // With a null new action the call changes nothing and just reads the current handler.
        sigaction(signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL);
        // Also clears the received number, so the pass for the second signal starts from 0.
        QuitSignals::restore();
        EXPECT_EQ(QuitSignals::received(), 0);
    }
}
