/*
 * Gives an empty place a cell-sized "darkTileBack" square at zero alpha, added to the tile's
 * content.
 */
#include "project/editor/EditorNullTile.h"

#include "platform/display/Sprite.h"
#include "platform/display/TextureAtlas.h"
#include "project/util/ImageUtil.h"

namespace project::editor {

void EditorNullTile::createImage() {
    const auto atlas = commonAtlas();
    // Without the atlas or this texture the method stops here, and the tile gets no picture from
    // it.
    if (!atlas || !atlas->getTexture("darkTileBack"))
        return;
    const double size = blockSize();
    _tileImage = util::ImageUtil::createImage(atlas, "darkTileBack", 0, 0, 1, 1, 0, true);
    _tileImage->setWidth(size);
    _tileImage->setHeight(size);
    // Centred on the cell like every tile's picture.
    _tileImage->setX(-size / 2);
    _tileImage->setY(-size / 2);
    _tileImage->setAlpha(0);
    content->addChild(_tileImage);
}

}  // namespace project::editor
