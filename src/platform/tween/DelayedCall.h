#pragma once
// A call made after a delay by an animation clock, once, n times a delay apart, or (repeatCount
// 0) until it is taken off its clock. Taken off its clock inside its own call, it makes no
// further call, even when one long advance covers several periods.
#include <functional>

#include "platform/tween/Animatable.h"
#include "platform/tween/TweenKey.h"

namespace platform::tween {

class DelayedCall : public Animatable {
public:
    using Call = std::function<void()>;

    DelayedCall(Call call, double delay, int repeatCount = 1, TweenKey key = {});
    void reset(Call call, double delay, int repeatCount = 1, TweenKey key = {});

    void advanceTime(double passedSeconds) override;

    bool isComplete() const { return _repeatCount == 1 && _currentTime >= _totalTime; }
    double totalTime() const { return _totalTime; }
    double currentTime() const { return _currentTime; }
    int repeatCount() const { return _repeatCount; }
    void setRepeatCount(int count) { _repeatCount = count; }
    // What removeDelayedCalls(key) and containsDelayedCalls(key) match.
    TweenKey key() const { return _key; }
    void setKey(TweenKey key) { _key = key; }

private:
    Call _call;
    double _totalTime = 0;
    double _currentTime = 0;
    int _repeatCount = 1;
    TweenKey _key;
};

}  // namespace platform::tween
