#include "orrinFramework/managers/DeactivationManager.h"

#include "orrinFramework/interfaces/IGameSound.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/sound/AllPlatformMusicManager.h"
#include "platform/app/Runtime.h"

namespace orrinFramework::managers {

namespace {
DeactivationManager::Display runtimeDisplay() {
    DeactivationManager::Display d;
    d.stop = [] {
        if (auto* rt = platform::app::Runtime::current())
            rt->stop(true);
    };
    d.start = [] {
        if (auto* rt = platform::app::Runtime::current())
            rt->start();
    };
    d.setQuality = [](const char* quality) {
        if (auto* rt = platform::app::Runtime::current())
            rt->setStageQuality(quality);
    };
    return d;
}
}  // namespace

DeactivationManager::DeactivationManager() : DeactivationManager(runtimeDisplay()) {}
DeactivationManager::DeactivationManager(std::shared_ptr<interfaces::IGameSound> sound)
    : DeactivationManager(runtimeDisplay(), std::move(sound)) {}
DeactivationManager::DeactivationManager(Display display,
                                         std::shared_ptr<interfaces::IGameSound> sound)
    : _display(std::move(display)), _sound(std::move(sound)) {}
DeactivationManager::~DeactivationManager() = default;

bool DeactivationManager::deactivate() {
    if (_userSeeAds || _deactivated)
        return false;
    _shouldBeMusic = _sound && _sound->isMusicOn();
    _shouldBeSound = _sound && _sound->isSoundOn();
    if (_sound) {
        _sound->setMusicMuted(true);
        _sound->onSoundDeactivate();
        if (_sound->hasNativeMusic())
            _sound->stopNativeMusic();
    }
    if (_display.stop)
        _display.stop();
    if (_display.setQuality)
        _display.setQuality("low");
    _deactivated = true;
    return true;
}

void DeactivationManager::activate() {
    if (_userSeeAds || !_deactivated)
        return;
    if (_shouldBeMusic) {
        sound::AllPlatformMusicManager::getInstance().setMuted(false);
        if (_sound && _sound->hasNativeMusic()) {
            // The main clock does not run while the game is deactivated, so a deactivation
            // inside the delay only postpones the replay to the next activation.
            motion::MainJuggler::get().delayCall([sound = _sound] { sound->replayMusic(); },
                                                 NATIVE_MUSIC_DELAY);
        } else if (_sound) {
            _sound->setMusicMuted(false);
        }
    }
    if (_shouldBeSound && _sound)
        _sound->onSoundActivate();
    if (_display.start)
        _display.start();
    _deactivated = false;
}

void DeactivationManager::deactivateByAds() {
    deactivate();
    _userSeeAds = true;
}

void DeactivationManager::activateByAds() {
    _userSeeAds = false;
    activate();
}

}  // namespace orrinFramework::managers
