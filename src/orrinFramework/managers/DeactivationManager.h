#pragma once
// Silences and freezes the game while it has lost the screen (the application in the background,
// or a full-screen or rewarded ad over it) and restores exactly what was on afterwards.
//
// States: active -> deactivated (deactivate) -> active (activate); either -> deactivated by an
// ad (deactivateByAds) -> active (activateByAds only: while an ad shows, deactivate() and
// activate() change nothing, so the game never wakes up behind an ad).
//
// It reaches the game's sound through the IGameSound the game hands in (none: nothing to
// silence), and the display framework through the runtime of the process (when there is one).
#include <functional>
#include <memory>

namespace orrinFramework::interfaces {
class IGameSound;
}
namespace platform::tween {
class Juggler;
}

namespace orrinFramework::managers {

class DeactivationManager {
public:
    // Music comes back this long after an activation on the native music path.
    static constexpr double NATIVE_MUSIC_DELAY = 0.8;

    // What the manager stops and starts besides sound; the default reaches the process's
    // runtime (platform::app::Runtime::current()) and does nothing without one.
    struct Display {
        std::function<void()> stop;  // with rendering suspended
        std::function<void()> start;
        std::function<void(const char*)> setQuality;  // the native stage's quality
    };

    DeactivationManager();
    explicit DeactivationManager(std::shared_ptr<interfaces::IGameSound> sound);
    explicit DeactivationManager(Display display,
                                 std::shared_ptr<interfaces::IGameSound> sound = nullptr);
    ~DeactivationManager();
    DeactivationManager(const DeactivationManager&) = delete;
    DeactivationManager& operator=(const DeactivationManager&) = delete;

    // True when it deactivated the game; false (and nothing changed) while an ad shows or when
    // already deactivated.
    bool deactivate();
    void activate();
    void deactivateByAds();
    void activateByAds();

    // Deactivated and no ad showing: the application acts on foreground events only then.
    bool canChangeActivateState() const { return _deactivated && !_userSeeAds; }
    bool shouldBeMusic() const { return _shouldBeMusic; }
    void setShouldBeMusic(bool value) { _shouldBeMusic = value; }
    bool shouldBeSound() const { return _shouldBeSound; }
    bool isDeactivated() const { return _deactivated; }
    bool userSeeAds() const { return _userSeeAds; }

private:
    Display _display;
    std::shared_ptr<interfaces::IGameSound> _sound;
    bool _shouldBeMusic = true;
    bool _shouldBeSound = true;
    bool _userSeeAds = false;
    bool _deactivated = false;
};

}  // namespace orrinFramework::managers
