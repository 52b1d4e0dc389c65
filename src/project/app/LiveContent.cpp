/*
 * Runs the pulse as a chain of single tweens: each half-cycle, on completing, starts the opposite
 * one. The object is held weakly, so the chain ends by itself once the object is gone. The scale
 * limits are fixed from the scale found at construction, and later changes to the object's own
 * scale are not picked up.
 */
#include "project/app/LiveContent.h"

#include "orrinFramework/motion/MainJuggler.h"

namespace project::app {

using orrinFramework::motion::MainJuggler;

LiveContent::LiveContent(const std::shared_ptr<platform::display::DisplayObject>& o)
    : _displayObject(o), _raw(o.get()), _key(o.get()) {
    const double sx = o ? o->scaleX() : 1;
    const double sy = o ? o->scaleY() : 1;
    // For a scale of 0.5 the extra is 0.5, the minimum 0.985 and the maximum 1.015; less the
    // extra, the tween targets are 0.485 and 0.515, and reset() gives back 0.5.
    _extraScaleX = 1 - sx;
    _extraScaleY = 1 - sy;
    _minScaleX = MIN_SCALE + (MAX_SCALE - 1) * (1 - sx);
    _minScaleY = MIN_SCALE + (MAX_SCALE - 1) * (1 - sy);
    _maxScaleX = MAX_SCALE - (MAX_SCALE - 1) * (1 - sx);
    _maxScaleY = MAX_SCALE - (MAX_SCALE - 1) * (1 - sy);
}

std::shared_ptr<LiveContent> LiveContent::create(
    const std::shared_ptr<platform::display::DisplayObject>& displayObject) {
    auto pulse = std::make_shared<LiveContent>(displayObject);
    if (displayObject) {
        // The targets work out at exactly 1.03 s, 0.97 s and s per axis.
        displayObject->setScaleX(pulse->_maxScaleX - pulse->_extraScaleX);
        displayObject->setScaleY(pulse->_maxScaleY - pulse->_extraScaleY);
        pulse->halfCycle(true);
    }
    return pulse;
}

void LiveContent::halfCycle(bool towardSmall) {
    auto o = _displayObject.lock();
    if (!o || _destroyed)
        return;
    _tween = std::make_shared<platform::tween::Tween>(o, SCALE_TIME);
    if (towardSmall) {
        _tween->animate("scaleX", _minScaleX - _extraScaleX);
        _tween->animate("scaleY", _minScaleY - _extraScaleY);
    } else {
        _tween->animate("scaleX", _maxScaleX - _extraScaleX);
        _tween->animate("scaleY", _maxScaleY - _extraScaleY);
    }
    // Weak, because the pulse owns the tween and a shared pointer here would keep both alive. It
    // needs a pulse already owned by a shared_ptr, hence the start in create() and not in the
    // constructor.
    std::weak_ptr<LiveContent> self = weak_from_this();
    _tween->setOnComplete([self, towardSmall] {
        if (auto p = self.lock())
            p->halfCycle(!towardSmall);
    });
    MainJuggler::get().add(_tween);
}

void LiveContent::stop() {
    if (_tween)
        MainJuggler::get().remove(_tween.get());
}

void LiveContent::resume() {
    if (_tween && !_destroyed)
        MainJuggler::get().add(_tween);
}

// Leaves the tween alone; unless stop() came first, its next step overwrites this scale.
void LiveContent::reset() {
    if (auto o = _displayObject.lock()) {
        o->setScaleX(1 - _extraScaleX);
        o->setScaleY(1 - _extraScaleY);
    }
}

void LiveContent::destroy() {
    // Keeps halfCycle() and resume() from putting a tween back on the clock.
    _destroyed = true;
    if (_tween)
        MainJuggler::get().remove(_tween.get());
    _tween.reset();
    if (!_key.isNull())
        MainJuggler::get().removeTweens(_key);
}

}  // namespace project::app
