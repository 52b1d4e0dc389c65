/*
 * Drives the music from two names: _musicClass is the current track, _newIncomeMusicClass the one
 * waiting for a fade-out. The public calls change these names, and start() plays whatever
 * _musicClass then holds, either at once or after onChangeFaded has promoted the waiting name.
 * Fades go through fadeTo, whose tween writes "volume" back by way of setTweenProperty and
 * setVolume; removeFades comes before each new fade so that two never pull at the volume together.
 * On the embedded path the channel's end notice leads back to start(), which makes the loop.
 */
#include "project/sound/MusicManager.h"

#include <exception>
#include <filesystem>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioError.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Log.h"
#include "platform/tween/PropertyTweener.h"
#include "project/sound/AlternativeDroidAudioIntruder.h"
#include "project/sound/SoundManager.h"

namespace project::sound {

using platform::tween::PropertyTweener;
using platform::tween::TweenKey;

MusicManager::MusicManager(std::shared_ptr<SoundManager> snd)
    : _snd(std::move(snd)), _onCompleted(orrinFramework::util::EventSender::create(this)) {}

// The channel's end notice captures a bare this, so it must be cleared before the object goes.
MusicManager::~MusicManager() {
    PropertyTweener::shared().removeTweens(TweenKey(this));
    if (_channel)
        _channel->setOnComplete(nullptr);
}

bool MusicManager::nativePath() {
    return AlternativeDroidAudioIntruder::isMusicAvailable();
}

void MusicManager::playLoop(std::string_view musicClass, double fadeDuration) {
    // Stored even when the track stays the same: the next start() fades in with it.
    _fadeDuration = fadeDuration;
    if (musicClass == _musicClass)
        return;
    // Nothing is current, so there is nothing to fade out first. After stopCurrentMusic the old
    // track may still be fading; start() cuts it off.
    if (_musicClass.empty()) {
        _musicClass = std::string(musicClass);
        if (!_muted)
            start();
        return;
    }
    _newIncomeMusicClass = std::string(musicClass);
    // While muted only the name changes; setMuted(false) later starts it.
    if (_muted) {
        _musicClass = std::move(_newIncomeMusicClass);
        _newIncomeMusicClass.clear();
        return;
    }
    // A change may already be under way. With MenuS fading out for GamePlayS, a third name
    // replaces GamePlayS as the waiting one, and the fade-out begins anew with the new duration.
    removeFades();
    // The old track must not start over while it fades out.
    if (!nativePath() && _channel)
        _channel->setOnComplete(nullptr);
    fadeTo(0, _fadeDuration, &MusicManager::onChangeFaded);
}

// Runs when the old track has reached silence. The waiting name must become current before
// start(), which reads only _musicClass.
void MusicManager::onChangeFaded() {
    stopWhatPlays();
    if (!_newIncomeMusicClass.empty()) {
        _musicClass = std::move(_newIncomeMusicClass);
        _newIncomeMusicClass.clear();
    }
    start();
}

// Null means the track cannot be played, and start() then stays silent. The library is asked
// first; only a miss leads to loading the file, and a failed load is logged here instead of
// reaching the caller.
std::shared_ptr<platform::audio::Sound> MusicManager::trackSound(const std::string& track) const {
    auto library = _snd ? _snd->library() : nullptr;
    if (!library)
        return nullptr;
    if (auto sound = library->get(track))
        return sound;
    // A package without the embedded track data: take the track's music file.
    const auto engine = library->engine();
    if (!engine)
        return nullptr;
    const auto file =
        engine->applicationDirectory() / AlternativeDroidAudioIntruder::musicFile(track);
    try {
        return library->load(track, file);
    } catch (const std::exception& e) {
        platform::core::Log::debug("MusicManager", e.what());
        return nullptr;
    }
}

void MusicManager::start() {
    removeFades();
    // Keeps to one track: whatever still sounds is ended before the next is played, also when no
    // track is named.
    stopWhatPlays();
    if (_musicClass.empty())
        return;
    if (nativePath()) {
        AlternativeDroidAudioIntruder::playMusicFromClass(_musicClass);
        setVolume(0);
        fadeTo(MAX_VOLUME, _fadeDuration, nullptr);
        return;
    }
    auto sound = trackSound(_musicClass);
    if (!sound)
        return;
    // Begins at position 0 with volume 0, so nothing is heard at full level before the fade-in
    // takes over.
    _channel = sound->play(0, 1, 0);
    if (!_channel)
        return;  // no channel granted: silent until the next start
    _channel->setOnComplete([this] { onTrackEnd(); });
    setVolume(0);
    fadeTo(MAX_VOLUME, _fadeDuration, nullptr);
}

// The finished channel is dropped first, so that start() does not stop it again. Listeners are
// told after the restart and already find the new channel, if one was granted.
void MusicManager::onTrackEnd() {
    _channel.reset();
    start();
    _onCompleted->dispatch();
}

// Clearing the end notice keeps a track that ends during the fade from starting over. The fade
// lasts FADE_DURATION, not the duration given to playLoop.
void MusicManager::stopping() {
    removeFades();
    if (!nativePath() && _channel)
        _channel->setOnComplete(nullptr);
    fadeTo(0, FADE_DURATION, &MusicManager::stopWhatPlays);
}

void MusicManager::stopWhatPlays() {
    if (nativePath())
        AlternativeDroidAudioIntruder::stopMusic();
    // The notice is cleared before stop(), so that a deliberate stop cannot pass for the track's
    // end and restart it.
    if (_channel) {
        _channel->setOnComplete(nullptr);
        _channel->stop();
        _channel.reset();
    }
}

void MusicManager::removeFades() {
    PropertyTweener::shared().removeTweens(TweenKey(this));
}

// then runs once the fade has finished; null means nothing follows. The callback holds the manager
// weakly and does nothing if it is gone by then. shared_from_this() throws unless a shared_ptr
// owns the manager, so no fade can start in the constructor.
void MusicManager::fadeTo(double value, double seconds, void (MusicManager::*then)()) {
    platform::tween::PropertyTweenOptions options;
    if (then) {
        std::weak_ptr<MusicManager> weak = weak_from_this();
        options.onComplete = [weak, then] {
            if (auto self = weak.lock())
                ((*self).*then)();
        };
    }
    std::shared_ptr<MusicManager> self = shared_from_this();
    PropertyTweener::shared().tween(std::static_pointer_cast<platform::tween::TweenTarget>(self),
                                    seconds, {{"volume", value}}, std::move(options));
}

void MusicManager::stopCurrentMusic() {
    // Both names go before the fade-out, so neither a later unmute nor a finished fade finds a
    // track to start.
    _musicClass.clear();
    _newIncomeMusicClass.clear();
    if (isPlaying())
        stopping();
}

void MusicManager::replayCurrentMusic() {
    _muted = false;
    if (!nativePath())
        return;
    // The name is taken out of _musicClass so that playLoop sees no current track and starts at
    // once. Left in place, "MenuS" would equal the requested "MenuS" and playLoop would return
    // without replaying. With no track at all, both are empty and playLoop returns there.
    std::string track = std::move(_musicClass);
    _musicClass.clear();
    if (track.empty() && !_newIncomeMusicClass.empty())
        track = std::move(_newIncomeMusicClass);
    _newIncomeMusicClass.clear();
    playLoop(track, FADE_DURATION);
}

void MusicManager::fadeOut() {
    setVolume(LOWERED_VOLUME);
}

void MusicManager::fadeIn() {
    setVolume(MAX_VOLUME);
}

void MusicManager::setMuted(bool value) {
    if (value == _muted)
        return;
    _muted = value;
    if (_muted) {
        // A change that was fading out is not lost: its track is the one to come back.
        if (!_newIncomeMusicClass.empty()) {
            // If MenuS is fading out for GamePlayS when the mute comes, GamePlayS becomes current
            // and unmuting starts it. The mute's own fade then replaces the one that would have
            // called onChangeFaded.
            _musicClass = std::move(_newIncomeMusicClass);
            _newIncomeMusicClass.clear();
        }
        if (isPlaying())
            stopping();
        return;
    }
    if (!_musicClass.empty())
        start();
}

// The value is kept even when nothing plays, since getTweenProperty reports it to the tween
// engine.
void MusicManager::setVolume(double value) {
    _volume = value;
    if (nativePath())
        AlternativeDroidAudioIntruder::setVolumeOfMusic(value);
    else if (_channel)
        _channel->setVolume(value);
}

// On the embedded path a track that is fading out still counts as playing, because its channel is
// held until stopWhatPlays.
bool MusicManager::isPlaying() const {
    if (nativePath())
        return AlternativeDroidAudioIntruder::isMusicPlaying();
    return _channel != nullptr;
}

bool MusicManager::getTweenProperty(std::string_view name, double& out) const {
    if (name != "volume")
        return false;
    out = _volume;
    return true;
}

bool MusicManager::setTweenProperty(std::string_view name, double value) {
    if (name != "volume")
        return false;
    setVolume(value);
    return true;
}

}  // namespace project::sound
