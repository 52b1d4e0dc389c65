/*
 * Pins down how events treat their listeners: which parameters they get, when two count as the
 * same one, and what happens when the lists change during a dispatch. A dispatch walks the
 * persistent listeners as they stood at its start, then the live list of once-listeners, which it
 * empties at the end. Sameness rests on the object and method, on the function address or, for a
 * lambda, on the Listener that wraps it. Many tests write to a log, because the order of the calls
 * is part of the rules.
 */
#include "orrinFramework/util/EventSender.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using orrinFramework::util::EventSender;

namespace {

// Serves as the sender of the fixture's event and as the target of its listeners, with methods for
// the three accepted shapes. The log is borrowed and must outlive the calls; an Owner without one
// can serve only as a sender.
struct Owner {
    std::vector<std::string>* log = nullptr;
    void onNone() { log->push_back("none"); }
    void onSender(const EventSender::Sender& s) {
        log->push_back(s.as<Owner>() == this ? "sender=me"
                       : s.isNull()          ? "sender=null"
                                             : "sender=?");
    }
    void onBoth(const EventSender::Sender&, const EventSender::Argument& a) {
        // any_cast throws for any type but int, so tests that use this listener dispatch an int or
        // nothing.
        log->push_back(a.has_value() ? "arg=" + std::to_string(std::any_cast<int>(a)) : "arg=null");
    }
    void onOther() { log->push_back("other"); }
};

class EventSenderTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the event goes before the owner and the log that
    // its listeners point to.
    std::vector<std::string> log;
    Owner owner{&log};
    EventSender ev{&owner};
};

TEST_F(EventSenderTest, CallsEachShapeWithWhatItDeclares) {
    ev.addListener(&owner, &Owner::onNone);
    ev.addListener(&owner, &Owner::onSender);
    ev.addListener(&owner, &Owner::onBoth);
    ev.dispatch(7);
    EXPECT_EQ(log, (std::vector<std::string>{"none", "sender=me", "arg=7"}));
}

TEST_F(EventSenderTest, DispatchWithoutArgumentHandsNullToTwoParameterListeners) {
    ev.addListener(&owner, &Owner::onBoth);
    ev.dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"arg=null"}));
}

// Both ways of binding give the same object and method, so the second add is ignored and one
// removal leaves the event empty. Another object or another method makes a different listener.
TEST_F(EventSenderTest, BoundMemberIsTheSameListenerWhereverItIsTaken) {
    ev.addListener(&owner, &Owner::onNone);
    ev.addListener(EventSender::Listener::bind(&owner, &Owner::onNone));
    EXPECT_TRUE(ev.hasListener(&owner, &Owner::onNone));
    EXPECT_FALSE(ev.hasListener(&owner, &Owner::onOther));
    Owner second{&log};
    EXPECT_FALSE(ev.hasListener(&second, &Owner::onNone));
    ev.dispatch();
    EXPECT_EQ(log.size(), 1u);
    ev.removeListener(&owner, &Owner::onNone);
    EXPECT_FALSE(ev.hasListener(&owner, &Owner::onNone));
    EXPECT_FALSE(ev.isListened());
}

struct Base {
    virtual ~Base() = default;
    int calls = 0;
    void onBase() { ++calls; }
};
// Comes first among the bases of Derived and has data of its own, so the Base part lies at a
// different address from the whole object.
struct Other {
    virtual ~Other() = default;
    int pad = 0;
};
struct Derived : Other, Base {
    void onDerived() { ++calls; }
};

