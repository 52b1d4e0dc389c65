#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "platform/core/Clock.h"
#include "platform/core/MainThread.h"
#include "platform/core/Random.h"

using namespace platform::core;

TEST(MainThread, RunsPostedTasksInOrderAndDefersTasksPostedWhileDraining) {
    MainThread::clear();
    std::vector<int> seen;
    MainThread::post([&] {
        seen.push_back(1);
        MainThread::post([&] { seen.push_back(3); });
    });
    std::thread worker([&] { MainThread::post([&] { seen.push_back(2); }); });
    worker.join();
    EXPECT_EQ(MainThread::drain(), 2u);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(MainThread::drain(), 1u);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(Clock, InstalledManualClockIsWhatEverybodyReads) {
    auto manual = std::make_shared<ManualClock>(1000);
    Clock::setDevice(manual);
    EXPECT_EQ(Clock::device().nowMs(), 1000);
    manual->advanceMs(1500);
    EXPECT_EQ(Clock::device().nowMs(), 2500);
    EXPECT_DOUBLE_EQ(Clock::device().realSeconds(), 1.5);
    Clock::setDevice(nullptr);
    EXPECT_GT(Clock::device().nowMs(), 1'600'000'000'000);
}

TEST(Random, SameSeedRepeatsAndBoundsHoldInEitherOrder) {
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.between(-5, 5), b.between(-5, 5));
    for (int i = 0; i < 1000; ++i) {
        auto v = a.between(3, -3);
        EXPECT_GE(v, -3);
        EXPECT_LE(v, 3);
    }
}

TEST(MainThread, ATaskThatThrowsKeepsTheRestQueued) {
    MainThread::clear();
    std::vector<int> seen;
    MainThread::post([&] { seen.push_back(1); });
    MainThread::post([] { throw std::runtime_error("boom"); });
    MainThread::post([&] { seen.push_back(3); });
    EXPECT_THROW(MainThread::drain(), std::runtime_error);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    EXPECT_EQ(MainThread::pending(), 1u);
    EXPECT_EQ(MainThread::drain(), 1u);
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
}
