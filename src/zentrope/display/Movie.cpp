/*
 * Plays a stack of layers through frames by elapsed time. On a tick, advanceTime adds to the play
 * time and derives a frame from it; updateFrame draws that frame in the layers and passLabels
 * raises the labels passed on the way. Building and goTo use the same updateFrame with a dt of 0,
 * which marks a jump. Listeners run in the middle of this, so a jump they ask for is parked in
 * _pendingFrame and disposal is checked again after they return.
 */
#include "zentrope/display/Movie.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/display/Event.h"
#include "zentrope/display/Layer.h"
#include "zentrope/mold/ZentropeError.h"

namespace zentrope::display {

using mold::ZentropeError;
using orrinFramework::util::EventSender;

namespace {
// to_chars writes the shortest text that reads back as the same double, so 0.1 stays "0.1" where
// std::to_string gives "0.100000"; 64 characters are ample for that.
std::string numberText(double v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}
}  // namespace

// 1. Making ------------------------------------------------------------------------------------

Movie::Movie()
    : _labelPassed(EventSender::create(this)), _completeEvent(EventSender::create(this)) {}

// Defaulted here, where Layer is a complete type, as the vector of unique_ptr needs.
Movie::~Movie() = default;

std::shared_ptr<Movie> Movie::create(std::shared_ptr<const mold::MovieMold> src, double frameRate,
                                     LibraryZentrope& library) {
    auto movie = std::make_shared<Movie>();
    movie->build(std::move(src), frameRate, library, false, nullptr);
    return movie;
}

void Movie::build(std::shared_ptr<const mold::MovieMold> src, double frameRate,
                  LibraryZentrope& library, bool sample,
                  const std::shared_ptr<platform::display::DisplayObject>& target) {
    setName(src->id);
    _frameRate = frameRate;
    // This points into the record, which _src keeps alive from the end of build on.
    _labels = &src->labels;
    // A flipbook uses just its first layer; a sample movie takes the general path even if its
    // record is a flipbook.
    bool flipbook = !sample && src->flipbook();
    if (flipbook) {
        _layers.push_back(std::make_unique<Layer>(*this, src->layers.front(), library, true));
        _numFrames = _layers.front()->numFrames();
    } else {
        for (const auto& l : src->layers) {
            _layers.push_back(std::make_unique<Layer>(*this, l, library, false, sample, target));
            _numFrames = std::max(_numFrames, _layers.back()->numFrames());
        }
    }
    _duration = _numFrames / _frameRate;
    _src = std::move(src);
    // _frame is still NO_FRAME, so frame 0 counts as a change and gets drawn.
    updateFrame(0, 0);
    addEventListener(platform::display::Event::REMOVED_FROM_STAGE, this,
                     [this](platform::display::Event&) { requestRemovalFromClock(); });
}

// 2. State and labels --------------------------------------------------------------------------

std::int32_t Movie::getFrameForLabel(std::string_view label) const {
    if (!_labels)
        return NO_FRAME;
    for (std::size_t f = 0; f < _labels->size(); ++f)
        for (const auto& l : (*_labels)[f])
            if (l == label)
                return static_cast<std::int32_t>(f);
    return NO_FRAME;
}

void Movie::removeCompleteEvent() {
    if (_completeEvent) {
        _completeEvent->removeAllListeners();
        _completeEvent->destroy();
    }
    _completeEvent = nullptr;
}

// 3. Play control ------------------------------------------------------------------------------

std::int32_t Movie::resolve(const MoviePosition& position) const {
    if (position.isFrame()) {
        auto f = position.frame();
        // Clamping keeps a huge frame out of range: 4294967296 cut to 32 bits would become the
        // valid frame 0, but clamped it is 2147483647 and goTo rejects it.
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(f, INT32_MIN, INT32_MAX));
    }
    if (position.isLabel()) {
        auto f = getFrameForLabel(position.label());
        if (f == NO_FRAME)
            throw ZentropeError("No such label '" + position.label() + "'");
        return f;
    }
    throw ZentropeError("Movie position must be an int frame or String label");
}

