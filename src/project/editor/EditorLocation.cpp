/*
 * Keeps the level under edit in three forms that must agree: _cells has each place's content as
 * numbers, backMatrix the under-layer cells and tileMatrix the tiles. create() picks a creator,
 * which calls buildGrid(), then lays out the board and makes the touch manager and the control
 * panel. A touched tile arrives by event; applyTool() lets the active tool work out a new content
 * from the old one, and setCell() writes it to all three. Adding or removing a row or column
 * changes all three and ends with layout().
 */
#include "project/editor/EditorLocation.h"

#include <algorithm>

#include "Main.h"
#include "RandomUtil.h"
#include "platform/display/Image.h"
#include "platform/display/MeshBatch.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/AppLayers.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/data/EditingLevelData.h"
#include "project/editor/BonusPanel.h"
#include "project/editor/ColorCountIndicatorPanel.h"
#include "project/editor/ColorCountPanel.h"
#include "project/editor/CopyPanel.h"
#include "project/editor/EditingEditorCreator.h"
#include "project/editor/EditorBigPanel.h"
#include "project/editor/EditorCreator.h"
#include "project/editor/EditorTools.h"
#include "project/editor/EditorTouchManager.h"
#include "project/editor/HexPanel.h"
#include "project/editor/LevelNumPanel.h"
#include "project/editor/LevelScorePanel.h"
#include "project/editor/LevelTimePanel.h"
#include "project/editor/LockPanel.h"
#include "project/editor/OtherPanel.h"
#include "project/location/BackMatrix.h"
#include "project/location/BackTile.h"
#include "project/location/Engine.h"
#include "project/location/LevelLayers.h"
#include "project/location/Tile.h"
#include "project/location/TileFactory.h"
#include "project/location/TileMatrix.h"
#include "project/util/ImageUtil.h"

