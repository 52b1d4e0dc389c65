/*
 * Exercises the stack of back-key handlers: a caller registers an action under its own identity,
 * and a press hands the topmost usable action, or an empty function, to the connector. The fixture
 * tests share one process-wide stack, which connector() starts and SetUp() empties, so they must
 * not rely on what an earlier test left behind. Handlers are recorded rather than run: press()
 * sends the key, and handedAt() later runs a recorded handler to learn whose it was. The death
 * tests at the end use a child process because they need the state before, or right at, the first
 * start.
 */
#include "orrinFramework/platforms/AndroidBackButton.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FakeConnector.h"
#include "orrinFramework/platforms/Android.h"
#include "orrinFramework/platforms/IAndroidBackButtonCaller.h"
#include "orrinFramework/platforms/Platform.h"
#include "platform/app/KeyCodes.h"
#include "platform/app/KeyboardEvent.h"
#include "support/app/TestRuntime.h"

using orrinFramework::interfaces::IController;
using orrinFramework::platforms::Android;
using orrinFramework::platforms::AndroidBackButton;
using orrinFramework::platforms::AndroidBackButtonDirective;
using orrinFramework::platforms::IAndroidBackButtonCaller;
using orrinFramework::platforms::Platform;
using platform::app::KeyboardEvent;
using platform::app::KeyCodes;
using support::orrin::FakeConnector;

namespace {

// A controller whose disposal a test switches by hand after registering it, which shows that the
// stack looks at the state when the key is pressed and not only when the caller is added.
struct Owner : IController {
    bool disposed = false;
    bool isDisposed() const override { return disposed; }
};
// A dialog that refuses the key while it slides in.
struct SlidingOwner : IController, IAndroidBackButtonCaller {
    bool receiving = false;
    bool isDisposed() const override { return false; }
    bool isReceivingBackButton() const override { return receiving; }
};
// The game's controllers carry a public flag rather than the interface.
struct FlagOwner {
    // Read as a data member, so the stack has to find out about the disposal without a method to
    // call.
    bool isDisposed = false;
};
// Has neither the interface nor the flag, so it counts as live until the object itself is
// destroyed.
struct Plain {};

// The platform can be started once per process: every test shares the one stack and resets it.
FakeConnector& connector() {
    // A local static is initialised once, on the first call, so Platform::init runs a single time
    // however many tests come through here. The shared pointer keeps the connector alive for the
    // rest of the process.
    static auto c = std::make_shared<FakeConnector>();
    static bool started = [] {
        Platform::init(c);
        return true;
    }();
    (void)started;
    return *c;
}

class AndroidBackButtonTest : public ::testing::Test {
protected:
    // connector() must come first: on its first use it starts the platform, and before that
    // instance() returns null.
    void SetUp() override {
        connector().screenChanged.dispatch();  // empties the stack
        // Cleared so that the index given to handedAt() counts from the first press of the current
        // test.
        connector().handled.clear();
        AndroidBackButton::enabled = true;
        AndroidBackButton::unlockAll();
        stack = AndroidBackButton::instance();
        // A fatal failure in SetUp() makes the test body be skipped, so the tests can use the
        // stack pointer without checking it.
        ASSERT_NE(stack, nullptr);
        ASSERT_TRUE(stack->backButtonDirectives().empty());
    }
    // The enabled flag and the blocker list are static and outlive the fixture. Restoring them
    // here also covers a test that stopped half way at a failed assertion.
    void TearDown() override {
        AndroidBackButton::enabled = true;
        AndroidBackButton::unlockAll();
    }
    // Presses the back key; returns whether the default (leaving the game) was cancelled.
    bool press(int code = KeyCodes::BACK) {
        // A key-down event made by hand and given straight to the stack, with no runtime in
        // between. The event is the only place where the cancelled default can be seen.
        KeyboardEvent e(code, 0, true);
        stack->onKeyDown(e);
        return e.isDefaultPrevented();
    }
    // The name is captured by value because the handler runs long after this call has returned.
    // The fixture is captured by pointer, so the handler may run only while the test is alive.
    std::function<void()> tag(std::string name) {
        return [this, name] { log.push_back(name); };
    }
    // Runs the handler handed over by press number `i`; "standard" when there was none.
    std::string handedAt(std::size_t i) {
        // Kept apart from "standard": here the press never reached the connector, whereas
        // "standard" means that it did, with an empty function.
        if (i >= connector().handled.size())
            return "<nothing handed>";
        auto h = connector().handled[i];
        // Calling an empty std::function would throw std::bad_function_call, so it is recognised
        // before the call.
        if (!h)
            return "standard";
        // Emptied so that the last entry can only come from this handler. Anything a test logged
        // earlier is lost by calling this.
        log.clear();
        h();
        return log.empty() ? "?" : log.back();
    }

