/*
 * Routes a press of the back key to the handler of the topmost live owner on a stack of
 * directives. A press passes from the key listener to onKeyDown, stops there if the controller is
 * disabled or a blocker is held, and otherwise takes a directive and hands its handler to the
 * connector. The object and the blocker list sit in separate slots of the service context: adding
 * or removing directives does nothing until getInstance has made the object, while locking works
 * without it.
 */
#include "orrinFramework/platforms/AndroidBackButton.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "platform/app/KeyCodes.h"
#include "platform/app/KeyboardEvent.h"
#include "platform/app/Runtime.h"
#include "platform/core/ServiceContext.h"

namespace orrinFramework::platforms {

using ::platform::app::KeyboardEvent;
using ::platform::app::KeyCodes;
using ::platform::app::Runtime;

namespace {

// Local structs are distinct types even when they share a name, so this Slot and the one in
// blockerList stay separate entries in the context.
std::shared_ptr<AndroidBackButton>& instanceSlot() {
    struct Slot {
        std::shared_ptr<AndroidBackButton> i;
    };
    return platform::core::ServiceContext::current().get<Slot>().i;
}

std::vector<WeakObjectRef>& blockerList() {
    struct Slot {
        std::vector<WeakObjectRef> b;
    };
    return platform::core::ServiceContext::current().get<Slot>().b;
}

}  // namespace

// 1. The one object ------------------------------------------------------------------------------

AndroidBackButton::AndroidBackButton()
    : PlatformController("orrinFramework.platforms.AndroidBackButton") {}

AndroidBackButton::~AndroidBackButton() {
    // The runtime may have ended first; only the one still running gets the listener back.
    if (_runtime && Runtime::current() == _runtime)
        _runtime->removeKeyListener(_keyListener);
}

// Only looks; null until getInstance has run.
std::shared_ptr<AndroidBackButton> AndroidBackButton::instance() {
    return instanceSlot();
}

std::shared_ptr<AndroidBackButton> AndroidBackButton::getInstance() {
    if (!instanceSlot()) {
        auto made = std::make_shared<AndroidBackButton>();
        // start() calls shared_from_this, so it must run after the shared pointer exists and
        // cannot move into the constructor. Filling the slot first also lets static calls made
        // during start() find the object.
        instanceSlot() = made;
        made->start();
    }
    return instanceSlot();
}

void AndroidBackButton::start() {
    std::weak_ptr<AndroidBackButton> weak = shared_from_this();
    if (Runtime* runtime = Runtime::current()) {
        _runtime = runtime;
        // Holds the object weakly, so the runtime's listener does not prolong its life. Only
        // key-down events pass, so pressing and releasing counts once.
        _keyListener = runtime->addKeyListener([weak](KeyboardEvent& event) {
            if (auto self = weak.lock())
                if (event.isKeyDown())
                    self->onKeyDown(event);
        });
    }
    if (const auto& c = connector()) {
        c->screenChangedEvent().addListener([weak] {
            if (auto self = weak.lock())
                self->onScreenChanged();
        });
    }
    // A static function that touches only the blocker list, so it needs no weak pointer.
    eraseAllBlockers().addListener(&AndroidBackButton::unlockAll);
}

// 2. Directives ------------------------------------------------------------------------------

void AndroidBackButton::addBackButtonCurrentAction(std::function<void()> method,
                                                   const WeakObjectRef& caller) {
    // Tested before the arguments, so wrong arguments throw only once the object exists.
    auto self = instanceSlot();
    if (!self)
        return;
    if (!method || !caller.exists())
        throw std::invalid_argument(
            "orrin: AndroidBackButton: wrong addBackButtonCurrentAction initial parameters");
    auto& stack = self->_backButtonDirectives;
    // A caller has at most one entry, and adding again keeps its place: with A below B, a new
    // handler for A replaces the old one, but B still answers the next press.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (it->caller.refersTo(caller)) {
            it->handler = std::move(method);
            return;
        }
    }
    AndroidBackButtonDirective d(AndroidBackButtonDirective::NONE);
    d.caller = caller;
    d.handler = std::move(method);
    stack.push_back(std::move(d));
}