// Comparing the raw addresses of d and asBase would give two listeners, so the identity has to
// come from the converted object. The count of 2 is one call of onBase and one of onDerived; a
// duplicate would make it 3.
TEST_F(EventSenderTest, ABaseMethodBoundThroughAnyBaseIsOneListener) {
    Derived d;
    Base* asBase = &d;
    ev.addListener(&d, &Base::onBase);
    ev.addListener(asBase, &Base::onBase);
    EXPECT_TRUE(ev.hasListener(asBase, &Base::onBase));
    ev.addListener(&d, &Derived::onDerived);
    ev.dispatch();
    EXPECT_EQ(d.calls, 2);
    ev.removeListener(asBase, &Base::onBase);
    EXPECT_FALSE(ev.hasListener(&d, &Base::onBase));
    EXPECT_TRUE(ev.hasListener(&d, &Derived::onDerived));
}

TEST_F(EventSenderTest, TwoLambdasAreTwoListenersButAKeptOneIsItself) {
    int calls = 0;
    auto f = [&calls] { ++calls; };
    EventSender::Listener kept = ev.addListener(f);
    ev.addListener(f);     // wrapped again: a second identity
    ev.addListener(kept);  // the same identity: ignored
    ev.dispatch();
    // One call through the kept listener and one through the second wrapping; adding the kept one
    // again brings no third.
    EXPECT_EQ(calls, 2);
    ev.removeListener(kept);
    calls = 0;
    ev.dispatch();
    EXPECT_EQ(calls, 1);
}

// A plain function cannot capture a counter, so this one is shared, and the test sets it back to 0
// before each count.
int freeCalls = 0;
void freeListener() {
    ++freeCalls;
}
// Does the same as freeListener, to show that the function and not its effect makes the identity.
void otherFreeListener() {
    ++freeCalls;
}
struct Statics {
    static void onStatic(const EventSender::Sender&) { ++freeCalls; }
};

TEST_F(EventSenderTest, AFreeOrStaticFunctionIsOneListenerWhereverItIsTaken) {
    freeCalls = 0;
    ev.addListener(&freeListener);
    ev.addListener(freeListener);  // taken again, without the address-of
    ev.addListener(&Statics::onStatic);
    ev.addListener(&Statics::onStatic);
    EXPECT_TRUE(ev.hasListener(&freeListener));
    EXPECT_TRUE(ev.hasListener(&Statics::onStatic));
    EXPECT_FALSE(ev.hasListener(&otherFreeListener));
    ev.dispatch();
    EXPECT_EQ(freeCalls, 2);  // each once

    ev.removeListener(&freeListener);
    EXPECT_FALSE(ev.hasListener(freeListener));
    EXPECT_TRUE(ev.isListened());
    ev.removeListener(&Statics::onStatic);
    EXPECT_FALSE(ev.isListened());
    freeCalls = 0;
    ev.dispatch();
    EXPECT_EQ(freeCalls, 0);

    // Once-listeners keep duplicates, plain functions too.
    ev.listenOnce(&freeListener);
    ev.listenOnce(&freeListener);
    EXPECT_FALSE(ev.hasListener(&freeListener));
    ev.dispatch();
    EXPECT_EQ(freeCalls, 2);
}

TEST_F(EventSenderTest, ACapturelessLambdaIsStillANewListenerEachTime) {
    int calls = 0;
    // Being static, it can be used by the lambda without a capture. Such a lambda could turn into
    // a function pointer, yet it must not be recognised by address as a free function is.
    static int* counter = nullptr;
    counter = &calls;
    const auto f = [] { ++*counter; };
    ev.addListener(f);
    ev.addListener(f);
    ev.dispatch();
    EXPECT_EQ(calls, 2);
}

// The once-listener is registered first but runs after the persistent one: the order between the
// two lists is fixed, and registration order counts only within each.
TEST_F(EventSenderTest, OnceListenersRunAfterPersistentOnesAndDuplicatesRunTwice) {
    ev.listenOnce([this] { log.push_back("once"); });
    EventSender::Listener twice([this] { log.push_back("twice"); });
    ev.listenOnce(twice);
    ev.listenOnce(twice);
    ev.addListener([this] { log.push_back("persistent"); });
    ev.dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"persistent", "once", "twice", "twice"}));
    log.clear();
    ev.dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"persistent"}));
}

