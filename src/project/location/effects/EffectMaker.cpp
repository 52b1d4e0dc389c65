/*
 * Hands a tile effect request to the effect class for its kind, passing on just the fields that
 * class takes: a ray burst needs a position alone, while a trace also needs picture, rotation and
 * scale.
 */
#include "project/location/effects/EffectMaker.h"

#include "project/location/effects/RayExplosion.h"
#include "project/location/effects/TileDisappearing.h"
#include "project/location/effects/TileTrace.h"

namespace project::location::effects {

void EffectMaker::start(const TileEffect& effect) {
    switch (effect.kind) {
        case TileEffect::Kind::Disappearing:
            TileDisappearing::start(effect.pos, effect.tileNum);
            break;
        case TileEffect::Kind::RayExplosion:
            RayExplosion::start(effect.pos);
            break;
        case TileEffect::Kind::Trace:
            TileTrace::start(effect.picture, effect.pos, effect.rotation, effect.scale);
            break;
    }
}

}  // namespace project::location::effects
