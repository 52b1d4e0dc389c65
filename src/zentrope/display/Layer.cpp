/*
 * Plays one layer of a Movie. The constructor fills _displays with one entry per key frame and
 * adds the displays to the movie, and drawFrame then moves _keyframeIdx forward, swaps the shown
 * display and places it. The search never steps back, so movieLooped must be called before an
 * earlier frame is drawn. The movie and the key frames are held by plain pointer and must outlive
 * their use here.
 */
#include "zentrope/display/Layer.h"

#include <cmath>

#include "platform/display/Sprite.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/Movie.h"
#include "zentrope/display/Tint.h"
#include "zentrope/mold/ZentropeError.h"

namespace zentrope::display {

using platform::display::DisplayObject;

namespace {
constexpr const char* ANIM_OBJ = "animObj";
}

Layer::Layer(Movie& movie, const mold::LayerMold& src, LibraryZentrope& library, bool flipbook,
             bool sample, const std::shared_ptr<DisplayObject>& target)
    : _movie(&movie),
      _keyframes(&src.keyframes),
      _numFrames(src.frames()),
      _sample(sample),
      _name(src.name) {
    if (src.keyframes.empty())
        throw mold::ZentropeError("Orrin: no keyframes at " + movie.name() + " movie at layer " +
                                  src.name);
    if (sample)
        flipbook = false;
    bool anyRef = false;
    for (const auto& k : src.keyframes)
        anyRef = anyRef || k.ref.has_value();

    // A layer without any symbol gets one empty sprite and leaves _displays empty, which makes
    // drawFrame and expandBounds return at once.
    if (!flipbook && !anyRef) {
        _emptyDisplay = platform::display::Sprite::create();
        _emptyDisplay->setName(_name);
        movie.addChild(_emptyDisplay);
        _currentDisplay = _emptyDisplay.get();
        return;
    }

    bool targetLayer = sample && target && _name == ANIM_OBJ;
    _displays.reserve(src.keyframes.size());
    for (std::size_t i = 0; i < src.keyframes.size(); ++i) {
        const auto& k = src.keyframes[i];
        // Only the key frame just before is compared: symbols A, A, B, A give displays a1, a1, b,
        // a2. Two neighbours without a symbol also count as equal and share one sprite.
        if (i > 0 && k.ref == src.keyframes[i - 1].ref) {
            _displays.push_back(_displays.back());
            continue;
        }
        Shown shown;
        if (!k.ref) {
            shown.display = platform::display::Sprite::create();
        } else if (targetLayer) {
            shown.display = target;
        } else {
            shown.display = library.createDisplayObject(*k.ref);
            if (!sample)
                Tint::applyToImage(*shown.display, k);
        }
        // The casts are done once here, so that drawing and advancing need only a null test.
        shown.animatable = dynamic_cast<platform::tween::Animatable*>(shown.display.get());
        shown.movie = dynamic_cast<Movie*>(shown.display.get());
        shown.display->setVisible(false);
        movie.addChild(shown.display);
        _displays.push_back(std::move(shown));
    }
    const auto& first = _displays.front();
    first.display->setVisible(true);
    first.display->setName(_name);
    _currentDisplay = first.display.get();
    _currentAnimatable = first.animatable;
}

Layer::~Layer() = default;

void Layer::drawFrame(std::int32_t f) {
    if (_displays.empty())
        return;
    const auto& kfs = *_keyframes;
    auto last = static_cast<std::int32_t>(kfs.size()) - 1;
    // A layer may be shorter than its movie: with 10 frames, frames 0 to 9 are drawn and frame 10
    // hides the display.
    if (f >= _numFrames) {
        if (_currentDisplay)
            _currentDisplay->setVisible(false);
        _keyframeIdx = last;
        _needsKeyframeUpdate = true;
        return;
    }
    // One call may pass several key frames. With indexes 0, 5 and 12, frame 7 stops at the second,
    // since 12 is still ahead.
    while (_keyframeIdx < last && kfs[static_cast<std::size_t>(_keyframeIdx) + 1].index <= f) {
        ++_keyframeIdx;
        _needsKeyframeUpdate = true;
    }
    const Shown& shown = _displays[static_cast<std::size_t>(_keyframeIdx)];
    if (_needsKeyframeUpdate) {
        _needsKeyframeUpdate = false;
        // Key frames that share a display cause no swap, so addedToLayer is not called again for a
        // nested movie.
        if (shown.display.get() != _currentDisplay) {
            if (_currentDisplay) {
                _currentDisplay->setName("");
                _currentDisplay->setVisible(false);
            }
            if (shown.movie)
                shown.movie->addedToLayer();
            _currentDisplay = shown.display.get();
            _currentAnimatable = shown.animatable;
            _currentDisplay->setName(_name);
        }
    }

    const auto& k = kfs[static_cast<std::size_t>(_keyframeIdx)];
    DisplayObject& d = *_currentDisplay;
    // The last key frame has no successor to tween towards, and on a key frame's own index its
    // values apply exactly.
    if (_keyframeIdx == last || f == k.index || !k.tweened) {
        d.setX(k.x);
        d.setY(k.y);
        d.setScaleX(k.scaleX);
        d.setScaleY(k.scaleY);
        d.setSkewX(k.skewX);
        d.setSkewY(k.skewY);
        d.setAlpha(k.alpha);
    } else {
        const auto& n = kfs[static_cast<std::size_t>(_keyframeIdx) + 1];
        double t = static_cast<double>(f - k.index) / k.duration;
        if (k.ease != 0) {
            double w = std::fabs(k.ease);
            // Ease bends t towards a quadratic curve by its absolute value, slow start if
            // positive, slow end if negative. Halfway, t = 0.5: ease 1 gives 0.25, ease -1 gives
            // 0.75, and ease 0.5 gives 0.5 * 0.25 + 0.5 * 0.5 = 0.375.
            double e = k.ease > 0 ? t * t : 1 - (1 - t) * (1 - t);
            t = w * e + (1 - w) * t;
        }
        d.setX(k.x + (n.x - k.x) * t);
        d.setY(k.y + (n.y - k.y) * t);
        d.setScaleX(k.scaleX + (n.scaleX - k.scaleX) * t);
        d.setScaleY(k.scaleY + (n.scaleY - k.scaleY) * t);
        d.setSkewX(k.skewX + (n.skewX - k.skewX) * t);
        d.setSkewY(k.skewY + (n.skewY - k.skewY) * t);
        d.setAlpha(k.alpha + (n.alpha - k.alpha) * t);
    }
    // Pivot and visibility are not tweened. The setVisible call below is also what reveals a
    // display just swapped in, or one hidden past the layer's end.
    d.setPivotX(k.pivotX);
    d.setPivotY(k.pivotY);
    d.setVisible(k.visible);
}

void Layer::advanceTime(double dt) {
    if (!_sample && _currentAnimatable)
        _currentAnimatable->advanceTime(dt);
}

void Layer::setTouchable(bool value) {
    if (_emptyDisplay)
        _emptyDisplay->setTouchable(value);
    // Hidden displays get the flag too, because drawFrame does not set it when it switches.
    for (const auto& s : _displays) {
        if (s.movie)
            s.movie->setTouchable(value);
        else
            s.display->setTouchable(value);
    }
}

void Layer::expandBounds(const DisplayObject* targetSpace, platform::display::Rectangle& result,
                         bool& any) const {
    if (_displays.empty() || !_currentDisplay)
        return;
    if (!(*_keyframes)[static_cast<std::size_t>(_keyframeIdx)].ref)
        return;
    auto b = _currentDisplay->getBounds(targetSpace);
    // The first box replaces result instead of being united with it, so the caller's starting
    // rectangle does not count.
    if (!any) {
        result = b;
        any = true;
    } else {
        result = result.united(b);
    }
}

void Layer::destroy() {
    auto dropOne = [this](const std::shared_ptr<DisplayObject>& d) {
        if (!d)
            return;
        if (_movie)
            _movie->removeChild(d.get());
        d->dispose();
    };
    // A shared display sits in neighbouring entries, so comparing with the previous pointer drops
    // it once: a1, a1, b drops a1, then b.
    const DisplayObject* previous = nullptr;
    for (const auto& s : _displays) {
        if (s.display.get() != previous)
            dropOne(s.display);
        previous = s.display.get();
    }
    dropOne(_emptyDisplay);
    _displays.clear();
    _emptyDisplay.reset();
    // These plain pointers would dangle once the displays are released. With everything cleared, a
    // second destroy finds nothing to drop.
    _currentDisplay = nullptr;
    _currentAnimatable = nullptr;
    _movie = nullptr;
}

}  // namespace zentrope::display
