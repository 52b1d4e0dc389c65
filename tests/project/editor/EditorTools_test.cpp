/*
 * Feeds cells through the editor's tools, each a plain function from a cell and a choice number to
 * a new cell or to nothing when the tool leaves it alone. The expected results lie in tables, and
 * both sides are turned into text before they are compared. The later tests join the tools up: a
 * cell is translated into four choices, one for each tool, and a paste plays those choices onto
 * another cell. A fixed picker stands in for the random colour, so results that draw one can be
 * predicted.
 */
#include "project/editor/EditorTools.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using project::editor::EditorTools;
using Cell = EditorTools::Cell;

// As a kind it means no tile, as a layer count it means no cell at all. A hole therefore has it in
// both places, while an empty cell has it only as its kind and counts layers from 0.
constexpr int NONE = -1;
const Cell HOLE{NONE, NONE, 0};
const Cell EMPTY{NONE, 0, 0};
const Cell EMPTY_ON_TWO{NONE, 2, 0};
const Cell GREEN{3, 0, 0};
const Cell GREEN_ON_ONE{3, 1, 0};
const Cell LOCKED_RED_ON_TWO{1, 2, 2};
const Cell LOCKED_YELLOW_ON_ONE{2, 1, 1};
const Cell BOMB_ON_TWO{8, 2, 0};
const Cell CROSS{9, 0, 0};
const Cell LOCKED_COLOUR_BOMB{10, 2, 1};
const Cell ROCK_ON_TWO{13, 2, 0};
const Cell DROP{15, 0, 0};
// What the tools' own random colour gives in these tests.
constexpr int DRAWN = 6;

// Lets a missing result and a cell be compared in one expectation and read easily on failure:
// LOCKED_RED_ON_TWO becomes "1/2/2". A plain Cell converts to the optional by itself, which the
// paste test relies on.
std::string text(const std::optional<Cell>& c) {
    if (!c)
        return "unchanged";
    return std::to_string(c->kind) + "/" + std::to_string(c->layers) + "/" +
           std::to_string(c->lock);
}

struct Case {
    const char* what;
    Cell cell;
    int choice;
    std::optional<Cell> expected;  // nothing: the cell stays as it is
};

// No cell in these tests starts with kind 6, so a tile that kept its old colour cannot pass for a
// recoloured one.
int drawn() {
    return DRAWN;
}

