/*
 * Works out a play's position and end from the device clock alone, without asking the voice that
 * sounds. A channel leaves the playing state through stop() or complete(); whichever comes first
 * sets its flag, and the other then does nothing. Position and volume stay readable afterwards.
 */
#include "platform/audio/SoundChannel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Clock.h"

namespace platform::audio {

namespace {
double clampVolume(double v) {
    if (std::isnan(v))
        return 0.0;
    return std::clamp(v, 0.0, 1.0);
}
}  // namespace

// _startMs is clamped against _lengthMs, so _lengthMs has to stay declared before it; a NaN start
// counts as 0.
SoundChannel::SoundChannel(std::string soundName, double soundLengthMs, double startMs, int loops,
                           double volume)
    : _soundName(std::move(soundName)),
      _lengthMs(std::max(0.0, soundLengthMs)),
      _startMs(std::clamp(std::isnan(startMs) ? 0.0 : startMs, 0.0, _lengthMs)),
      _loops(std::max(1, loops)),
      _volume(clampVolume(volume)),
      _startReal(core::Clock::device().realSeconds()) {}

SoundChannel::~SoundChannel() = default;

double SoundChannel::elapsedMs() const {
    return std::max(0.0, (core::Clock::device().realSeconds() - _startReal) * 1000.0);
}

bool SoundChannel::hasReachedEnd() const {
    if (_stopped)
        return false;
    if (_completed)
        return true;
    return elapsedMs() >= passMs() * _loops;
}

double SoundChannel::position() const {
    if (_stopped)
        return _stopPosition;
    if (_completed || hasReachedEnd())
        return _lengthMs;
    const double pass = passMs();
    if (pass <= 0)
        return _lengthMs;
    // With length 1000 and start 200 a pass lasts 800 ms, so 900 ms into a play of two loops the
    // position is 200 + 100 = 300.
    return _startMs + std::fmod(elapsedMs(), pass);
}

bool SoundChannel::isPlaying() const {
    return !_stopped && !_completed && !hasReachedEnd();
}

void SoundChannel::stop() {
    if (_stopped || _completed)
        return;
    // Read before _stopped is set, since position() returns _stopPosition from then on.
    _stopPosition = position();
    _stopped = true;
    releaseVoice();
}

void SoundChannel::setVolume(double volume) {
    _volume = clampVolume(volume);
    if (!_stopped && !_completed)
        applyVolume(_volume);
}

bool SoundChannel::getTweenProperty(std::string_view name, double& out) const {
    if (name != "volume")
        return false;
    out = _volume;
    return true;
}

bool SoundChannel::setTweenProperty(std::string_view name, double value) {
    if (name != "volume")
        return false;
    setVolume(value);
    return true;
}

void SoundChannel::complete() {
    if (_stopped || _completed)
        return;
    _completed = true;
    releaseVoice();
    // The listener may attach a new one or drop this channel: call a copy.
    auto callback = std::move(_onComplete);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    _onComplete = nullptr;
    if (callback)
        callback();
}

}  // namespace platform::audio
