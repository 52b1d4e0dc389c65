#pragma once
// The application's own answer to the back key: its default action (leaving the game) is
// cancelled, and nothing else happens; no screen or dialog reacts to the key. The application
// attaches one guard to the runtime when it starts and keeps it for the whole run.
#include <cstdint>
#include <memory>

namespace platform::app {
class KeyboardEvent;
class Runtime;
}  // namespace platform::app

namespace orrinFramework::platforms {

class BackKeyGuard : public std::enable_shared_from_this<BackKeyGuard> {
public:
    // Listens for key presses of `runtime`; the runtime holds the guard only weakly.
    static std::shared_ptr<BackKeyGuard> attach(::platform::app::Runtime& runtime);
    BackKeyGuard() = default;
    ~BackKeyGuard();
    BackKeyGuard(const BackKeyGuard&) = delete;
    BackKeyGuard& operator=(const BackKeyGuard&) = delete;

    // Stops listening (when the runtime is still the current one). Idempotent.
    void detach();
    // Cancels the default of a back-key press; other keys pass untouched.
    static void onKeyDown(::platform::app::KeyboardEvent& event);

private:
    ::platform::app::Runtime* _runtime = nullptr;
    std::uint64_t _listener = 0;
};

}  // namespace orrinFramework::platforms
