/*
 * Checks both directions between a level's cell numbers and the kind, layers and lock they stand
 * for. decode reads a number under one of three policies that differ for some codes, and encode
 * writes a cell back as one number. Since one number can't hold every mix of tile, layers and
 * lock, the tables also fix what a save and a reload change. The last tests cover isKnown and the
 * writing of whole grids.
 */
#include "project/location/CellCodes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using project::location::CellCodePolicy;
using project::location::CellCodes;
using project::location::CellContent;

constexpr int NONE = -1;  // no tile / no back cell
constexpr int COLOR = 0;  // a colour tile whose colour is to draw
// A hole has NONE as its layers as well as its kind, which sets it apart from an empty plain cell
// with 0 layers.
const CellContent HOLE{NONE, NONE, 0};

TEST(CellCodes, EachReaderTakesEveryCodeApartByItsOwnRules) {
    struct Case {
        int code;
        CellContent editor;
        CellContent miniature;
        CellContent testPlay;
    };
    // The readers agree on most codes. For 11, 15 and 16 the test play leaves the cell empty where
    // the other two keep the tile. For 17 and 99 the editor keeps the number as a kind, the
    // miniature shows a colour and the test play has no tile. Codes 32 to 34 are the rocks 12 to
    // 14 over two layers, that is the kind plus 20.
    const Case cases[] = {
        {-3, HOLE, HOLE, HOLE},
        {0, HOLE, HOLE, HOLE},
        {1, {COLOR, 0, 0}, {COLOR, 0, 0}, {COLOR, 0, 0}},
        {2, {COLOR, 1, 0}, {COLOR, 1, 0}, {COLOR, 1, 0}},
        {3, {COLOR, 2, 0}, {COLOR, 2, 0}, {COLOR, 2, 0}},
        {4, {COLOR, 2, 1}, {COLOR, 2, 1}, {COLOR, 2, 1}},
        {5, {COLOR, 2, 2}, {COLOR, 2, 2}, {COLOR, 2, 2}},
        {6, {NONE, 1, 0}, {NONE, 1, 0}, {NONE, 1, 0}},
        {7, {NONE, 2, 0}, {NONE, 2, 0}, {NONE, 2, 0}},
        {8, {8, 0, 0}, {8, 0, 0}, {8, 0, 0}},
        {9, {9, 0, 0}, {9, 0, 0}, {9, 0, 0}},
        {10, {10, 0, 0}, {10, 0, 0}, {10, 0, 0}},
        {11, {11, 0, 0}, {11, 0, 0}, {NONE, 0, 0}},
        {12, {12, 0, 0}, {12, 0, 0}, {12, 0, 0}},
        {13, {13, 0, 0}, {13, 0, 0}, {13, 0, 0}},
        {14, {14, 0, 0}, {14, 0, 0}, {14, 0, 0}},
        {15, {15, 0, 0}, {15, 0, 0}, {NONE, 0, 0}},
        {16, {16, 0, 0}, {16, 0, 0}, {NONE, 0, 0}},
        {17, {17, 0, 0}, {COLOR, 0, 0}, {NONE, 0, 0}},
        {32, {12, 2, 0}, {12, 2, 0}, {12, 2, 0}},
        {33, {13, 2, 0}, {13, 2, 0}, {13, 2, 0}},
        {34, {14, 2, 0}, {14, 2, 0}, {14, 2, 0}},
        {40, {NONE, 0, 0}, {NONE, 0, 0}, {NONE, 0, 0}},
        {99, {99, 0, 0}, {COLOR, 0, 0}, {NONE, 0, 0}},
    };
    // Compared as text, so that a failure names the kind, the layers and the lock.
    const auto text = [](const CellContent& c) {
        return "kind " + std::to_string(c.kind) + " layers " + std::to_string(c.layers) + " lock " +
               std::to_string(c.lock);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(text(CellCodes::decode(c.code, CellCodePolicy::Editor)), text(c.editor));
        EXPECT_EQ(text(CellCodes::decode(c.code, CellCodePolicy::Miniature)), text(c.miniature));
        EXPECT_EQ(text(CellCodes::decode(c.code, CellCodePolicy::TestPlay)), text(c.testPlay));
    }
}

TEST(CellCodes, TheWriterPutsDownTheCodeOfEachEditorCell) {
    struct Case {
        const char* what;
        CellContent cell;
        int code;
    };
    // The rows show which property wins. A hole gives 0 whatever tile or lock it carries. A lock
    // on a colour decides before the layers, so lock 1 gives 4 over one layer as over two. Bombs
    // drop layers and lock, and a rock over at least one layer adds 20: 13 over one layer gives
    // 33.
    const Case cases[] = {
        {"a hole with a tile", {3, NONE, 2}, 0},
        {"a hole with the placeholder", {NONE, NONE, 0}, 0},
        {"a plain colour tile", {4, 0, 0}, 1},
        {"a colour to draw", {COLOR, 0, 0}, 1},
        {"a colour tile over one layer", {6, 1, 0}, 2},
        {"a colour tile over two layers", {2, 2, 0}, 3},
        {"lock 1 over two layers", {5, 2, 1}, 4},
        {"lock 2 over two layers", {1, 2, 2}, 5},
        {"lock 1 over one layer", {3, 1, 1}, 4},
        {"lock 2 on a plain cell", {6, 0, 2}, 5},
        {"an empty plain cell", {NONE, 0, 0}, 40},
        {"an empty cell over one layer", {NONE, 1, 0}, 6},
        {"an empty cell over two layers", {NONE, 2, 0}, 7},
        {"a bomb over two layers", {8, 2, 0}, 8},
        {"a cross bomb over one layer", {9, 1, 0}, 9},
        {"a locked colour bomb", {10, 2, 1}, 10},
        {"rock 12 over one layer", {12, 1, 0}, 32},
        {"rock 13 over one layer", {13, 1, 0}, 33},
        {"rock 14 over two layers", {14, 2, 2}, 34},
        {"rock 13 on a plain cell", {13, 0, 0}, 13},
        {"a drop-down over two layers", {15, 2, 0}, 15},
        {"a kind a level brought", {21, 0, 0}, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CellCodes::encode(c.cell), c.code);
    }
}

