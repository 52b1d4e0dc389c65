#pragma once
// What a game tells the framework's native audio bridge: whether native audio extensions may be
// used at all, and whether music goes through the device's native media player.
namespace orrinFramework::sound {

class IAudioConfig {
public:
    virtual ~IAudioConfig() = default;
    virtual bool useNativeAudioExtensions() const = 0;
    virtual bool useMediaPlayerForMusic() const = 0;
};

}  // namespace orrinFramework::sound
