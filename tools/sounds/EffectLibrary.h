#pragma once
// The recipes of the game's 56 sound effects: each name has its own short sound (clicks,
// chimes, whooshes, sparkles, thuds, cracks, jingles), and the members of a numbered family
// (Match1S to Match7S, TileOnPlace1S to 6S, RockBreaking1S to 3S, ColorBomb1S to 4S, Star1S
// to 3S) differ in pitch or grain, so a player hears them apart.
#include <string>

#include "sounds/Synth.h"

namespace tools::sounds {

class EffectLibrary {
public:
    // Mono, 44.1 kHz. Throws std::out_of_range for a name without a recipe.
    static Buffer render(const std::string& name);
};

}  // namespace tools::sounds
