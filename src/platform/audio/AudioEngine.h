#pragma once
// The sound device of the platform: decodes sounds, grants channels up to a limit, tells
// channels of their natural end once a frame, and makes the music player.
//
// Implementations: MixerAudioEngine (SDL2_mixer; silent when no device opens) and the test
// double support::audio::FakeAudioEngine. Main thread only.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/PlaybackMode.h"

namespace platform::audio {

class MusicPlayer;
class Sound;
class SoundChannel;

class AudioEngine : public std::enable_shared_from_this<AudioEngine> {
public:
    static constexpr int DEFAULT_CHANNEL_LIMIT = 32;

    virtual ~AudioEngine() = default;

    // Decodes a sound file under a name. Throws AudioError with the file and the reason when the
    // file is missing or does not decode.
    virtual std::shared_ptr<Sound> decode(const std::string& name,
                                          const std::filesystem::path& file) = 0;
    // Sound::play lands here; nullptr when no channel is granted.
    virtual std::shared_ptr<SoundChannel> play(const std::shared_ptr<Sound>& sound, double startMs,
                                               int loops, double volume) = 0;
    // Once a frame, on the main thread: channels past their end get their completion notice.
    virtual void update() = 0;

    // Simultaneous channels granted at most (at least 1).
    virtual void setChannelLimit(int limit) = 0;
    virtual int channelLimit() const = 0;
    // Channels that are playing now.
    virtual int activeChannels() const = 0;
    // Stops every channel (no notices).
    virtual void stopAll() = 0;
    // The end of the game: stops every channel and lets the device go, so that no audio thread
    // runs on; afterwards sounds keep time only. Idempotent.
    virtual void shutdown() { stopAll(); }

    virtual std::shared_ptr<MusicPlayer> createMusicPlayer() = 0;
    // True when nothing reaches a loudspeaker (no device, or the dummy driver).
    virtual bool isSilent() const = 0;

    // The global playback mode; recorded (the desktop has none to set).
    void setPlaybackMode(PlaybackMode mode) { _playbackMode = mode; }
    PlaybackMode playbackMode() const { return _playbackMode; }

    // Relative music paths are taken from here (by default the program's folder, which holds
    // the generated assets/ and assets_android_only/).
    void setApplicationDirectory(std::filesystem::path folder) { _appDir = std::move(folder); }
    const std::filesystem::path& applicationDirectory() const { return _appDir; }

    // The engine everybody uses: a MixerAudioEngine made at first use unless one was installed.
    static std::shared_ptr<AudioEngine> shared();
    static void setShared(std::shared_ptr<AudioEngine> engine);  // nullptr: back to the default

private:
    PlaybackMode _playbackMode = PlaybackMode::Media;
    std::filesystem::path _appDir;
};

}  // namespace platform::audio
