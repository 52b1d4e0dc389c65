#include "project/app/customAnimation/ImageAnimator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/display/DisplayObject.h"

namespace project::app::customAnimation {

namespace {
// Summing 1/60 s frame by frame falls an ulp short of n/60 for some n, which would make a step
// of n frames end one advance late; shortening every step by far less than a frame keeps the
// steps on whole frames of a 60 fps clock.
constexpr double STEP_TOLERANCE = 1e-12;
}  // namespace

ImageAnimator::ImageAnimator(std::shared_ptr<platform::tween::Juggler> juggler,
                             std::shared_ptr<platform::display::DisplayObject> image,
                             std::vector<FrameData> data, bool loop, double acc)
    : onComplete(orrinFramework::util::EventSender::create(this)),
      _data(std::move(data)),
      _image(std::move(image)),
      _juggler(std::move(juggler)),
      _loop(loop),
      _acc(std::isfinite(acc) && acc > 0 ? acc : 1.0) {}

ImageAnimator::~ImageAnimator() {
    // Dropped without destroy(): the step in flight must not outlive its animator on the clock.
    if (_juggler && _tween)
        _juggler->remove(_tween.get());
}

void ImageAnimator::gotoAndPlay(std::int32_t frame) {
    if (isDisposed)
        return;
    position(frame);
    _playing = true;
    playStep();
}

void ImageAnimator::gotoAndStop(std::int32_t frame) {
    if (isDisposed)
        return;
    position(frame);
    _playing = false;
}

void ImageAnimator::destroy() {
    if (isDisposed)
        return;
    stopTweens();
    ++_generation;
    _playing = false;
    _juggler.reset();
    if (onComplete)
        onComplete->destroy();
    Controller::destroy();
}

void ImageAnimator::position(std::int32_t frame) {
    stopTweens();
    ++_generation;
    _startFrameNum = frame;
    const auto n = static_cast<std::int32_t>(_data.size());
    _nextDataIndex = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        if (_data[i].index >= frame) {
            _nextDataIndex = i;
            break;
        }
    }
    if (!_image || n == 0)
        return;
    const FrameData& next = _data[_nextDataIndex];
    if (next.index == frame) {
        apply(*_image, next);
        return;
    }
    // Strictly inside the span of the key frame before: the straight-line blend at that frame.
    if (_nextDataIndex > 0 && next.index > frame) {
        const FrameData& prev = _data[_nextDataIndex - 1];
        const double t =
            prev.duration > 0
                ? std::clamp(static_cast<double>(frame - prev.index) / prev.duration, 0.0, 1.0)
                : 1.0;
        auto mix = [t](double a, double b) { return a + (b - a) * t; };
        FrameData f = next;
        f.x = mix(prev.x, next.x);
        f.y = mix(prev.y, next.y);
        f.alpha = mix(prev.alpha, next.alpha);
        f.scaleX = mix(prev.scaleX, next.scaleX);
        f.scaleY = mix(prev.scaleY, next.scaleY);
        f.skewX = mix(prev.skewX, next.skewX);
        f.skewY = mix(prev.skewY, next.skewY);
        apply(*_image, f);
    }
    // Before the first key frame or past the last one the image stays as it is; the first step
    // then takes key frame 0 at the next advance.
}

double ImageAnimator::stepFrames() const {
    if (_nextDataIndex <= 0)
        return 0;
    const FrameData& prev = _data[_nextDataIndex - 1];
    // Started inside the previous key frame's span: only the rest of it is left.
    const std::int32_t done = _startFrameNum > prev.index ? _startFrameNum - prev.index : 0;
    return std::max(0, prev.duration - done);
}

void ImageAnimator::playStep() {
    if (isDisposed || !_playing || !_juggler || !_image || _data.empty())
        return;
    const FrameData& target = _data[_nextDataIndex];
    const double seconds = std::max(0.0, stepFrames() / FRAME_RATE / _acc - STEP_TOLERANCE);
    const std::uint64_t generation = _generation;
    // Held by the clip through a shared pointer; a late step of a dropped animator is ignored.
    std::weak_ptr<Controller> weak = weak_from_this();
    _tween = _juggler->tween(_image, seconds,
                             {{"x", target.x},
                              {"y", target.y},
                              {"alpha", target.alpha},
                              {"scaleX", target.scaleX},
                              {"scaleY", target.scaleY},
                              {"skewX", target.skewX},
                              {"skewY", target.skewY}},
                             {.onComplete = [weak, generation] {
                                 if (auto self = weak.lock())
                                     static_cast<ImageAnimator&>(*self).onStepEnd(generation);
                             }});
}

void ImageAnimator::onStepEnd(std::uint64_t generation) {
    if (isDisposed || generation != _generation)
        return;
    _tween.reset();
    _startFrameNum = 0;
    ++_nextDataIndex;
    if (_nextDataIndex >= static_cast<std::int32_t>(_data.size())) {
        if (_loop)
            _nextDataIndex = 0;
        else
            _playing = false;
        onComplete->dispatch();
        // A listener may have destroyed the animator or placed it elsewhere.
        if (isDisposed || generation != _generation || !_loop)
            return;
    }
    playStep();
}

void ImageAnimator::stopTweens() {
    if (_juggler && _image)
        _juggler->removeTweens(_image);
    _tween.reset();
}

void ImageAnimator::apply(platform::display::DisplayObject& image, const FrameData& f) {
    image.setX(f.x);
    image.setY(f.y);
    image.setAlpha(f.alpha);
    image.setScaleX(f.scaleX);
    image.setScaleY(f.scaleY);
    image.setSkewX(f.skewX);
    image.setSkewY(f.skewY);
}

}  // namespace project::app::customAnimation
