#pragma once
// Moves one image through the key frames of one timeline layer: a linear tween on the given
// animation clock from each key frame to the next, counted at 60 frames per second and sped up
// by `acc`. Each step lasts the duration of the key frame it leaves; the step towards the first
// key frame takes no time, so a pass begins with the first key frame's values at the next advance
// of the clock. Passing the last key frame raises onComplete; a looping animator then starts the
// next pass at once, one that does not loop stops and keeps the last key frame's values.
//
// destroy() takes the image's tweens off the clock and ends every step and event for good.
// Made with std::make_shared: the steps find their animator through a weak pointer.
#include <cstdint>
#include <memory>
#include <vector>

#include "orrinFramework/util/EventSender.h"
#include "platform/tween/Juggler.h"
#include "project/abstract/Controller.h"
#include "project/app/customAnimation/CustomAnimation.h"

namespace platform::display {
class DisplayObject;
}

namespace project::app::customAnimation {

class ImageAnimator : public abstract::Controller {
public:
    // The clock, the image, the layer's key frames (copied: read only), the loop flag and the
    // speed factor (greater is faster; 0 or less counts as 1).
    ImageAnimator(std::shared_ptr<platform::tween::Juggler> juggler,
                  std::shared_ptr<platform::display::DisplayObject> image,
                  std::vector<FrameData> data, bool loop = true, double acc = 1);
    ~ImageAnimator() override;

    // Places the image at `frame` and plays on from there.
    void gotoAndPlay(std::int32_t frame);
    // Places the image at `frame` and holds it there.
    void gotoAndStop(std::int32_t frame);

    void destroy() override;

    // Raised with no argument each time the image passes the last key frame.
    std::shared_ptr<orrinFramework::util::EventSender> onComplete;

    // What the animator stands at (tools and tests).
    std::int32_t nextDataIndex() const { return _nextDataIndex; }
    std::int32_t startFrameNum() const { return _startFrameNum; }
    bool isPlaying() const { return _playing; }
    const std::shared_ptr<platform::display::DisplayObject>& image() const { return _image; }

    // A step of n frames lasts n / FRAME_RATE / acc seconds.
    static constexpr double FRAME_RATE = 60;

private:
    void position(std::int32_t frame);
    void playStep();
    void onStepEnd(std::uint64_t generation);
    void stopTweens();
    // The length of the step towards key frame _nextDataIndex, in frames.
    double stepFrames() const;
    static void apply(platform::display::DisplayObject& image, const FrameData& f);

    std::vector<FrameData> _data;
    std::shared_ptr<platform::display::DisplayObject> _image;
    std::shared_ptr<platform::tween::Juggler> _juggler;
    bool _loop;
    double _acc;
    std::int32_t _nextDataIndex = 0;
    std::int32_t _startFrameNum = 0;
    bool _playing = false;
    // Each positioning starts a new generation; a step of an older one ends silently.
    std::uint64_t _generation = 0;
    std::shared_ptr<platform::tween::Tween> _tween;
};

}  // namespace project::app::customAnimation
