#pragma once
// The endless breathing pulse of a button or icon: its scale swings from 1.03 to 0.97 times its
// own scale and back, 0.9 s per half-cycle, on the main animation clock (so it goes on while a
// level is paused). Views keep their pulses and end them with themselves.
#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/tween/Tween.h"

namespace project::app {

class LiveContent : public std::enable_shared_from_this<LiveContent> {
public:
    static constexpr double MIN_SCALE = 0.97;
    static constexpr double MAX_SCALE = 1.03;
    static constexpr double SCALE_TIME = 0.9;

    // Jumps the object to the large end and starts the first half-cycle toward the small end.
    static std::shared_ptr<LiveContent> create(
        const std::shared_ptr<platform::display::DisplayObject>& displayObject);

    // Takes the current half-cycle off the clock; resume() puts the same one back.
    void stop();
    void resume();
    // The object's scale back to its own.
    void reset();
    // Ends the pulse for good and removes every tween of the object from the main clock; the
    // scale stays where it is.
    void destroy();

    std::shared_ptr<platform::display::DisplayObject> displayObject() const {
        return _displayObject.lock();
    }
    platform::display::DisplayObject* displayObjectRaw() const { return _raw; }

    explicit LiveContent(const std::shared_ptr<platform::display::DisplayObject>& displayObject);

private:
    void halfCycle(bool towardSmall);

    double _minScaleX, _minScaleY, _maxScaleX, _maxScaleY, _extraScaleX, _extraScaleY;
    std::weak_ptr<platform::display::DisplayObject> _displayObject;
    platform::display::DisplayObject* _raw = nullptr;  // identity only, never dereferenced
    platform::tween::TweenKey _key;
    std::shared_ptr<platform::tween::Tween> _tween;
    bool _destroyed = false;
};

}  // namespace project::app
