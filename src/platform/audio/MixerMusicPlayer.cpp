/*
 * Plays one music file at a time through SDL_mixer's music stream, or only keeps the state of a
 * play when there is no mixer. load() drops the previous file first and sets _loaded last, so
 * play() can take a non-empty _loaded as proof that a file was accepted. Whether a play has ended
 * is worked out from the device clock and the file's duration; the mixer is not asked. Failures go
 * out through postError() together with a false return.
 */
#include "platform/audio/MixerMusicPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/core/Clock.h"

namespace platform::audio {

namespace {
// The first bytes of the formats a music file may have (Ogg, WAV, FLAC, MP3 with or without
// a tag). Used only where no mixer can try the file itself.
bool looksLikeSound(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 12> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    const auto n = in.gcount();
    auto starts = [&](const char* magic) {
        const auto len = static_cast<std::streamsize>(std::strlen(magic));
        return n >= len && std::memcmp(head.data(), magic, static_cast<std::size_t>(len)) == 0;
    };
    if (starts("OggS") || starts("fLaC") || starts("ID3"))
        return true;
    if (starts("RIFF") && n >= 12 && std::memcmp(head.data() + 8, "WAVE", 4) == 0)
        return true;
    // Eleven set bits begin an MPEG frame: the whole first byte and the top three bits of the
    // second, so FF FB passes and FF 1B does not.
    return n >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;  // an MPEG frame
}
}  // namespace

MixerMusicPlayer::MixerMusicPlayer(std::filesystem::path applicationDirectory, bool withMixer)
    : _appDir(std::move(applicationDirectory)), _withMixer(withMixer) {}

MixerMusicPlayer::~MixerMusicPlayer() {
    unload();
}

void MixerMusicPlayer::unload() {
    // The stream is halted before its music is freed, and stop() needs _music still set to reach
    // Mix_HaltMusic().
    stop();
    if (_music) {
        Mix_FreeMusic(_music);
        _music = nullptr;
    }
    _loaded.clear();
    _durationSeconds = -1;
}

bool MixerMusicPlayer::load(const std::filesystem::path& path) {
    unload();
    const auto file = path.is_absolute() ? path : _appDir / path;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        postError("no such music file: " + file.string());
        return false;
    }
    if (_withMixer) {
        _music = Mix_LoadMUS(file.string().c_str());
        if (!_music) {
            postError("music file does not decode: " + file.string() + ": " + SDL_GetError());
            return false;
        }
        _durationSeconds = Mix_MusicDuration(_music);
    } else if (!looksLikeSound(file)) {
        postError("music file does not decode: " + file.string() + ": not a sound file");
        return false;
    }
    _loaded = file;
    return true;
}

bool MixerMusicPlayer::play(int loops) {
    if (_loaded.empty()) {
        postError("play without a loaded music file");
        return false;
    }
    stop();
    // Any negative count becomes -1, which SDL_mixer takes as endless; 0 becomes 1.
    _loops = loops < 0 ? -1 : std::max(1, loops);
    if (_music) {
        Mix_VolumeMusic(static_cast<int>(std::lround(_volume * MIX_MAX_VOLUME)));
        if (Mix_PlayMusic(_music, _loops) < 0) {
            postError("music does not play: " + std::string(SDL_GetError()));
            return false;
        }
    }
    _playing = true;
    _startReal = core::Clock::device().realSeconds();
    return true;
}

void MixerMusicPlayer::stop() {
    if (!_playing)
        return;
    _playing = false;
    if (_music)
        Mix_HaltMusic();
}

bool MixerMusicPlayer::isPlaying() const {
    if (!_playing)
        return false;
    // Endless plays and files without a known duration (-1 when there is no mixer) count as
    // playing until stop().
    if (_loops < 0 || _durationSeconds <= 0)
        return true;
    // A 30-second file played twice counts as playing until 60 seconds after _startReal.
    return core::Clock::device().realSeconds() - _startReal < _durationSeconds * _loops;
}

void MixerMusicPlayer::setVolume(double volume) {
    _volume = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
    if (_music && _playing)
        Mix_VolumeMusic(static_cast<int>(std::lround(_volume * MIX_MAX_VOLUME)));
}

}  // namespace platform::audio
