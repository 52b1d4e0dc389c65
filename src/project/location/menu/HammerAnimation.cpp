/*
 * Plays a hammer swing on one cell and raises an event at the moment of impact. create() builds
 * the view, which sets two things going on the level clock: the strike and the end of the clip.
 * The strike puts out the sounds and particles and then dispatches strikeEvent; the end releases
 * the clip and flags the view for removal.
 */
#include "project/location/menu/HammerAnimation.h"

#include "platform/display/Sprite.h"
#include "project/app/Application.h"
#include "project/app/customAnimation/TimelineClip.h"
#include "project/location/Engine.h"
#include "project/location/GameLocation.h"
#include "project/location/LevelLayers.h"
#include "project/location/effects/BoardArt.h"
#include "project/location/menu/HammerStrikePart.h"
#include "project/sound/SoundAssets.h"

namespace project::location::menu {

HammerAnimation::HammerAnimation(platform::display::Point point)
    : strikeEvent(orrinFramework::util::EventSender::create(this)), _point(point) {}

HammerAnimation::~HammerAnimation() = default;

std::shared_ptr<HammerAnimation> HammerAnimation::create(platform::display::Point point) {
    // weak_from_this() is empty until a shared_ptr owns the object, so the building waits until
    // after the constructor.
    auto hammer = std::make_shared<HammerAnimation>(point);
    hammer->build();
    return hammer;
}

void HammerAnimation::build() {
    auto* level = loc();
    if (!level || !level->levelClock) {
        setShouldDestroy(true);
        return;
    }
    createContent(level->layers ? level->layers->tile : nullptr, _point);
    content->setTouchable(false);
    std::weak_ptr<abstract::Controller> self = weak_from_this();
    const auto& atlas = app().commonAtlas;
    if (atlas) {
        try {
            _clip = app::customAnimation::TimelineClip::create(level->levelClock, atlas,
                                                               "hammerStrikeAnimation", false);
        } catch (const std::exception&) {
            _clip.reset();  // a store without the timeline: the swing keeps its timing unseen
        }
    }
    if (_clip) {
        _clip->content->setScale(level->blockScale);
        content->addChild(_clip->content);
        _clip->onComplete->addListener([self] {
            auto me = std::dynamic_pointer_cast<HammerAnimation>(self.lock());
            if (me && !me->isDisposed)
                me->onClipEnd();
        });
        _clip->gotoAndPlay(0);
    } else {
        // Without a clip the end is timed instead: 53 frames / 60 = 0.883 s, the length the clip
        // would have had.
        addDelayedCall(level->levelClock, FRAMES / 60.0, [this] { onClipEnd(); });
    }
    _strikeCall = addDelayedCall(level->levelClock, STRIKE_TIME, [this] { onStrike(); });
}

void HammerAnimation::onStrike() {
    // Both the delayed call and onClipEnd() come here; _struck lets only the first through, so the
    // hit is raised once.
    if (_struck || isDisposed)
        return;
    _struck = true;
    _strikeCall.reset();
    effects::BoardArt::playSound(sound::assets::MittenMagicS);
    effects::BoardArt::playSound(sound::assets::HammerS);
    if (auto e = engine()) {
        const platform::display::Point at{content->x(), content->y()};
        for (int k = 0; k < PARTS; ++k)
            e->addElement(HammerStrikePart::create(at));
    }
    // Last, because MittenIcon drops its reference and changes the board from inside this
    // dispatch; the sounds and particles are already out by then.
    strikeEvent->dispatch();
}

void HammerAnimation::onClipEnd() {
    if (isDisposed)
        return;
    // The strike always comes first (0.6 s against 0.883 s); should a clock skip past both in
    // one advance, it still comes before the end.
    onStrike();
    if (_clip) {
        _clip->destroy();
        _clip.reset();
    }
    // Takes off the strike call if the clip's end came before it.
    removeAllDelayedCalls();
    setShouldDestroy(true);
}

void HammerAnimation::destroy() {
    if (isDisposed)
        return;
    if (_clip) {
        _clip->destroy();
        _clip.reset();
    }
    strikeEvent->destroy();
    View::destroy();
}

}  // namespace project::location::menu
