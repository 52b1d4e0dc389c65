/*
 * Imitates a sound device in memory: decoding checks only that the file exists, and playing
 * creates channel objects that the engine tracks until they stop or complete. Each play of a real
 * sound is recorded, granted or not. Finished channels are dropped before the limit is checked and
 * after each update. The music player works apart from the channels and reports its failures
 * through postError.
 */
#include "support/audio/FakeAudioEngine.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioError.h"

namespace support::audio {

using platform::audio::AudioError;
using platform::audio::Sound;
using platform::audio::SoundChannel;

std::shared_ptr<Sound> FakeAudioEngine::makeSound(const std::string& name, double lengthMs) {
    // The sound gets only a weak reference to the engine, so it does not keep it alive; the engine
    // itself must be owned by a shared_ptr, as create() arranges.
    return std::make_shared<Sound>(name, lengthMs, weak_from_this());
}

std::shared_ptr<Sound> FakeAudioEngine::decode(const std::string& name,
                                               const std::filesystem::path& file) {
    std::error_code ec;
    const std::string stem = file.stem().string();
    // The error-code overload does not throw on file system errors, so an unreadable path also
    // ends as "no such file".
    if (!std::filesystem::is_regular_file(file, ec))
        throw AudioError("Sound '" + name + "': no such file " + file.string());
    // Failure matches the stem or the sound's name, but lengths below match the stem alone:
    // "sfx/click.wav" is found under "click".
    if (_failing.count(stem) || _failing.count(name))
        throw AudioError("Sound '" + name + "' does not decode (" + file.string() + ")");
    auto it = _lengths.find(stem);
    return makeSound(name, it != _lengths.end() ? it->second : defaultLengthMs);
}

void FakeAudioEngine::dropFinished() {
    std::erase_if(_channels, [](const auto& c) { return c->wasStopped() || c->hasCompleted(); });
}

int FakeAudioEngine::activeChannels() const {
    return static_cast<int>(std::count_if(_channels.begin(), _channels.end(),
                                          [](const auto& c) { return c->isPlaying(); }));
}

std::shared_ptr<SoundChannel> FakeAudioEngine::play(const std::shared_ptr<Sound>& sound,
                                                    double startMs, int loops, double volume) {
    if (!sound)
        return nullptr;
    // Ended channels have to go first, though the limit itself counts only channels that are
    // playing.
    dropFinished();
    Play record{sound->name(), startMs, loops, volume, false, {}};
    if (_refuse > 0 || activeChannels() >= _limit) {
        // After refuseNext(2) the next two plays are refused and the third is granted if a channel
        // is free. A play that also meets the limit still uses up one refusal.
        if (_refuse > 0)
            --_refuse;
        _plays.push_back(record);
        return nullptr;
    }
    auto channel =
        std::make_shared<SoundChannel>(sound->name(), sound->lengthMs(), startMs, loops, volume);
    record.granted = true;
    record.channel = channel;
    _plays.push_back(record);
    _channels.push_back(channel);
    return channel;
}

void FakeAudioEngine::update() {
    ++_updates;
    if (autoComplete) {
        // Ended channels are gathered first because completing one may run a listener that plays
        // another sound, which would change _channels during the loop.
        std::vector<std::shared_ptr<SoundChannel>> ended;
        for (const auto& c : _channels)
            if (!c->wasStopped() && !c->hasCompleted() && c->hasReachedEnd())
                ended.push_back(c);
        for (const auto& c : ended)
            c->complete();
    }
    dropFinished();
}

std::vector<std::shared_ptr<SoundChannel>> FakeAudioEngine::liveChannels() const {
    std::vector<std::shared_ptr<SoundChannel>> out;
    for (const auto& c : _channels)
        if (!c->wasStopped() && !c->hasCompleted())
            out.push_back(c);
    return out;
}

void FakeAudioEngine::endChannel(const std::shared_ptr<SoundChannel>& channel) {
    if (channel)
        channel->complete();
    dropFinished();
}

void FakeAudioEngine::endAll() {
    // Walks a copy, so a sound started by a completion listener is not ended as well.
    for (const auto& c : liveChannels())
        c->complete();
    dropFinished();
}

void FakeAudioEngine::stopAll() {
    // The list is emptied before the first stop(), so nothing reached from there can alter the one
    // being walked.
    auto channels = std::move(_channels);
    _channels.clear();
    for (const auto& c : channels)
        c->stop();
}

std::shared_ptr<platform::audio::MusicPlayer> FakeAudioEngine::createMusicPlayer() {
    auto player = std::make_shared<FakeMusicPlayer>(applicationDirectory());
    // Held weakly: the caller owns the player, and lastMusicPlayer() returns null once it is gone.
    _lastPlayer = player;
    return player;
}

// ---- music player ------------------------------------------------------------------------
bool FakeMusicPlayer::load(const std::filesystem::path& path) {
    calls.push_back("load " + path.string());
    // Logs its own entry, so each load is recorded as "load <path>" followed by "stop".
    stop();
    // Cleared before the checks, so a failed load leaves nothing for play() to start.
    _loaded.clear();
    // Normalised as in addFile, so "music/./a.mp3" finds "music/a.mp3"; a relative path does not
    // match one added as absolute.
    const auto key = path.lexically_normal();
    const auto onDisk = path.is_absolute() ? path : _appDir / path;
    std::error_code ec;
    if (_broken.count(key)) {
        postError("music file does not decode: " + path.string());
        return false;
    }
    if (!_files.count(key) && !std::filesystem::is_regular_file(onDisk, ec)) {
        postError("no such music file: " + path.string());
        return false;
    }
    _loaded = path;
    return true;
}

bool FakeMusicPlayer::play(int loops) {
    calls.push_back("play " + std::to_string(loops));
    if (_loaded.empty()) {
        postError("play without a loaded music file");
        return false;
    }
    _loops = loops;
    _playing = true;
    return true;
}

void FakeMusicPlayer::stop() {
    calls.push_back("stop");
    _playing = false;
}

void FakeMusicPlayer::setVolume(double volume) {
    // NaN would pass through clamp unchanged, so it becomes 0. The log shows the clamped value:
    // 1.5 is recorded as "volume 1.000000".
    _volume = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
    calls.push_back("volume " + std::to_string(_volume));
}

}  // namespace support::audio
