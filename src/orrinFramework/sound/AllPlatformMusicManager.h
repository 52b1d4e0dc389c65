#pragma once
// Music by file address on the framework's native player (AllPlatformNativePlayer), with the
// volumes and fades of the game's music: one file at a time, a linear fade-in to 0.5 when it
// starts, a one-second fade-out when it stops or is muted. A singleton made by getInstance(),
// kept in the service context.
#include <filesystem>
#include <memory>
#include <string_view>

#include "orrinFramework/abstract/Singleton.h"
#include "platform/tween/TweenTarget.h"

namespace orrinFramework::sound {

class AllPlatformMusicManager : public abstract::Singleton,
                                public platform::tween::TweenTarget,
                                public std::enable_shared_from_this<AllPlatformMusicManager> {
public:
    static constexpr const char* QUALIFIED_NAME = "orrinFramework.sound.AllPlatformMusicManager";
    static constexpr double MAX_VOLUME = 0.5;
    static constexpr double FADE_DURATION = 1;

    static AllPlatformMusicManager& getInstance();

    void playLoop(const std::filesystem::path& audioFilePath, double fadeDuration = FADE_DURATION);
    // Fades out and forgets the file when it is the current one.
    void stop(const std::filesystem::path& audioFilePath);
    void stopCurrent();
    // Clears the mute flag and asks playLoop for the current file (which changes nothing).
    void replayCurrentMusic();

    bool muted() const { return _muted; }
    void setMuted(bool value);
    double volume() const { return _volume; }
    void setVolume(double value);
    const std::filesystem::path& currentFile() const { return _current; }

    bool getTweenProperty(std::string_view name, double& out) const override;
    bool setTweenProperty(std::string_view name, double value) override;

    AllPlatformMusicManager();
    ~AllPlatformMusicManager() override;

private:
    void start(double fadeDuration);
    void fadeOutAndStop();

    std::filesystem::path _current;
    double _volume = MAX_VOLUME;
    bool _muted = false;
};

}  // namespace orrinFramework::sound
