#pragma once
// Builds a test-play level (the developer editor's or the development server's) into the
// running location, all in its constructor, in this order: rules hub, in-level menu, the two
// board sounds, cells, frame and colours (from the editor's grids, or from the server level's
// record), tiles, touch manager and tile changer, hint manager, the hub's init, the board's
// placement and, for a build from a record, the copy-back of the built board into the editing
// record, so the next test play and the editor work from those grids.
//
// Unlike normal play: no start tip, no preset colours of the first levels, and every colour
// tile gets a colour drawn anew (the editor's colours are not kept).
#include <string>
#include <vector>

#include "project/location/BaseLevelCreator.h"

namespace project::data {
class EditingLevelData;
class LevelData;
}  // namespace project::data

namespace project::location {

struct CellContent;

class EditingLevelCreator : public BaseLevelCreator {
public:
    EditingLevelCreator();

    // The grid's shape the test play will have (rows, columns): the editor's cell grid when it
    // has one, else the server level's record; 0 x 0 when neither is there.
    struct Shape {
        int rows = 0;
        int columns = 0;
    };
    static Shape shapeOf(const data::EditingLevelData& editing,
                         const std::shared_ptr<data::LevelData>& record);

    // The working value of a place from the editor's tile number (0 none), or from a record's
    // code read as content; TilesInfo::TILE_TO_CHANGE_COLOR for a place that gets a drawn colour.
    static int valueOfEditorTile(int tileNum);
    static int valueOfCellContent(const CellContent& content);

protected:
    // The no-line test: values above 6 always pass; a colour fails when it equals both places
    // above it or both places to its left (outside places and places without a tile never do).
    bool canAddItem(int i, int j, const std::vector<std::vector<int>>& grid) const;
    void createLocationMatrixEdit();

private:
    void createTileManager();
    void createGameMenu();
    void createSounds();
    void cellsFromEditor(const data::EditingLevelData& editing);
    void cellsFromRecord();
    void colorsFromEditor(const data::EditingLevelData& editing);
    void colorsFromRecord();
    void createHintManager();
    void copyBack(data::EditingLevelData& editing);

    std::vector<std::vector<int>> _codes;
    // The colour drawn for each place that is to get one.
    std::vector<std::vector<int>> _drawnColors;
    // Locks from the editor's tiles (a build from the editor's grids).
    std::vector<std::vector<int>> _locks;
    int _rows = 0;
    int _columns = 0;
};

}  // namespace project::location