void AndroidBackButton::removeBackButtonCurrentAction(const WeakObjectRef& caller) {
    auto self = instanceSlot();
    if (!self || caller.isNone())
        return;
    auto& stack = self->_backButtonDirectives;
    // Also sweeps out entries whose owner is gone, whoever the caller is.
    stack.erase(std::remove_if(stack.begin(), stack.end(),
                               [&](const AndroidBackButtonDirective& d) {
                                   return !d.caller.exists() || d.caller.refersTo(caller);
                               }),
                stack.end());
}

// 3. Blockers --------------------------------------------------------------------------------

util::EventSender& AndroidBackButton::eraseAllBlockers() {
    static util::EventSender sender;
    return sender;
}

void AndroidBackButton::lock(const WeakObjectRef& blocker) {
    if (blocker.isNone())
        return;
    // Duplicates are kept but not counted as nested locks: after two calls with the same blocker,
    // a single unlock removes both entries.
    blockerList().push_back(blocker);
}

void AndroidBackButton::unlock(const WeakObjectRef& blocker) {
    if (blocker.isNone())
        return;
    auto& list = blockerList();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const WeakObjectRef& b) { return b.refersTo(blocker); }),
               list.end());
}

void AndroidBackButton::unlockAll() {
    blockerList().clear();
}

bool AndroidBackButton::isLocked() {
    auto& list = blockerList();
    // Drops blockers that vanished without unlocking, so they cannot hold the key for ever.
    // Running from the end means an erase shifts only entries already visited.
    for (std::size_t i = list.size(); i-- > 0;) {
        if (list[i].isMissingOrDisposed())
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return !list.empty();
}

// Counts without pruning, so it may include vanished blockers until isLocked next runs.
std::size_t AndroidBackButton::blockerCount() {
    return blockerList().size();
}

// 4. The key press -----------------------------------------------------------------------------

void AndroidBackButton::onKeyDown(KeyboardEvent& event) {
    if (event.keyCode() != KeyCodes::BACK)
        return;
    // Comes before the tests below, so a locked or disabled controller still suppresses the
    // default action of the key.
    event.preventDefault();
    if (!enabled || isLocked())
        return;
    // An accepted directive has left the stack before its handler is passed on, so it serves one
    // press and the owner must add it again for the next.
    AndroidBackButtonDirective current = takeCurrentDirective();
    if (current.action == AndroidBackButtonDirective::DO_NOTHING)
        return;
    if (const auto& c = connector())
        c->handleAndroidBackButton(current.handler);
}

// Top first: an owner that is alive but refuses the key keeps its entry and swallows the press;
// an owner that is alive otherwise leaves the stack with its handler; entries whose owner has
// gone are dropped on the way; an empty stack gives the standard action.
AndroidBackButtonDirective AndroidBackButton::takeCurrentDirective() {
    auto& stack = _backButtonDirectives;
    while (!stack.empty()) {
        AndroidBackButtonDirective& top = stack.back();
        if (top.caller.isMissingOrDisposed()) {
            stack.pop_back();
            continue;
        }
        // No value means the owner gives no answer, which counts as accepting; only an explicit
        // false refuses.
        std::optional<bool> receiving = top.caller.isReceivingBackButton();
        if (receiving.has_value() && !*receiving) {
            // Written into the stack entry itself, since top is a reference; the caller gets a
            // copy and the entry stays.
            top.action = AndroidBackButtonDirective::DO_NOTHING;
            return top;
        }
        // Moved out before the pop, which destroys the entry that top refers to.
        AndroidBackButtonDirective taken = std::move(top);
        stack.pop_back();
        // An earlier refused press may have left DO_NOTHING in this entry; without the reset,
        // onKeyDown would stop there and the handler, already off the stack, would be lost.
        taken.action = AndroidBackButtonDirective::NONE;
        return taken;
    }
    return AndroidBackButtonDirective(AndroidBackButtonDirective::STANDARD_ACTION);
}

}  // namespace orrinFramework::platforms
