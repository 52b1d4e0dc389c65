/*
 * Draws a single board cell and breaks its under-layers. create runs the constructor and then
 * build, which makes the container at the cell's centre; the builder then sets matchNum and calls
 * init to draw the under-layer. After that makeMatch swaps or removes the layer picture, lowers
 * matchNum, and has the location throw the debris and play the sound. matchNum is the state and
 * _layerImage only its picture, so the two are changed together.
 */
#include "project/location/BackTile.h"

#include "platform/display/TextureAtlas.h"
#include "project/location/GameLocation.h"
#include "project/location/LevelLayers.h"
#include "project/location/RockBreakingSound.h"
#include "project/util/ImageUtil.h"

namespace project::location {

using platform::display::Point;

namespace {
struct Piece {
    const char* picture;
    double x;
    double y;
};
constexpr double DEBRIS_SCALE = 2;
// Offsets from the cell's centre, before makeMatch multiplies them by its scale k.
constexpr Piece UPPER_DEBRIS[] = {{"match2Part1", -80, -80}, {"match2Part2", -26, -80},
                                  {"match2Part3", 40, -80},  {"match2Part4", 28, -6},
                                  {"match2Part5", 14, 48},   {"match2Part6", -80, 32}};
constexpr Piece LAST_DEBRIS[] = {{"match1Part1", -80, -80}, {"match1Part2", -26, -80},
                                 {"match1Part3", 28, -76},  {"match1Part4", -40, -30},
                                 {"match1Part5", -80, -26}, {"match1Part6", -40, 12},
                                 {"match1Part7", 18, 34}};
}  // namespace

BackTile::BackTile(int i_, int j_, bool adding_) : i(i_), j(j_), adding(adding_) {}

std::shared_ptr<BackTile> BackTile::create(int i, int j, bool adding) {
    auto cell = std::make_shared<BackTile>(i, j, adding);
    cell->build();
    return cell;
}

void BackTile::build() {
    content = platform::display::Sprite::create();
    if (adding)
        if (auto l = layers())
            l->tile->addChild(content);
    const double size = blockSize();
    const auto atlas = commonAtlas();
    // Neighbours along a row or column differ by one in i + j, which gives the checkered pattern:
    // (2, 3) sums to 5 and takes tileBack2, (2, 4) takes tileBack.
    const std::string name = (i + j) % 2 == 0 ? "tileBack" : "tileBack2";
    if (atlas && atlas->getTexture(name)) {
        _cellImage = util::ImageUtil::createSquare(name, 0, 0, size, size, false, atlas);
        _cellImage->alignPivot();
        _cellImage->setX(0);
        _cellImage->setY(0);
        content->addChild(_cellImage);
    }
    // With a block size of 50, cell (2, 3) is centred at x = 3.5 * 50 = 175 and y = 2.5 * 50 =
    // 125.
    content->setX((j + 0.5) * size);
    content->setY((i + 0.5) * size);
}

void BackTile::init() {
    if (matchNum > 0)
        showLayer(matchNum);
}

void BackTile::showLayer(int count) {
    // The old picture goes first, so a missing atlas or texture leaves the cell without a layer
    // picture while matchNum still counts.
    removeLayer();
    const auto atlas = commonAtlas();
    const std::string name = count == 1 ? "match1Back" : "match2Back";
    if (!content || !atlas || !atlas->getTexture(name))
        return;
    const double size = blockSize();
    _layerImage = util::ImageUtil::createSquare(name, 0, 0, size, size, false, atlas);
    _layerImage->alignPivot();
    _layerImage->setX(0);
    _layerImage->setY(0);
    content->addChild(_layerImage);
}

void BackTile::removeLayer() {
    if (!_layerImage)
        return;
    // The field is emptied before the picture is detached and disposed; keep holds it alive until
    // both calls are done.
    auto keep = std::move(_layerImage);
    _layerImage.reset();
    keep->removeFromParent();
    keep->dispose();
}

void BackTile::makeMatch() {
    if (matchNum <= 0)
        return;
    auto* level = loc();
    const bool last = matchNum == 1;
    if (last) {
        removeLayer();
        matchNum = 0;
        // One per cell, not per layer, to match the builder, which adds one for each cell that has
        // layers.
        if (level)
            level->setBlockCount(level->blockCount() - 1);
    } else {
        showLayer(1);
        matchNum = 1;
    }
    if (level) {
        const double k = adaptSize(1) * blockScale();
        const Point centre = content ? Point{content->x(), content->y()} : Point{};
        const auto throwAll = [&](const auto& pieces) {
            for (const auto& p : pieces)
                level->startTileEffect({TileEffect::Kind::Trace,
                                        {centre.x + p.x * k, centre.y + p.y * k},
                                        0,
                                        p.picture,
                                        0,
                                        DEBRIS_SCALE});
        };
        if (last)
            throwAll(LAST_DEBRIS);
        else
            throwAll(UPPER_DEBRIS);
        if (level->rockBreakingSound)
            level->rockBreakingSound->playSound();
    }
}

}  // namespace project::location
