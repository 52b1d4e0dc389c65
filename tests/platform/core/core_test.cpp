/*
 * Checks the queue of main-thread tasks, the replaceable device clock and the seeded random
 * numbers. Queue and clock are process-wide, so a test clears the queue before using it and puts
 * the clock back at its end. Each generator carries its own state, and equal seeds with equal
 * calls give equal results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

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
    // Joining before the drain fixes the order: the worker's task is surely second in the queue.
    // The drain takes just the two tasks queued when it began, so the one posted by the first
    // waits for the next drain.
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
    // Real seconds count the 1500 ms that the clock advanced and leave out its start of 1000.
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
    // The throwing task has left the queue when the exception comes out, so of three tasks one
    // ran, one is gone and one is pending.
    EXPECT_THROW(MainThread::drain(), std::runtime_error);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    EXPECT_EQ(MainThread::pending(), 1u);
    EXPECT_EQ(MainThread::drain(), 1u);
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
}

TEST(Random, DrawsAreDefinedHereAndStayWithinTheirBounds) {
    // Bounds that a naive modulo or a std distribution of another library would get wrong.
    struct Case {
        std::int64_t lo, hi;
    };
    // The full 64-bit range holds 2^64 values, a count that wraps to 0 in 64 bits. The last row's
    // span does not divide 2^64, so a plain remainder would favour low values.
    const Case cases[] = {{0, 0},
                          {-1, 1},
                          {0, 6},
                          {INT64_MIN, INT64_MAX},
                          {INT64_MIN, INT64_MIN + 2},
                          {INT64_MAX - 1, INT64_MAX},
                          {0, (std::int64_t{1} << 62) + 12345}};
    Random r(7);
    for (const auto& c : cases)
        for (int i = 0; i < 200; ++i) {
            auto v = r.between(c.lo, c.hi);
            EXPECT_GE(v, c.lo);
            EXPECT_LE(v, c.hi);
        }
    // Every value of a small range comes up, about equally often.
    int seen[7] = {};
    for (int i = 0; i < 7000; ++i)
        ++seen[r.between(0, 6)];
    // 7000 draws over 7 values average 1000 each, and the fixed seed makes the counts the same on
    // every run.
    for (int n : seen) {
        EXPECT_GT(n, 800);
        EXPECT_LT(n, 1200);
    }
    for (int i = 0; i < 1000; ++i) {
        double d = r.next();
        EXPECT_GE(d, 0.0);
        EXPECT_LT(d, 1.0);
    }
}

#ifdef __GLIBCXX__
// The desktop build's standard library draws the same numbers, so seeds chosen before the draws
// were defined here still give the same runs.
TEST(Random, DrawsMatchTheDesktopStandardLibrarysForTheSameSeed) {
    Random ours(2024);
    std::mt19937_64 engine(2024);
    // Both kinds of draw alternate on one engine, so taking more or fewer engine values than the
    // library does would also shift the draws that follow.
    for (int i = 0; i < 500; ++i) {
        EXPECT_EQ(ours.between(-3, 1000),
                  std::uniform_int_distribution<std::int64_t>(-3, 1000)(engine));
        EXPECT_EQ(ours.next(), std::uniform_real_distribution<double>(0.0, 1.0)(engine));
    }
}
#endif

TEST(Random, ShuffleIsAPermutationThatTheSeedRepeats) {
    std::vector<int> a(20), b;
    for (int i = 0; i < 20; ++i)
        a[i] = i;
    b = a;
    Random r1(5), r2(5);
    r1.shuffle(a.begin(), a.end());
    r2.shuffle(b.begin(), b.end());
    EXPECT_EQ(a, b);
    auto sorted = a;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(sorted[i], i);
    std::vector<int> ordered(20);
    for (int i = 0; i < 20; ++i)
        ordered[i] = i;
    // This holds for the chosen seed; a shuffle may in principle leave the order as it was.
    EXPECT_NE(a, ordered);
    std::vector<int> empty, one{1};
    r1.shuffle(empty.begin(), empty.end());
    r1.shuffle(one.begin(), one.end());
    EXPECT_EQ(one, std::vector<int>{1});
}
