#include "orrinFramework/managers/DeactivationManager.h"

#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/sound/AllPlatformMusicManager.h"
#include "platform/app/Runtime.h"
#include "project/app/Application.h"
#include "project/sound/AlternativeDroidAudioIntruder.h"
#include "project/sound/MusicManager.h"
#include "project/sound/SoundManager.h"

namespace orrinFramework::managers {

using project::sound::AlternativeDroidAudioIntruder;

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
DeactivationManager::DeactivationManager(Display display) : _display(std::move(display)) {}
DeactivationManager::~DeactivationManager() = default;

std::shared_ptr<project::sound::SoundManager> DeactivationManager::snd() {
    return project::app::Application::instance().snd;
}

std::shared_ptr<project::sound::MusicManager> DeactivationManager::mus() {
    return project::app::Application::instance().mus;
}

bool DeactivationManager::deactivate() {
    if (_userSeeAds || _deactivated)
        return false;
    auto music = mus();
    auto sounds = snd();
    _shouldBeMusic = music && !music->muted();
    _shouldBeSound = sounds && !sounds->muted();
    if (music)
        music->setMuted(true);
    if (sounds)
        sounds->onDeActivate();
    if (AlternativeDroidAudioIntruder::isMusicAvailable())
        AlternativeDroidAudioIntruder::stopMusic();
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
        if (AlternativeDroidAudioIntruder::isMusicAvailable()) {
            // The main clock does not run while the game is deactivated, so a deactivation
            // inside the delay only postpones the replay to the next activation.
            motion::MainJuggler::get().delayCall(
                [] {
                    if (auto music = mus())
                        music->replayCurrentMusic();
                },
                NATIVE_MUSIC_DELAY);
        } else if (auto music = mus()) {
            music->setMuted(false);
        }
    }
    if (_shouldBeSound) {
        if (auto sounds = snd())
            sounds->onActivate();
    }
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
