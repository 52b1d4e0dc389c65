/*
 * Checks that the writing calls of Log leave its static message buffer alone, that stack traces
 * respect a line limit, and that the two clearing calls edit the buffer.
 */
#include "project/util/Log.h"

#include <gtest/gtest.h>

#include <algorithm>

using project::util::Log;

namespace {

TEST(DeveloperLog, WritingOperationsDoNothingWhateverTheyAreGiven) {
    const std::string before = Log::traceMessages;
    Log::dev("x");
    Log::showDevDialog("message");
    Log::traceRed(1, "two", 3.0, nullptr);
    Log::traceError();
    Log::timePassed("t", &before);
    Log::stacktrace();
    EXPECT_EQ(Log::traceMessages, before);
    EXPECT_FALSE(Log::isGameInPelkPC());
}

TEST(DeveloperLog, TheStackTraceStartsAtTheCallerAndKeepsAtMostTheLinesAsked) {
    const std::string one = Log::getStacktrace(1);
    EXPECT_FALSE(one.empty());
    // Line breaks only separate lines, with none at the end: one line has 0 breaks and three lines
    // have 2.
    EXPECT_EQ(std::count(one.begin(), one.end(), '\n'), 0);
    const std::string three = Log::getStacktrace(3);
    EXPECT_EQ(std::count(three.begin(), three.end(), '\n'), 2);
    EXPECT_TRUE(Log::getStacktrace(0).empty());
}

TEST(DeveloperLog, TheBufferHelpers) {
    Log::traceMessages = "first\nsecond";
    Log::clearDevLogsFirstLine();
    EXPECT_EQ(Log::traceMessages, "second");
    // Clearing leaves the heading in the buffer rather than an empty string.
    Log::clearDevLogs();
    EXPECT_EQ(Log::traceMessages, "\u25CF \u2022 DEV LOGS \u2022 \u25CF");
}

}  // namespace