// The two lists do not check each other for duplicates, so the function gets one call from each.
TEST_F(EventSenderTest, AFunctionThatIsBothPersistentAndOnceRunsTwice) {
    ev.addListener(&owner, &Owner::onNone);
    ev.listenOnce(&owner, &Owner::onNone);
    ev.dispatch();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(EventSenderTest, HasListenerDoesNotSeeOnceListenersButIsListenedDoes) {
    ev.listenOnce(&owner, &Owner::onNone);
    EXPECT_FALSE(ev.hasListener(&owner, &Owner::onNone));
    EXPECT_TRUE(ev.isListened());
    ev.removeListener(&owner, &Owner::onNone);  // does not touch once-listeners
    ev.dispatch();
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(ev.isListened());
}

// freeListeners() clears the persistent list alone and removeAllListeners() clears both. Neither
// ends the event, which goes on accepting listeners, unlike after destroy().
TEST_F(EventSenderTest, FreeListenersKeepsOnceListenersRemoveAllDropsThem) {
    ev.addListener(&owner, &Owner::onNone);
    ev.listenOnce(&owner, &Owner::onOther);
    ev.freeListeners();
    EXPECT_TRUE(ev.isListened());
    ev.dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"other"}));

    log.clear();
    ev.addListener(&owner, &Owner::onNone);
    ev.listenOnce(&owner, &Owner::onOther);
    ev.removeAllListeners();
    EXPECT_FALSE(ev.isListened());
    ev.dispatch();
    EXPECT_TRUE(log.empty());
    ev.addListener(&owner, &Owner::onNone);  // still usable
    ev.dispatch();
    EXPECT_EQ(log.size(), 1u);
}

// In the first dispatch the removed listener still runs and the late one does not. The second
// dispatch adds the late one again, but it is the same identity, so it runs once.
TEST_F(EventSenderTest, ChangesDuringDispatchCountFromTheNextOne) {
    EventSender::Listener late([this] { log.push_back("late"); });
    EventSender::Listener removed([this] { log.push_back("removed"); });
    ev.addListener([&] {
        log.push_back("first");
        ev.addListener(late);
        ev.removeListener(removed);
    });
    ev.addListener(removed);
    ev.dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "removed"}));
    log.clear();
    ev.dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST_F(EventSenderTest, OnceListenerAddedDuringDispatchRunsInTheSameWalk) {
    ev.addListener([&] {
        // Adds the once-listener only while the log is empty, that is, a single time.
        if (log.empty())
            ev.listenOnce([this] { log.push_back("from persistent"); });
        log.push_back("p");
    });
    ev.listenOnce([&] {
        log.push_back("o1");
        ev.listenOnce([this] { log.push_back("from once"); });
    });
    ev.dispatch();
    // Appended at the end of the live once list, so after the earlier registered "o1".
    EXPECT_EQ(log, (std::vector<std::string>{"p", "o1", "from persistent", "from once"}));
}

TEST_F(EventSenderTest, NestedDispatchRunsAllOnceListenersAndEmptiesTheList) {
    bool nested = false;
    ev.listenOnce([&] {
        log.push_back("a");
        // The running once-listener is still in the list, so the nested dispatch calls it again;
        // without the flag this would recurse without end.
        if (!nested) {
            nested = true;
            ev.dispatch();
        }
    });
    ev.listenOnce([this] { log.push_back("b"); });
    ev.dispatch();
    // Outer calls a, nested calls a and b again and empties; the outer walk then ends.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "b"}));
    EXPECT_FALSE(ev.isListened());
}

// Destroying the event does not cut short the persistent walk, but the remaining listeners see a
// null sender. The once list is read live, so nothing is left in it to call.
TEST_F(EventSenderTest, DestroyDuringDispatchCallsTheRestWithNullSenderAndNoOnce) {
    ev.addListener([&] { ev.destroy(); });
    ev.addListener(&owner, &Owner::onSender);
    ev.listenOnce(&owner, &Owner::onNone);
    ev.dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"sender=null"}));
}

