/*
 * Turns a grid of cell codes into a board on the running location, in one run from the
 * constructor. build parses the text into _codes; from these createCells makes the cells and
 * colorPass1 fills a grid of tile values, which tilesPass2 corrects and turns into tiles. The
 * steps share these grids and the level's own pointers, so later ones rely on what earlier ones
 * stored: the matrices exist before they are filled, and the tip hooks go last because they attach
 * to managers and menu parts made before.
 */
#include "project/location/LevelCreator.h"

#include <charconv>

#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/location/BackMatrix.h"
#include "project/location/BackTile.h"
#include "project/location/BackTilesInfo.h"
#include "project/location/Engine.h"
#include "project/location/GameLocation.h"
#include "project/location/RockBreakingSound.h"
#include "project/location/Tile.h"
#include "project/location/TileMatrix.h"
#include "project/location/TileOnPlaceSound.h"
#include "project/location/TilesInfo.h"
#include "project/app/GameMode.h"
#include "project/location/managers/HintManager.h"
#include "project/location/managers/TileChanger.h"
#include "project/location/managers/TileManager.h"
#include "project/location/managers/TouchManager.h"
#include "project/location/menu/BombIcon.h"
#include "project/location/tips/Tip.h"
#include "project/location/tips/TipManager.h"
#include "project/location/menu/GameMenu.h"
#include "project/location/menu/MittenIcon.h"
#include "project/location/menu/StarProgress.h"

namespace project::location {

namespace {
const LevelCreator::Preset LEVEL1 = {{1, 2, 1, 3, 1, 6, 3, 2, 3, 6},
                                     {3, 5, 5, 2, 5, 2, 2, 5, 4, 5},
                                     {1, 6, 5, 1, 5, 4, 3, 6, 1, 2},
                                     {6, 4, 3, 2, 3, 2, 4, 6, 2, 1},
                                     {5, 3, 6, 1, 1, 6, 4, 4, 5, 3}};
// A 0 marks a place without a colour. colorPass1 copies it like any other preset value and
// tilesPass2 makes no tile for 0, so the place starts empty.
const LevelCreator::Preset LEVEL2 = {{0, 5, 3, 6, 1, 1, 6, 4, 4, 5, 0},
                                     {1, 2, 3, 4, 2, 4, 3, 2, 2, 5, 5},
                                     {1, 6, 5, 1, 4, 5, 1, 3, 1, 2, 1},
                                     {6, 4, 5, 2, 5, 2, 5, 5, 2, 1, 1},
                                     {0, 1, 2, 1, 3, 1, 6, 3, 2, 3, 0}};
const LevelCreator::Preset LEVEL3 = {{4, 5, 3, 6, 1, 0, 6, 2, 4, 5, 1},
                                     {1, 2, 3, 4, 2, 6, 4, 2, 2, 5, 5},
                                     {0, 6, 5, 1, 6, 4, 1, 4, 1, 2, 0},
                                     {6, 4, 5, 2, 5, 2, 4, 5, 2, 1, 1},
                                     {4, 1, 2, 1, 3, 1, 4, 3, 2, 3, 4}};
const LevelCreator::Preset LEVEL4 = {{4, 5, 3, 6, 1, 1, 6, 2, 4, 5, 1},
                                     {1, 2, 3, 4, 2, 6, 4, 2, 2, 5, 5},
                                     {0, 6, 5, 2, 6, 2, 2, 6, 1, 2, 0},
                                     {0, 0, 5, 3, 2, 5, 3, 5, 2, 0, 0},
                                     {0, 0, 0, 1, 2, 1, 6, 3, 0, 0, 0}};
// presetFor returns a reference, so the empty answer has to be an object that outlives the call.
const LevelCreator::Preset NO_PRESET;
}  // namespace

const LevelCreator::Preset& LevelCreator::presetFor(int levelNum) {
    switch (levelNum) {
        case 1:
            return LEVEL1;
        case 2:
            return LEVEL2;
        case 3:
            return LEVEL3;
        case 4:
            return LEVEL4;
        default:
            return NO_PRESET;
    }
}

int LevelCreator::codeOf(const std::string& text) {
    int value = 0;
    const auto* first = text.data();
    const auto* last = text.data() + text.size();
    while (first < last && *first == ' ')
        ++first;
    // from_chars accepts no leading spaces, hence the skip above. The text must be used up to its
    // end: " 12" gives 12, while "12a", "1.5", "12 " and an empty piece give 0, as does a number
    // too large for int.
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last)
        return 0;
    return value;
}

LevelCreator::LevelCreator() {
    const auto& data = app().data;
    build(data ? data->getTileMatrixByNum(data->levelNumAtArray()) : Codes{});
}

// Only the grid comes from the caller: build still takes the level number from the save store, and
// that number picks the preset colours.
LevelCreator::LevelCreator(const Codes& codes) {
    build(codes);
}

