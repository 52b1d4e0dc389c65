#pragma once
// The phone's native media player, for the music files of the application directory
// ("assets_android_only/ogg/MenuS.ogg"): one file at a time, played a number of times or
// endlessly. Its errors (a missing file, a file that does not decode) come as notices on the
// main thread, never as a crash or an exception.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace platform::audio {

class MusicPlayer : public std::enable_shared_from_this<MusicPlayer> {
public:
    using ErrorCallback = std::function<void(const std::string& message)>;

    virtual ~MusicPlayer() = default;

    // Whether this device has the player at all.
    virtual bool isSupported() const = 0;
    // Loads a file (a relative path is taken from the application directory). False, and an
    // error notice, when it cannot be used; the previous file is dropped either way.
    virtual bool load(const std::filesystem::path& path) = 0;
    // Plays the loaded file loops times (less than 0: endlessly; 0 counts as 1) from its start.
    // False, and an error notice, when nothing is loaded.
    virtual bool play(int loops = -1) = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    // 0 to 1.
    virtual double volume() const = 0;
    virtual void setVolume(double volume) = 0;
    // The file of the last successful load; empty when none.
    virtual std::filesystem::path loadedPath() const = 0;

    // Error notices are posted to platform::core::MainThread; nullptr detaches.
    void setOnError(ErrorCallback callback) { _onError = std::move(callback); }

protected:
    // Posts the notice; it reaches the listener of delivery time, if the player still lives
    // (players are held by std::shared_ptr).
    void postError(const std::string& message);

private:
    ErrorCallback _onError;
};

}  // namespace platform::audio
