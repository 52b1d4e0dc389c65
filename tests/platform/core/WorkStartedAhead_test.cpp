#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/core/ServiceContext.h"
#include "platform/core/WorkStartedAhead.h"
#include "platform/core/Workers.h"

using namespace platform::core;
using namespace std::chrono_literals;

namespace {

struct Spelling {
    using Key = std::string;
    using Result = std::string;
    static constexpr const char* NAME = "spelling ahead (test)";
};
using Ahead = WorkStartedAhead<Spelling>;

std::atomic<int> g_runs{0};

// The work: says which run it was and what it was started for; a key "bad" makes it throw.
std::string spell(const std::string& key) {
    const int run = ++g_runs;
    if (key == "bad")
        throw std::runtime_error("cannot spell " + key);
    return "run " + std::to_string(run) + " for " + key;
}

class WorkStartedAheadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServiceContext::resetForTests();
        g_runs = 0;
    }
    void TearDown() override { ServiceContext::resetForTests(); }
};

}  // namespace

TEST_F(WorkStartedAheadTest, TheResultGoesOnceToATakerOfItsKey) {
    struct Case {
        const char* name;
        bool stoppedFirst;    // the workers stop before the start
        const char* second;   // a second start's key before the take, or null
        const char* started;  // the first start's key
        const char* asked;    // the taker's key
        bool startsAccepted;  // what the first start answers
        int runs;             // works run in all
        std::optional<std::string> taken;
        const char* thrown;  // what the take throws, or null
    } cases[] = {
        {"taken by its key", false, nullptr, "a", "a", true, 1, "run 1 for a", nullptr},
        {"asked for another key", false, nullptr, "a", "b", true, 1, std::nullopt, nullptr},
        {"started again before taken", false, "b", "a", "a", true, 1, "run 1 for a", nullptr},
        {"started once the workers stopped", true, nullptr, "a", "a", false, 0, std::nullopt,
         nullptr},
        {"the work throws", false, nullptr, "bad", "bad", true, 1, std::nullopt,
         "cannot spell bad"},
        {"the work throws for another key", false, nullptr, "bad", "a", true, 1, std::nullopt,
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServiceContext::resetForTests();
        g_runs = 0;
        if (c.stoppedFirst)
            Workers::stopAll();
        EXPECT_EQ(Ahead::start(c.started, spell), c.startsAccepted);
        if (c.second) {
            EXPECT_FALSE(Ahead::start(c.second, spell));
        }
        if (c.thrown) {
            try {
                Ahead::take(c.asked);
                ADD_FAILURE() << "nothing thrown";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(std::string(e.what()), c.thrown);
            }
        } else {
            EXPECT_EQ(Ahead::take(c.asked), c.taken);
        }
        // Whatever the first take found, nothing is left for a second one, of either key.
        EXPECT_EQ(Ahead::take(c.started), std::nullopt);
        EXPECT_EQ(Ahead::take(c.asked), std::nullopt);
        EXPECT_EQ(g_runs, c.runs);
        // Once taken, work may be started again.
        if (!c.stoppedFirst) {
            ASSERT_TRUE(Ahead::start("again", spell));
            EXPECT_EQ(Ahead::take("again"), "run " + std::to_string(c.runs + 1) + " for again");
        }
    }
}

// The game's end waits for work that still runs and leaves its result to be taken.
TEST_F(WorkStartedAheadTest, TheWorkersStopWaitsForRunningWork) {
    std::promise<void> entered;
    std::promise<void> release;
    auto released = release.get_future().share();
    ASSERT_TRUE(Ahead::start("slow", [&entered, released](const std::string& key) {
        entered.set_value();
        released.wait();
        return "done for " + key;
    }));
    entered.get_future().wait();
    auto stopping = std::async(std::launch::async, [] { Workers::stopAll(); });
    EXPECT_EQ(stopping.wait_for(50ms), std::future_status::timeout)
        << "the stop returned while the work ran";
    release.set_value();
    stopping.get();
    EXPECT_FALSE(Ahead::start("after", spell));
    EXPECT_EQ(Ahead::take("slow"), "done for slow");
    EXPECT_EQ(g_runs, 0);
}
