/*
 * Keeps the runtime from acting on the back key by itself, through one key listener that works as
 * long as the guard returned by attach is alive.
 */
#include "orrinFramework/platforms/BackKeyGuard.h"

#include "platform/app/KeyCodes.h"
#include "platform/app/KeyboardEvent.h"
#include "platform/app/Runtime.h"

namespace orrinFramework::platforms {

using ::platform::app::KeyboardEvent;
using ::platform::app::KeyCodes;
using ::platform::app::Runtime;

std::shared_ptr<BackKeyGuard> BackKeyGuard::attach(Runtime& runtime) {
    auto guard = std::make_shared<BackKeyGuard>();
    std::weak_ptr<BackKeyGuard> weak = guard;
    guard->_runtime = &runtime;
    // The listener captures the guard weakly; a shared pointer here would let the registered
    // listener keep the guard alive, and its destructor would not run.
    guard->_listener = runtime.addKeyListener([weak](KeyboardEvent& event) {
        if (weak.lock())
            onKeyDown(event);
    });
    return guard;
}

BackKeyGuard::~BackKeyGuard() {
    detach();
}

void BackKeyGuard::detach() {
    // A runtime that has ended took its listeners with it.
    if (_runtime && Runtime::current() == _runtime)
        _runtime->removeKeyListener(_listener);
    // With the pointer cleared, a later call, such as the destructor's, does nothing.
    _runtime = nullptr;
}

void BackKeyGuard::onKeyDown(KeyboardEvent& event) {
    if (event.isKeyDown() && event.keyCode() == KeyCodes::BACK)
        event.preventDefault();
}

}  // namespace orrinFramework::platforms
