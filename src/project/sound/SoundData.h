#pragma once
// One effect that is playing or paused: the sound, the channel that plays it, the asset it was
// played from (empty for a ready instance), its id ("" for an asset) and, once a deactivation
// has stopped it, the position to resume from.
#include <memory>
#include <string>

namespace platform::audio {
class Sound;
class SoundChannel;
}  // namespace platform::audio

namespace project::sound {

struct SoundData {
    std::shared_ptr<platform::audio::Sound> sound;
    std::shared_ptr<platform::audio::SoundChannel> channel;
    std::string soundClass;
    std::string soundId;
    // Milliseconds.
    double pausePosition = 0;
};

}  // namespace project::sound