    std::shared_ptr<AndroidBackButton> stack;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(AndroidBackButtonTest, PlatformInitObtainsTheStack) {
    // The cast gives null unless the started platform object really is the Android one, hence the
    // assertion before it is used.
    auto android = std::dynamic_pointer_cast<Android>(Platform::instance());
    ASSERT_NE(android, nullptr);
    EXPECT_EQ(android->backButtonHandler, AndroidBackButton::instance());
    EXPECT_EQ(AndroidBackButton::getInstance(), stack) << "one object";
    EXPECT_EQ(Platform::connector().get(), &connector());
}

TEST_F(AndroidBackButtonTest, PressesRunHandlersTopFirstThenTheStandardAction) {
    auto a = std::make_shared<Owner>(), b = std::make_shared<Owner>(),
         c = std::make_shared<Owner>();
    AndroidBackButton::addBackButtonCurrentAction(tag("a"), a);
    AndroidBackButton::addBackButtonCurrentAction(tag("b"), b);
    AndroidBackButton::addBackButtonCurrentAction(tag("c"), c);
    ASSERT_EQ(stack->backButtonDirectives().size(), 3u);
    // A caller that cannot refuse the key has the action NONE; a refusing one is seen with
    // DO_NOTHING in a later test.
    EXPECT_EQ(stack->backButtonDirectives()[0].action, AndroidBackButtonDirective::NONE);
    // Each of the first three presses takes one directive off the top. The fourth finds none and
    // still cancels the default, leaving it to the connector to carry out the standard action.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(press());
    EXPECT_EQ(handedAt(0), "c");
    EXPECT_EQ(handedAt(1), "b");
    EXPECT_EQ(handedAt(2), "a");
    EXPECT_EQ(handedAt(3), "standard") << "an empty stack hands no handler";
    EXPECT_TRUE(stack->backButtonDirectives().empty());
}

// Registering again neither grows the stack nor lifts the caller to the top: a1, b becomes a2, b,
// so two presses give b and then a2.
TEST_F(AndroidBackButtonTest, SecondRegistrationReplacesTheHandlerInPlace) {
    auto a = std::make_shared<Owner>(), b = std::make_shared<Owner>();
    AndroidBackButton::addBackButtonCurrentAction(tag("a1"), a);
    AndroidBackButton::addBackButtonCurrentAction(tag("b"), b);
    // Through another type of pointer to the same object: still the same caller.
    AndroidBackButton::addBackButtonCurrentAction(tag("a2"),
                                                  std::static_pointer_cast<IController>(a));
    ASSERT_EQ(stack->backButtonDirectives().size(), 2u);
    press();
    press();
    EXPECT_EQ(handedAt(0), "b") << "a kept its place below b";
    EXPECT_EQ(handedAt(1), "a2");
}

// A refusing caller on top shields those beneath it: the key is not passed down to a, and no
// directive is taken off. Once it receives again, the next press uses its handler and leaves a
// alone on the stack.
TEST_F(AndroidBackButtonTest, CallerNotReceivingKeepsItsDirectiveAndSwallowsTheKey) {
    auto a = std::make_shared<Owner>();
    auto sliding = std::make_shared<SlidingOwner>();
    AndroidBackButton::addBackButtonCurrentAction(tag("a"), a);
    AndroidBackButton::addBackButtonCurrentAction(tag("sliding"), sliding);
    EXPECT_TRUE(press());
    EXPECT_TRUE(connector().handled.empty()) << "nothing reaches the connector";
    ASSERT_EQ(stack->backButtonDirectives().size(), 2u);
    EXPECT_EQ(stack->backButtonDirectives()[1].action, AndroidBackButtonDirective::DO_NOTHING);
    sliding->receiving = true;
    press();
    // Index 0, because the refused press recorded nothing.
    EXPECT_EQ(handedAt(0), "sliding");
    EXPECT_EQ(stack->backButtonDirectives().size(), 1u);
}

// The live caller lies at the bottom, so one press has to get past three dead ones, each dead in
// its own way: by method, by flag and by destruction. The skipped directives are dropped along
// with the one that is used, which leaves the stack empty.
TEST_F(AndroidBackButtonTest, DisposedAndVanishedCallersAreSkipped) {
    auto live = std::make_shared<Plain>();
    auto disposed = std::make_shared<Owner>();
    auto flagged = std::make_shared<FlagOwner>();
    auto vanished = std::make_shared<Owner>();
    AndroidBackButton::addBackButtonCurrentAction(tag("live"), live);
    AndroidBackButton::addBackButtonCurrentAction(tag("disposed"), disposed);
    AndroidBackButton::addBackButtonCurrentAction(tag("flagged"), flagged);
    AndroidBackButton::addBackButtonCurrentAction(tag("vanished"), vanished);
    disposed->disposed = true;
    flagged->isDisposed = true;
    vanished.reset();  // the stack held it only weakly
    press();
    EXPECT_EQ(handedAt(0), "live");
    EXPECT_TRUE(stack->backButtonDirectives().empty());
}

// Removing one caller also sweeps out directives whose caller has been destroyed, so of a, gone
// and b only b stays. A null caller does not start that sweep, which is why the size is still 3
// after the first call.
TEST_F(AndroidBackButtonTest, RemoveDropsTheCallersDirectivesAndOwnerlessOnes) {
    auto a = std::make_shared<Owner>(), b = std::make_shared<Owner>();
    auto gone = std::make_shared<Owner>();
    AndroidBackButton::addBackButtonCurrentAction(tag("a"), a);
    AndroidBackButton::addBackButtonCurrentAction(tag("gone"), gone);
    AndroidBackButton::addBackButtonCurrentAction(tag("b"), b);
    gone.reset();
    AndroidBackButton::removeBackButtonCurrentAction(std::shared_ptr<Owner>());  // none: nothing
    EXPECT_EQ(stack->backButtonDirectives().size(), 3u);
    AndroidBackButton::removeBackButtonCurrentAction(a);
    ASSERT_EQ(stack->backButtonDirectives().size(), 1u);
    press();
    EXPECT_EQ(handedAt(0), "b");
}

// Either missing part is enough for the exception, and a refused call must not leave a half-made
// directive on the stack.
TEST_F(AndroidBackButtonTest, MissingMethodOrCallerFails) {
    auto a = std::make_shared<Owner>();
    const std::string msg =
        "orrin: AndroidBackButton: wrong addBackButtonCurrentAction initial parameters";
    struct Case {
        const char* name;
        std::function<void()> method;
        std::shared_ptr<Owner> caller;
    };
    for (const Case& c : {Case{"no method", {}, a}, Case{"no caller", tag("x"), nullptr},
                          Case{"neither", {}, nullptr}}) {
        try {
            AndroidBackButton::addBackButtonCurrentAction(c.method, c.caller);
            // ADD_FAILURE records the failure without returning, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": no failure";
        } catch (const std::exception& e) {
            // One side is a std::string, so the texts are compared and not the pointers.
            EXPECT_EQ(e.what(), msg) << c.name;
        }
    }
    EXPECT_TRUE(stack->backButtonDirectives().empty());
}

// Disabling and locking act alike on a press: the default is cancelled, the connector hears
// nothing and the directive stays. The handler that was waiting therefore answers the first press
// after the unlock.
TEST_F(AndroidBackButtonTest, DisabledOrLockedKeyIsSwallowedAndTheStackKept) {
    auto a = std::make_shared<Owner>();
    AndroidBackButton::addBackButtonCurrentAction(tag("a"), a);
    AndroidBackButton::enabled = false;
    EXPECT_TRUE(press()) << "the game is never left";
    AndroidBackButton::enabled = true;
    auto blocker = std::make_shared<Owner>();
    AndroidBackButton::lock(blocker);
    EXPECT_TRUE(AndroidBackButton::isLocked());
    EXPECT_TRUE(press());
    EXPECT_TRUE(connector().handled.empty());
    EXPECT_EQ(stack->backButtonDirectives().size(), 1u);
    AndroidBackButton::unlock(blocker);
    press();
    EXPECT_EQ(handedAt(0), "a");
}

// Unlike directives, blockers may repeat: b, other, b counts as 3, and a single unlock of b takes
// away both of its entries, leaving 1.
TEST_F(AndroidBackButtonTest, BlockerListRules) {
    auto b = std::make_shared<Owner>(), other = std::make_shared<Owner>();
    AndroidBackButton::lock(std::shared_ptr<Owner>());  // none: nothing
    EXPECT_EQ(AndroidBackButton::blockerCount(), 0u);
    AndroidBackButton::lock(b);
    AndroidBackButton::lock(other);
    AndroidBackButton::lock(b);
    EXPECT_EQ(AndroidBackButton::blockerCount(), 3u);
    AndroidBackButton::unlock(b);  // every registration of it
    EXPECT_EQ(AndroidBackButton::blockerCount(), 1u);
    other->disposed = true;  // a disposed controller blocks nothing
    EXPECT_FALSE(AndroidBackButton::isLocked());
    // Read after isLocked(); by then the entry of the disposed controller has gone from the list.
    EXPECT_EQ(AndroidBackButton::blockerCount(), 0u);
    {
        // The list does not keep a blocker alive: temp dies at the closing brace without an
        // unlock, and the lock ends with it.
        auto temp = std::make_shared<Plain>();
        AndroidBackButton::lock(temp);
        EXPECT_TRUE(AndroidBackButton::isLocked());
    }
    EXPECT_FALSE(AndroidBackButton::isLocked()) << "a vanished blocker blocks nothing";
    AndroidBackButton::lock(b);
    AndroidBackButton::lock(std::make_shared<Owner>());
    // The list is cleared through the event and not by a direct call; this works because the
    // started stack has registered unlockAll on it.
    AndroidBackButton::eraseAllBlockers().dispatch();
    EXPECT_EQ(AndroidBackButton::blockerCount(), 0u);
}

TEST_F(AndroidBackButtonTest, TheStartedStackListensForTheBlockerResetOnce) {
    auto& reset = AndroidBackButton::eraseAllBlockers();
    ASSERT_TRUE(reset.hasListener(&AndroidBackButton::unlockAll));
    // One registration: removing it once leaves the event without it.
    reset.removeListener(&AndroidBackButton::unlockAll);
    EXPECT_FALSE(reset.hasListener(&AndroidBackButton::unlockAll));
    // The event is shared by the whole process, so the listener is put back. Without it
    // BlockerListRules would fail if it ran later.
    reset.addListener(&AndroidBackButton::unlockAll);
}

// SetUp() relies on this same path to empty the stack between tests.
TEST_F(AndroidBackButtonTest, ScreenChangeEmptiesTheStack) {
    auto a = std::make_shared<Owner>();
    AndroidBackButton::addBackButtonCurrentAction(tag("a"), a);
    connector().screenChanged.dispatch();
    EXPECT_TRUE(stack->backButtonDirectives().empty());
    press();
    EXPECT_EQ(handedAt(0), "standard");
}

// Another key must keep its default, so the event is not cancelled and no directive is used up.
TEST_F(AndroidBackButtonTest, OtherKeysAreLeftAlone) {
    auto a = std::make_shared<Owner>();
    AndroidBackButton::addBackButtonCurrentAction(tag("a"), a);
    EXPECT_FALSE(press(KeyCodes::BACKSPACE));
    EXPECT_TRUE(connector().handled.empty());
    EXPECT_EQ(stack->backButtonDirectives().size(), 1u);
}

// The platform is already running here, yet null gets the connector message, so the connector is
// checked before the rule against a second start. The refused call must not replace the connector
// in use.
TEST_F(AndroidBackButtonTest, PlatformInitRefusesAMissingConnectorAndASecondStart) {
    try {
        Platform::init(nullptr);
        ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "orrin: Platform.init has wrong connector class");
    }
    EXPECT_EQ(Platform::connector().get(), &connector()) << "kept";
    auto second = std::make_shared<FakeConnector>();
    EXPECT_THROW(Platform::init(second), std::logic_error);
}

// The next two run in a fresh process (the stack exists once per process).
class BackButtonFreshProcessTest : public ::testing::Test {
protected:
    // In this style the child starts the test binary anew instead of continuing from a fork of the
    // present process, so it does not inherit a platform that an earlier test has started.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Without a start there is no stack, and directive calls return without effect, even with
// parameters that would throw later. The blocker list is static and needs no stack: its count goes
// from 0 to 1 with the lock and back to 0 with the unlock.
TEST_F(BackButtonFreshProcessTest, BeforeAStartDirectivesDoNothingAndBlockersAreKept) {
    // The child reports through its exit code: each check adds 0 or 1 to the failures, and the
    // parent expects a total of 0.
    EXPECT_EXIT(
        {
            int failures = 0;
            auto owner = std::make_shared<Owner>();
            failures += AndroidBackButton::instance() != nullptr;
            // Not even the parameter check runs.
            AndroidBackButton::addBackButtonCurrentAction({}, std::shared_ptr<Owner>());
            AndroidBackButton::addBackButtonCurrentAction([] {}, owner);
            AndroidBackButton::removeBackButtonCurrentAction(owner);
            failures += AndroidBackButton::instance() != nullptr;
            AndroidBackButton::lock(owner);
            failures += AndroidBackButton::blockerCount() != 1;
            AndroidBackButton::unlock(owner);
            failures += AndroidBackButton::blockerCount() != 0;
            AndroidBackButton::enabled = false;
            std::exit(failures);
        },
        ::testing::ExitedWithCode(0), "");
}

// The other tests hand events to the stack directly; here the key comes through a runtime, so a
// missing key listener would show up as a requested quit. The privacy event is checked on the way:
// it is listened to after the start and no longer once it has been dispatched.
TEST_F(BackButtonFreshProcessTest, StartedStackAnswersTheRuntimesBackKey) {
    EXPECT_EXIT(
        {
            int failures = 0;
            support::app::TestRuntime rt;
            auto c = std::make_shared<FakeConnector>();
            Platform::init(c);
            failures += !c->privacy->acceptedPPEvent().isListened();
            c->privacy->acceptedPPEvent().dispatch();
            failures += c->privacy->acceptedPPEvent().isListened();  // listened only until then
            std::vector<std::string> log;
            auto owner = std::make_shared<Owner>();
            AndroidBackButton::addBackButtonCurrentAction([&] { log.push_back("closed"); }, owner);
            rt->pressKey(KeyCodes::BACK);
            rt->stepFrames(1);
            failures += rt->quitRequested();  // the game is not left
            failures += c->handled.size() != 1;
            if (c->handled.size() == 1 && c->handled[0])
                c->handled[0]();
            failures += log != std::vector<std::string>{"closed"};
            std::exit(failures);
        },
        ::testing::ExitedWithCode(0), "");
}
