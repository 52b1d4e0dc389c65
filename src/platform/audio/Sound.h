#pragma once
// A decoded sound, known by its name (the asset name the game plays it by). Every play makes a
// new channel, so one sound may sound several times at once.
#include <memory>
#include <string>

namespace platform::audio {

class AudioEngine;
class SoundChannel;

class Sound : public std::enable_shared_from_this<Sound> {
public:
    Sound(std::string name, double lengthMs, std::weak_ptr<AudioEngine> engine);
    virtual ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    const std::string& name() const { return _name; }
    double lengthMs() const { return _lengthMs; }

    // A new play from startMs, loops passes (less than 1 is 1), at volume 0..1; nullptr when the
    // platform grants no channel (its limit of simultaneous channels) or the engine is gone.
    std::shared_ptr<SoundChannel> play(double startMs = 0, int loops = 1, double volume = 1);

private:
    std::string _name;
    double _lengthMs;
    std::weak_ptr<AudioEngine> _engine;
};

}  // namespace platform::audio