// A movie already on its stop frame stays stopped, and completeEvent is not raised, since that
// happens only in advanceTime. The stop frame survives the end of a play; loop clears it.
Movie& Movie::play() {
    _state = (_frame == _stopFrame) ? STOPPED : PLAYING;
    return *this;
}

Movie& Movie::stop() {
    _state = STOPPED;
    return *this;
}

Movie& Movie::playChildrenOnly() {
    _state = PLAYING_CHILDREN_ONLY;
    return *this;
}

Movie& Movie::loop() {
    _state = PLAYING;
    _stopFrame = NO_FRAME;
    return *this;
}

Movie& Movie::stopAt(const MoviePosition& position) {
    _stopFrame = resolve(position);
    return *this;
}

Movie& Movie::playTo(const MoviePosition& position) {
    // The stop frame must be set first because play compares the current frame with it.
    stopAt(position);
    return play();
}

Movie& Movie::playOnce() {
    return playTo(MoviePosition(LAST_FRAME));
}

Movie& Movie::goTo(const MoviePosition& position) {
    updateFrame(resolve(position), 0);
    return *this;
}

void Movie::addedToLayer() {
    if (!isBuilt())
        return;
    // Raises the labels of frame 0 even if that frame is already showing, since updateFrame then
    // skips only the drawing. Play state and stop frame stay as they are.
    goTo(0);
    _skipAdvanceTime = true;
}

// 4. Clock tick --------------------------------------------------------------------------------

void Movie::advanceTime(double dt) {
    // NaN needs its own test because NaN < 0 is false, and one NaN would spoil _playTime for good.
    if (dt < 0 || std::isnan(dt))
        throw ZentropeError("Invalid time [dt=" + numberText(dt) + "]");
    if (_skipAdvanceTime) {
        _skipAdvanceTime = false;
        return;
    }
    if (_state == STOPPED || !isBuilt())
        return;
    bool stoppedNow = false;
    // A movie with a single frame has nothing to step, but its layers still get the tick below.
    if (_state == PLAYING && _numFrames > 1) {
        _playTime += dt;
        // The time before wrapping is kept for the stop test. With 10 frames at 10 per second,
        // 0.85 + 0.4 gives 1.25, which wraps to 0.25 and frame 2.
        double unwrapped = _playTime;
        if (_playTime >= _duration)
            _playTime = std::fmod(_playTime, _duration);
        // The clamp keeps rounding in the product from yielding a frame one past the last.
        auto newFrame = static_cast<std::int32_t>(std::clamp(
            std::trunc(_playTime * _frameRate), 0.0, static_cast<double>(_numFrames - 1)));
        if (_stopFrame != NO_FRAME) {
            // Frames left to the stop, going round the end if it lies behind: from frame 8 of 10
            // to stop frame 2 that is 10 - 8 + 2 = 4. An unwrapped time of 1.25 at 10 per second
            // has gone 12 - 8 = 4, so the play stops. A longer tick is pinned to the stop frame
            // too.
            std::int64_t toGo = _frame <= _stopFrame
                                    ? static_cast<std::int64_t>(_stopFrame) - _frame
                                    : static_cast<std::int64_t>(_numFrames) - _frame + _stopFrame;
            double goneReal = std::trunc(unwrapped * _frameRate) - _frame;
            if (goneReal >= static_cast<double>(toGo)) {
                _state = STOPPED;
                newFrame = _stopFrame;
            }
        }
        updateFrame(newFrame, dt);
        if (isDisposed())
            return;
        // STOPPED here means the stop frame was reached or a label listener called stop; both
        // raise completeEvent.
        if (_state == STOPPED) {
            stoppedNow = true;
            onPlayStopped();
            if (_completeEvent)
                _completeEvent->dispatch();
            if (isDisposed())
                return;
        }
    }
    // The tick that ends the play still reaches the layers, so nested content gets its full dt.
    if (_state != STOPPED || stoppedNow)
        for (auto& layer : _layers)
            layer->advanceTime(dt);
}

