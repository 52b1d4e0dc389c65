/*
 * Checks how errors that nobody caught are turned into ErrorInfo records and handed to one
 * installed handler. Known exceptions go through report, anything caught by catch (...) through
 * reportUnknown, and error events through reportEvent. The fixture's handler collects the records
 * in order, so each position in the list matches one reporting step. The later tests cover a
 * handler that fails and having none at all.
 */
#include "platform/device/UncaughtErrors.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace platform::device;

namespace {

class UncaughtErrorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        UncaughtErrors::setHandler([this](const ErrorInfo& e) { seen.push_back(e); });
    }
    // The handler captures the fixture, so it must be removed before the fixture is destroyed.
    void TearDown() override { UncaughtErrors::setHandler(nullptr); }
    std::vector<ErrorInfo> seen;
};

[[noreturn]] void throwDeep() {
    // This type carries an id of its own; the standard exceptions below are reported with id 0.
    throw ReportableError("deep trouble", 3229);
}

TEST_F(UncaughtErrorsTest, EveryEscapedExceptionReachesTheHandler) {
    try {
        throw std::out_of_range("index 9 of 3");
    } catch (const std::exception& e) {
        UncaughtErrors::report(e);
    }
    try {
        throwDeep();
    } catch (const std::exception& e) {
        UncaughtErrors::report(e);
    }
    try {
        throw 42;
    } catch (...) {
        // Nothing is passed in, so the value has to be recovered from the exception being handled.
        // The call therefore belongs inside the catch block.
        UncaughtErrors::reportUnknown();
    }
    try {
        throw std::string("plain text");
    } catch (...) {
        UncaughtErrors::reportUnknown();
    }
    try {
        throw std::logic_error("caught by catch (...)");
    } catch (...) {
        UncaughtErrors::reportUnknown();
    }
    // A type that is neither a std::exception nor a readable value such as an int or string gets a
    // fixed message.
    struct Odd {};
    try {
        throw Odd{};
    } catch (...) {
        UncaughtErrors::reportUnknown();
    }
    UncaughtErrors::reportEvent("ioError", "Error #2032: Stream Error", 2032);
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen[0].message, "index 9 of 3");
    EXPECT_EQ(seen[0].name, "std::out_of_range");
    EXPECT_EQ(seen[0].id, 0);
    EXPECT_FALSE(seen[0].stack.empty());
    EXPECT_EQ(seen[1].message, "deep trouble");
    EXPECT_EQ(seen[1].id, 3229);
    EXPECT_EQ(seen[1].name, "platform::device::ReportableError");
    EXPECT_FALSE(seen[1].stack.empty());
    EXPECT_EQ(seen[2].name, "unknown");
    EXPECT_EQ(seen[2].kind, ErrorInfo::Kind::Value);
    EXPECT_EQ(seen[2].message, "42");
    EXPECT_EQ(seen[2].id, 0);
    EXPECT_EQ(seen[3].message, "plain text");
    EXPECT_EQ(seen[3].kind, ErrorInfo::Kind::Value);
    // Although caught by catch (...), a std::exception is still recognised and keeps its own
    // message and type name.
    EXPECT_EQ(seen[4].kind, ErrorInfo::Kind::Exception);
    EXPECT_EQ(seen[4].message, "caught by catch (...)");
    EXPECT_EQ(seen[4].name, "std::logic_error");
    EXPECT_EQ(seen[5].message, "an exception that is not a std::exception");
    EXPECT_FALSE(seen[5].stack.empty());
    EXPECT_EQ(seen[6].kind, ErrorInfo::Kind::Event);
    EXPECT_EQ(seen[6].eventType, "ioError");
    EXPECT_EQ(seen[6].message, "Error #2032: Stream Error");
    EXPECT_EQ(seen[6].id, 2032);
}

TEST_F(UncaughtErrorsTest, AFailingHandlerDoesNotEscape) {
    int calls = 0;
    // This handler both reports again and throws. The nested report must not call it a second
    // time, or it would recurse without end, and the throw must stay inside report.
    UncaughtErrors::setHandler([&](const ErrorInfo&) {
        ++calls;
        UncaughtErrors::report(std::runtime_error("inside the handler"));  // only logged
        throw std::runtime_error("handler broke");
    });
    EXPECT_NO_THROW(UncaughtErrors::report(std::runtime_error("first")));
    EXPECT_NO_THROW(UncaughtErrors::report(std::runtime_error("second")));
    // One call for each outer report: the nested ones add none, and the first failure does not
    // disable the handler for the second.
    EXPECT_EQ(calls, 2);
}

TEST_F(UncaughtErrorsTest, WithoutAHandlerErrorsAreLogged) {
    UncaughtErrors::setHandler(nullptr);
    EXPECT_FALSE(UncaughtErrors::hasHandler());
    EXPECT_NO_THROW(UncaughtErrors::report(std::runtime_error("nobody listens")));
    EXPECT_TRUE(seen.empty());
}

}  // namespace