namespace project::editor {

namespace {
using location::CellContent;
constexpr int NONE = -1;
// Converts without a check: a negative value would become a huge index, so the range has to be
// tested before.
std::size_t at(int v) {
    return static_cast<std::size_t>(v);
}
// The share of a cell the editor's own pictures fill.
constexpr double OWN_PICTURE_SHARE = 0.8;
}  // namespace

// 1. Instance ------------------------------------------------------------------------------------
void EditorLocation::createInstance() {
    // The previous editor is torn down first. The new one is still empty: create() has to follow,
    // and only once the instance is set, because the creators look the editor up through
    // instance().
    destroyInstance();
    _instance = std::make_shared<EditorLocation>();
    _current = _instance.get();
}

void EditorLocation::destroyInstance() {
    if (!_instance)
        return;
    // The local copy keeps the object alive to the end of the function, and the static pointers
    // are cleared only after destroy(), so code that runs during it can still find the editor.
    auto location = _instance;
    location->destroy();
    _instance.reset();
    _current = nullptr;
}

int EditorLocation::randomColor() {
    return RandomUtil::generateRandom(1, 7);
}

// 2. Opening and layout --------------------------------------------------------------------------
void EditorLocation::create(bool isExistEditLevel) {
    engine = std::make_shared<location::Engine>();
    engine->start();
    const auto& appLayers = app().layers;
    if (!appLayers)
        return;
    layers = std::make_shared<location::LevelLayers>(appLayers->screen);

    const auto& data = app().data;
    const auto editing = data ? data->editingLevelData : nullptr;
    // The order ranks the sources: an explicit request for the server level, then the grids of the
    // last play test, then the server level of an editing level without grids, then the default.
    // The creators do their work in the constructor, so an unnamed temporary is enough.
    if (isExistEditLevel) {
        EditorCreator(true);
    } else if (editing && editing->tileMatrix) {
        EditingEditorCreator();
    } else if (editing && data->getCurrentLevelDataByServerID()) {
        // The level browser's level before any test play has no grids yet: its server level.
        EditorCreator(true);
    } else {
        EditorCreator(false);
    }
    // A source that gave no rows or no columns still leaves a grid to edit.
    if (rowCount() == 0 || colCount() == 0)
        EditorCreator(false);
    // The touch manager does not exist yet, so this first call only scales and places the board;
    // later calls also fit the manager to the new size.
    layout();

    editorTouchManager = EditorTouchManager::create();
    editorTouchManager->newSelectedTileEvent->addListener(this, &EditorLocation::onNewSelectedTile);
    // Comes last because it uses the layers and the engine made above and stores its tool panels
    // on this object.
    editorBigPanel = EditorBigPanel::create();
}

// Full size up to 9 columns, then 0.1 less for each further column, down to 0.6 at 13, where it
// stays for wider grids.
double EditorLocation::scaleForColumns(int columns) {
    if (columns <= 9)
        return 1;
    if (columns == 10)
        return 0.9;
    if (columns == 11)
        return 0.8;
    if (columns == 12)
        return 0.7;
    return 0.6;
}

void EditorLocation::layout() {
    if (!layers)
        return;
    const double scale = scaleForColumns(colCount());
    layers->tile->setScale(scale);
    layers->boardFrame->setScale(scale);
    // Read after scaling, so that the centring uses the size the board is drawn at.
    const auto bounds = layers->tile->bounds();
    const double x = (Main::stageWidth - bounds.width) / 2;
    // The extra 20 units move the board down by half of that: with one pixel to the unit, a board
    // 800 high on a stage of 1000 stands at 110 instead of 100.
    const double y = (adaptSize(20) + Main::stageHeight - bounds.height) / 2;
    layers->tile->setX(x);
    layers->tile->setY(y);
    layers->boardFrame->setX(x);
    layers->boardFrame->setY(y);
    if (editorTouchManager)
        editorTouchManager->fit(rowCount(), colCount());
}

// 3. The grid ------------------------------------------------------------------------------------
CellContent EditorLocation::cellAt(int i, int j) const {
    // Outside the grid the answer is a default content, so the caller needs no range check of its
    // own.
    if (i < 0 || j < 0 || i >= rowCount() || j >= colCount())
        return {};
    return _cells[at(i)][at(j)];
}

// Leaves _cells alone: the callers overwrite or drop that entry themselves. An empty place is
// skipped, so clearing twice does no harm.
void EditorLocation::clearCell(int i, int j) {
    if (tileMatrix)
        if (auto tile = tileMatrix->getValue(i, j)) {
            tile->destroy();
            tileMatrix->setValue(i, j, nullptr);
        }
    if (backMatrix)
        if (auto cell = backMatrix->getValue(i, j)) {
            cell->destroy();
            backMatrix->setValue(i, j, nullptr);
        }
}

void EditorLocation::setCell(int i, int j, CellContent content) {
    if (i < 0 || j < 0 || i >= rowCount() || j >= colCount() || !backMatrix || !tileMatrix)
        return;
    // Settled before anything is built or stored, so _cells keeps the colour really drawn and not
    // 0. A negative kind cannot carry a lock.
    if (content.kind == 0)
        content.kind = randomColor();
    if (content.kind < 0)
        content.lock = 0;
    clearCell(i, j);
    // A negative number of layers means no cell at all, while 0 still makes a plain one.
    if (content.layers >= 0) {
        auto cell = location::BackTile::create(i, j);
        cell->matchNum = content.layers;
        cell->init();
        backMatrix->setValue(i, j, cell);
    }
    tileMatrix->setValue(i, j, createTile(i, j, content.kind, content.lock));
    _cells[at(i)][at(j)] = content;
}

void EditorLocation::buildGrid(const std::vector<std::vector<CellContent>>& contents) {
    const int rows = static_cast<int>(contents.size());
    const int columns = contents.empty() ? 0 : static_cast<int>(contents.front().size());
    // Grids of the right size are refilled in place. This is what lets the grids given to
    // adoptGrids() stay the editor's own; with any difference in size both are emptied and
    // replaced.
    const bool keep = backMatrix && tileMatrix && backMatrix->rowCount == rows &&
                      backMatrix->colCount == columns && tileMatrix->rowCount == rows &&
                      tileMatrix->colCount == columns;
    if (!keep) {
        for (int i = 0; i < rowCount(); ++i)
            for (int j = 0; j < colCount(); ++j)
                clearCell(i, j);
        backMatrix = std::make_shared<location::BackMatrix>(rows, columns);
        tileMatrix = std::make_shared<location::TileMatrix>(rows, columns);
    }
    _cells.assign(at(rows), std::vector<CellContent>(at(columns)));
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            // A kept grid may still hold tiles from before, which have to be destroyed before
            // their places are refilled.
            clearCell(i, j);
            const auto& row = contents[at(i)];
            auto cell = j < static_cast<int>(row.size()) ? row[at(j)] : CellContent{};
            if (cell.kind == 0)
                cell.kind = randomColor();
            if (cell.kind < 0)
                cell.lock = 0;
            _cells[at(i)][at(j)] = cell;
            if (cell.layers >= 0) {
                auto back = location::BackTile::create(i, j);
                back->matchNum = cell.layers;
                back->init();
                backMatrix->setValue(i, j, back);
            }
        }
    // The tiles come in a second pass, when every under-layer cell is in place; in a single loop
    // the first tiles would be made before the later cells exist.
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            const auto& cell = _cells[at(i)][at(j)];
            tileMatrix->setValue(i, j, createTile(i, j, cell.kind, cell.lock));
        }
}

