/*
 * Shows a one-shot explosion that lives as long as its movie. start() builds the effect and hands
 * it to the engine, levelClock advances the movie, and the movie's completion flags the effect for
 * destruction. destroy() then takes the movie off the clock and out of the display tree.
 */
#include "project/location/effects/Explosion1.h"

#include "project/location/Engine.h"
#include "project/location/GameLocation.h"
#include "project/location/LevelLayers.h"
#include "project/location/effects/BoardArt.h"
#include "zentrope/display/Movie.h"

namespace project::location::effects {

Explosion1::Explosion1(platform::display::Point pos) : _pos(pos) {}

std::shared_ptr<Explosion1> Explosion1::start(platform::display::Point pos) {
    // The shared pointer must exist before build(), which calls shared_from_this().
    auto effect = std::make_shared<Explosion1>(pos);
    effect->build();
    if (auto e = effect->engine()) e->addElement(effect);
    return effect;
}

void Explosion1::build() {
    auto* location = loc();
    if (!location) return;
    createContent(location->layers ? location->layers->effect : nullptr, _pos);
    _movie = BoardArt::movie("explosion1");
    if (!_movie) {
        addDelayedCall(location->levelClock, NO_ART_TIME, [this] { onEnd(); });
        return;
    }
    _movie->alignPivot();
    content->addChild(_movie);
    // The effect owns the movie and the movie's event owns the listener, so a strong pointer here
    // would form a cycle that keeps both alive.
    std::weak_ptr<Explosion1> self = std::static_pointer_cast<Explosion1>(shared_from_this());
    if (auto ev = _movie->completeEvent()) {
        ev->addListener([self] {
            if (auto me = self.lock()) me->onEnd();
        });
    }
    _movie->playOnce();
    location->levelClock->add(_movie);
}

void Explosion1::onEnd() {
    if (isDisposed) return;
    setShouldDestroy(true);
}

void Explosion1::destroy() {
    if (isDisposed) return;
    if (_movie) {
        // The movie is stopped and taken off levelClock before it is disposed, so the clock does
        // not advance a disposed movie.
        _movie->stop();
        if (auto* location = loc(); location && location->levelClock)
            location->levelClock->remove(_movie.get());
        _movie->removeFromParent(true);
        _movie.reset();
    }
    View::destroy();
}

}  // namespace project::location::effects
