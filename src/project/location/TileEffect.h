#pragma once
// One request of a tile or a cell for a board effect: the removal's disappearing flash, a ray
// burst, or one falling debris piece. Tiles and cells only describe what they want; the level's
// effect maker (GameLocation::startTileEffect) builds and runs it, so the effects can change
// without touching the pieces that ask for them.
#include <string>

#include "platform/display/Point.h"

namespace project::location {

struct TileEffect {
    enum class Kind {
        // The flash of a removed coloured tile; tileNum says which.
        Disappearing,
        // The burst where a colour-bomb ray removes a tile.
        RayExplosion,
        // A falling debris picture of the common atlas, turned by `rotation` degrees.
        Trace,
    };
    Kind kind = Kind::Trace;
    // Tile-layer units.
    platform::display::Point pos;
    int tileNum = 0;
    std::string picture;
    double rotation = 0;
    double scale = 1;
};

}  // namespace project::location