// Half of a pair of calls: _cells is empty afterwards and does not match the grids until
// buildGrid() runs with contents of the same size.
void EditorLocation::adoptGrids(std::shared_ptr<location::BackMatrix> cells,
                                std::shared_ptr<location::TileMatrix> tiles) {
    if (!cells || !tiles)
        return;
    backMatrix = std::move(cells);
    tileMatrix = std::move(tiles);
    _cells.clear();
}

std::shared_ptr<location::Tile> EditorLocation::createTile(int i, int j, int itemNum, int lockNum) {
    auto tile = location::TileFactory::createTile(i, j, itemNum);
    tile->setLockNum(lockNum);
    tile->init();
    // Applies only to a kind for which the tile made no image itself and which has a picture name
    // found in the common atlas; otherwise the tile stays as it is.
    if (!tile->tileImage() && tile->content)
        if (const auto name = location::CellCodes::ownPictureOf(itemNum); !name.empty())
            if (const auto atlas = commonAtlas(); atlas && atlas->getTexture(name)) {
                auto picture = util::ImageUtil::createImage(atlas, name, 0, 0, 1, 1, 0, true);
                // With a block of 100 the picture is 80 wide and starts at -40, so it is centred
                // on the tile's origin. Index 0 puts it beneath the children already there.
                const double side = blockSize() * OWN_PICTURE_SHARE;
                picture->setWidth(side);
                picture->setHeight(side);
                picture->setX(-side / 2);
                picture->setY(-side / 2);
                tile->content->addChildAt(picture, 0);
            }
    return tile;
}

void EditorLocation::addRow() {
    if (!backMatrix || !tileMatrix)
        return;
    const int columns = colCount();
    // Both grids and _cells grow before setCell() is called, since its range check would refuse a
    // row that is not counted yet.
    backMatrix->addRow();
    tileMatrix->addRow();
    _cells.emplace_back(at(columns));
    const int i = rowCount() - 1;
    for (int j = 0; j < columns; ++j)
        setCell(i, j, {0, 0, 0});
    layout();
}

void EditorLocation::removeRow() {
    if (!backMatrix || !tileMatrix || rowCount() == 0)
        return;
    const int i = rowCount() - 1;
    // The last row is emptied while it still belongs to the grids; after shrinking, its tiles
    // could no longer be reached to destroy them.
    for (int j = 0; j < colCount(); ++j)
        clearCell(i, j);
    backMatrix->removeRow();
    tileMatrix->removeRow();
    _cells.pop_back();
    layout();
}

void EditorLocation::addCol() {
    if (!backMatrix || !tileMatrix || rowCount() == 0)
        return;
    // The old count is the new column's index: with 5 columns the count becomes 6 and the cells at
    // index 5 are filled, each with a random colour.
    const int j = colCount();
    backMatrix->colCount = j + 1;
    tileMatrix->colCount = j + 1;
    for (auto& row : _cells)
        row.emplace_back();
    for (int i = 0; i < rowCount(); ++i)
        setCell(i, j, {0, 0, 0});
    layout();
}

void EditorLocation::removeCol() {
    if (!backMatrix || !tileMatrix || colCount() == 0)
        return;
    const int j = colCount() - 1;
    // As with a row, the places are emptied before the count drops.
    for (int i = 0; i < rowCount(); ++i)
        clearCell(i, j);
    backMatrix->colCount = j;
    tileMatrix->colCount = j;
    for (auto& row : _cells)
        row.pop_back();
    layout();
}

// Until the control panel is built the level number is 1, while the three values below are 0.
int EditorLocation::levelNumber() const {
    return editorBigPanel ? editorBigPanel->levelNumForLevel() : 1;
}

int EditorLocation::colorCount() const {
    return editorBigPanel && editorBigPanel->colorCountPanel
               ? editorBigPanel->colorCountPanel->colorCount
               : 0;
}

int EditorLocation::timeSeconds() const {
    return editorBigPanel && editorBigPanel->levelTimePanel
               ? editorBigPanel->levelTimePanel->levelTime()
               : 0;
}

int EditorLocation::score() const {
    return editorBigPanel && editorBigPanel->levelScorePanel
               ? editorBigPanel->levelScorePanel->levelScore()
               : 0;
}

