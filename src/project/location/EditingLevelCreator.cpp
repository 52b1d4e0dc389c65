/*
 * Builds a playable board out of the level being edited, all inside the constructor. The source is
 * either the editor's own matrices or, when there is no cell matrix, a server record whose cells
 * are first turned into codes. Both roads fill the same working grids (_tileValues, _drawnColors,
 * _locks), from which createLocationMatrixEdit makes the tiles. The results land in the current
 * location, and a build from a record is finally copied into the editing data, so a later build
 * from that data takes the editor's road.
 */
#include "project/location/EditingLevelCreator.h"

#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/data/EditingLevelData.h"
#include "project/location/BackMatrix.h"
#include "project/location/BackTile.h"
#include "project/location/CellCodes.h"
#include "project/location/Engine.h"
#include "project/location/GameLocation.h"
#include "project/location/LevelCreator.h"
#include "project/location/RockBreakingSound.h"
#include "project/location/Tile.h"
#include "project/location/TileFactory.h"
#include "project/location/TileMatrix.h"
#include "project/location/TileOnPlaceSound.h"
#include "project/location/TilesInfo.h"
#include "project/location/managers/HintManager.h"
#include "project/location/managers/TileManager.h"

namespace project::location {

namespace {
using Row = std::vector<int>;
std::size_t at(int v) {
    return static_cast<std::size_t>(v);
}
// The editor's codes for the three tiles that only it places (12 to 14) in their second form.
int editorOnlyTile(int num) {
    switch (num) {
        case 12:
        case 32:
            return 12;
        case 13:
        case 33:
            return 13;
        case 14:
        case 34:
            return 14;
        default:
            return 0;
    }
}
}  // namespace

EditingLevelCreator::Shape EditingLevelCreator::shapeOf(
    const data::EditingLevelData& editing, const std::shared_ptr<data::LevelData>& record) {
    // The editor's matrix wins over the record. A record's width is that of its first row,
    // whatever the length of the others.
    if (editing.backMatrix)
        return {editing.backMatrix->rowCount, editing.backMatrix->colCount};
    if (!record || record->tileMatrix.empty())
        return {};
    return {static_cast<int>(record->tileMatrix.size()),
            static_cast<int>(record->tileMatrix.front().size())};
}

int EditingLevelCreator::valueOfEditorTile(int tileNum) {
    if (tileNum <= 0)
        return TilesInfo::TILE_EMPTY;
    if (TilesInfo::isBonus(tileNum))
        return tileNum;
    if (const int special = editorOnlyTile(tileNum))
        return special;
    // Colour tiles end here, and so does any number not caught above: the editor's colour is
    // dropped and a new one is drawn.
    return TilesInfo::TILE_TO_CHANGE_COLOR;
}

int EditingLevelCreator::valueOfCellContent(const CellContent& content) {
    // Kind 0 is a colour still to draw, not an empty place, so it is tested apart from the
    // negative kinds. Code 1 decodes to kind 0 and becomes TILE_TO_CHANGE_COLOR; code 33 decodes
    // to kind 13 and stays 13.
    if (content.kind == 0)
        return TilesInfo::TILE_TO_CHANGE_COLOR;
    return content.kind < 0 ? TilesInfo::TILE_EMPTY : content.kind;
}

EditingLevelCreator::EditingLevelCreator() {
    auto* level = loc();
    const auto& data = app().data;
    if (!level || !data || !data->editingLevelData)
        return;
    auto editing = data->editingLevelData;
    const bool fromEditor = editing->backMatrix != nullptr;
    std::shared_ptr<data::LevelData> record;
    if (!fromEditor)
        record = data->getCurrentLevelDataByServerID();
    const auto shape = shapeOf(*editing, record);
    _rows = shape.rows;
    _columns = shape.columns;
    level->backMatrix = std::make_shared<BackMatrix>(_rows, _columns);
    level->tileMatrix = std::make_shared<TileMatrix>(_rows, _columns);
    // The grids start at 0, and places that the later steps skip, such as holes, keep that value
    // and get no tile.
    _tileValues.assign(at(_rows), Row(at(_columns)));
    _drawnColors.assign(at(_rows), Row(at(_columns)));
    _locks.assign(at(_rows), Row(at(_columns)));
    if (record) {
        // Codes of a server level may be texts: they count by their numeric value.
        _codes.assign(at(_rows), Row(at(_columns)));
        for (int i = 0; i < _rows; ++i) {
            const auto& row = record->tileMatrix[at(i)];
            // The bound on row.size() lets short rows through: their missing places stay 0, which
            // decodes to a hole. Places past the first row's width are left out.
            for (int j = 0; j < _columns && j < static_cast<int>(row.size()); ++j)
                _codes[at(i)][at(j)] = LevelCreator::codeOf(row[at(j)]);
        }
    }

    // The menu step hooks its countdown questions into the tile manager, so the manager has to
    // exist first.
    createTileManager();  // 1.
    createGameMenu();
    createSounds();    // 2.
    if (fromEditor) {  // 3.
        cellsFromEditor(*editing);
        createFrames();
        colorsFromEditor(*editing);
    } else {
        cellsFromRecord();
        createFrames();
        colorsFromRecord();
    }
    createLocationMatrixEdit();  // 4.
    // The tile changer listens to the touch manager, and the boosters need both the touch manager
    // and the menu; in another order they would stay unconnected without any error.
    createTouchManager();        // 5.
    createTileChanger();
    connectBoosters();
    createHintManager();     // 6.
    if (level->tileManager)  // 7.
        level->tileManager->init();
    level->alignLayers();
    if (!fromEditor)  // 8.
        copyBack(*editing);
}

void EditingLevelCreator::createTileManager() {
    auto* level = loc();
    level->tileManager = std::make_shared<managers::TileManager>();
    if (level->engine)
        level->engine->addElement(level->tileManager);
}

void EditingLevelCreator::createGameMenu() {
    BaseLevelCreator::createGameMenu(_rows > 0 && _columns > 0);
}

void EditingLevelCreator::createSounds() {
    auto* level = loc();
    level->tileOnPlaceSound = std::make_shared<TileOnPlaceSound>();
    if (level->engine)
        level->engine->addElement(level->tileOnPlaceSound);
    level->rockBreakingSound = std::make_shared<RockBreakingSound>();
    if (level->engine)
        level->engine->addElement(level->rockBreakingSound);
}

void EditingLevelCreator::cellsFromEditor(const data::EditingLevelData& editing) {
    auto* level = loc();
    for (int i = 0; i < _rows; ++i) {
        for (int j = 0; j < _columns; ++j) {
            const auto source = editing.backMatrix->getValue(i, j);
            if (!source)
                continue;
            // A new cell is made for the board, so hits during play do not change the editor's
            // cell.
            auto cell = BackTile::create(i, j);
            cell->matchNum = source->matchNum;
            if (cell->matchNum > 0) {
                // Counts cells, not layers: a cell with one layer and a cell with two raise it by
                // 2 together, and makeMatch takes one off with the last layer of each.
                level->setBlockCount(level->blockCount() + 1);
                ++_layeredCellCount;
            }
            // init draws from matchNum, so the number has to be set by now.
            cell->init();
            level->backMatrix->setValue(i, j, cell);
        }
    }
}

void EditingLevelCreator::cellsFromRecord() {
    auto* level = loc();
    for (int i = 0; i < _rows; ++i) {
        for (int j = 0; j < _columns; ++j) {
            // colorsFromRecord decodes the same codes with the same policy, so cells and tiles
            // agree on which places are holes.
            const auto content = CellCodes::decode(_codes[at(i)][at(j)], CellCodePolicy::TestPlay);
            if (content.layers < 0)
                continue;
            auto cell = BackTile::create(i, j);
            cell->matchNum = content.layers;
            if (cell->matchNum > 0) {
                level->setBlockCount(level->blockCount() + 1);
                ++_layeredCellCount;
            }
            cell->init();
            level->backMatrix->setValue(i, j, cell);
        }
    }
}

void EditingLevelCreator::colorsFromEditor(const data::EditingLevelData& editing) {
    auto* level = loc();
    for (int i = 0; i < _rows; ++i) {
        for (int j = 0; j < _columns; ++j) {
            const auto tile = editing.tileMatrix ? editing.tileMatrix->getValue(i, j) : nullptr;
            // A tile needs a place: the editor's tile over a hole is not built.
            if (!tile || !level->backMatrix->getValue(i, j))
                continue;
            const int value = valueOfEditorTile(tile->tileNum);
            _tileValues[at(i)][at(j)] = value;
            // Colours are drawn here without a look at the neighbours; createLocationMatrixEdit
            // later redraws those that would complete a line of three.
            if (value == TilesInfo::TILE_TO_CHANGE_COLOR)
                _drawnColors[at(i)][at(j)] = level->getRandomTileColor();
            if (value != TilesInfo::TILE_EMPTY)
                _locks[at(i)][at(j)] = tile->lockNum();
        }
    }
}

void EditingLevelCreator::colorsFromRecord() {
    auto* level = loc();
    for (int i = 0; i < _rows; ++i) {
        for (int j = 0; j < _columns; ++j) {
            const auto content = CellCodes::decode(_codes[at(i)][at(j)], CellCodePolicy::TestPlay);
            if (content.layers < 0)
                continue;
            const int value = valueOfCellContent(content);
            _tileValues[at(i)][at(j)] = value;
            if (value == TilesInfo::TILE_TO_CHANGE_COLOR)
                _drawnColors[at(i)][at(j)] = level->getRandomTileColor();
            if (value != TilesInfo::TILE_EMPTY)
                _locks[at(i)][at(j)] = content.lock;
        }
    }
}

bool EditingLevelCreator::canAddItem(int i, int j, const std::vector<Row>& grid) const {
    // Places off the grid count as 0, which same never matches, so the first two rows and columns
    // need no special case.
    const auto valueAt = [&](int r, int c) {
        if (r < 0 || c < 0 || r >= static_cast<int>(grid.size()) ||
            c >= static_cast<int>(grid[at(r)].size()))
            return 0;
        return grid[at(r)][at(c)];
    };
    const int value = valueAt(i, j);
    if (value > TilesInfo::TILE_ORA_SIX)
        return true;
    const auto same = [&](int r, int c) { return value > 0 && valueAt(r, c) == value; };
    // Looks only up and left, because the grid is settled in that order and the other places may
    // still change. With A, A to the left another A is refused; A, B, A passes.
    return !((same(i - 1, j) && same(i - 2, j)) || (same(i, j - 1) && same(i, j - 2)));
}

void EditingLevelCreator::createLocationMatrixEdit() {
    auto* level = loc();
    for (int i = 0; i < _rows; ++i) {
        for (int j = 0; j < _columns; ++j) {
            // A reference, so the settled colour goes back into the grid, where later places
            // compare against it.
            int& value = _tileValues[at(i)][at(j)];
            if (value == TilesInfo::TILE_EMPTY)
                continue;
            if (value == TilesInfo::TILE_TO_CHANGE_COLOR)
                value = _drawnColors[at(i)][at(j)];
            // At most two colours are ruled out, one by the pair above and one by the pair to the
            // left, so getRandomTileColor must be able to give a third for the loop to end.
            while (!canAddItem(i, j, _tileValues))
                value = level->getRandomTileColor();
            auto tile = createTile(i, j, value);
            if (const int lock = _locks[at(i)][at(j)]; lock > 0) {
                tile->setLockNum(lock);
                ++_lockedTileCount;
            }
            tile->init();
            level->tileMatrix->setValue(i, j, tile);
        }
    }
}

void EditingLevelCreator::createHintManager() {
    auto* level = loc();
    level->hintManager = managers::HintManager::create();
    if (level->engine)
        level->engine->addElement(level->hintManager);
}

void EditingLevelCreator::copyBack(data::EditingLevelData& editing) {
    auto* level = loc();
    auto cells = std::make_shared<BackMatrix>(_rows, _columns);
    auto tiles = std::make_shared<TileMatrix>(_rows, _columns);
    for (int i = 0; i < _rows; ++i) {
        for (int j = 0; j < _columns; ++j) {
            if (const auto cell = level->backMatrix->getValue(i, j)) {
                // With adding false the copy's container stays out of the tile layer, and without
                // init it draws no under-layer.
                auto copy = BackTile::create(i, j, false);
                copy->matchNum = cell->matchNum;
                cells->setValue(i, j, copy);
            }
            if (const auto tile = level->tileMatrix->getValue(i, j)) {
                // The number copied is the settled one, though a later build draws colours anew;
                // bonuses, rocks, layers and locks carry over.
                auto copy = TileFactory::createTile(i, j, tile->tileNum, false);
                copy->setLockNum(tile->lockNum());
                tiles->setValue(i, j, copy);
            }
        }
    }
    editing.backMatrix = cells;
    editing.tileMatrix = tiles;
}

}  // namespace project::location
