/*
 * Checks when the app counts as active and what happens to work that waits for it. Lifecycle keeps
 * two separate states, focus and background, and is active only with focus and outside the
 * background. callWhenActive runs a call at once when active and otherwise holds it; raise changes
 * the state, tells the listeners and then runs the held calls if the app is active again. What
 * listeners and held calls throw goes to UncaughtErrors.
 */
#include "platform/device/Lifecycle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/UncaughtErrors.h"

using namespace platform::device;

namespace {

TEST(Lifecycle, DeferralTable) {
    using E = AppEvent;
    struct Case {
        const char* what;
        std::vector<AppEvent> before;  // events raised before callWhenActive
        bool runsAtOnce;
        std::vector<AppEvent> after;  // events raised afterwards
        bool runsInTheEnd;
    };
    // Activate undoes only Deactivate, and Foreground only Background. After Deactivate,
    // Background, Foreground the focus is still missing, so the call stays held until Activate.
    const Case cases[] = {
        {"active at start", {}, true, {}, true},
        {"focus lost", {E::Deactivate}, false, {}, false},
        {"focus lost then back", {E::Deactivate}, false, {E::Activate}, true},
        {"background", {E::Background}, false, {}, false},
        {"background then foreground", {E::Background}, false, {E::Foreground}, true},
        {"minimised: focus and background",
         {E::Deactivate, E::Background},
         false,
         {E::Foreground},
         false},
        {"minimised then restored and focused",
         {E::Deactivate, E::Background},
         false,
         {E::Foreground, E::Activate},
         true},
        {"focus back while in the background", {E::Background}, false, {E::Activate}, false},
        {"restored", {E::Deactivate, E::Activate}, true, {}, true},
    };
    for (const auto& c : cases) {
        Lifecycle lifecycle;
        for (auto e : c.before)
            lifecycle.raise(e);
        int runs = 0;
        lifecycle.callWhenActive([&] { ++runs; });
        EXPECT_EQ(runs, c.runsAtOnce ? 1 : 0) << c.what;
        for (auto e : c.after)
            lifecycle.raise(e);
        EXPECT_EQ(runs, c.runsInTheEnd ? 1 : 0) << c.what;
        // A call that ran at once was never held, so it leaves a count of 0 as well.
        EXPECT_EQ(lifecycle.heldCalls(), c.runsInTheEnd ? 0u : 1u) << c.what;
        // Together these two events make the app active from whatever state the row ended in: a
        // call still held runs now, and one that has run must not run again.
        lifecycle.raise(E::Foreground);
        lifecycle.raise(E::Activate);
        EXPECT_EQ(runs, 1) << c.what << ": a held call runs exactly once";
    }
}

TEST(Lifecycle, HeldCallsRunInOrderAfterTheListeners) {
    Lifecycle lifecycle;
    std::vector<std::string> log;
    lifecycle.addListener(AppEvent::Activate, [&] { log.push_back("listener"); });
    lifecycle.raise(AppEvent::Deactivate);
    lifecycle.callWhenActive([&] { log.push_back("first"); });
    lifecycle.callWhenActive([&] {
        log.push_back("second");
        // The app is active here, yet the new call does not cut in: it goes behind "third" and
        // still runs within the same raise.
        lifecycle.callWhenActive([&] { log.push_back("added while running"); });
    });
    lifecycle.callWhenActive([&] { log.push_back("third"); });
    EXPECT_TRUE(log.empty());
    lifecycle.raise(AppEvent::Activate);
    EXPECT_EQ(log, (std::vector<std::string>{"listener", "first", "second", "third",
                                             "added while running"}));
}

TEST(Lifecycle, AHeldCallThatDeactivatesHoldsTheRest) {
    Lifecycle lifecycle;
    int later = 0;
    lifecycle.raise(AppEvent::Background);
    // Puts the app back in the background from inside the run, so the call behind it must wait.
    lifecycle.callWhenActive([&] { lifecycle.raise(AppEvent::Background); });
    lifecycle.callWhenActive([&] { ++later; });
    lifecycle.raise(AppEvent::Foreground);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(lifecycle.heldCalls(), 1u);
    // The first call is gone from the queue and cannot send the app back again, so this time the
    // remaining one runs.
    lifecycle.raise(AppEvent::Foreground);
    EXPECT_EQ(later, 1);
}

TEST(Lifecycle, ListenersByEventAndForAll) {
    Lifecycle lifecycle;
    std::vector<std::string> log;
    auto bg = lifecycle.addListener(AppEvent::Background, [&] { log.push_back("bg"); });
    // This overload hears all events and is passed the one raised; the overload above is tied to
    // one event and takes no argument.
    lifecycle.addListener([&](AppEvent e) { log.push_back(std::string(appEventName(e))); });
    lifecycle.raise(AppEvent::Background);
    lifecycle.raise(AppEvent::Foreground);
    EXPECT_TRUE(lifecycle.removeListener(bg));
    EXPECT_FALSE(lifecycle.removeListener(bg));
    lifecycle.raise(AppEvent::Background);
    // The first Background reaches both listeners, in the order they were added. After the
    // removal, the last one reaches only the general listener.
    EXPECT_EQ(log, (std::vector<std::string>{"bg", "background", "foreground", "background"}));
    EXPECT_TRUE(lifecycle.isInBackground());
    // Going to the background does not take the focus away, which is why both states have to be
    // checked for being active.
    EXPECT_TRUE(lifecycle.hasFocus());
    EXPECT_FALSE(lifecycle.isActive());
}

TEST(Lifecycle, AListenerRemovedDuringDispatchDoesNotRun) {
    Lifecycle lifecycle;
    int second = 0;
    // Declared ahead and captured by reference, because the first listener needs an id that exists
    // only once the second is added.
    Lifecycle::ListenerId secondId = 0;
    lifecycle.addListener(AppEvent::Deactivate, [&] { lifecycle.removeListener(secondId); });
    secondId = lifecycle.addListener(AppEvent::Deactivate, [&] { ++second; });
    lifecycle.raise(AppEvent::Deactivate);
    // The removal takes effect within the running dispatch, not just from the next event on.
    EXPECT_EQ(second, 0);
    EXPECT_EQ(lifecycle.listenerCount(), 1u);
}

TEST(Lifecycle, AFailingCallIsReportedAndTheOthersRun) {
    std::vector<std::string> reported;
    // The handler is shared by the whole process and refers to a local vector, so it must be
    // cleared before this test returns.
    UncaughtErrors::setHandler([&](const ErrorInfo& e) { reported.push_back(e.message); });
    Lifecycle lifecycle;
    int runs = 0;
    lifecycle.addListener(AppEvent::Activate, [] { throw std::runtime_error("listener broke"); });
    lifecycle.raise(AppEvent::Deactivate);
    lifecycle.callWhenActive([] { throw std::logic_error("call broke"); });
    lifecycle.callWhenActive([&] { ++runs; });
    lifecycle.raise(AppEvent::Activate);
    UncaughtErrors::setHandler(nullptr);
    EXPECT_EQ(runs, 1);
    // Neither exception leaves raise. The listener's comes first, as listeners run before held
    // calls.
    EXPECT_EQ(reported, (std::vector<std::string>{"listener broke", "call broke"}));
}

}  // namespace
