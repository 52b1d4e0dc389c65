/*
 * Gives a tile its entrance and its lasting glow. build lets the base tile make its content and
 * picture first, then startLook bounces the picture in and plays the timeline. The end of the
 * timeline, or its absence, leads to onAppearingEnded, which replaces the effect with the glow.
 * step turns whichever of the two exists, and destroy stops the tweens before the base tile is
 * taken down.
 */
#include "project/location/bonus/BombTile.h"

#include <numbers>

#include "platform/display/Image.h"
#include "project/app/Application.h"
#include "project/app/customAnimation/TimelineClip.h"
#include "project/location/GameLocation.h"
#include "project/location/effects/BoardArt.h"

namespace project::location::bonus {

namespace {
constexpr double DEG = std::numbers::pi / 180.0;
}

BombTile::BombTile(int i, int j, int tileNum, bool adding) : Tile(i, j, tileNum, adding) {
    isBonus = true;
}

void BombTile::build() {
    Tile::build();
    startLook();
}

void BombTile::startLook() {
    auto* location = loc();
    if (!location || !content || !location->levelClock) return;
    const double s = blockScale();
    const auto& clock = location->levelClock;
    if (tileImage()) {
        // Starts from nothing, so that the tween grows the picture to the block scale.
        tileImage()->setScale(0);
        clock->tween(tileImage(), BOUNCE_TIME, {{"scale", s}},
                     {.transition = "easeOutBounce"});
    }
    const auto& atlas = app().commonAtlas;
    // Without an atlas the look ends here: the bounce runs, but neither effect nor glow follows.
    if (!atlas) return;
    try {
        _appearingEffect = app::customAnimation::TimelineClip::create(clock, atlas, "bonus_eff",
                                                                     false, EFFECT_SPEED);
    } catch (const std::exception&) {
        // Without the timeline the glow comes at once.
        _appearingEffect.reset();
    }
    if (_appearingEffect) {
        _appearingEffect->content->setScale(s);
        content->addChild(_appearingEffect->content);
        // Held weakly because the tile owns the timeline, and a strong capture would keep both
        // alive for good. It also needs a tile already owned by a shared pointer, which is why
        // this runs from build and not from the constructor.
        std::weak_ptr<BombTile> self = std::static_pointer_cast<BombTile>(shared_from_this());
        _appearingEffect->onComplete->addListener([self] {
            if (auto me = self.lock(); me && !me->isDisposed) me->onAppearingEnded();
        });
        _appearingEffect->gotoAndPlay(0);
    } else {
        onAppearingEnded();
    }
}

void BombTile::onAppearingEnded() {
    if (_appearingEffect) {
        // Cleared before the glow is made, so step never turns a finished effect.
        _appearingEffect->destroy();
        _appearingEffect.reset();
    }
    auto* location = loc();
    if (!location || !content) return;
    _loopGlow = effects::BoardArt::centredImage("bonusLoopEffect");
    if (!_loopGlow) return;
    _loopGlow->setScale(GLOW_SCALE * blockScale());
    _loopGlow->setAlpha(0);
    content->addChild(_loopGlow);
    location->levelClock->tween(_loopGlow, BOUNCE_TIME, {{"alpha", 1}});
}

void BombTile::step() {
    // Angles are in radians; 15 degrees a step make a full turn in 24 steps, the glow's 5 degrees
    // in 72.
    if (_appearingEffect && _appearingEffect->content)
        _appearingEffect->content->setRotation(_appearingEffect->content->rotation() + 15 * DEG);
    if (_loopGlow) _loopGlow->setRotation(_loopGlow->rotation() + 5 * DEG);
    Tile::step();
}

void BombTile::destroy() {
    if (isDisposed) return;
    if (_appearingEffect) {
        _appearingEffect->destroy();
        _appearingEffect.reset();
    }
    // Tweens are found by the object's address, so they are removed while the glow and picture are
    // still held.
    if (auto* location = loc(); location && location->levelClock) {
        if (_loopGlow) location->levelClock->removeTweens(_loopGlow.get());
        if (tileImage()) location->levelClock->removeTweens(tileImage().get());
    }
    _loopGlow.reset();
    Tile::destroy();
}

}  // namespace project::location::bonus
