/*
 * Defines the names by which sounds are looked up: SoundManager::playSound hands them to the
 * library, and MusicManager does so for its tracks, falling back to a music file formed from the
 * name. A name the library lacks raises no error when an effect is played; it is simply silent, so
 * a misspelling here shows up only by ear. The views point at string literals, which live as long
 * as the program, so they can be kept without copying.
 */
#pragma once
// The names of the embedded sound assets: the effects SoundManager plays and the two music
// tracks of MusicManager. Each name is the base name of a file in assets/sounds/.
#include <array>
#include <string_view>

namespace project::sound::assets {

// --- interface -----------------------------------------------------------------------------
inline constexpr std::string_view ClickS = "ClickS";
inline constexpr std::string_view DialogAppearingS = "DialogAppearingS";
// A sound of its own beside DialogAppearingS, not an array element: the caller picks one by name.
inline constexpr std::string_view DialogAppearing2S = "DialogAppearing2S";
inline constexpr std::string_view DialogDisappearingS = "DialogDisappearingS";
inline constexpr std::string_view GateBeginS = "GateBeginS";
inline constexpr std::string_view GateEndS = "GateEndS";

// --- board ---------------------------------------------------------------------------------
inline constexpr std::string_view ChangeTilesS = "ChangeTilesS";
inline constexpr std::string_view BadMoveS = "BadMoveS";
// The numbers in the names start at 1 and the indices at 0: MatchS[0] is "Match1S" and MatchS[6]
// is "Match7S". operator[] does not check the range, so a running count must be limited to 6
// before it is used as an index.
inline constexpr std::array<std::string_view, 7> MatchS = {
    "Match1S", "Match2S", "Match3S", "Match4S", "Match5S", "Match6S", "Match7S"};
inline constexpr std::string_view DisappearingS = "DisappearingS";
// Six entries, one fewer than MatchS, so an index valid there may be out of range here. Taking
// limits from size() keeps callers right when a name is added.
inline constexpr std::array<std::string_view, 6> TileOnPlaceS = {"TileOnPlace1S", "TileOnPlace2S",
                                                                 "TileOnPlace3S", "TileOnPlace4S",
                                                                 "TileOnPlace5S", "TileOnPlace6S"};
// The extent must grow with the list: a larger extent without a new name leaves an empty last
// element, while a surplus name does not compile.
inline constexpr std::array<std::string_view, 3> RockBreakingS = {
    "RockBreaking1S", "RockBreaking2S", "RockBreaking3S"};
// This pair has separate constants, so no index has to be worked out.
inline constexpr std::string_view LockBreaking1S = "LockBreaking1S";
inline constexpr std::string_view LockBreaking2S = "LockBreaking2S";
inline constexpr std::string_view PutBonusS = "PutBonusS";
inline constexpr std::string_view BombS = "BombS";
inline constexpr std::string_view ArrowS = "ArrowS";
inline constexpr std::array<std::string_view, 4> ColorBombS = {"ColorBomb1S", "ColorBomb2S",
                                                               "ColorBomb3S", "ColorBomb4S"};
inline constexpr std::string_view MittenMagicS = "MittenMagicS";
inline constexpr std::string_view HammerS = "HammerS";
inline constexpr std::string_view ReplaceFiguresS = "ReplaceFiguresS";

// --- level interface and dialogs -----------------------------------------------------------
inline constexpr std::string_view StarOnS = "StarOnS";
inline constexpr std::string_view StarOffS = "StarOffS";
inline constexpr std::string_view TimeBackS = "TimeBackS";
inline constexpr std::string_view PinkLineS = "PinkLineS";
inline constexpr std::string_view LevelCompletedS = "LevelCompletedS";
inline constexpr std::string_view FailS = "FailS";
// The digit is part of the name, as in the file; the three are chosen by constant, not by index.
inline constexpr std::string_view Star1S = "Star1S";
inline constexpr std::string_view Star2S = "Star2S";
inline constexpr std::string_view Star3S = "Star3S";
inline constexpr std::string_view AddBoosterS = "AddBoosterS";
inline constexpr std::string_view BuyS = "BuyS";

// --- events --------------------------------------------------------------------------------
inline constexpr std::string_view pot_1S = "pot_1S";
// Underscores and capitals follow the file's base name. SoundManager::stopSound compares names
// exactly, so the same spelling must serve for playing and stopping.
inline constexpr std::string_view Chest_openingS = "Chest_openingS";
inline constexpr std::string_view Complete_event_levelS = "Complete_event_levelS";
inline constexpr std::string_view Candy_enrollmentS = "Candy_enrollmentS";
inline constexpr std::string_view LUAppearS = "LUAppearS";
inline constexpr std::string_view LUKeyS = "LUKeyS";
inline constexpr std::string_view LUOpenS = "LUOpenS";
inline constexpr std::string_view LUWingsS = "LUWingsS";

// --- music ---------------------------------------------------------------------------------
inline constexpr std::string_view MenuS = "MenuS";
inline constexpr std::string_view GamePlayS = "GamePlayS";

}  // namespace project::sound::assets