TEST(CellCodes, EveryCodeGoesThroughTheEditorAndTheWriterBackToItself) {
    // The range takes in numbers without a meaning, such as 17. The editor policy keeps them as a
    // kind and the writer puts the kind down again, so saving a level does not alter them.
    for (int code = 0; code <= 60; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(CellCodes::encode(CellCodes::decode(code, CellCodePolicy::Editor)), code);
    }
    // A code below 0 is a hole and comes back as one.
    EXPECT_EQ(CellCodes::encode(CellCodes::decode(-5, CellCodePolicy::Editor)), 0);
}

TEST(CellCodes, EditorCellsComeBackFromTheWriterWithTheirDocumentedChanges) {
    // Cells the editor's tools make, and what a save and a reload make of them.
    struct Case {
        const char* what;
        CellContent cell;
        CellContent reloaded;
    };
    // The changes follow from the code in between: {3, 1, 2} is written as 5, and 5 is read as a
    // colour over two layers with lock 2. The one layer has become two and the colour 3 is to be
    // drawn anew.
    const Case cases[] = {
        {"a colour loses its colour", {4, 1, 0}, {COLOR, 1, 0}},
        {"a locked colour over one layer gets two", {3, 1, 2}, {COLOR, 2, 2}},
        {"a locked colour on a plain cell gets two", {5, 0, 1}, {COLOR, 2, 1}},
        {"a rock over one layer gets two", {14, 1, 0}, {14, 2, 0}},
        {"a bomb over layers stands on a plain cell", {8, 2, 0}, {8, 0, 0}},
        {"a colour bomb loses its lock", {10, 2, 2}, {10, 0, 0}},
        {"a hole drops its tile", {2, NONE, 1}, HOLE},
        {"an empty cell stays empty", {NONE, 2, 0}, {NONE, 2, 0}},
        {"a plain drop-down stays", {16, 0, 0}, {16, 0, 0}},
        {"a rock over two layers stays", {12, 2, 0}, {12, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CellCodes::decode(CellCodes::encode(c.cell), CellCodePolicy::Editor), c.reloaded);
    }
}

TEST(CellCodes, NoEditorCellWritesANegativeOrUnknownCode) {
    // Together with the loops this makes 15 x 4 x 3 = 180 cells, with layers from -1, the hole, to
    // 2.
    const int kinds[] = {NONE, 1, 2, 3, 4, 5, 6, 8, 9, 10, 12, 13, 14, 15, 16};
    for (int kind : kinds)
        for (int layers = -1; layers <= 2; ++layers)
            for (int lock = 0; lock <= 2; ++lock) {
                SCOPED_TRACE(std::to_string(kind) + "/" + std::to_string(layers) + "/" +
                             std::to_string(lock));
                EXPECT_TRUE(CellCodes::isKnown(CellCodes::encode({kind, layers, lock})));
            }
}

TEST(CellCodes, KnownCodesAreThoseSomeReaderGivesAMeaning) {
    struct Case {
        int code;
        bool known;
    };
    // The rows sit at the edges of the known ranges, 0 to 16, 32 to 34, and 40 alone. 17 is not
    // known although the editor and miniature policies each make a tile of it.
    const Case cases[] = {{-1, false}, {0, true},   {1, true},   {10, true},  {11, true},
                          {16, true},  {17, false}, {31, false}, {32, true},  {34, true},
                          {35, false}, {39, false}, {40, true},  {41, false}, {1000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(CellCodes::isKnown(c.code), c.known);
    }
}

TEST(CellCodes, AGridIsWrittenRowByRow) {
    // The second row uses three rules at once: rock 13 over one layer gives 33, a colour with lock
    // 1 gives 4, and the bomb gives 8 without its two layers.
    const std::vector<std::vector<CellContent>> cells = {
        {{1, 0, 0}, {NONE, NONE, 0}, {NONE, 0, 0}},
        {{13, 1, 0}, {2, 1, 1}, {8, 2, 0}},
    };
    EXPECT_EQ(CellCodes::encodeRows(cells),
              (std::vector<std::vector<int>>{{1, 0, 40}, {33, 4, 8}}));
    EXPECT_TRUE(CellCodes::encodeRows({}).empty());
}

}  // namespace
