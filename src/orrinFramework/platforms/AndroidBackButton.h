#pragma once
// The back-key stack: dialogs register what the back key does for them; a press runs the
// handler of the topmost owner that is still alive. Blockers suspend the key while registered.
//
// Sections: 1. the one object  2. directives  3. blockers  4. the key press
//
// - The stack exists only once something starts it (Platform::init, or getInstance()); until
//   then the directive calls do nothing, while the blocker list and `enabled` are kept all the
//   same, so the calls dialogs make are harmless.
// - Owners and blockers are held weakly: a registration never keeps an object alive, and one
//   that has gone counts as disposed.
// - A press cancels the runtime's default action (leaving the game) whatever the stack does;
//   the chosen handler is handed to the connector's handleAndroidBackButton.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "orrinFramework/platforms/AndroidBackButtonDirective.h"
#include "orrinFramework/platforms/PlatformController.h"
#include "orrinFramework/platforms/WeakObjectRef.h"
#include "orrinFramework/util/EventSender.h"

namespace platform::app {
class KeyboardEvent;
class Runtime;
}  // namespace platform::app

namespace orrinFramework::platforms {

class AndroidBackButton : public PlatformController,
                          public std::enable_shared_from_this<AndroidBackButton> {
public:
    // Key handling on or off (read by the key press only).
    static inline bool enabled = true;

    // 1. The one object ------------------------------------------------------------------------
    // None until made.
    static std::shared_ptr<AndroidBackButton> instance();
    // The one object, made on first use: it listens for key presses of the current runtime and
    // empties its stack whenever the connector's screen changes.
    static std::shared_ptr<AndroidBackButton> getInstance();

    // 2. Directives ----------------------------------------------------------------------------
    // Registers `method` as the back-key handler of `caller`: a caller already on the stack
    // keeps its place and gets the new handler; a new one goes on top. Without a started stack
    // nothing happens; with one, a missing method or caller fails with "orrin:
    // AndroidBackButton: wrong addBackButtonCurrentAction initial parameters".
    template <class T>
    static void addBackButtonCurrentAction(std::function<void()> method,
                                           const std::shared_ptr<T>& caller) {
        addBackButtonCurrentAction(std::move(method), WeakObjectRef::of(caller));
    }
    static void addBackButtonCurrentAction(std::function<void()> method,
                                           const WeakObjectRef& caller);
    // Removes the directives of `caller`, and those whose owner has gone.
    template <class T>
    static void removeBackButtonCurrentAction(const std::shared_ptr<T>& caller) {
        removeBackButtonCurrentAction(WeakObjectRef::of(caller));
    }
    static void removeBackButtonCurrentAction(const WeakObjectRef& caller);
    // The stack, bottom first.
    const std::vector<AndroidBackButtonDirective>& backButtonDirectives() const {
        return _backButtonDirectives;
    }

    // 3. Blockers ------------------------------------------------------------------------------
    // Raised (it has no sender) to drop every blocker once the stack is started.
    static util::EventSender& eraseAllBlockers();
    // Appends the blocker; one object may be registered several times.
    template <class T>
    static void lock(const std::shared_ptr<T>& blocker) {
        lock(WeakObjectRef::of(blocker));
    }
    static void lock(const WeakObjectRef& blocker);
    // Removes every registration of the blocker.
    template <class T>
    static void unlock(const std::shared_ptr<T>& blocker) {
        unlock(WeakObjectRef::of(blocker));
    }
    static void unlock(const WeakObjectRef& blocker);
    static void unlockAll();
    // Drops disposed blockers (from the end), then answers whether any remains.
    static bool isLocked();
    static std::size_t blockerCount();

    // 4. The key press -------------------------------------------------------------------------
    // The runtime's key-down listener: cancels the default of the back key and, unless the key
    // is off or locked, hands the current directive's handler to the connector.
    void onKeyDown(::platform::app::KeyboardEvent& event);
    // Takes the current directive from the stack (see the source for the rules).
    AndroidBackButtonDirective takeCurrentDirective();

    AndroidBackButton();  // through getInstance(); a second one fails by the singleton rule
    ~AndroidBackButton() override;

private:
    void start();
    void onScreenChanged() { _backButtonDirectives.clear(); }

    std::vector<AndroidBackButtonDirective> _backButtonDirectives;
    ::platform::app::Runtime* _runtime = nullptr;
    std::uint64_t _keyListener = 0;
};

}  // namespace orrinFramework::platforms
