/*
 * Wraps one native music player in static functions that do nothing when there is no player.
 * initMediaPlayer must succeed before playMusic has an effect. The _isPlaying flag is this class's
 * own record: a successful playMusic sets it, stopMusic and reset clear it, and it decides whether
 * new music and volume changes are accepted.
 */
#include "orrinFramework/sound/AllPlatformNativePlayer.h"

#include <algorithm>
#include <exception>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/core/Log.h"
#include "platform/core/ServiceContext.h"

namespace orrinFramework::sound {

std::shared_ptr<platform::audio::MusicPlayer> AllPlatformNativePlayer::_player;
bool AllPlatformNativePlayer::_isPlaying = false;

void AllPlatformNativePlayer::initMediaPlayer() {
    try {
        auto engine = platform::audio::AudioEngine::shared();
        auto player = engine ? engine->createMusicPlayer() : nullptr;
        if (!player || !player->isSupported())
            return;
        player->setOnError([](const std::string& message) {
            platform::core::Log::debug("AllPlatformNativePlayer", message);
        });
        // Stored last, so a missing or unsupported player, or an exception on the way, leaves
        // _player as it was.
        _player = std::move(player);
    } catch (const std::exception& e) {
        platform::core::Log::warning("AllPlatformNativePlayer", e.what());
    }
}

bool AllPlatformNativePlayer::isSupported() {
    return _player && _player->isSupported();
}

void AllPlatformNativePlayer::playMusic(const std::filesystem::path& audioFilePath, int loops) {
    // Music already playing is not replaced; the caller has to call stopMusic first.
    if (!isSupported() || _isPlaying)
        return;
    try {
        _player->stop();
        // A failed load skips play, and the flag stays false, which is how callers learn through
        // isPlaying() that nothing started.
        if (_player->load(audioFilePath) && _player->play(loops))
            _isPlaying = true;
    } catch (const std::exception& e) {
        platform::core::Log::debug("AllPlatformNativePlayer", e.what());
    }
}

void AllPlatformNativePlayer::stopMusic() {
    if (_player)
        _player->stop();
    _isPlaying = false;
}

void AllPlatformNativePlayer::setVolume(double volume) {
    if (_player && _isPlaying)
        _player->setVolume(std::min(volume, MAX_VOLUME));
}

void AllPlatformNativePlayer::reset() {
    // The handler is taken off first because player() hands out shared pointers, so the object may
    // outlive this reference.
    if (_player)
        _player->setOnError(nullptr);
    _player.reset();
    _isPlaying = false;
}

namespace {
// The fields go back to their start with every other service.
[[maybe_unused]] const bool registered =
    platform::core::ServiceContext::atReset(&AllPlatformNativePlayer::reset);
}  // namespace

}  // namespace orrinFramework::sound
