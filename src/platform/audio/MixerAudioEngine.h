#pragma once
// The sound device on SDL2_mixer.
//
// Opening: the system's audio device; when that fails, SDL's dummy driver (silent, but the
// mixer still decodes); when that fails too, no mixer at all (silent; only WAV files decode,
// through SDL). Whatever opened, channels keep time by the device clock, so positions, limits
// and completion notices behave the same on a machine without sound.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioEngine.h"

namespace platform::audio {

class MixerChannel;

class MixerAudioEngine final : public AudioEngine {
public:
    enum class Output {
        Device,  // a real audio device
        Dummy,   // SDL's dummy driver: decoding and mixing without a loudspeaker
        None,    // no mixer: time only
    };
    struct Options {
        int channelLimit = DEFAULT_CHANNEL_LIMIT;
        // False skips every device and runs without a mixer (tests of the bare silent path).
        bool openDevice = true;
        // Empty: the program's folder.
        std::filesystem::path applicationDirectory;
    };

    static std::shared_ptr<MixerAudioEngine> create();
    static std::shared_ptr<MixerAudioEngine> create(Options options);
    ~MixerAudioEngine() override;

    std::shared_ptr<Sound> decode(const std::string& name,
                                  const std::filesystem::path& file) override;
    std::shared_ptr<SoundChannel> play(const std::shared_ptr<Sound>& sound, double startMs,
                                       int loops, double volume) override;
    void update() override;
    void setChannelLimit(int limit) override;
    int channelLimit() const override { return _limit; }
    int activeChannels() const override;
    void stopAll() override;
    void shutdown() override;
    std::shared_ptr<MusicPlayer> createMusicPlayer() override;
    bool isSilent() const override { return _output != Output::Device; }

    Output output() const { return _output; }

    // The mixer's output format (valid with a mixer).
    struct Format {
        int frequency = 0;
        int bytesPerFrame = 0;
    };
    const Format& format() const { return _format; }

private:
    explicit MixerAudioEngine(Options options);
    void open(bool tryDevice);
    void dropFinished();

    Output _output = Output::None;
    Format _format;
    bool _sdlAudioInit = false;
    int _limit;
    std::vector<std::shared_ptr<MixerChannel>> _channels;
};

}  // namespace platform::audio
