/*
 * Runs two independent animations where a tile was removed, plus one timer that ends the effect.
 * build tweens the flash in two chained stages and the burst in a single tween, both starting at
 * once. start builds the effect first and then adds it to the engine, and destroy clears whatever
 * tweens are still running.
 */
#include "project/location/effects/TileDisappearing.h"

#include "project/location/Engine.h"
#include "project/location/GameLocation.h"
#include "project/location/LevelLayers.h"
#include "project/location/TileFactory.h"
#include "project/location/effects/BoardArt.h"
#include "project/location/effects/TileDisappearingMap.h"
#include "zentrope/display/StaticMovie.h"

namespace project::location::effects {

TileDisappearing::TileDisappearing(platform::display::Point pos, int colorNum)
    : _pos(pos), _colorNum(colorNum) {}

std::shared_ptr<TileDisappearing> TileDisappearing::start(platform::display::Point pos,
                                                          int colorNum) {
    auto effect = std::make_shared<TileDisappearing>(pos, colorNum);
    effect->build();
    if (auto e = effect->engine()) e->addElement(effect);
    return effect;
}

void TileDisappearing::build() {
    auto* location = loc();
    if (!location) return;
    createContent(location->layers ? location->layers->tile : nullptr, _pos);
    const double s = blockScale();
    const auto& clock = location->levelClock;

    _flash = BoardArt::centredImage(TileFactory::getWhiteDisappearingByNum(_colorNum));
    if (_flash) {
        _flash->setScale(1.32 * s);
        content->addChild(_flash);
        // The completion handler holds the flash weakly, so the second stage starts only if the
        // flash still exists.
        std::weak_ptr<platform::display::DisplayObject> flash = _flash;
        clock->tween(_flash, TIME1, {{"scale", 3.4 * s}},
                     {.onComplete = [flash, clock, s] {
                         // The stages last 4/60 s and 9/60 s; the flash keeps its opacity through
                         // the first and loses it in the second.
                         if (auto f = flash.lock())
                             clock->tween(f, TIME2, {{"scale", 4.4 * s}, {"alpha", 0}});
                     }});
    }

    if (auto burst = BoardArt::staticMovie(
            TileDisappearingMap::getDisappearingStrByNum(_colorNum))) {
        burst->alignPivot();
        _burst = burst;
    }
    if (_burst) {
        _burst->setScale(0.6 * s);
        // Added after the flash, so it is drawn on top of it.
        content->addChild(_burst);
    }
    // Starts together with the flash and outlasts it by TIME3, a third of a second.
    if (_burst) clock->tween(_burst, TIME1 + TIME2 + TIME3, {{"scale", 2 * s}, {"alpha", 0}});
    // The effect's length is the burst's, with or without its picture.
    addDelayedCall(clock, TIME1 + TIME2 + TIME3, [this] { setShouldDestroy(true); });
}

void TileDisappearing::destroy() {
    if (isDisposed) return;
    // Both pictures serve here as keys to their tweens, so the pointers are released afterwards.
    if (auto* location = loc(); location && location->levelClock) {
        if (_flash) location->levelClock->removeTweens(_flash.get());
        if (_burst) location->levelClock->removeTweens(_burst.get());
    }
    _flash.reset();
    _burst.reset();
    View::destroy();
}

}  // namespace project::location::effects
