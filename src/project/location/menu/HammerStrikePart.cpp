/*
 * Builds one particle of the strike burst from random draws and moves it until it has faded. The
 * velocity is fixed once while building; each step() then adds it to the position, lowers the
 * alpha and flags the particle for removal at the end.
 */
#include "project/location/menu/HammerStrikePart.h"

#include <cmath>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/Application.h"
#include "project/location/GameLocation.h"
#include "project/location/LevelLayers.h"

namespace project::location::menu {

namespace {
constexpr double RADIANS_PER_DEGREE = 0.01745;
}

std::shared_ptr<HammerStrikePart> HammerStrikePart::create(platform::display::Point point) {
    auto part = std::make_shared<HammerStrikePart>(point);
    part->build();
    return part;
}

void HammerStrikePart::build() {
    auto* level = loc();
    createContent(level && level->layers ? level->layers->effect : nullptr, _point);
    content->setTouchable(false);
    // A draw of 15 to 30 gives 1.5 to 3 times the block scale.
    const double size = level ? 0.1 * level->getRandomInt(15, 30) * level->blockScale : 1;
    const double direction = (level ? level->getRandomInt(0, 360) : 0) * RADIANS_PER_DEGREE;
    const int speed =
        speedFor(level ? level->getRandomInt(5, 10) : 5,
                 orrinFramework::util::DeviceAdapt::scaleFactor());
    _vx = speed * std::cos(direction);
    // Screen y grows downward, so the sign is turned: a direction of 90 degrees flies up.
    _vy = -speed * std::sin(direction);
    const auto& atlas = app().commonAtlas;
    if (auto texture = atlas ? atlas->getTexture("strikeTrace") : nullptr) {
        auto image = platform::display::Image::create(std::move(texture));
        image->alignPivot();
        image->setScale(size);
        content->addChild(image);
    }
}

void HammerStrikePart::step() {
    if (isDisposed || shouldDestroy() || !content)
        return;
    content->setX(content->x() + _vx);
    content->setY(content->y() + _vy);
    content->setAlpha(content->alpha() - FADE);
    // Along the flight: particles flying left and right lie along the same line.
    content->setRotation(_vx != 0 ? std::atan(_vy / _vx) : std::atan2(_vy, 0.0));
    // From alpha 1, step 32 leaves 0.04 and step 33 leaves 0.01, which ends it before the alpha
    // could go negative.
    if (content->alpha() <= FADE)
        setShouldDestroy(true);
}

}  // namespace project::location::menu
