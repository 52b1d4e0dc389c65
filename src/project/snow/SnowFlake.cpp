/*
 * Gives one snowflake a random place, size and velocity, then moves it by that velocity at each
 * step(). Once past the bottom or right edge it only dispatches removeEvent; the listener decides
 * when to take it off the layer and destroy it.
 */
#include "project/snow/SnowFlake.h"

#include <cmath>
#include <numbers>

#include "Main.h"
#include "platform/display/Image.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/Application.h"
#include "project/util/MathUtils.h"

namespace project::snow {

using project::util::MathUtils;

std::shared_ptr<SnowFlake> SnowFlake::create(
    const std::shared_ptr<platform::display::DisplayObjectContainer>& layer, bool onTop) {
    auto flake = std::make_shared<SnowFlake>();
    flake->build(layer, onTop);
    return flake;
}

void SnowFlake::build(const std::shared_ptr<platform::display::DisplayObjectContainer>& layer,
                      bool onTop) {
    _layer = layer;
    createContent(layer);
    content->setTouchable(false);  // flakes never take touches
    if (const auto& atlas = app().commonAtlas)
        if (auto texture = atlas->getTexture("snowflake")) {
            auto image = platform::display::Image::create(std::move(texture));
            image->setTouchable(false);
            content->addChild(image);
        }

    const auto stageW = static_cast<std::int32_t>(Main::stageWidth);
    const auto stageH = static_cast<std::int32_t>(Main::stageHeight);
    if (onTop) {
        // Entering flakes may start left of the stage, so that those drifting right also fill its
        // left side.
        content->setX(MathUtils::getRandomInt(static_cast<std::int32_t>(adaptSize(-320)), stageW));
        content->setY(adaptSize(-32));
    } else {
        content->setX(MathUtils::getRandomInt(0, stageW));
        content->setY(MathUtils::getRandomInt(static_cast<std::int32_t>(adaptSize(32)), stageH));
    }
    content->setScale(MathUtils::getRandomInt(5, 10) * 0.1);

    const int f = scaleFactor();
    // Speed grows with the scale factor, in whole numbers: a factor of 2 gives bounds of 1 and 3.
    const double v = MathUtils::getRandomInt(3 * f / 4, 7 * f / 4);
    // The angle keeps the fall within 30 degrees of straight down. 270 gives dx 0 and dy v; 240
    // gives dx 0.5v, to the right, and 300 gives -0.5v, with dy about 0.87v in both.
    const double a = MathUtils::getRandomInt(240, 300) * std::numbers::pi / 180;
    dx = v * std::cos(std::numbers::pi - a);
    dy = -v * std::sin(std::numbers::pi - a);
}

void SnowFlake::step() {
    if (isDisposed || !content)
        return;
    content->setX(content->x() + dx);
    // Only the fall is scaled, so scrolling changes the slant of the path as well as its speed.
    content->setY(content->y() + dy * verticalSpeedMultiplier);
    if (content->y() > Main::stageHeight || content->x() > Main::stageWidth)
        removeEvent->dispatch();
}

void SnowFlake::removeSnowFlake() {
    if (content)
        content->removeFromParent();
}

void SnowFlake::destroy() {
    if (isDisposed)
        return;
    removeEvent->destroy();
    removeSnowFlake();
    View::destroy();
}

}  // namespace project::snow
