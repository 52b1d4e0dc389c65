#pragma once
// A level held by the developer editor or chosen in the development server's level browser, for
// a test play; never saved. treeStarTime is in seconds here (the countdown multiplies by 60).
// The grids are records off the display: the editor's cells and tiles (its empty tile has tile
// number -1), null until the editor or a first test play made them.
#include <cstdint>
#include <memory>

#include "project/data/LevelDataBase.h"

namespace project::location {
class BackMatrix;
class TileMatrix;
}  // namespace project::location

namespace project::data {

class EditingLevelData : public LevelDataBase {
public:
    // The score target typed in the editor; sent to the development server, not read by play.
    std::int32_t levelScore = 0;
    std::shared_ptr<location::BackMatrix> backMatrix;
    std::shared_ptr<location::TileMatrix> tileMatrix;
};

}  // namespace project::data
