/*
 * Checks the life of the slots and static fields that services keep behind one shared context. A
 * slot is made on its first get and kept until it is dropped or everything is reset; a full reset
 * destroys slots in the reverse order of making and then runs the registered resets. The helper
 * types write to a common journal as they go, and the tests compare it with the expected order.
 * Context, journal and static fields outlive a test, so the fixture resets before and after each
 * one.
 */
#include "platform/core/ServiceContext.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/OutstandingJobs.h"
#include "platform/core/Workers.h"

namespace {

using platform::core::ServiceContext;

std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

// Slots that write down when they go; the third makes the first again as it goes.
struct First {
    int value = 1;
    ~First() { journal().push_back("first"); }
};
struct Second {
    ~Second() { journal().push_back("second"); }
};
// Asks the context for a slot from inside a destructor, while the reset is under way. The 7 marks
// that late slot, so a later get that finds 1 shows it was dropped too.
struct MakesFirstAsItGoes {
    ~MakesFirstAsItGoes() {
        journal().push_back("maker");
        ServiceContext::current().get<First>().value = 7;
    }
};

int fieldResets = 0;
// The initialiser registers the reset before the tests run; the bool is there just to hold the
// call. With no class named, this reset runs with a full reset and not with that of a single
// service.
[[maybe_unused]] const bool registered = ServiceContext::atReset([] {
    ++fieldResets;
    journal().push_back("fields");
});

// Services of static fields registered under their class; the fan registers two resets.
struct Lamp {
    static inline int on = 0;
};
struct Fan {
    static inline int speed = 0;
    static inline std::vector<std::string> resets;  // the fan's resets, as they run
};
struct NeverRegistered {};
[[maybe_unused]] const bool lampReset = ServiceContext::atReset<Lamp>([] { Lamp::on = 0; });
[[maybe_unused]] const bool fanReset = ServiceContext::atReset<Fan>([] {
    Fan::speed = 0;
    Fan::resets.push_back("fan 1");
});
[[maybe_unused]] const bool fanResetAgain =
    ServiceContext::atReset<Fan>([] { Fan::resets.push_back("fan 2"); });

class ServiceContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first because it writes to the journal itself; in the other order each
        // test would start with a "fields" entry already there.
        ServiceContext::resetForTests();
        journal().clear();
    }
    void TearDown() override { ServiceContext::resetForTests(); }
};

TEST_F(ServiceContextTest, MakesASlotOnceAndAfreshAfterAReset) {
    // The reference stays usable across resets: the slots go, the context stays.
    auto& c = ServiceContext::current();
    c.get<First>().value = 5;
    EXPECT_EQ(c.get<First>().value, 5);
    ServiceContext::resetForTests();
    EXPECT_EQ(c.get<First>().value, 1);
}

TEST_F(ServiceContextTest, DropsTheLastMadeFirstThenResetsTheFields) {
    struct Case {
        const char* name;
        std::vector<int> makeOrder;  // 0 First, 1 Second
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"first then second", {0, 1}, {"second", "first", "fields"}},
        {"second then first", {1, 0}, {"first", "second", "fields"}},
        {"only one", {1}, {"second", "fields"}},
        {"none", {}, {"fields"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        journal().clear();
        auto& c = ServiceContext::current();
        for (int which : k.makeOrder)
            which == 0 ? (void)c.get<First>() : (void)c.get<Second>();
        const int resetsBefore = fieldResets;
        ServiceContext::resetForTests();
        EXPECT_EQ(journal(), k.expected);
        EXPECT_EQ(fieldResets, resetsBefore + 1);
        EXPECT_EQ(c.size(), 0u);
    }
}

TEST_F(ServiceContextTest, ASlotMadeWhileAnotherGoesGoesToo) {
    auto& c = ServiceContext::current();
    c.get<MakesFirstAsItGoes>();
    ServiceContext::resetForTests();
    // The maker's destructor writes "maker" and makes First; that slot goes before the field
    // resets run, hence "first" ahead of "fields".
    EXPECT_EQ(journal(), (std::vector<std::string>{"maker", "first", "fields"}));
    EXPECT_EQ(c.size(), 0u);
    EXPECT_EQ(c.get<First>().value, 1);
}

TEST_F(ServiceContextTest, DropForgetsOneSlotAndKeepsTheOthers) {
    auto& c = ServiceContext::current();
    c.get<First>().value = 9;
    c.get<Second>();
    c.drop<Second>();
    EXPECT_EQ(journal(), std::vector<std::string>{"second"});
    EXPECT_EQ(c.get<First>().value, 9);
    EXPECT_EQ(c.size(), 1u);
}

TEST_F(ServiceContextTest, OneServicesResetLeavesTheOthersAndTheSlots) {
    struct Case {
        const char* name;
        void (*reset)();
        // Values expected after the reset, from a start of 1, 3 and 9: an unchanged number means
        // untouched, 0 means a field was reset, and a slot of 1 is a First made afresh.
        int lamp, fan, slot;
        std::vector<std::string> fanResets;
    };
    const Case cases[] = {
        {"the lamp alone", &ServiceContext::reset<Lamp>, 0, 3, 9, {}},
        {"the fan alone, its resets in order", &ServiceContext::reset<Fan>, 1, 0, 9,
         {"fan 1", "fan 2"}},
        {"everything", &ServiceContext::resetForTests, 0, 0, 1, {"fan 1", "fan 2"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Fan::resets.clear();
        Lamp::on = 1;
        Fan::speed = 3;
        ServiceContext::current().get<First>().value = 9;
        const int fieldsBefore = fieldResets;
        k.reset();
        EXPECT_EQ(Lamp::on, k.lamp);
        EXPECT_EQ(Fan::speed, k.fan);
        EXPECT_EQ(fieldResets, fieldsBefore + (k.slot == 1 ? 1 : 0)) << "unnamed resets run only with all";
        EXPECT_EQ(Fan::resets, k.fanResets);
        EXPECT_EQ(ServiceContext::current().get<First>().value, k.slot);
    }
}

TEST_F(ServiceContextTest, AServiceWithoutAResetIsAFault) {
    try {
        ServiceContext::reset<NeverRegistered>();
        FAIL() << "a service without a registered reset was reset";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "no reset is registered for this service");
    }
}

// The core's services: what a test installs or leaves behind is gone after the reset.
TEST_F(ServiceContextTest, TheResetPutsTheCoreServicesBackToTheirStart) {
    platform::core::Clock::setDevice(std::make_shared<platform::core::ManualClock>(1234));
    // The ticket is kept alive through the reset, so the count falls to 0 by the reset and not by
    // the ticket going.
    auto job = platform::core::OutstandingJobs::start("left by a test");
    platform::core::Workers::stopAll();
    // These stop the test unless the services really were disturbed; the checks after the reset
    // would otherwise prove nothing.
    ASSERT_EQ(platform::core::Clock::device().nowMs(), 1234);
    ASSERT_EQ(platform::core::OutstandingJobs::count(), 1u);
    ASSERT_TRUE(platform::core::Workers::stopped());

    ServiceContext::resetForTests();

    EXPECT_GT(platform::core::Clock::device().nowMs(), 1'600'000'000'000) << "the system clock";
    EXPECT_EQ(platform::core::OutstandingJobs::count(), 0u);
    EXPECT_FALSE(platform::core::Workers::stopped());
}

}  // namespace
