#pragma once
// The native audio bridge: music played from its ogg file by the device's media player
// (assets_android_only/ogg/<Track>.ogg in the application directory), all static.
//
// initialise() is called once by the application hub after the save store. The first reading
// of isMusicAvailable() decides for the whole process, so nothing reads it before initialise().
// The player's errors (a missing or broken file) are received and ignored: music is then silent.
#include <filesystem>
#include <memory>
#include <string_view>

#include "orrinFramework/sound/IAudioConfig.h"
#include "project/sound/AudioConfig.h"
#include "project/sound/AudioEmitter.h"

namespace platform::audio {
class MusicPlayer;
}

namespace project::sound {

class AlternativeDroidAudioIntruder : public AudioEmitter {
public:
    AlternativeDroidAudioIntruder() = delete;

    static constexpr double MAX_VOLUME = 0.5;

    // Keeps the configuration and, when it allows music through the media player and the
    // device has one, sets the player up. A failure leaves music on the embedded path.
    static void initialise(std::shared_ptr<orrinFramework::sound::IAudioConfig> config);
    // With the game's configuration unless another is named.
    template <class Config = AudioConfig>
    static void initialise() {
        initialise(std::make_shared<Config>());
    }

    static bool isMusicAvailable();
    static bool isAllowed();
    // Plays the track's ogg file (loops < 0: endlessly); nothing when unavailable or already
    // playing.
    static void playMusicFromClass(std::string_view track, int loops = -1);
    // Capped at 0.5; taken only while a track plays.
    static void setVolumeOfMusic(double volume);
    static void stopMusic();

    static bool isMusicPlaying() { return _isMusicPlaying; }
    static bool wasMediaPlayerInitedSuccessfully() { return _wasMediaPlayerInitedSuccessfully; }
    // assets_android_only/ogg/<bare name>.ogg
    static std::filesystem::path musicFile(std::string_view track);
    static const std::shared_ptr<platform::audio::MusicPlayer>& player() { return _player; }

private:
    // Back to the state of a fresh process (tests, through the service context).
    static void resetFields();
    static const bool _resetRegistered;
    static std::shared_ptr<orrinFramework::sound::IAudioConfig> _audioConfig;
    static std::shared_ptr<platform::audio::MusicPlayer> _player;
    static bool _isMusicPlaying;
    static bool _wasMediaPlayerInitedSuccessfully;
    static bool _mediaPlayerSupported;
    static bool _isMusicAvailable;
    static bool _wasMusicAvailabilityChecked;
};

}  // namespace project::sound
