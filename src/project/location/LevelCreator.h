#pragma once
// Builds the level in play into the running location, all in its constructor (it is not kept),
// in this order: rules hub, in-level menu, cells, frame, colours (pass 1), tiles (pass 2),
// touch manager and tile changer, hint manager, the two board sounds, the hub's init, the
// board's placement, the level's start tip.
//
// Colours: levels 1 to 4 take their preset grids (places beyond a preset draw at random),
// every other level draws uniformly from 1 to 6; then every colour is drawn again while it
// equals both places above or both places to its left, so no board starts with a line of three.
// Bonus tiles placed by the level are never redrawn.
#include <array>
#include <string>
#include <vector>

#include "project/location/BaseLevelCreator.h"

namespace project::data {
class AppData;
}

namespace project::location {

class LevelCreator : public BaseLevelCreator {
public:
    using Codes = std::vector<std::vector<std::string>>;
    using Preset = std::vector<std::vector<int>>;

    // The grid of the level being played, read from the save store's lookups.
    LevelCreator();
    // That grid of cell codes.
    explicit LevelCreator(const Codes& codes);

    // The preset colours of levels 1 to 4 (rows from the top); empty for other levels.
    static const Preset& presetFor(int levelNum);
    // A cell code as a whole number; a piece that is not one is 0.
    static int codeOf(const std::string& text);
    // The tip that level's start shows (0: none) with these seen flags.
    static int startTipFor(int levelNum, const data::AppData& data);

private:
    void build(const Codes& codes);
    void createTileManager();
    void createGameMenu();
    // The touch input hands the cell of a tap to the armed hammer or bomb.
    void createCells();
    void colorPass1(int levelNum);
    void tilesPass2();
    void createHintManager();
    void createSounds();
    void initTileManager();
    void createStartTip();
    // The board's, the menu's and the countdown's hooks to the tutorial tips.
    void connectTips();

    std::vector<std::vector<int>> _codes;
    int _rows = 0;
    int _columns = 0;
};

}  // namespace project::location
