#pragma once
// Renders the game's sound effects from their recipes (RecipeBook, assets-src/sounds): each
// name has its own short sound (clicks, chimes, whooshes, sparkles, thuds, cracks, jingles);
// the members of a numbered family (Match1S to Match7S, TileOnPlace1S to 6S, ...) differ in
// pitch or grain, so a player hears them apart.
#include <string>

#include "sounds/RecipeBook.h"
#include "sounds/Synth.h"

namespace tools::sounds {

class EffectLibrary {
public:
    // Mono, 44.1 kHz, normalised to the recipe's peak, faded at both ends. Throws
    // std::runtime_error naming the recipe line of a bad parameter.
    static Buffer render(const EffectRecipe& recipe);
    // Throws std::out_of_range when the book has no recipe of that name.
    static Buffer render(const RecipeBook& book, const std::string& name);
};

}  // namespace tools::sounds
