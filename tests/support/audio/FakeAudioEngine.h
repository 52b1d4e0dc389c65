#pragma once
// A sound engine for tests: no device, sounds by name and length, a record of every play, and
// ways to end channels, refuse channels and fail decoding.
//
// Channels keep time by the device clock like the real ones (install a ManualClock); update()
// completes those past their end unless autoComplete is off, and endChannel() ends one at once.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"

namespace support::audio {

class FakeMusicPlayer;

class FakeAudioEngine final : public platform::audio::AudioEngine {
public:
    struct Play {
        std::string sound;
        double startMs;
        int loops;
        double volume;
        bool granted;
        std::weak_ptr<platform::audio::SoundChannel> channel;
    };

    static std::shared_ptr<FakeAudioEngine> create() {
        return std::shared_ptr<FakeAudioEngine>(new FakeAudioEngine());
    }

    // A sound of that name and length, made without a file.
    std::shared_ptr<platform::audio::Sound> makeSound(const std::string& name, double lengthMs);
    // decode(): a file whose name (without extension) was given here decodes with that length;
    // any other existing file decodes with defaultLengthMs; a missing file, or one listed with
    // failDecoding, throws AudioError.
    void setLength(const std::string& name, double lengthMs) { _lengths[name] = lengthMs; }
    void failDecoding(const std::string& name) { _failing.insert(name); }
    double defaultLengthMs = 1000;

    // The next n plays are refused (as a full device would).
    void refuseNext(int n) { _refuse += n; }
    bool autoComplete = true;

    const std::vector<Play>& plays() const { return _plays; }
    std::vector<std::shared_ptr<platform::audio::SoundChannel>> liveChannels() const;
    // Natural end now: the completion notice is delivered at once.
    void endChannel(const std::shared_ptr<platform::audio::SoundChannel>& channel);
    void endAll();
    int updates() const { return _updates; }
    std::shared_ptr<FakeMusicPlayer> lastMusicPlayer() const { return _lastPlayer.lock(); }

    std::shared_ptr<platform::audio::Sound> decode(const std::string& name,
                                                   const std::filesystem::path& file) override;
    std::shared_ptr<platform::audio::SoundChannel> play(
        const std::shared_ptr<platform::audio::Sound>& sound, double startMs, int loops,
        double volume) override;
    void update() override;
    void setChannelLimit(int limit) override { _limit = limit < 1 ? 1 : limit; }
    int channelLimit() const override { return _limit; }
    int activeChannels() const override;
    void stopAll() override;
    std::shared_ptr<platform::audio::MusicPlayer> createMusicPlayer() override;
    bool isSilent() const override { return true; }

private:
    FakeAudioEngine() = default;
    void dropFinished();

    std::map<std::string, double> _lengths;
    std::set<std::string> _failing;
    int _refuse = 0;
    int _limit = DEFAULT_CHANNEL_LIMIT;
    int _updates = 0;
    std::vector<Play> _plays;
    std::vector<std::shared_ptr<platform::audio::SoundChannel>> _channels;
    std::weak_ptr<FakeMusicPlayer> _lastPlayer;
};

// The music player double: files "exist" when added with addFile (or when they exist on disk);
// every call is recorded.
class FakeMusicPlayer final : public platform::audio::MusicPlayer {
public:
    explicit FakeMusicPlayer(std::filesystem::path appDir) : _appDir(std::move(appDir)) {}

    void addFile(const std::filesystem::path& path) { _files.insert(path.lexically_normal()); }
    void addBrokenFile(const std::filesystem::path& path) {
        _broken.insert(path.lexically_normal());
    }
    bool supported = true;
    std::vector<std::string> calls;  // "load <path>", "play <loops>", "stop", "volume <v>"

    bool isSupported() const override { return supported; }
    bool load(const std::filesystem::path& path) override;
    bool play(int loops = -1) override;
    void stop() override;
    bool isPlaying() const override { return _playing; }
    double volume() const override { return _volume; }
    void setVolume(double volume) override;
    std::filesystem::path loadedPath() const override { return _loaded; }
    int lastLoops() const { return _loops; }

private:
    std::filesystem::path _appDir;
    std::set<std::filesystem::path> _files, _broken;
    std::filesystem::path _loaded;
    bool _playing = false;
    double _volume = 1;
    int _loops = 0;
};

}  // namespace support::audio
