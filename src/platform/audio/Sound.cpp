/*
 * Forwards each play to the engine through a weak pointer, so a sound does not keep its engine
 * alive.
 */
#include "platform/audio/Sound.h"

#include "platform/audio/AudioEngine.h"
#include "platform/audio/SoundChannel.h"

namespace platform::audio {

Sound::Sound(std::string name, double lengthMs, std::weak_ptr<AudioEngine> engine)
    : _name(std::move(name)), _lengthMs(lengthMs), _engine(std::move(engine)) {}

Sound::~Sound() = default;

std::shared_ptr<SoundChannel> Sound::play(double startMs, int loops, double volume) {
    auto engine = _engine.lock();
    if (!engine)
        return nullptr;
    // shared_from_this() needs the sound to be owned by a std::shared_ptr.
    return engine->play(shared_from_this(), startMs, loops, volume);
}

}  // namespace platform::audio
