/*
 * Plays one music track at a time through the platform's media player, with all state in static
 * fields. initialise() tests the configuration and the device, and keeps a player only if both
 * allow it. The play, volume and stop calls then do nothing unless music is available and a player
 * is held. Exceptions during setup and playback are logged and go no further.
 */
#include "project/sound/AlternativeDroidAudioIntruder.h"

#include <algorithm>
#include <exception>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/core/Log.h"
#include "platform/core/ServiceContext.h"

namespace project::sound {

std::shared_ptr<orrinFramework::sound::IAudioConfig> AlternativeDroidAudioIntruder::_audioConfig;
std::shared_ptr<platform::audio::MusicPlayer> AlternativeDroidAudioIntruder::_player;
bool AlternativeDroidAudioIntruder::_isMusicPlaying = false;
bool AlternativeDroidAudioIntruder::_wasMediaPlayerInitedSuccessfully = false;
bool AlternativeDroidAudioIntruder::_mediaPlayerSupported = false;
bool AlternativeDroidAudioIntruder::_isMusicAvailable = false;
bool AlternativeDroidAudioIntruder::_wasMusicAvailabilityChecked = false;

void AlternativeDroidAudioIntruder::initialise(
    std::shared_ptr<orrinFramework::sound::IAudioConfig> config) {
    _audioConfig = std::move(config);
    if (!_audioConfig || !_audioConfig->useNativeAudioExtensions())
        return;
    if (!_audioConfig->useMediaPlayerForMusic())
        return;
    try {
        auto engine = platform::audio::AudioEngine::shared();
        auto player = engine ? engine->createMusicPlayer() : nullptr;
        // Must be known before isMusicAvailable() is called below, because that call stores its
        // verdict with this value in it.
        _mediaPlayerSupported = player && player->isSupported();
        if (!_mediaPlayerSupported)
            return;
        // Set ahead of the check as well, since isMusicAvailable() also requires it. The catch
        // block takes it back if a later step throws.
        _wasMediaPlayerInitedSuccessfully = true;
        if (isMusicAvailable()) {
            player->setOnError([](const std::string& message) {
                platform::core::Log::debug("AlternativeDroidAudioIntruder", message);
            });
            // The player is kept only when music is available; otherwise the local pointer
            // releases it on return.
            _player = std::move(player);
        }
    } catch (const std::exception& e) {
        _wasMediaPlayerInitedSuccessfully = false;
        _player.reset();
        platform::core::Log::warning("AlternativeDroidAudioIntruder", e.what());
    }
}

bool AlternativeDroidAudioIntruder::isMusicAvailable() {
    if (!_wasMusicAvailabilityChecked) {
        _wasMusicAvailabilityChecked = true;
        _isMusicAvailable = _audioConfig && _audioConfig->useNativeAudioExtensions() &&
                            _audioConfig->useMediaPlayerForMusic() && _mediaPlayerSupported;
    }
    // The first part is fixed at the first call, but the setup flag is read anew each time. A
    // setup that fails after the verdict was stored therefore still turns music off.
    return _isMusicAvailable && _wasMediaPlayerInitedSuccessfully;
}

bool AlternativeDroidAudioIntruder::isAllowed() {
    return _audioConfig && _audioConfig->useNativeAudioExtensions();
}

std::filesystem::path AlternativeDroidAudioIntruder::musicFile(std::string_view track) {
    return std::filesystem::path("assets_android_only") / "ogg" / (getClassName(track) + ".ogg");
}

void AlternativeDroidAudioIntruder::playMusicFromClass(std::string_view track, int loops) {
    // A playing track is not replaced: stopMusic() has to come first. The flag isn't cleared when
    // a finite number of loops runs out, so that holds for a finished track too.
    if (!isMusicAvailable() || _isMusicPlaying || !_player)
        return;
    try {
        _player->stop();
        _player->load(musicFile(track));
        _player->play(loops);
    } catch (const std::exception& e) {
        platform::core::Log::debug("AlternativeDroidAudioIntruder", e.what());
    }
    // Recorded as started even when the file failed: a stop is still needed before the next.
    _isMusicPlaying = true;
}

void AlternativeDroidAudioIntruder::setVolumeOfMusic(double volume) {
    if (!isMusicAvailable() || !_player)
        return;
    // A volume of 0.8 becomes 0.5, while 0.3 passes unchanged. A value given while nothing plays
    // is dropped, not kept for the next track.
    if (_isMusicPlaying)
        _player->setVolume(std::min(volume, MAX_VOLUME));
}

void AlternativeDroidAudioIntruder::stopMusic() {
    if (!isMusicAvailable() || !_player)
        return;
    _player->stop();
    _isMusicPlaying = false;
}

void AlternativeDroidAudioIntruder::resetFields() {
    // The error handler is detached before the player is let go, because player() hands out the
    // shared pointer and another holder may keep it alive.
    if (_player)
        _player->setOnError(nullptr);
    _audioConfig.reset();
    _player.reset();
    _isMusicPlaying = false;
    _wasMediaPlayerInitedSuccessfully = false;
    _mediaPlayerSupported = false;
    _isMusicAvailable = false;
    // Clearing this lets the next isMusicAvailable() decide afresh, so initialise() can be run
    // again with another configuration.
    _wasMusicAvailabilityChecked = false;
}

// The fields go back to their start with every other service, or alone by
// ServiceContext::reset<AlternativeDroidAudioIntruder>().
const bool AlternativeDroidAudioIntruder::_resetRegistered =
    platform::core::ServiceContext::atReset<AlternativeDroidAudioIntruder>(&AlternativeDroidAudioIntruder::resetFields);

}  // namespace project::sound
