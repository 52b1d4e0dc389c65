#pragma once
// One cell of the board: the checkered square under a tile and its under-layers (0 to 2), which
// the player breaks to win. A hit (makeMatch) breaks one layer, throws its debris and asks for
// the rock sound; the last layer of a cell lowers the level's blockCount. Not an engine element:
// the builder keeps it in the cell grid, and it lives as long as the level's layers.
#include <memory>

#include "platform/display/Image.h"
#include "project/abstract/View.h"

namespace project::location {

class BackTile : public abstract::View {
public:
    BackTile(int i, int j, bool adding = true);
    // The second phase: container (in the tile layer when adding), cell picture, position.
    void build();
    static std::shared_ptr<BackTile> create(int i, int j, bool adding = true);

    int i = 0;
    int j = 0;
    int matchNum = 0;
    const bool adding;

    // Draws the under-layer picture for matchNum; the builder calls it once.
    void init();
    // One hit: breaks at most one layer.
    void makeMatch();

    const std::shared_ptr<platform::display::Image>& layerPicture() const { return _layerImage; }
    const std::shared_ptr<platform::display::Image>& cellPicture() const { return _cellImage; }

private:
    void showLayer(int count);
    void removeLayer();

    std::shared_ptr<platform::display::Image> _cellImage;
    std::shared_ptr<platform::display::Image> _layerImage;
};

}  // namespace project::location
