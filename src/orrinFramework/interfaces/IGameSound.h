#pragma once
// The game's sound and music as the deactivation manager silences and restores them. The game
// hands one in at start-up: the framework does not know the game's sound managers.
namespace orrinFramework::interfaces {

class IGameSound {
public:
    virtual ~IGameSound() = default;

    // Music is there and not muted.
    virtual bool isMusicOn() = 0;
    virtual void setMusicMuted(bool muted) = 0;
    // Starts the current track again (the native music path, after a return).
    virtual void replayMusic() = 0;
    // Sound effects are there and not muted.
    virtual bool isSoundOn() = 0;
    virtual void onSoundDeactivate() = 0;
    virtual void onSoundActivate() = 0;
    // The platform's own music player (a phone's), when there is one.
    virtual bool hasNativeMusic() = 0;
    virtual void stopNativeMusic() = 0;
};

}  // namespace orrinFramework::interfaces
