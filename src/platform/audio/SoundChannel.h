#pragma once
// One play of a sound: its position, its volume and the notice of its natural end.
//
// - Time comes from platform::core::Clock::device().realSeconds(), with or without an audio
//   device, so a silent machine (or a test with a ManualClock) sees the same positions and the
//   same end as one that sounds.
// - A play starts at startMs and runs loops passes (less than 1 counts as 1), each from startMs
//   to the sound's end; position() is the place inside the current pass, in milliseconds.
// - The completion notice comes once, on the main thread, from the engine's update() after the
//   last pass has passed its end. stop() ends the play without a notice and keeps the position
//   at which it stopped.
// - Volume is 0 to 1, readable, writable and tweenable as "volume".
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/tween/TweenTarget.h"

namespace platform::audio {

class SoundChannel : public tween::TweenTarget {
public:
    using Callback = std::function<void()>;

    SoundChannel(std::string soundName, double soundLengthMs, double startMs, int loops,
                 double volume);
    ~SoundChannel() override;
    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;

    const std::string& soundName() const { return _soundName; }
    double soundLengthMs() const { return _lengthMs; }
    double startMs() const { return _startMs; }
    int loops() const { return _loops; }

    // Milliseconds into the sound; the stop position after stop(), the sound's end after the
    // natural end.
    double position() const;
    // Neither stopped nor ended.
    bool isPlaying() const;
    bool wasStopped() const { return _stopped; }
    bool hasCompleted() const { return _completed; }
    void stop();

    double volume() const { return _volume; }
    void setVolume(double volume);

    // Called once at the natural end; nullptr detaches.
    void setOnComplete(Callback callback) { _onComplete = std::move(callback); }

    bool getTweenProperty(std::string_view name, double& out) const override;
    bool setTweenProperty(std::string_view name, double value) override;

    // ---- for engines ----------------------------------------------------------------------
    // The last pass has passed its end by the clock (the notice may still be due).
    bool hasReachedEnd() const;
    // Marks the natural end and calls the completion callback (once).
    void complete();

protected:
    // The sounding part of a play: silence it (stop, natural end or destruction).
    virtual void releaseVoice() {}
    virtual void applyVolume(double volume) { (void)volume; }

private:
    double elapsedMs() const;
    double passMs() const { return _lengthMs - _startMs; }

    std::string _soundName;
    double _lengthMs;
    double _startMs;
    int _loops;
    double _volume;
    double _startReal;
    double _stopPosition = 0;
    bool _stopped = false;
    bool _completed = false;
    Callback _onComplete;
};

}  // namespace platform::audio
