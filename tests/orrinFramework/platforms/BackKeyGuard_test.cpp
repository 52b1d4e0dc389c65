/*
 * Checks the guard that stops the back key from quitting the game, using a test runtime that
 * requests a quit when the key is left alone. Attaching ties the guard to a runtime, and the
 * effect lasts until it is detached or its last reference goes. One test skips the runtime and
 * gives hand-made events to the static handler.
 */
#include "orrinFramework/platforms/BackKeyGuard.h"

#include <gtest/gtest.h>

#include "platform/app/KeyCodes.h"
#include "platform/app/KeyboardEvent.h"
#include "support/app/TestRuntime.h"

using orrinFramework::platforms::BackKeyGuard;
using platform::app::KeyboardEvent;
using platform::app::KeyCodes;

namespace {

bool pressLeavesTheGame(support::app::TestRuntime& rt, int code = KeyCodes::BACK) {
    rt->pressKey(code);
    rt->stepFrames(1);
    return rt->quitRequested();
}

}  // namespace

// The control case: it shows that the runtime does quit by itself, so a false result in the next
// test is the guard's doing.
TEST(BackKeyGuardTest, WithoutTheGuardTheBackKeyLeaves) {
    support::app::TestRuntime rt;
    EXPECT_TRUE(pressLeavesTheGame(rt));
}

TEST(BackKeyGuardTest, GuardSwallowsTheBackKey) {
    support::app::TestRuntime rt;
    auto guard = BackKeyGuard::attach(rt.runtime());
    // Repeated because the guard must not be used up by the first press.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(pressLeavesTheGame(rt));
    EXPECT_TRUE(rt.errors().empty());
}

TEST(BackKeyGuardTest, OnlyTheBackKeyDownIsCancelled) {
    struct Case {
        int code;
        bool down;
        bool cancelled;
    };
    for (const Case& c : {Case{KeyCodes::BACK, true, true}, Case{KeyCodes::BACK, false, false},
                          Case{KeyCodes::BACKSPACE, true, false}}) {
        KeyboardEvent e(c.code, 0, c.down);
        BackKeyGuard::onKeyDown(e);
        EXPECT_EQ(e.isDefaultPrevented(), c.cancelled) << c.code << " down " << c.down;
    }
}

TEST(BackKeyGuardTest, DetachedOrReleasedGuardNoLongerSwallows) {
    {
        support::app::TestRuntime rt;
        auto guard = BackKeyGuard::attach(rt.runtime());
        guard->detach();
        // A second detach has to be a harmless repeat.
        guard->detach();
        EXPECT_TRUE(pressLeavesTheGame(rt));
    }
    {
        support::app::TestRuntime rt;
        auto guard = BackKeyGuard::attach(rt.runtime());
        // The returned pointer is what keeps the guard working: if the runtime held it too, the
        // key would still be swallowed here.
        guard.reset();
        EXPECT_TRUE(pressLeavesTheGame(rt));
    }
    // A guard that outlives its runtime ends quietly.
    std::shared_ptr<BackKeyGuard> late;
    {
        support::app::TestRuntime rt;
        late = BackKeyGuard::attach(rt.runtime());
    }
    late.reset();
}
