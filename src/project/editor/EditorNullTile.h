#pragma once
// The editor's empty tile (tile number -1): a place the editor keeps free. Its picture is an
// invisible but touchable square of one cell, so a tap on the place reaches the editor.
#include "project/location/Tile.h"

namespace project::editor {

class EditorNullTile : public location::Tile {
public:
    static constexpr int TILE_NUM = -1;
    EditorNullTile(int i, int j, bool adding = true) : Tile(i, j, TILE_NUM, adding) {}

protected:
    void createImage() override;
};

}  // namespace project::editor