// 4. Tools and touches ---------------------------------------------------------------------------
void EditorLocation::onNewSelectedTile(const orrinFramework::util::EventSender::Sender&,
                                       const orrinFramework::util::EventSender::Argument& tile) {
    // The pointer form of any_cast gives null for another type instead of throwing, so a foreign
    // argument is ignored. Only the tile's place is passed on, because setCell() may destroy the
    // tile.
    const auto* chosen = std::any_cast<std::shared_ptr<location::Tile>>(&tile);
    if (!chosen || !*chosen)
        return;
    applyTool((*chosen)->i, (*chosen)->j);
}

void EditorLocation::copyFrom(int i, int j) {
    const auto source = cellAt(i, j);
    _copiedTile = tileMatrix ? tileMatrix->getValue(i, j) : nullptr;
    // The source is spread over the tool panels as their choices, and paste reads it back from
    // there. Changing a choice after copying therefore changes what is pasted.
    const auto choices = EditorTools::choicesFor(source);
    if (hexPanel)
        hexPanel->setSelectedHexNum(choices.element);
    if (lockPanel)
        lockPanel->setSelectedChainNum(choices.lock);
    if (bonusPanel)
        bonusPanel->setSelectedBonusNum(choices.bonus);
    if (otherPanel)
        otherPanel->setSelectedOtherNum(choices.other);
    // Moves the copy panel's choice on to 2, so the next touched cell is pasted into and not
    // copied.
    if (copyPanel)
        copyPanel->onSelected(source);
}

void EditorLocation::applyTool(int i, int j) {
    if (i < 0 || j < 0 || i >= rowCount() || j >= colCount() || !editorBigPanel)
        return;
    const auto active = editorBigPanel->activePanel;
    const auto cell = cellAt(i, j);
    const auto colour = [] { return randomColor(); };
    std::optional<CellContent> next;
    // The test for null is needed in each branch: a tool panel that was not made is null too, and
    // two null pointers would compare equal.
    if (active && active == hexPanel) {
        next = EditorTools::element(cell, hexPanel->selectedHexNum(), colour);
    } else if (active && active == lockPanel) {
        next = EditorTools::lock(cell, lockPanel->selectedChainNum());
    } else if (active && active == bonusPanel) {
        next = EditorTools::bonus(cell, bonusPanel->selectedBonusNum(), colour);
    } else if (active && active == otherPanel) {
        next = EditorTools::other(cell, otherPanel->selectedOtherNum());
    } else if (active && active == copyPanel) {
        if (copyPanel->selectedNum() == 1) {
            copyFrom(i, j);
            return;
        }
        // A panel that is absent counts as choice 0, except that the element keeps its default.
        EditorTools::Choices choices;
        choices.element = hexPanel ? hexPanel->selectedHexNum() : choices.element;
        choices.lock = lockPanel ? lockPanel->selectedChainNum() : 0;
        choices.bonus = bonusPanel ? bonusPanel->selectedBonusNum() : 0;
        choices.other = otherPanel ? otherPanel->selectedOtherNum() : 0;
        next = EditorTools::paste(cell, choices, colour);
    }
    // Stays empty when no tool matches or the tool has no change to make, and the cell is then
    // left alone.
    if (next)
        setCell(i, j, *next);
}

void EditorLocation::destroy() {
    if (isDisposed)
        return;
    if (editorTouchManager) {
        // The listener goes first, so no touch can reach the grid while it is being taken down.
        // The panels follow, then the layers they are drawn on and the engine, and the base class
        // comes last.
        editorTouchManager->newSelectedTileEvent->removeListener(
            this, &EditorLocation::onNewSelectedTile);
        editorTouchManager->destroy();
    }
    for (const auto& panel : {std::static_pointer_cast<abstract::View>(hexPanel),
                              std::static_pointer_cast<abstract::View>(lockPanel),
                              std::static_pointer_cast<abstract::View>(bonusPanel),
                              std::static_pointer_cast<abstract::View>(otherPanel),
                              std::static_pointer_cast<abstract::View>(copyPanel)})
        if (panel)
            panel->destroy();
    for (const auto& counter : colorCountsIndicatorPanel)
        counter->destroy();
    colorCountsIndicatorPanel.clear();
    if (editorBigPanel)
        editorBigPanel->destroy();
    if (layers)
        layers->destroy();
    if (engine)
        engine->destroy();
    _copiedTile.reset();
    Controller::destroy();
}

}  // namespace project::editor
