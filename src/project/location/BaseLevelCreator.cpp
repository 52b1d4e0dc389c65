/*
 * Holds the steps that level builders share. framePieces turns the cell grid into a list of
 * positioned pictures without drawing anything, and drawFrame puts such a list into one batch;
 * createFrames joins the two for the current location. The other steps make the managers, the menu
 * and the tiles, and wire them together through callbacks. Order matters: cells come before the
 * frame, the tile manager before the menu, the touch manager before the tile changer, and both the
 * touch manager and the menu before the boosters.
 */
#include "project/location/BaseLevelCreator.h"

#include <cmath>
#include <numbers>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/Image.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/Application.h"
#include "project/location/BackMatrix.h"
#include "project/location/Engine.h"
#include "project/location/GameLocation.h"
#include "project/location/LevelLayers.h"
#include "project/location/Tile.h"
#include "project/location/TileFactory.h"
#include "project/location/managers/TileChanger.h"
#include "project/location/managers/TouchManager.h"
#include "project/location/managers/TileManager.h"
#include "project/location/menu/BombIcon.h"
#include "project/location/menu/GameMenu.h"
#include "project/location/menu/MittenIcon.h"
#include "project/location/menu/StarProgress.h"

namespace project::location {

// 1. Frame pieces --------------------------------------------------------------------------------
std::vector<BaseLevelCreator::FramePiece> BaseLevelCreator::framePieces(const BackMatrix& cells,
                                                                        int blockSize,
                                                                        int frameOffset) {
    std::vector<FramePiece> out;
    const double b = blockSize;
    const double h = b / 2;
    const double F = frameOffset;
    // With a whole block size and offset the halves cancel, so the cut loses nothing: for a block
    // of 45, the left side of column 0 is 22.5 - 22.5 = 0.
    const auto at = [](double v) { return static_cast<int>(std::trunc(v)); };
    const auto edge = [&](double x, double y, double length, double angle) {
        out.push_back({"frame1", at(x), at(y), at(length), angle});
    };
    const auto corner = [&](const char* picture, double x, double y, double angle) {
        out.push_back({picture, at(x), at(y), 0, angle});
    };
    // Places just outside the grid are asked for too, so getValue must give null there for border
    // cells to get their edges.
    const auto has = [&](int r, int c) { return cells.getValue(r, c) != nullptr; };

    for (int i = 0; i < cells.rowCount; ++i) {
        for (int j = 0; j < cells.colCount; ++j) {
            if (!has(i, j))
                continue;
            const double x = (j + 0.5) * b;
            const double y = (i + 0.5) * b;
            const bool up = has(i - 1, j), down = has(i + 1, j);
            const bool left = has(i, j - 1), right = has(i, j + 1);
            // Each edge starts at one end of its side and runs along it once turned, with the
            // picture's width pointing back toward the cell. With a block of 50 and an offset of
            // 12, cell (0, 0) gets its top edge at (50, -12), turned by 90 degrees, so it runs
            // left to x = 0.
            if (!up)
                edge(x + h, y - h - F, b, 90);
            if (!down)
                edge(x - h, y + h + F, b, -90);
            if (!left)
                edge(x - h - F, y - h, b, 0);
            if (!right)
                edge(x + h + F, y + h, b, 180);
            // An outer corner needs both sides and the diagonal place empty; a cell on the
            // diagonal rules it out. The two short edges lie over the ends of the long ones next
            // to the corner, F units each.
            if (!up && !has(i - 1, j - 1) && !left) {
                edge(x - h + F, y - h - F, F, 90);
                edge(x - h - F, y - h, F, 0);
                corner("frame2", x - h - F, y - h - F, 0);
            }
            if (!up && !has(i - 1, j + 1) && !right) {
                edge(x + h, y - h - F, F, 90);
                edge(x + h + F, y - h + F, F, 180);
                corner("frame2", x + h + F, y - h - F, 90);
            }
            if (!right && !has(i + 1, j + 1) && !down) {
                edge(x + h + F, y + h, F, 180);
                edge(x + h - F, y + h + F, F, -90);
                corner("frame2", x + h + F, y + h + F, 180);
            }
            if (!left && !has(i + 1, j - 1) && !down) {
                edge(x - h, y + h + F, F, -90);
                edge(x - h - F, y + h - F, F, 0);
                corner("frame2", x - h - F, y + h + F, -90);
            }
        }
    }
    // Inner corners are found from the empty places, where two cells meet at a right angle. Places
    // outside the grid need no visit, since none of them touches two cells.
    for (int i = 0; i < cells.rowCount; ++i) {
        for (int j = 0; j < cells.colCount; ++j) {
            if (has(i, j))
                continue;
            const bool up = has(i - 1, j), down = has(i + 1, j);
            const bool left = has(i, j - 1), right = has(i, j + 1);
            const double ax = (j + 0.5) * b, ay = (i - 0.5) * b;
            const double lx = (j - 0.5) * b, ly = (i + 0.5) * b;
            const double rx = (j + 1.5) * b, ry = (i + 0.5) * b;
            // For the hole (1, 1), a block of 50 and an offset of 12, the upper cell's centre is
            // (75, 25), so the corner goes to (75 - 25, 25 + 25 + 12) = (50, 62).
            if (up && left)
                corner("frame3", ax - h, ay + h + F, -90);
            if (up && right)
                corner("frame3", ax + h - F, ay + h, 0);
            if (right && down)
                corner("frame3", rx - h, ry + h - F, 90);
            if (left && down)
                corner("frame3", lx + h + F, ly + h, 180);
        }
    }
    return out;
}

int BaseLevelCreator::drawFrame(platform::display::MeshBatch& batch,
                                const std::shared_ptr<platform::display::TextureAtlas>& atlas,
                                const std::vector<FramePiece>& pieces) {
    if (!atlas)
        return 0;
    int taken = 0;
    for (const auto& piece : pieces) {
        auto texture = atlas->getTexture(piece.picture);
        if (!texture)
            continue;
        auto image = platform::display::Image::create(std::move(texture));
        // Corners have length 0 and keep the height of their texture.
        if (piece.length > 0)
            image->setHeight(piece.length);
        image->setX(piece.x);
        image->setY(piece.y);
        image->setRotation(piece.angle * std::numbers::pi / 180.0);
        // Asked only after size, position and turn are set, so the finished mesh is tested. A
        // refused piece is not counted, and the rest are still tried.
        if (!batch.canAddMesh(*image))
            continue;
        batch.addMesh(*image);
        ++taken;
    }
    return taken;
}

// 2. Build steps ---------------------------------------------------------------------------------
GameLocation* BaseLevelCreator::loc() const {
    return GameLocation::instance();
}

std::shared_ptr<Engine> BaseLevelCreator::engine() const {
    return loc() ? loc()->engine : nullptr;
}

std::shared_ptr<LevelLayers> BaseLevelCreator::layers() const {
    return loc() ? loc()->layers : nullptr;
}

app::Application& BaseLevelCreator::app() const {
    return app::Application::instance();
}

int BaseLevelCreator::blockSize() const {
    // Without a location these helpers fall back to neutral values: 0 here, 1 for the scale, null
    // for the objects.
    return loc() ? loc()->blockSize : 0;
}

double BaseLevelCreator::blockScale() const {
    return loc() ? loc()->blockScale : 1;
}

std::shared_ptr<platform::display::TextureAtlas> BaseLevelCreator::commonAtlas() const {
    return app().commonAtlas;
}

void BaseLevelCreator::createFrames() {
    auto* level = loc();
    if (!level || !level->backMatrix || !level->layers)
        return;
    const int offset =
        static_cast<int>(std::trunc(orrinFramework::util::DeviceAdapt::adaptSize(12)));
    drawFrame(*level->layers->boardFrame, commonAtlas(),
              framePieces(*level->backMatrix, level->blockSize, offset));
}

void BaseLevelCreator::createTouchManager() {
    auto* level = loc();
    level->touchManager = managers::TouchManager::create();
    if (auto e = engine())
        e->addElement(level->touchManager);
}

void BaseLevelCreator::createTileChanger() {
    auto* level = loc();
    level->tileChanger = std::make_shared<managers::TileChanger>();
    if (auto e = engine())
        e->addElement(level->tileChanger);
    if (!level->touchManager)
        return;
    // A weak pointer, so the touch manager's listener does not keep the tile changer alive.
    std::weak_ptr<managers::TileChanger> changer = level->tileChanger;
    level->touchManager->newSelectedTileEvent->addListener(
        [changer](orrinFramework::util::EventSender::Sender, const std::any& argument) {
            auto c = changer.lock();
            // The pointer form of any_cast gives null when the argument holds another type, so
            // such an event is ignored. A null tile still goes through, because the test below is
            // on the address of the shared pointer, not on the tile.
            const auto* tile = std::any_cast<std::shared_ptr<Tile>>(&argument);
            if (c && tile)
                c->onNewSelectedTile(*tile);
        });
}

void BaseLevelCreator::connectBoosters() {
    auto* level = loc();
    const auto& touch = level->touchManager;
    if (!touch || !level->gameMenu)
        return;
    // An armed booster takes the tapped cell (icons looked up at the tap: the menu owns them).
    touch->hammerTap = [](managers::TileCoo cell) {
        const auto* l = GameLocation::instance();
        if (auto hammer = l ? std::dynamic_pointer_cast<menu::MittenIcon>(l->hammerIcon) : nullptr)
            hammer->startStrike(cell);
    };
    touch->bombTap = [](int kind, managers::TileCoo cell) {
        const auto* l = GameLocation::instance();
        if (!l)
            return;
        // Every kind other than 1 and 2 means the third bomb.
        const auto& icon = kind == 1 ? l->bomb1Icon : kind == 2 ? l->bomb2Icon : l->bomb3Icon;
        if (auto bomb = std::dynamic_pointer_cast<menu::BombIcon>(icon))
            bomb->setBomb(cell);
    };
}

void BaseLevelCreator::createGameMenu(bool hasBoard) {
    auto* level = loc();
    if (!level || !hasBoard)
        return;
    level->gameMenu = std::make_shared<menu::GameMenu>();
    level->gameMenu->init();
    // The settle step asks the countdown whether the time is out and whether it refills.
    if (const auto& hub = level->tileManager) {
        // Nothing is captured: the location and the countdown are looked up at each question, and
        // without them the answer is false.
        hub->timeIsOut = [] {
            const auto* l = GameLocation::instance();
            return l && l->starProgress && l->starProgress->timeIsOut;
        };
        hub->isTimeRefilling = [] {
            const auto* l = GameLocation::instance();
            return l && l->starProgress && l->starProgress->isTimeRefillingProcessRunning();
        };
    }
}

std::shared_ptr<Tile> BaseLevelCreator::createTile(int i, int j, int num) {
    // With a hub the tile is made there; the fallback below uses the factory and has to add the
    // tile to the engine itself.
    if (auto* level = loc(); level && level->tileManager)
        return level->tileManager->createTile(i, j, num);
    auto tile = TileFactory::createTile(i, j, num);
    if (auto e = engine())
        e->addElement(tile);
    return tile;
}

}  // namespace project::location
