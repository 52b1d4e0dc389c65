/*
 * Schedules a whole sparkle in one go on the level clock: build lays out growth, spin, colour
 * change, fade and removal as timed items that share the same initial delay. The tile is held
 * weakly, so a waiting sparkle does not keep a removed tile alive. destroy takes the content's
 * tweens off the clock before the view goes.
 */
#include "project/location/effects/ShufflingElement.h"

#include <numbers>

#include "project/location/Engine.h"
#include "project/location/GameLocation.h"
#include "project/location/LevelLayers.h"
#include "project/location/Tile.h"
#include "project/location/effects/BoardArt.h"

namespace project::location::effects {

ShufflingElement::ShufflingElement(std::shared_ptr<Tile> tile, double delay)
    : _tile(std::move(tile)), _delay(delay) {}

std::shared_ptr<ShufflingElement> ShufflingElement::start(std::shared_ptr<Tile> tile,
                                                          double delay) {
    auto effect = std::make_shared<ShufflingElement>(std::move(tile), delay);
    effect->build();
    if (auto e = effect->engine()) e->addElement(effect);
    return effect;
}

void ShufflingElement::build() {
    auto* location = loc();
    auto tile = _tile.lock();
    if (!location || !tile) return;
    createContent(location->layers ? location->layers->effect : nullptr, tile->pos);
    if (auto picture = BoardArt::centredImage("shufflingEffect")) {
        picture->setScale(blockScale());
        content->addChild(picture);
    }
    // Zero scale keeps the sparkle unseen during the delay and is where the growth starts.
    content->setScale(0);
    const auto& clock = location->levelClock;
    addDelayedCall(clock, _delay + 0.6 * TIME, [this] {
        if (auto t = _tile.lock(); t && !t->isDisposed) t->refreshColor();
    });
    // One full turn while it grows: the turn follows the (linear) growth.
    const double s = 4 * blockScale();
    std::weak_ptr<platform::display::Sprite> sparkle = content;
    clock->tween(content, TIME, {{"scale", s}},
                 {.delay = _delay, .onUpdate = [sparkle, s] {
                      // The angle comes from the current scale, not from a second tween: at half
                      // the final scale it is pi, at the full scale 2 pi.
                      if (auto c = sparkle.lock())
                          c->setRotation(2 * std::numbers::pi * (c->scale() / s));
                  }});
    // The fade begins with the colour change and ends 0.36 s after the delay, 0.04 s before the
    // effect asks to be removed.
    clock->tween(content, 0.3 * TIME, {{"alpha", 0}}, {.delay = _delay + 0.6 * TIME});
    addDelayedCall(clock, _delay + TIME, [this] { setShouldDestroy(true); });
}

void ShufflingElement::destroy() {
    if (isDisposed) return;
    if (auto* location = loc(); location && location->levelClock && content)
        location->levelClock->removeTweens(content.get());
    View::destroy();
}

}  // namespace project::location::effects
