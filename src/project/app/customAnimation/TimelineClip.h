#pragma once
// Plays one of the timeline effects parsed into the save store (AppData::animations) on a given
// animation clock: one atlas image per drawn layer, each moved by an ImageAnimator.
//
// - Layers are stacked so that the document's first layer ends uppermost; a layer that names no
//   texture or has no key frames draws nothing and gets no image.
// - The animator of the last drawn layer leads: its completions are the clip's onComplete; the
//   others run on and end silently.
// - content is added to no layer: the user places it (and scales it to the board) and removes it.
// - A texture the atlas lacks is logged and its layer left out; a clip that draws nothing at all
//   still completes, at the next advance of its clock after gotoAndPlay, so a user waiting for
//   the end goes on.
// - destroy() stops every image where it stands; no onComplete follows.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orrinFramework/util/EventSender.h"
#include "platform/tween/Juggler.h"
#include "project/abstract/View.h"

namespace platform::display {
class TextureAtlas;
}

namespace project::app::customAnimation {

class ImageAnimator;
struct CustomAnimation;

class TimelineClip : public abstract::View {
    struct Key {};

public:
    // The clock, the atlas of the layers' textures, the timeline's name, the loop flag and the
    // speed factor (greater is faster). A name the save store does not hold fails with
    // "TimelineClip: no timeline '<name>'".
    static std::shared_ptr<TimelineClip> create(
        std::shared_ptr<platform::tween::Juggler> juggler,
        std::shared_ptr<platform::display::TextureAtlas> atlas, const std::string& name,
        bool loop = true, double acc = 1);
    // The same for a record at hand rather than one looked up by name.
    static std::shared_ptr<TimelineClip> create(
        std::shared_ptr<platform::tween::Juggler> juggler,
        std::shared_ptr<platform::display::TextureAtlas> atlas, const CustomAnimation& animation,
        bool loop = true, double acc = 1);

    TimelineClip(Key, std::shared_ptr<platform::tween::Juggler> juggler, bool loop, double acc);
    ~TimelineClip() override;

    // Every layer goes to `frame` and plays on from there.
    void gotoAndPlay(std::int32_t frame);
    // Every layer goes to `frame` and stays there.
    void gotoAndStop(std::int32_t frame);

    // The content's position, in stage units.
    double x() const;
    void setX(double value);
    double y() const;
    void setY(double value);

    // Raised with no argument each time the leading layer passes its last key frame.
    std::shared_ptr<orrinFramework::util::EventSender> onComplete;

    // Destroys the animators, last made first, then the view.
    void destroy() override;

    const std::vector<std::shared_ptr<ImageAnimator>>& imageAnimators() const {
        return _imageAnimators;
    }

private:
    void build(const std::shared_ptr<platform::display::TextureAtlas>& atlas,
               const CustomAnimation& animation);
    void onLeadingComplete();

    std::shared_ptr<platform::tween::Juggler> _juggler;
    bool _loop;
    double _acc;
    std::vector<std::shared_ptr<ImageAnimator>> _imageAnimators;
};

}  // namespace project::app::customAnimation
