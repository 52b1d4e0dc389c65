#pragma once
// The game's audio configuration: native audio extensions on, music through the media player.
#include "orrinFramework/sound/IAudioConfig.h"

namespace project::sound {

class AudioConfig : public orrinFramework::sound::IAudioConfig {
public:
    static constexpr bool USE_MEDIA_PLAYER = true;

    bool useNativeAudioExtensions() const override { return true; }
    bool useMediaPlayerForMusic() const override { return USE_MEDIA_PLAYER; }
};

}  // namespace project::sound
