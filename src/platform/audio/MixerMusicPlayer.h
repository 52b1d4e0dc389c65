#pragma once
// The desktop stand-in for the phone's media player, on SDL2_mixer's music stream. Without a
// mixer it still checks the file (it exists and begins like a sound file) and keeps time.
#include <filesystem>

#include "platform/audio/MusicPlayer.h"

struct _Mix_Music;

namespace platform::audio {

class MixerMusicPlayer final : public MusicPlayer {
public:
    MixerMusicPlayer(std::filesystem::path applicationDirectory, bool withMixer);
    ~MixerMusicPlayer() override;

    bool isSupported() const override { return true; }
    bool load(const std::filesystem::path& path) override;
    bool play(int loops = -1) override;
    void stop() override;
    bool isPlaying() const override;
    double volume() const override { return _volume; }
    void setVolume(double volume) override;
    std::filesystem::path loadedPath() const override { return _loaded; }

private:
    void unload();

    std::filesystem::path _appDir;
    bool _withMixer;
    _Mix_Music* _music = nullptr;
    std::filesystem::path _loaded;
    double _durationSeconds = -1;  // unknown below 0
    double _volume = 1;
    bool _playing = false;
    int _loops = -1;
    double _startReal = 0;
};

}  // namespace platform::audio
