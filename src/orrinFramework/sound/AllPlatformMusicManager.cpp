/*
 * Decides which music file is current and turns starts, stops and muting into volume fades on the
 * static native player. A fade is a tween of this object's "volume" property: the tweener goes
 * through getTweenProperty and setTweenProperty, and setVolume passes the value on to the player.
 * The current file is kept while muted, so that unmuting can start it again, and is forgotten on a
 * stop or a failed start.
 */
#include "orrinFramework/sound/AllPlatformMusicManager.h"

#include "orrinFramework/sound/AllPlatformNativePlayer.h"
#include "platform/core/ServiceContext.h"
#include "platform/tween/PropertyTweener.h"

namespace orrinFramework::sound {

using platform::tween::PropertyTweener;
using platform::tween::TweenKey;

AllPlatformMusicManager& AllPlatformMusicManager::getInstance() {
    // The tweener is made first, so that it is still there when the manager takes its fades
    // off it as it goes.
    PropertyTweener::shared();
    struct Slot {
        std::shared_ptr<AllPlatformMusicManager> manager =
            std::make_shared<AllPlatformMusicManager>();
    };
    return *platform::core::ServiceContext::current().get<Slot>().manager;
}

AllPlatformMusicManager::AllPlatformMusicManager() : Singleton(QUALIFIED_NAME) {}

AllPlatformMusicManager::~AllPlatformMusicManager() {
    PropertyTweener::shared().removeTweens(TweenKey(this));
}

void AllPlatformMusicManager::playLoop(const std::filesystem::path& audioFilePath,
                                       double fadeDuration) {
    if (!_current.empty() && audioFilePath == _current)
        return;
    // Remembered even when muted; setMuted(false) starts it later.
    _current = audioFilePath;
    if (_muted)
        return;
    start(fadeDuration);
}

void AllPlatformMusicManager::start(double fadeDuration) {
    // A fade-out still running must go first, or its completion would stop the new music. The stop
    // comes next because playMusic ignores a call while something plays.
    PropertyTweener::shared().removeTweens(TweenKey(this));
    AllPlatformNativePlayer::stopMusic();
    AllPlatformNativePlayer::playMusic(_current);
    if (!AllPlatformNativePlayer::isPlaying()) {
        // Forgetting a file that did not start lets a later playLoop with the same path try again
        // instead of returning early.
        _current.clear();
        return;
    }
    // Set after playMusic, since the player drops volumes while nothing plays; the tween then
    // rises from 0 to 0.5.
    setVolume(0);
    PropertyTweener::shared().tween(shared_from_this(), fadeDuration, {{"volume", MAX_VOLUME}});
}

void AllPlatformMusicManager::fadeOutAndStop() {
    auto& engine = PropertyTweener::shared();
    engine.removeTweens(TweenKey(this));
    platform::tween::PropertyTweenOptions options;
    options.onComplete = [] { AllPlatformNativePlayer::stopMusic(); };
    engine.tween(shared_from_this(), FADE_DURATION, {{"volume", 0.0}}, std::move(options));
}

void AllPlatformMusicManager::stop(const std::filesystem::path& audioFilePath) {
    if (_current.empty() || audioFilePath != _current)
        return;
    stopCurrent();
}

void AllPlatformMusicManager::stopCurrent() {
    if (_current.empty())
        return;
    // Cleared before the fade, so that playLoop with the same file during the fade-out starts it
    // anew.
    _current.clear();
    fadeOutAndStop();
}

void AllPlatformMusicManager::replayCurrentMusic() {
    _muted = false;
    playLoop(_current);
}

void AllPlatformMusicManager::setMuted(bool value) {
    if (value == _muted)
        return;
    _muted = value;
    if (_muted) {
        if (AllPlatformNativePlayer::isPlaying())
            fadeOutAndStop();
    } else if (!_current.empty()) {
        start(FADE_DURATION);
    }
}

void AllPlatformMusicManager::setVolume(double value) {
    _volume = value;
    AllPlatformNativePlayer::setVolume(value);
}

bool AllPlatformMusicManager::getTweenProperty(std::string_view name, double& out) const {
    if (name != "volume")
        return false;
    out = _volume;
    return true;
}

bool AllPlatformMusicManager::setTweenProperty(std::string_view name, double value) {
    if (name != "volume")
        return false;
    setVolume(value);
    return true;
}

}  // namespace orrinFramework::sound
