#pragma once
// The framework's file-based music player: one native media player for music given by file
// address, all static. Its errors are ignored (music is then silent). Volumes are capped at 0.5
// and reach the player only while it plays.
#include <filesystem>
#include <memory>

namespace platform::audio {
class MusicPlayer;
}

namespace orrinFramework::sound {

class AllPlatformNativePlayer {
public:
    AllPlatformNativePlayer() = delete;

    static constexpr double MAX_VOLUME = 0.5;

    // Creates the native player when the device has one.
    static void initMediaPlayer();
    static bool isSupported();
    // When supported and nothing plays: stops, loads the file, plays it loops times (-1 endless).
    static void playMusic(const std::filesystem::path& audioFilePath, int loops = -1);
    static void stopMusic();
    static bool isPlaying() { return _isPlaying; }
    static void setVolume(double volume);

    static const std::shared_ptr<platform::audio::MusicPlayer>& player() { return _player; }
    // Back to the state of a fresh process (tests).
    static void reset();

private:
    static std::shared_ptr<platform::audio::MusicPlayer> _player;
    static bool _isPlaying;
};

}  // namespace orrinFramework::sound
