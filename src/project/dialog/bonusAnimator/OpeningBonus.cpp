/*
 * Builds a bubble from two sibling sprites, the ring below and the booster group above, and
 * animates both by scale. create() builds the parts before it starts the opening, since the tweens
 * need them; a separate delayed call then raises openedEvent. startRemove() works once, drops the
 * tweens still running and raises removeEvent when the group has shrunk. The bubble doesn't
 * destroy itself after that, so this is left to its owner.
 */
#include "project/dialog/bonusAnimator/OpeningBonus.h"

#include <algorithm>

#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/Application.h"
#include "project/util/ImageUtil.h"
#include "project/util/TextUtil.h"

namespace project::dialog::bonusAnimator {

using orrinFramework::motion::MainJuggler;
using platform::display::Sprite;

namespace {
constexpr double BOOSTER_SIDE = 130;
// The badge offsets are in the group's own space, so they grow and shrink with its scale.
constexpr double BADGE_X = 40;
constexpr double BADGE_Y = -98;
constexpr double COUNT_SIZE = 54;
constexpr double COUNT_RIGHT = 3;
// The group goes from 0.38 through 1.8 to 2.14, so a booster fitted to 130 units ends about 278
// units large.
constexpr double GROUP_START = 0.38;
constexpr double GROUP_MIDDLE = 1.8;
constexpr double GROUP_END = 2.14;
// The ring appears at 1.09, overshoots to 2.21 and settles back at 2.0.
constexpr double RING_START = 1.09;
constexpr double RING_PEAK = 2.21;
constexpr double RING_END = 2.0;
// Frame steps of 1/60 s add up a hair short of a whole number of frames: without this margin a
// moment that falls on a frame would slip to the next one.
constexpr double FRAME_MARGIN = 1e-6;
}  // namespace

std::shared_ptr<OpeningBonus> OpeningBonus::create(const std::string& bonusStr,
                                                   std::int32_t count) {
    auto bubble = std::make_shared<OpeningBonus>(bonusStr, count);
    bubble->build();
    // Needs the sprites from build() and, for its weak pointers, an object already owned by a
    // shared_ptr.
    bubble->startOpening();
    return bubble;
}

OpeningBonus::OpeningBonus(std::string bonusStr, std::int32_t count)
    : _bonusStr(std::move(bonusStr)), _count(count) {}

OpeningBonus::~OpeningBonus() = default;

void OpeningBonus::build() {
    createContent();
    const auto& atlas = app().commonAtlas;
    _ring = Sprite::create();
    // If the region is missing, the ring is an empty sprite, and the tweens and events run as
    // usual.
    if (atlas && atlas->hasRegion("snowflake_e1")) {
        auto circle = util::ImageUtil::createCircleFrom4Parts("snowflake_e1", 0, 0);
        circle->alignPivot();
        circle->setPosition(0, 0);
        _ring->addChild(circle);
    }
    _ring->setTouchable(false);
    content->addChild(_ring);

    _group = Sprite::create();
    _group->setTouchable(false);
    if (atlas && atlas->hasRegion(_bonusStr)) {
        auto booster = util::ImageUtil::createImage(atlas, _bonusStr);
        // The larger side decides the scale: 260 by 200 with an adapted side of 130 gives 0.5. A
        // picture without size keeps its own scale, as the division would fail.
        const double side = std::max(booster->width(), booster->height());
        if (side > 0)
            booster->setScale(adaptSize(BOOSTER_SIDE) / side);
        booster->alignPivot();
        booster->setPosition(0, 0);
        _group->addChild(booster);
    }
    if (atlas && atlas->hasRegion("bg_key_ok")) {
        auto badge = util::ImageUtil::createImage(atlas, "bg_key_ok");
        badge->alignPivot();
        badge->setPosition(adaptSize(BADGE_X), adaptSize(BADGE_Y));
        _group->addChild(badge);
    }
    _countTxt = util::TextUtil::createTxt(0, 0, std::to_string(_count), util::TextUtil::ZA_DOD_MAIN,
                                          COUNT_SIZE, "center");
    if (_countTxt) {
        // The text is lifted by half its height to centre it on the badge, and stands 3 units
        // right of the badge's centre, at 43.
        _countTxt->setPosition(adaptSize(BADGE_X + COUNT_RIGHT),
                               adaptSize(BADGE_Y) - _countTxt->height() / 2);
        _group->addChild(_countTxt);
    }
    content->addChild(_group);
}

void OpeningBonus::startOpening() {
    auto& juggler = MainJuggler::get();
    _group->setScale(GROUP_START);
    juggler.tween(_group, GROW_FIRST, {{"scale", GROUP_MIDDLE}});
    // Waits for the first stage to end, so the two never pull at the same scale together: 7
    // frames, then 21, which makes the 28 of OPENING.
    juggler.tween(_group, GROW_SECOND, {{"scale", GROUP_END}}, {.delay = GROW_FIRST});
    // Scale zero hides the ring for the 10 frames of its wait.
    _ring->setScale(0);
    const std::weak_ptr<OpeningBonus> weak =
        std::static_pointer_cast<OpeningBonus>(shared_from_this());
    // onStart makes the ring jump from 0 to 1.09 when the wait is over, so it doesn't have to grow
    // up from nothing.
    juggler.tween(_ring, RING_GROW, {{"scale", RING_PEAK}},
                  {.delay = RING_WAIT, .onStart = [weak] {
                       if (auto self = weak.lock(); self && !self->isDisposed)
                           self->_ring->setScale(RING_START);
                   }});
    // Runs from frame 17 to frame 28, so ring and group come to rest together.
    juggler.tween(_ring, RING_BACK, {{"scale", RING_END}}, {.delay = RING_WAIT + RING_GROW});
    // Timed apart from the tweens so that the opening ends on the same frame however they run.
    juggler.delayCall(
        [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed && !self->_opened) {
                self->_opened = true;
                self->openedEvent->dispatch();
            }
        },
        OPENING - FRAME_MARGIN);
}

void OpeningBonus::startRemove() {
    if (isDisposed || _removing)
        return;
    _removing = true;
    // Opening tweens left running would fight with the removal over the same scale.
    stopTweens();
    auto& juggler = MainJuggler::get();
    juggler.tween(_ring, REMOVAL, {{"scale", 0}, {"alpha", 0}});
    const std::weak_ptr<OpeningBonus> weak =
        std::static_pointer_cast<OpeningBonus>(shared_from_this());
    // Both sprites shrink for the same time, but only this tween has a callback, so removeEvent is
    // raised once.
    juggler.tween(_group, REMOVAL, {{"scale", 0}, {"alpha", 0}}, {.onComplete = [weak] {
                      if (auto self = weak.lock(); self && !self->isDisposed)
                          self->removeEvent->dispatch();
                  }});
}

void OpeningBonus::stopTweens() {
    auto& juggler = MainJuggler::get();
    // Either sprite is null until build() has run, and destroy() may come before that.
    if (_group)
        juggler.removeTweens(_group);
    if (_ring)
        juggler.removeTweens(_ring);
}

void OpeningBonus::destroy() {
    if (isDisposed)
        return;
    stopTweens();
    openedEvent->destroy();
    removeEvent->destroy();
    View::destroy();
}

}  // namespace project::dialog::bonusAnimator
