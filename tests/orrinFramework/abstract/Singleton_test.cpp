/*
 * Constructs small Singleton subclasses and checks when a second construction throws
 * std::logic_error. A name is recorded on the first construction and stays recorded after the
 * instance dies, so the state outlives each block and test. Separate class names therefore keep
 * the tests independent of one another, and only ServiceContext::resetForTests clears names, and
 * then only those without a live instance.
 */
#include "orrinFramework/abstract/Singleton.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/ServiceContext.h"

using orrinFramework::abstract::Singleton;

namespace {

class FirstManager : public Singleton {
public:
    FirstManager() : Singleton("tests.orrinFramework.abstract.FirstManager") {}
};

class SecondManager : public Singleton {
public:
    SecondManager() : Singleton("tests.orrinFramework.abstract.SecondManager") {}
};

TEST(Singleton, ASecondInstanceFailsEvenAfterTheFirstIsGone) {
    { auto first = std::make_unique<FirstManager>(); }
    EXPECT_TRUE(Singleton::isRegistered("tests.orrinFramework.abstract.FirstManager"));
    try {
        FirstManager again;
        FAIL() << "expected the singleton rule to fail";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(),
                     "orrin: Singleton rule breached: tests.orrinFramework.abstract.FirstManager");
    }
}

class CppNamed : public Singleton {
public:
    CppNamed() : Singleton("tests::orrinFramework::abstract::CppNamed") {}
};

// The name passed with "::" comes back in the message with dots, so both spellings lead to the
// same form.
TEST(Singleton, CppNamesAreWrittenWithDots) {
    CppNamed first;
    try {
        CppNamed second;
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(),
                     "orrin: Singleton rule breached: tests.orrinFramework.abstract.CppNamed");
    }
}

TEST(Singleton, TheRuleIsPerClass) {
    EXPECT_NO_THROW(SecondManager{});
    // The temporary of the line before is already destroyed, yet its name still blocks this one.
    EXPECT_THROW(SecondManager{}, std::logic_error);
}

// A reset of the services forgets the classes whose instance has gone; a live one keeps the rule.
class GoneManager : public Singleton {
public:
    GoneManager() : Singleton("tests.orrinFramework.abstract.GoneManager") {}
};
class LiveManager : public Singleton {
public:
    LiveManager() : Singleton("tests.orrinFramework.abstract.LiveManager") {}
};

TEST(Singleton, AResetForgetsTheGoneAndKeepsTheLive) {
    { GoneManager gone; }
    // Has to stay alive across the reset below, because a live instance is what makes its name
    // survive.
    LiveManager live;
    EXPECT_THROW(GoneManager(), std::logic_error);
    platform::core::ServiceContext::resetForTests();
    EXPECT_FALSE(Singleton::isRegistered("tests.orrinFramework.abstract.GoneManager"));
    EXPECT_TRUE(Singleton::isRegistered("tests.orrinFramework.abstract.LiveManager"));
    EXPECT_NO_THROW(GoneManager());
    EXPECT_THROW(LiveManager(), std::logic_error);
}

}  // namespace