// Emptying the live once list ends its walk, so the second listener is not reached.
TEST_F(EventSenderTest, RemoveAllListenersDuringTheOnceWalkEndsIt) {
    ev.listenOnce([&] {
        log.push_back("a");
        ev.removeAllListeners();
    });
    ev.listenOnce([this] { log.push_back("b"); });
    ev.dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

// Every later call is silently ignored instead of failing, so owners need not check before they
// unregister.
TEST_F(EventSenderTest, AfterDestroyEverythingIsIgnored) {
    ev.addListener(&owner, &Owner::onNone);
    ev.destroy();
    ev.addListener(&owner, &Owner::onNone);
    ev.listenOnce(&owner, &Owner::onNone);
    ev.removeListener(&owner, &Owner::onNone);
    ev.freeListeners();
    ev.removeAllListeners();
    ev.dispatch();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(ev.hasListener(&owner, &Owner::onNone));
    EXPECT_FALSE(ev.isListened());
    EXPECT_TRUE(ev.isDestroyed());
}

// Asking for the wrong type gives null even though there is a sender; get() returns the address
// without a type check.
TEST(EventSenderStatic, TheSenderAnswersOnlyForItsOwnType) {
    Owner owner;
    EventSender::Sender s(&owner);
    EXPECT_EQ(s.as<Owner>(), &owner);
    EXPECT_EQ(s.as<int>(), nullptr);
    EXPECT_EQ(s.get(), &owner);
    EXPECT_TRUE(EventSender::Sender().isNull());
}

// An event built without an owner has no sender to give, but the argument still arrives.
TEST(EventSenderStatic, NullSenderReachesOneAndTwoParameterListeners) {
    std::vector<std::string> log;
    Owner listener{&log};
    EventSender classWide;
    classWide.addListener(&listener, &Owner::onSender);
    classWide.addListener(&listener, &Owner::onBoth);
    classWide.dispatch(3);
    EXPECT_EQ(log, (std::vector<std::string>{"sender=null", "arg=3"}));
}

// The exception passes through dispatch() to its caller, so later listeners and the once walk are
// skipped. The once list is emptied only after its walk, which is why the event still counts as
// listened to.
TEST(EventSenderStatic, AListenerThatThrowsStopsTheDispatchAndKeepsTheOnceList) {
    EventSender ev;
    int before = 0, after = 0, once = 0;
    ev.addListener([&] { ++before; });
    ev.addListener([&] { throw std::invalid_argument("bad listener"); });
    ev.addListener([&] { ++after; });
    ev.listenOnce([&] { ++once; });
    EXPECT_THROW(ev.dispatch(), std::invalid_argument);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(once, 0);
    EXPECT_TRUE(ev.isListened());
}

// The event has to stay alive until its dispatch ends, although the first listener drops the
// caller's only reference. The second listener still being called shows that the walk survives
// this.
TEST(EventSenderStatic, AListenerMayLetTheEventObjectGo) {
    auto ev = EventSender::create();
    int calls = 0;
    ev->addListener([&] { ev.reset(); });  // drops the only reference mid-dispatch
    ev->addListener([&] { ++calls; });
    ev->dispatch();
    EXPECT_EQ(ev, nullptr);
    EXPECT_EQ(calls, 1);
}

// Shapes that take more than the sender and the argument are refused at compile time.
static_assert(EventSender::Listener::shapeOf<void (*)()>() == 0);
static_assert(EventSender::Listener::shapeOf<void (*)(const EventSender::Sender&)>() == 1);
static_assert(EventSender::Listener::shapeOf<void (*)(const EventSender::Sender&,
                                                      const EventSender::Argument&)>() == 2);
// A third parameter gives -1 in place of a parameter count.
static_assert(EventSender::Listener::shapeOf<void (*)(const EventSender::Sender&,
                                                      const EventSender::Argument&, int)>() == -1);

}  // namespace
