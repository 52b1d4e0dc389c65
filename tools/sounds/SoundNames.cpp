/*
 * Holds two fixed lists of sound names, one for effects and one for music loops, and hands them
 * out by reference. The lists carry names only; EffectLibrary and MusicComposer look a name up in
 * the RecipeBook by exact spelling, case included, so it renders only if a recipe has the same
 * key.
 */
#include "sounds/SoundNames.h"

namespace tools::sounds {

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<std::string>& SoundNames::effects() {
    static const std::vector<std::string> NAMES = {
        "ClickS",
        "DialogAppearingS",
        "DialogAppearing2S",
        "DialogDisappearingS",
        "GateBeginS",
        "GateEndS",
        "ChangeTilesS",
        "BadMoveS",
        "Match1S",
        "Match2S",
        "Match3S",
        "Match4S",
        "Match5S",
        "Match6S",
        "Match7S",
        "DisappearingS",
        "TileOnPlace1S",
        "TileOnPlace2S",
        "TileOnPlace3S",
        "TileOnPlace4S",
        "TileOnPlace5S",
        "TileOnPlace6S",
        "RockBreaking1S",
        "RockBreaking2S",
        "RockBreaking3S",
        "LockBreaking1S",
        "LockBreaking2S",
        "PutBonusS",
        "BombS",
        "ArrowS",
        "ColorBomb1S",
        "ColorBomb2S",
        "ColorBomb3S",
        "ColorBomb4S",
        "MittenMagicS",
        "HammerS",
        "ReplaceFiguresS",
        "StarOnS",
        "StarOffS",
        "TimeBackS",
        "PinkLineS",
        "LevelCompletedS",
        "FailS",
        "Star1S",
        "Star2S",
        "Star3S",
        "AddBoosterS",
        "BuyS",
        "pot_1S",
        "Chest_openingS",
        "Complete_event_levelS",
        "Candy_enrollmentS",
        "LUAppearS",
        "LUKeyS",
        "LUOpenS",
        "LUWingsS",
    };
    return NAMES;
}

// Kept apart from the effects because these names belong to scores in the book's music map and are
// rendered by MusicComposer.
const std::vector<std::string>& SoundNames::music() {
    static const std::vector<std::string> NAMES = {"MenuS", "GamePlayS"};
    return NAMES;
}

}  // namespace tools::sounds