void LevelCreator::build(const Codes& codes) {
    auto* level = loc();
    if (!level)
        return;
    // 1. The grid: as many columns as its first row has.
    _rows = static_cast<int>(codes.size());
    // A later row that is shorter is filled up with code 0 and a longer one is cut: with 10
    // columns in the first row, a row of 8 gets 0 in columns 8 and 9.
    _columns = codes.empty() ? 0 : static_cast<int>(codes.front().size());
    _codes.assign(static_cast<std::size_t>(_rows), std::vector<int>(static_cast<std::size_t>(_columns)));
    for (int i = 0; i < _rows; ++i) {
        const auto& row = codes[static_cast<std::size_t>(i)];
        for (int j = 0; j < _columns && j < static_cast<int>(row.size()); ++j)
            _codes[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
                codeOf(row[static_cast<std::size_t>(j)]);
    }
    level->backMatrix = std::make_shared<BackMatrix>(_rows, _columns);
    level->tileMatrix = std::make_shared<TileMatrix>(_rows, _columns);

    const auto& data = app().data;
    const int levelNum = data ? data->levelNumAtArray() : 1;
    createTileManager();   // 2.
    createGameMenu();      // 3.
    createCells();         // 4.
    createFrames();        // 5.
    colorPass1(levelNum);  // 6.
    tilesPass2();          // 7.
    createTouchManager();  // 8.
    createTileChanger();
    connectBoosters();
    createHintManager();   // 9.
    createSounds();        // 10.
    initTileManager();     // 11.
    level->alignLayers();  // 12.
    createStartTip();      // 13.
}

// The manager is created early but initialised only in initTileManager, when the tiles stand in
// the matrix. Without an engine it is still kept on the level.
void LevelCreator::createTileManager() {
    auto* level = loc();
    level->tileManager = std::make_shared<managers::TileManager>();
    if (level->engine)
        level->engine->addElement(level->tileManager);
}

void LevelCreator::createGameMenu() {
    // No board (a tool's empty build, a missing level): nothing to play against the clock.
    BaseLevelCreator::createGameMenu(_rows > 0 && _columns > 0);
}

void LevelCreator::createCells() {
    auto* level = loc();
    for (int i = 0; i < _rows; ++i) {
        for (int j = 0; j < _columns; ++j) {
            const int code = _codes[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            if (code <= BackTilesInfo::HOLE_TILE)
                continue;
            auto cell = BackTile::create(i, j);
            cell->matchNum = BackTilesInfo::layersOf(code);
            if (cell->matchNum > 0) {
                // Counts cells, not layers: a cell with matchNum 2 adds one here, just as a cell
                // with 1 does.
                level->setBlockCount(level->blockCount() + 1);
                ++_layeredCellCount;
            }
            cell->init();
            level->backMatrix->setValue(i, j, cell);
        }
    }
}

// Fills _tileValues and leaves tile creation to tilesPass2. There are three outcomes: a colour for
// codes that take one, the code itself for other codes above EMPTY_CHOCO_TWO, and 0, meaning no
// tile, for the rest.
void LevelCreator::colorPass1(int levelNum) {
    auto* level = loc();
    const auto& preset = presetFor(levelNum);
    _tileValues.assign(static_cast<std::size_t>(_rows),
                       std::vector<int>(static_cast<std::size_t>(_columns)));
    for (int i = 0; i < _rows; ++i) {
        for (int j = 0; j < _columns; ++j) {
            const int code = _codes[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            int& value = _tileValues[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            if (BackTilesInfo::takesColor(code)) {
                // The row test must come first, as it guards the read of preset[i]. With the 5 by
                // 10 preset of level 1, place (2, 9) takes the value 2 and place (5, 0) draws at
                // random; an empty preset fails the test for every place.
                const bool inPreset = static_cast<std::size_t>(i) < preset.size() &&
                                      static_cast<std::size_t>(j) < preset[static_cast<std::size_t>(i)].size();
                // A preset grid smaller than the level's: the places beyond it draw at random.
                value = inPreset ? preset[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]
                                 : level->getRandomTileColor();
            } else if (code > BackTilesInfo::EMPTY_CHOCO_TWO) {
                value = code;
            }
        }
    }
}

// Walks rows from the top and columns from the left, so the neighbours above and to the left are
// final when a place is checked. Those two sides are enough, because the last place of a line is
// tested against the two before it.
void LevelCreator::tilesPass2() {
    auto* level = loc();
    // Places outside the grid read as 0, the value for no tile, so the first two rows and columns
    // need no special case.
    const auto valueAt = [this](int r, int c) {
        if (r < 0 || c < 0 || r >= _rows || c >= _columns)
            return 0;
        return _tileValues[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    };
    const auto same = [&](int r, int c, int color) {
        const int v = valueAt(r, c);
        return TilesInfo::isColor(v) && v == color;
    };
    for (int i = 0; i < _rows; ++i) {
        for (int j = 0; j < _columns; ++j) {
            int& value = _tileValues[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            if (value == 0)
                continue;
            if (TilesInfo::isColor(value)) {
                // Tested again after each draw, since a new colour can close a line on the other
                // side. At most two colours are ruled out: with 3, 3 above and 5, 5 to the left,
                // any colour but 3 and 5 ends the loop. Preset colours pass the same test.
                while ((same(i - 1, j, value) && same(i - 2, j, value)) ||
                       (same(i, j - 1, value) && same(i, j - 2, value)))
                    value = level->getRandomTileColor();
            }
            auto tile = createTile(i, j, value);
            const int code = _codes[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            // The lock comes from the cell code, because value holds just the colour for a
            // coloured tile. It is set before init, and the tile enters the matrix after it.
            if (const int lock = BackTilesInfo::lockOf(code); lock > 0) {
                tile->setLockNum(lock);
                ++_lockedTileCount;
            }
            tile->init();
            level->tileMatrix->setValue(i, j, tile);
        }
    }
}

void LevelCreator::createHintManager() {
    auto* level = loc();
    level->hintManager = managers::HintManager::create();
    if (level->engine)
        level->engine->addElement(level->hintManager);
}

void LevelCreator::createSounds() {
    auto* level = loc();
    level->tileOnPlaceSound = std::make_shared<TileOnPlaceSound>();
    level->rockBreakingSound = std::make_shared<RockBreakingSound>();
    if (level->engine) {
        level->engine->addElement(level->tileOnPlaceSound);
        level->engine->addElement(level->rockBreakingSound);
    }
}

void LevelCreator::initTileManager() {
    if (auto* level = loc(); level->tileManager)
        level->tileManager->init();
}

// Levels 1 to 7 show their tip until its seen flag is set; the flags are only read here. With
// wasTip4 set, level 2 gives 0.
int LevelCreator::startTipFor(int levelNum, const data::AppData& data) {
    switch (levelNum) {
        case 1:
            return data.wasTip1 ? 0 : 1;
        case 2:
            return data.wasTip4 ? 0 : 4;
        case 3:
            return data.wasTip6 ? 0 : 6;
        case 4:
            return data.wasTip8 ? 0 : 8;
        case 5:
            return data.wasTip10 ? 0 : 10;
        case 6:
            return data.wasTip11 ? 0 : 11;
        case 7:
            return data.wasTip12 ? 0 : 12;
        case 8:
            return 14;  // at every start
        default:
            return 0;
    }
}

void LevelCreator::createStartTip() {
    auto* level = loc();
    const auto& data = app().data;
    if (!level || !data || _rows == 0 || _columns == 0)
        return;
    // The hooks are connected even when no start tip follows, because tip 13 can still come up
    // later in the level.
    connectTips();
    // Outside the normal mode there is no start tip, not even the one of level 8.
    const int tip = app::GameMode::isNormal() ? startTipFor(data->levelNum, *data) : 0;
    if (tip == 0)
        return;
    level->tipManager = std::make_shared<tips::TipManager>();
    level->tipManager->showTipWithDelay(tip);
}

void LevelCreator::connectTips() {
    auto* level = loc();
    // The turn tips show only on a level that started with a tip.
    if (level->tileManager)
        level->tileManager->showTipWithDelay = [](int num) {
            // The hooks capture nothing and look the location up at each call: this creator is not
            // kept, and the location or its tip manager may be missing by then.
            if (auto* l = GameLocation::instance(); l && l->tipManager)
                l->tipManager->showTipWithDelay(num);
        };
    if (level->tileChanger)
        level->tileChanger->closeTip = [] {
            auto* l = GameLocation::instance();
            if (l && l->tipManager && l->tipManager->currentTip &&
                l->tipManager->currentTip->closesOnTurn())
                l->tipManager->destroyCurrentTip();
        };
    // The booster icons close their own tip (11 the hammer, 12 the bombs, 13 the time).
    if (level->gameMenu)
        level->gameMenu->closeTip = [](int num) {
            auto* l = GameLocation::instance();
            if (l && l->tipManager && l->tipManager->currentTip &&
                l->tipManager->currentTip->num == num)
                l->tipManager->destroyCurrentTip();
        };
    if (level->starProgress)
        level->starProgress->showTip13 = [] {
            auto* l = GameLocation::instance();
            if (!l)
                return;
            // Unlike the turn hook, this one makes the manager when the level started without a
            // tip; an existing one is kept.
            if (!l->tipManager)
                l->tipManager = std::make_shared<tips::TipManager>();
            l->tipManager->showTipWithDelay(13);
        };
}

}  // namespace project::location
