/*
 * Plays a ray as a chain of delayed calls: init builds the picture and starts the wait,
 * onDelayEnded stretches it, onGrown turns it round and calls rayAction, and onRetracted raises
 * removeEvent. Growing and shrinking both take _time, worked out once in init. rayAction is
 * virtual, so a subclass can change what happens at the target while the movement stays here.
 */
#include "project/location/effects/Ray.h"

#include <cmath>
#include <numbers>

#include "platform/display/Image.h"
#include "project/location/GameLocation.h"
#include "project/location/LevelLayers.h"
#include "project/location/effects/BoardArt.h"
#include "project/location/managers/TileManager.h"
#include "project/sound/SoundAssets.h"
#include "project/util/MathUtils.h"

namespace project::location::effects {

Ray::Ray(int i, int j, platform::display::Point startPos, platform::display::Point endPoint,
         double delay)
    : removeEvent(orrinFramework::util::EventSender::create(this)),
      _i(i),
      _j(j),
      _start(startPos),
      _end(endPoint),
      _delay(delay) {}

// forceDelay is read here and nowhere later, so it has to be set before this call.
void Ray::init() {
    auto* location = loc();
    if (!location) return;
    createContent(location->layers ? location->layers->tile : nullptr, _start);
    _distance = static_cast<int>(
        util::MathUtils::getDistance(_start.x, _start.y, _end.x, _end.y));
    _time = _distance / adaptSize(SPEED);
    _picture = BoardArt::centredImage(_imageStr);
    if (_picture) {
        // With the pivot at the left edge the picture stretches away from the start point. A
        // distance of 300 and a picture 150 wide give a full scaleX of 2.
        _picture->setPivotX(0);
        _fullScaleX = _picture->width() > 0 ? _distance / _picture->width() : 0;
        _picture->setScaleX(0);
        content->addChild(_picture);
    }
    // The picture's length points from the start to the end.
    content->setRotation(std::atan2(_end.y - _start.y, _end.x - _start.x));
    if (forceDelay) _delay = FORCED_DELAY;
    addDelayedCall(location->levelClock, _delay, [this] { onDelayEnded(); });
}

void Ray::onDelayEnded() {
    auto* location = loc();
    if (isDisposed || !location) return;
    const int k = location->getRandomInt(0, 3);
    BoardArt::playSound(sound::assets::ColorBombS[static_cast<std::size_t>(k)]);
    // Points less than one unit apart give a distance truncated to 0 and so no time to animate;
    // the next stage runs at once.
    if (_time <= 0) {
        onGrown();
        return;
    }
    if (_picture) location->levelClock->tween(_picture, _time, {{"scaleX", _fullScaleX}});
    addDelayedCall(location->levelClock, _time, [this] { onGrown(); });
}

void Ray::onGrown() {
    auto* location = loc();
    if (isDisposed || !location) return;
    // From the target back to the colour bomb, then retracting into the target.
    content->setPosition(_end.x, _end.y);
    // The half turn lays the picture back over the same line, so scaling it to 0 now pulls it
    // towards the target.
    content->setRotation(content->rotation() + std::numbers::pi);
    rayAction();
    if (isDisposed) return;
    if (_time <= 0) {
        onRetracted();
        return;
    }
    if (_picture) location->levelClock->tween(_picture, _time, {{"scaleX", 0}});
    addDelayedCall(location->levelClock, _time, [this] { onRetracted(); });
}

void Ray::onRetracted() {
    if (isDisposed) return;
    removeEvent->dispatch();
}

void Ray::rayAction() {
    auto* location = loc();
    if (!location || !location->tileManager) return;
    location->tileManager->explodeBonus({{_i, _j}}, false, true);
}

void Ray::destroy() {
    if (isDisposed) return;
    // The tweens are found by the picture's address, so they go before the pointer is released.
    if (auto* location = loc(); location && location->levelClock && _picture)
        location->levelClock->removeTweens(_picture.get());
    _picture.reset();
    View::destroy();
}

}  // namespace project::location::effects
