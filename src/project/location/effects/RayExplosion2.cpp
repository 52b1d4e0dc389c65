/*
 * Reuses the playback of RayExplosion with another frame prefix; start is written out again
 * because the inherited static one would make a plain RayExplosion.
 */
#include "project/location/effects/RayExplosion2.h"

#include "project/location/Engine.h"

namespace project::location::effects {

RayExplosion2::RayExplosion2(platform::display::Point pos)
    : RayExplosion(pos, "rayEffect2/rayEffect2") {}

std::shared_ptr<RayExplosion2> RayExplosion2::start(platform::display::Point pos) {
    auto effect = std::make_shared<RayExplosion2>(pos);
    effect->build();
    if (auto e = effect->engine()) e->addElement(effect);
    return effect;
}

}  // namespace project::location::effects