void Movie::updateFrame(std::int32_t n, double dt) {
    if (n < 0 || n >= _numFrames)
        throw ZentropeError("Invalid frame [frame=" + std::to_string(n) + " validRange=0-" +
                            std::to_string(_numFrames - 1) + "]");
    // Reached when a label listener jumps during the pass below. The frame is held, a later jump
    // overwrites it, and an invalid one has already thrown to the listener.
    if (_isUpdatingFrame) {
        _pendingFrame = n;
        return;
    }
    _isUpdatingFrame = true;
    _pendingFrame = NO_FRAME;
    bool isGoTo = dt <= 0;
    // A smaller frame number shows a wrap or a jump back; the dt test catches a tick so long that
    // it goes round and lands on the same or a later frame.
    bool wrapped = dt >= _duration || n < _frame;
    std::int32_t old = _frame;
    if (n != _frame) {
        if (wrapped)
            for (auto& layer : _layers)
                layer->movieLooped();
        for (auto& layer : _layers)
            layer->drawFrame(n);
    }
    // Set before the labels are raised, so a listener reads the new frame.
    _frame = n;
    // A jump moves the clock to the start of the frame: frame 15 at 30 per second gives 0.5.
    if (isGoTo)
        _playTime = n / _frameRate;

    if (isGoTo) {
        passLabels(n, 1);
    } else {
        std::int32_t from = old + 1;
        if (from >= _numFrames)
            from = 0;
        // Labels of skipped frames are raised too. From frame 8 to 2 of 10 the count is -6 + 10 =
        // 4, covering frames 9, 0, 1 and 2.
        std::int64_t count = static_cast<std::int64_t>(n) - old;
        if (wrapped)
            count += _numFrames;
        passLabels(from, static_cast<std::int32_t>(std::max<std::int64_t>(count, 0)));
    }
    _isUpdatingFrame = false;
    // The held jump runs once the flag is down, or it would only be parked again.
    if (_pendingFrame != NO_FRAME && !isDisposed()) {
        std::int32_t pending = _pendingFrame;
        updateFrame(pending, 0);
    }
}

void Movie::passLabels(std::int32_t from, std::int32_t count) {
    if (!_labels || _labels->empty())
        return;
    std::int32_t f = from;
    for (std::int32_t i = 0; i < count; ++i) {
        // The label table may be shorter than the movie; frames beyond it have no labels.
        if (f >= 0 && static_cast<std::size_t>(f) < _labels->size()) {
            for (const auto& label : (*_labels)[static_cast<std::size_t>(f)]) {
                // Tested for each label because a listener may dispose the movie, which nulls the
                // sender.
                if (!_labelPassed)
                    return;
                _labelPassed->dispatch(std::any(label));
                // A held jump drops the remaining labels of this pass.
                if (_pendingFrame != NO_FRAME || isDisposed())
                    return;
            }
        }
        if (++f >= _numFrames)
            f = 0;
    }
}

// 5. Display -----------------------------------------------------------------------------------

platform::display::Rectangle Movie::getBounds(
    const platform::display::DisplayObject* targetSpace) const {
    platform::display::Rectangle result;
    bool any = false;
    for (const auto& layer : _layers)
        layer->expandBounds(targetSpace, result, any);
    if (any)
        return result;
    auto p = getTransformationMatrix(targetSpace).transformPoint(0, 0);
    return {p.x, p.y, 0, 0};
}

void Movie::setTouchable(bool value) {
    for (auto& layer : _layers)
        layer->setTouchable(value);
    DisplayObject::setTouchable(value);
}

// Safe to repeat. The senders go first, so nothing is raised while the layers are destroyed, last
// to first.
void Movie::dispose() {
    if (isDisposed())
        return;
    if (_labelPassed) {
        _labelPassed->removeAllListeners();
        _labelPassed->destroy();
        _labelPassed = nullptr;
    }
    removeCompleteEvent();
    for (auto it = _layers.rbegin(); it != _layers.rend(); ++it)
        (*it)->destroy();
    Sprite::dispose();
}

}  // namespace zentrope::display
