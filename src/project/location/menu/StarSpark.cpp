/*
 * Flies small stars to or from a star's place on the countdown bar. burst() draws a random whole
 * angle for each spark and hands the spark to the engine, while start() turns that angle into a
 * second point and picks which of the two ends comes first. The tween on the level clock moves and
 * fades the content, then raises the destroy flag; destroy() takes the tween off again when the
 * spark goes earlier.
 */
#include "project/location/menu/StarSpark.h"

#include <cmath>
#include <numbers>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/Application.h"
#include "project/location/Engine.h"
#include "project/location/GameLocation.h"
#include "project/location/menu/StarIn.h"
#include "project/location/menu/StarOut.h"

namespace project::location::menu {

void StarSpark::burst(const std::shared_ptr<platform::display::DisplayObjectContainer>& bar,
                      double position, bool inward) {
    auto* level = GameLocation::instance();
    if (!level || !level->engine || level->isDestroying)
        return;
    // Still design units, which start() scales to the screen: the star place 452 gives the point
    // (384, 28).
    const platform::display::Point point{position - 68, 28};
    for (int k = 0; k < COUNT; ++k) {
        const double angle = level->getRandomInt(0, 360);
        std::shared_ptr<StarSpark> spark;
        if (inward)
            spark = StarIn::create(bar, point, angle);
        else
            spark = StarOut::create(bar, point, angle);
        level->engine->addElement(spark);
    }
}

StarSpark::StarSpark(bool inward, double angleDegrees) : _inward(inward), _angle(angleDegrees) {}

void StarSpark::start(const std::shared_ptr<platform::display::DisplayObjectContainer>& bar,
                      platform::display::Point sparkPoint) {
    // At 90 degrees the far end lies 100 design units along +y from the point; an inward spark
    // starts there, an outward one ends there.
    const double radians = _angle * std::numbers::pi / 180;
    const platform::display::Point at{adaptSize(sparkPoint.x), adaptSize(sparkPoint.y)};
    const platform::display::Point away{at.x + adaptSize(DISTANCE) * std::cos(radians),
                                        at.y + adaptSize(DISTANCE) * std::sin(radians)};
    const auto from = _inward ? away : at;
    const auto to = _inward ? at : away;
    createContent(bar, from);
    content->setAlpha(_inward ? 0 : 1);
    const auto& atlas = app::Application::instance().commonAtlas;
    if (auto texture = atlas ? atlas->getTexture("progressStar0001") : nullptr) {
        auto star = platform::display::Image::create(std::move(texture));
        star->alignPivot();
        star->setScale(0.5);
        content->addChild(star);
    }
    auto* level = loc();
    // The tween's end is what retires a spark, so without a level clock it must ask for its
    // removal here or it would stay.
    if (!level || !level->levelClock) {
        setShouldDestroy(true);
        return;
    }
    std::weak_ptr<abstract::Controller> self = weak_from_this();
    level->levelClock->tween(content, TIME, {{"x", to.x}, {"y", to.y}, {"alpha", _inward ? 1.0 : 0.0}},
                             {.onComplete = [self] {
                                 if (auto me = self.lock(); me && !me->isDisposed)
                                     me->setShouldDestroy(true);
                             }});
}

void StarSpark::destroy() {
    if (isDisposed)
        return;
    // The tween is keyed by the content's address, so it is removed before the base class tears
    // the view down.
    if (auto* level = loc(); level && level->levelClock && content)
        level->levelClock->removeTweens(platform::tween::TweenKey(content.get()));
    View::destroy();
}

}  // namespace project::location::menu
