#pragma once
// Builds the effects that tiles and cells ask for (the location's tileEffectMaker): the
// disappearing flash of a removed tile, the ray burst, a debris piece.
#include "project/location/TileEffect.h"

namespace project::location::effects {

class EffectMaker {
public:
    EffectMaker() = delete;
    static void start(const TileEffect& effect);
};

}  // namespace project::location::effects
