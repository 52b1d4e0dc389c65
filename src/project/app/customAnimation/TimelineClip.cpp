/*
 * Turns a parsed timeline into a stack of images and runs them as one clip. Creation looks the
 * record up if only a name is given, makes the clip, then builds an image and an animator for each
 * drawable layer. From then on the clip only forwards frame commands; the animators move the
 * images on the shared clock. The end of a pass travels back from the first animator made, through
 * onLeadingComplete, to the clip's own onComplete.
 */
#include "project/app/customAnimation/TimelineClip.h"

#include <stdexcept>
#include <utility>

#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/customAnimation/CustomAnimation.h"
#include "project/app/customAnimation/ImageAnimator.h"
#include "project/data/AppData.h"
#include "project/util/ImageUtil.h"

namespace project::app::customAnimation {

std::shared_ptr<TimelineClip> TimelineClip::create(
    std::shared_ptr<platform::tween::Juggler> juggler,
    std::shared_ptr<platform::display::TextureAtlas> atlas, const std::string& name, bool loop,
    double acc) {
    // An absent store and an unknown name end in the same exception.
    auto store = appData();
    auto animation = store ? store->getCustomAnimationByName(name) : nullptr;
    if (!animation)
        throw std::invalid_argument("TimelineClip: no timeline '" + name + "'");
    return create(std::move(juggler), std::move(atlas), *animation, loop, acc);
}

std::shared_ptr<TimelineClip> TimelineClip::create(
    std::shared_ptr<platform::tween::Juggler> juggler,
    std::shared_ptr<platform::display::TextureAtlas> atlas, const CustomAnimation& animation,
    bool loop, double acc) {
    // Without a clock an animator's playStep returns silently, so the clip would never move or
    // complete; the call fails here instead.
    if (!juggler)
        throw std::invalid_argument("TimelineClip: no animation clock for '" + animation.name +
                                    "'");
    auto clip = std::make_shared<TimelineClip>(Key{}, std::move(juggler), loop, acc);
    // Building waits until make_shared has returned: inside the constructor weak_from_this would
    // still be empty and the completion listener could never reach the clip.
    clip->build(atlas, animation);
    return clip;
}

TimelineClip::TimelineClip(Key, std::shared_ptr<platform::tween::Juggler> juggler, bool loop,
                           double acc)
    : onComplete(orrinFramework::util::EventSender::create(this)),
      _juggler(std::move(juggler)),
      _loop(loop),
      _acc(acc) {}

TimelineClip::~TimelineClip() = default;

void TimelineClip::build(const std::shared_ptr<platform::display::TextureAtlas>& atlas,
                         const CustomAnimation& animation) {
    // The loop below adds images to content, so it has to exist first.
    createContent();
    // From the last layer to the first, each on top: the document's first layer ends uppermost.
    for (auto layer = animation.objectData.rbegin(); layer != animation.objectData.rend();
         ++layer) {
        if (layer->name.empty() || layer->frameData.empty())
            continue;
        if (!atlas || !atlas->hasRegion(layer->name)) {
            platform::core::Log::error("TimelineClip", "timeline '" + animation.name +
                                                           "': no texture '" + layer->name +
                                                           "'; the layer is left out");
            continue;
        }
        auto image = util::ImageUtil::createImage(atlas, layer->name);
        auto animator =
            std::make_shared<ImageAnimator>(_juggler, image, layer->frameData, _loop, _acc);
        // The test runs before the push, so only the first animator made gets the listener. With
        // layers A, B and C where C has no texture name, the reversed walk skips C and B leads.
        // The weak pointer avoids a cycle, since the clip owns the animator that holds this
        // listener.
        if (_imageAnimators.empty()) {
            std::weak_ptr<Controller> weak = weak_from_this();
            animator->onComplete->addListener([weak] {
                if (auto self = weak.lock())
                    static_cast<TimelineClip&>(*self).onLeadingComplete();
            });
        }
        _imageAnimators.push_back(std::move(animator));
        content->addChild(image);
    }
}

void TimelineClip::onLeadingComplete() {
    if (!isDisposed)
        onComplete->dispatch();
}

void TimelineClip::gotoAndPlay(std::int32_t frame) {
    if (isDisposed)
        return;
    // Drops a completion still pending from an earlier call, so playing an empty clip twice in a
    // row reports one end, not two.
    removeAllDelayedCalls();
    for (const auto& animator : _imageAnimators)
        animator->gotoAndPlay(frame);
    if (_imageAnimators.empty()) {
        // Nothing to draw: end as a clip of one instant would.
        std::weak_ptr<Controller> weak = weak_from_this();
        addDelayedCall(_juggler, 0, [weak] {
            if (auto self = weak.lock())
                static_cast<TimelineClip&>(*self).onLeadingComplete();
        });
    }
}

void TimelineClip::gotoAndStop(std::int32_t frame) {
    if (isDisposed)
        return;
    removeAllDelayedCalls();
    for (const auto& animator : _imageAnimators)
        animator->gotoAndStop(frame);
}

double TimelineClip::x() const {
    return content ? content->x() : 0.0;
}

void TimelineClip::setX(double value) {
    if (content)
        content->setX(value);
}

double TimelineClip::y() const {
    return content ? content->y() : 0.0;
}

void TimelineClip::setY(double value) {
    if (content)
        content->setY(value);
}

void TimelineClip::destroy() {
    if (isDisposed)
        return;
    // A completion listener may call this in the middle of a step; the step's callback holds its
    // animator by a shared pointer, so clearing the list does not delete it under its own feet.
    for (auto i = _imageAnimators.size(); i-- > 0;)
        _imageAnimators[i]->destroy();
    _imageAnimators.clear();
    onComplete->destroy();
    View::destroy();
}

}  // namespace project::app::customAnimation
