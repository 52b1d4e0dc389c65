/*
 * Moves a small projectile by hand, without a tween or a clock: build draws a random launch
 * velocity, and step adds gravity to it and then shifts the piece. Once built, the live position
 * is the content's own x and y, while _pos keeps the launch point. Gravity and launch speed go
 * through adaptSize, so the arc scales with the layout.
 */
#include "project/location/effects/TileTrace.h"

#include <cmath>

#include "Main.h"
#include "platform/display/Image.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/Application.h"
#include "project/location/Engine.h"
#include "project/location/GameLocation.h"
#include "project/location/LevelLayers.h"

namespace project::location::effects {

TileTrace::TileTrace(std::string imageStr, platform::display::Point pos, double rot,
                     double scale)
    : _imageStr(std::move(imageStr)), _pos(pos), _rot(rot), _scale(scale) {}

std::shared_ptr<TileTrace> TileTrace::start(const std::string& imageStr,
                                            platform::display::Point pos, double rot,
                                            double scale) {
    auto piece = std::make_shared<TileTrace>(imageStr, pos, rot, scale);
    piece->build();
    if (auto e = piece->engine()) e->addElement(piece);
    return piece;
}

void TileTrace::build() {
    auto* location = loc();
    createContent(location && location->layers ? location->layers->effect : nullptr, _pos);
    if (const auto& atlas = app().commonAtlas) {
        if (auto texture = atlas->getTexture(_imageStr)) {
            // Top-left corner at the origin, not centred.
            auto image = std::make_shared<platform::display::Image>(texture);
            image->setScale(_scale);
            // _rot is in degrees and setRotation takes radians: 90 becomes pi / 2.
            image->setRotation(_rot * M_PI / 180.0);
            content->addChild(image);
        }
    }
    _gravity = adaptSize(GRAVITY);
    // 0.01745 is close to pi / 180 and turns the drawn degrees into radians.
    const double a = location->getRandomInt(60, 120) * 0.01745;
    const double v = std::trunc(adaptSize(location->getRandomInt(10, 30)));
    _vx = v * std::cos(a);
    // y grows downward, hence the minus sign. At 90 degrees and v = 20 the piece starts at about
    // (0, -20); with a gravity of 1.5 it rises for 13 steps before it comes down.
    _vy = -v * std::sin(a);
}

platform::display::Point TileTrace::position() const {
    return content ? platform::display::Point{content->x(), content->y()} : _pos;
}

void TileTrace::step() {
    if (isDisposed || !content) return;
    _vy += _gravity;
    content->setX(content->x() + _vx);
    content->setY(content->y() + _vy);
    if (content->y() > Main::stageHeight) setShouldDestroy(true);
}

void TileTrace::destroy() {
    if (isDisposed) return;
    View::destroy();
}

}  // namespace project::location::effects