// Choice 0 makes a hole, 1 to 3 clear the tile and lock and leave choice - 1 layers, 4 to 6 keep
// both over choice - 4 layers. So 5 on 1/2/2 gives 1/1/2. With no tile to keep, and kind 0 counts
// as none, 4 to 6 draw a colour: 5 on -1/2/0 gives 6/1/0.
TEST(EditorTools, TheElementToolSetsHolesEmptyCellsAndLayersUnderTiles) {
    const Case cases[] = {
        {"0 makes a tile a hole", LOCKED_RED_ON_TWO, 0, HOLE},
        {"0 on a hole", HOLE, 0, HOLE},
        {"1 empties a tile's cell", GREEN_ON_ONE, 1, EMPTY},
        {"2 gives an empty cell one layer", HOLE, 2, Cell{NONE, 1, 0}},
        {"3 takes the lock off with the tile", LOCKED_YELLOW_ON_ONE, 3, EMPTY_ON_TWO},
        {"4 keeps a lock while taking layers away", LOCKED_RED_ON_TWO, 4, Cell{1, 0, 2}},
        {"5 keeps a lock over one layer", LOCKED_RED_ON_TWO, 5, Cell{1, 1, 2}},
        {"6 raises a tile to two layers", GREEN, 6, Cell{3, 2, 0}},
        {"4 turns a hole into a drawn colour", HOLE, 4, Cell{DRAWN, 0, 0}},
        {"5 turns an empty cell into a drawn colour", EMPTY_ON_TWO, 5, Cell{DRAWN, 1, 0}},
        {"4 draws a colour for kind 0", Cell{0, 0, 0}, 4, Cell{DRAWN, 0, 0}},
        {"6 keeps a bomb", CROSS, 6, Cell{9, 2, 0}},
        {"4 keeps a rock", ROCK_ON_TWO, 4, Cell{13, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(text(EditorTools::element(c.cell, c.choice, drawn)), text(c.expected));
    }
}

// Choices 1 and 2 become the lock value and force two layers, whatever was there before; a hole or
// empty cell first gets kind 1. Kinds 8, 9 and 13 take no lock. Choice 0 clears the lock of a
// colour and keeps its layers, but leaves a locked kind 10 unchanged.
TEST(EditorTools, TheLockToolLocksColoursAndColourBombsOverTwoLayers) {
    const Case cases[] = {
        {"2 on an empty cell", EMPTY, 2, Cell{1, 2, 2}},
        {"2 on a hole", HOLE, 2, Cell{1, 2, 2}},
        {"1 on an empty cell over two layers", EMPTY_ON_TWO, 1, Cell{1, 2, 1}},
        {"2 raises a tile over one layer", GREEN_ON_ONE, 2, Cell{3, 2, 2}},
        {"1 on a plain tile", GREEN, 1, Cell{3, 2, 1}},
        {"1 lowers a lock of 2", LOCKED_RED_ON_TWO, 1, Cell{1, 2, 1}},
        {"2 on a colour bomb", Cell{10, 0, 0}, 2, Cell{10, 2, 2}},
        {"2 on a bomb", BOMB_ON_TWO, 2, std::nullopt},
        {"1 on a cross bomb", CROSS, 1, std::nullopt},
        {"1 on a rock", ROCK_ON_TWO, 1, std::nullopt},
        {"0 unlocks a colour, layers kept", LOCKED_YELLOW_ON_ONE, 0, Cell{2, 1, 0}},
        {"0 on a locked colour bomb", LOCKED_COLOUR_BOMB, 0, std::nullopt},
        {"0 on an empty cell", EMPTY, 0, std::nullopt},
        {"0 on a hole", HOLE, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(text(EditorTools::lock(c.cell, c.choice)), text(c.expected));
    }
}

// Choice 0 changes only the kind, so layers and lock survive, except that a layer count of -1
// becomes 0; without a tile it does nothing. Choices 1 to 3 place kind 7 + choice on any of these
// cells and reset layers and lock: 1 on 1/2/2 gives 8/0/0.
TEST(EditorTools, TheBonusToolRecoloursTilesOrPutsBombsOnPlainCells) {
    const Case cases[] = {
        {"0 recolours a locked tile", LOCKED_RED_ON_TWO, 0, Cell{DRAWN, 2, 2}},
        {"0 turns a bomb into a colour", BOMB_ON_TWO, 0, Cell{DRAWN, 2, 0}},
        {"0 on a tile without a back cell gives none", Cell{4, NONE, 0}, 0, Cell{DRAWN, 0, 0}},
        {"0 on an empty cell", EMPTY_ON_TWO, 0, std::nullopt},
        {"0 on a hole", HOLE, 0, std::nullopt},
        {"1 takes layers and lock away", LOCKED_RED_ON_TWO, 1, Cell{8, 0, 0}},
        {"2 turns a hole into a plain cell", HOLE, 2, Cell{9, 0, 0}},
        {"3 on an empty cell over layers", EMPTY_ON_TWO, 3, Cell{10, 0, 0}},
        {"3 on a rock", ROCK_ON_TWO, 3, Cell{10, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(text(EditorTools::bonus(c.cell, c.choice, drawn)), text(c.expected));
    }
}

TEST(EditorTools, HoldingTheRecolourOnOneCellDrawsAtEveryMove) {
    int next = 0;
    // Counts its own calls, giving 1, 2, 3, 4 over the four moves. The kind equals move + 1 only
    // if the tool draws exactly once per call, even on a tile it has just recoloured.
    const auto cycle = [&next] { return next++ % 6 + 1; };
    Cell cell = GREEN;
    for (int move = 0; move < 4; ++move) {
        const auto got = EditorTools::bonus(cell, 0, cycle);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->kind, move + 1);
        cell = *got;
    }
}

// Choice 0 sets the layers to 0 and keeps kind and lock, which also turns a hole into an empty
// cell. Choices 1 and 2 place kind 14 + choice, 3 to 5 place 9 + choice, so 4 gives 13; these drop
// layers and lock.
TEST(EditorTools, TheOtherToolPutsRocksAndDropDownsOrTakesLayersAway) {
    const Case cases[] = {
        {"0 takes the layers of a tile", LOCKED_RED_ON_TWO, 0, Cell{1, 0, 2}},
        {"0 makes a hole's placeholder a cell", HOLE, 0, Cell{NONE, 0, 0}},
        {"1 drop-down 15", LOCKED_RED_ON_TWO, 1, Cell{15, 0, 0}},
        {"2 drop-down 16", HOLE, 2, Cell{16, 0, 0}},
        {"3 rock 12", EMPTY_ON_TWO, 3, Cell{12, 0, 0}},
        {"4 rock 13", BOMB_ON_TWO, 4, Cell{13, 0, 0}},
        {"5 rock 14", GREEN, 5, Cell{14, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(text(EditorTools::other(c.cell, c.choice)), text(c.expected));
    }
    // With the last argument true, choice 0 does nothing; without it the same cell became 1/0/2
    // above.
    EXPECT_EQ(text(EditorTools::other(LOCKED_RED_ON_TWO, 0, true)), "unchanged");
}

// The four numbers are the choices for the element, lock, bonus and other tools, in that order.
// The first is layers + 1 without a tile and layers + 4 with one: an empty cell over two layers
// gives 3, a colour over one gives 5.
TEST(EditorTools, ACopiedCellSetsTheChoicesThatReproduceIt) {
    struct CopyCase {
        const char* what;
        Cell source;
        EditorTools::Choices choices;
    };
    const CopyCase cases[] = {
        {"a hole", HOLE, {0, 0, 0, 0}},
        {"an empty plain cell", EMPTY, {1, 0, 0, 0}},
        {"an empty cell over two layers", EMPTY_ON_TWO, {3, 0, 0, 0}},
        {"a colour over one layer", GREEN_ON_ONE, {5, 0, 0, 0}},
        {"a locked colour over two", LOCKED_RED_ON_TWO, {6, 2, 0, 0}},
        {"a bomb over two", BOMB_ON_TWO, {6, 0, 1, 0}},
        {"a cross bomb", CROSS, {4, 0, 2, 0}},
        {"a locked colour bomb", LOCKED_COLOUR_BOMB, {6, 1, 3, 0}},
        {"a rock 13", ROCK_ON_TWO, {6, 0, 0, 4}},
        {"a drop-down", DROP, {4, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EditorTools::choicesFor(c.source), c.choices);
    }
}

TEST(EditorTools, APasteGivesTheTargetTheSourcesShape) {
    // The colours are drawn anew; everything else comes from the source.
    const Cell sources[] = {HOLE,        EMPTY, EMPTY_ON_TWO, GREEN_ON_ONE, LOCKED_RED_ON_TWO,
                            BOMB_ON_TWO, CROSS, ROCK_ON_TWO,  DROP,         Cell{10, 0, 0}};
    const Cell targets[] = {HOLE, EMPTY, EMPTY_ON_TWO, GREEN, LOCKED_YELLOW_ON_ONE};
    for (const auto& source : sources)
        for (const auto& target : targets) {
            SCOPED_TRACE(text(source) + " onto " + text(target));
            const auto got = EditorTools::paste(target, EditorTools::choicesFor(source), drawn);
            const bool colour = EditorTools::isColor(source.kind);
            // The choices carry no colour number, so a pasted colour has to be drawn, while the
            // other kinds can be rebuilt from them.
            EXPECT_EQ(got.kind, colour ? DRAWN : source.kind);
            // The target's own lock must not show through: an unlocked source pasted onto the
            // locked yellow tile ends with lock 0.
            EXPECT_EQ(got.lock, source.lock);
            // Bombs and the other kinds stand on plain cells once placed.
            const bool plain = !colour && source.kind > NONE;
            // Holes and empty cells are not plain in this sense, as their kind is NONE, so they
            // must hand on their layer count, -1 for a hole.
            EXPECT_EQ(got.layers, plain ? 0 : source.layers);
        }
    // On a bomb or rock the lock tool runs while the kind still takes no lock, and the recolour
    // after it: the pasted colour stands unlocked.
    for (const auto& target : {BOMB_ON_TWO, ROCK_ON_TWO})
        EXPECT_EQ(
            text(EditorTools::paste(target, EditorTools::choicesFor(LOCKED_RED_ON_TWO), drawn)),
            text(Cell{DRAWN, 2, 0}));
}

}  // namespace
