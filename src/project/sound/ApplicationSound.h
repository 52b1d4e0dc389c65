#pragma once
// The game's sound for the framework's deactivation manager: the application's sound and music
// managers (app.snd, app.mus) as they are at each call, and the native music bridge.
#include "orrinFramework/interfaces/IGameSound.h"

namespace project::sound {

class ApplicationSound : public orrinFramework::interfaces::IGameSound {
public:
    bool isMusicOn() override;
    void setMusicMuted(bool muted) override;
    void replayMusic() override;
    bool isSoundOn() override;
    void onSoundDeactivate() override;
    void onSoundActivate() override;
    bool hasNativeMusic() override;
    void stopNativeMusic() override;
};

}  // namespace project::sound
