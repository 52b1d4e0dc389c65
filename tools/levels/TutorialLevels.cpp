/*
 * Checks that the grids of levels 1 to 8 still fit their scripted tips, and supplies the fixed
 * starting colours for the first four. The check decodes the level's matrix into a board, then
 * picks the tests by level number, and each test appends messages to one shared list. For the
 * coloured levels the board must first match the colour table cell by cell; only then is the
 * taught swap tried on the table with the game's matcher. Levels 5 and 8 are tested by board shape
 * and by the cells their tips point at.
 */
#include "levels/TutorialLevels.h"

#include <optional>
#include <utility>

#include "levels/Board.h"
#include "project/location/managers/MatchData.h"
#include "project/location/managers/MatchManager.h"

namespace tools::levels {

namespace {

using CellList = std::vector<std::pair<int, int>>;  // (row, column)

// The zeros in these tables also fix where the level's grid must have holes, and the table's size
// fixes the grid's size. Changing a colour near a taught swap can break the matching entry in
// LESSONS.
const Grid LEVEL1 = {
    {1, 2, 1, 3, 1, 6, 3, 2, 3, 6}, {3, 5, 5, 2, 5, 2, 2, 5, 4, 5}, {1, 6, 5, 1, 5, 4, 3, 6, 1, 2},
    {6, 4, 3, 2, 3, 2, 4, 6, 2, 1}, {5, 3, 6, 1, 1, 6, 4, 4, 5, 3},
};
// Row 3 holds 5, 2, 5, 5 in columns 4 to 7; the swap brings the 5 down from (2, 5) and completes
// the line of four.
const Grid LEVEL2 = {
    {0, 5, 3, 6, 1, 1, 6, 4, 4, 5, 0}, {1, 2, 3, 4, 2, 4, 3, 2, 2, 5, 5},
    {1, 6, 5, 1, 4, 5, 1, 3, 1, 2, 1}, {6, 4, 5, 2, 5, 2, 5, 5, 2, 1, 1},
    {0, 1, 2, 1, 3, 1, 6, 3, 2, 3, 0},
};
// The 4 at (1, 6) moves down to (2, 6), joining 4s on both sides and two below: a line across and
// a line down share that cell, five cells in all.
const Grid LEVEL3 = {
    {4, 5, 3, 6, 1, 0, 6, 2, 4, 5, 1}, {1, 2, 3, 4, 2, 6, 4, 2, 2, 5, 5},
    {0, 6, 5, 1, 6, 4, 1, 4, 1, 2, 0}, {6, 4, 5, 2, 5, 2, 4, 5, 2, 1, 1},
    {4, 1, 2, 1, 3, 1, 4, 3, 2, 3, 4},
};
// The 2 from (2, 3) lands on (2, 4), between one 2 above, two below and two to the right, which
// gives six cells.
const Grid LEVEL4 = {
    {4, 5, 3, 6, 1, 1, 6, 2, 4, 5, 1}, {1, 2, 3, 4, 2, 6, 4, 2, 2, 5, 5},
    {0, 6, 5, 2, 6, 2, 2, 6, 1, 2, 0}, {0, 0, 5, 3, 2, 5, 3, 5, 2, 0, 0},
    {0, 0, 0, 1, 2, 1, 6, 3, 0, 0, 0},
};
const Grid NONE;

// Cells count from zero. The check exchanges the two swap cells symmetrically, so their order
// matters to the tip and not to the check.
struct Lesson {
    int level;
    std::pair<int, int> from, to;  // the taught swap, first cell tapped first
    std::size_t groupSize;         // size of the group it makes
    CellList window;               // cells the tips leave open and the moves use
    std::pair<int, int> bonusAt;   // where the bonus the group earns comes to rest (-1: none)
    int bonus;
};

const std::vector<Lesson> LESSONS = {
    {1, {2, 5}, {2, 6}, 3, {{2, 5}, {2, 6}, {3, 6}, {4, 6}, {3, 4}, {3, 5}}, {-1, -1}, 0},
    {2, {3, 5}, {2, 5}, 4, {{2, 5}, {3, 4}, {3, 5}, {3, 6}, {3, 7}}, {3, 5}, 8},
    {3, {2, 6}, {1, 6}, 5, {{1, 6}, {2, 5}, {2, 6}, {2, 7}, {3, 6}, {4, 6}}, {4, 6}, 9},
    {4, {2, 3}, {2, 4}, 6, {{1, 4}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {3, 4}, {4, 4}}, {4, 4}, 10},
};
std::string at(int i, int j) {
    return "(" + std::to_string(i) + ", " + std::to_string(j) + ")";
}

// Needs a level from 1 to 4: for other numbers the table is empty and has no first row to measure.
void checkPresetLevel(const LevelRecord& level, const Board& board, std::vector<std::string>& out) {
    const Grid& colours = TutorialLevels::presetColours(level.num);
    const int rows = static_cast<int>(colours.size());
    const int cols = static_cast<int>(colours[0].size());
    if (board.rows() != rows || board.cols() != cols) {
        out.push_back("tutorial level " + std::to_string(level.num) + " must be " +
                      std::to_string(rows) + " x " + std::to_string(cols) + ", is " +
                      std::to_string(board.rows()) + " x " + std::to_string(board.cols()));
        // The loops below index the board by the table's size, so they can't run on a board of
        // another size.
        return;
    }
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            const bool coloured =
                colours[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] != 0;
            const Cell& c = board.at(i, j);
            // Catches both directions, a colour over a hole and a cell without a colour, and
            // carries on so that one run lists each bad cell.
            if (coloured != c.playable) {
                out.push_back(
                    std::string(coloured ? "a cell is needed at " : "a hole is needed at ") +
                    at(i, j) + " to match the preset colours");
            }
            if (c.playable && (c.lock > 0 || c.startsEmpty || c.bonus != 0)) {
                out.push_back("only plain and layered cells may take preset colours, not " +
                              at(i, j));
            }
        }
    }
    for (const Lesson& lesson : LESSONS) {
        if (lesson.level != level.num)
            continue;
        for (const auto& [i, j] : lesson.window) {
            if (!board.playable(i, j))
                out.push_back("the tip's window cell " + at(i, j) + " is missing");
        }
        // Earlier grid mismatches stop here too, since they are in the same list. The matcher
        // works on the table's colours, so its answer says something about the level only when the
        // two agree.
        if (!out.empty())
            return;
        // The game's own matcher on the preset colours with the taught swap made.
        using project::location::managers::MatchManager;
        // Makes the swap by redirecting the lookup, which leaves the shared table untouched. In
        // level 1, asking for (2, 6) reads the 4 at (2, 5), which lines up with the 4s at (3, 6)
        // and (4, 6).
        auto colourAt = [&](int i, int j) {
            std::pair<int, int> c{i, j};
            if (c == lesson.from) c = lesson.to;
            else if (c == lesson.to) c = lesson.from;
            return colours[static_cast<std::size_t>(c.first)][static_cast<std::size_t>(c.second)];
        };
        const auto groups = MatchManager::findGroups(
            rows, cols, [&](int i, int j) -> std::optional<MatchManager::Probe> {
                const int colour = colourAt(i, j);
                if (colour == 0) return std::nullopt;
                return MatchManager::Probe{colour, false};
            });
        bool layerHit = false;
        bool found = false;
        for (const auto& g : groups) {
            // The size must be equal, not just large enough: a group of five would not do for the
            // lesson about four.
            if (g.coordinates.size() == lesson.groupSize)
                found = true;
            for (const auto& c : g.coordinates)
                layerHit = layerHit || board.at(c.i, c.j).layers > 0;
        }
        if (!found) {
            out.push_back("the taught swap " + at(lesson.from.first, lesson.from.second) + "-" +
                          at(lesson.to.first, lesson.to.second) + " must make a group of " +
                          std::to_string(lesson.groupSize));
        }
        if (!layerHit)
            out.push_back("the taught swap breaks no under-layer");
    }
}

// Rows and columns are folded onto the nearest end, so one corner rule covers all four. For
// example (5, 11) folds to (1, 0) and must be a hole, while (5, 10) folds to (1, 1) and must be a
// cell.
void checkLevel5(const Board& board, std::vector<std::string>& out) {
    if (board.rows() != 7 || board.cols() != 12) {
        out.push_back("tutorial level 5 must be 7 x 12, is " + std::to_string(board.rows()) +
                      " x " + std::to_string(board.cols()));
        return;
    }
    for (int i = 0; i < 7; ++i) {
        for (int j = 0; j < 12; ++j) {
            const int ci = i < 3 ? i : 6 - i;   // distance from the nearest end row
            const int cj = j < 6 ? j : 11 - j;  // and end column
            const bool corner = (ci == 0 && cj <= 1) || (ci == 1 && cj == 0);
            // Equal values mean a mismatch: a corner place that is playable, or another place that
            // is not.
            if (corner == board.playable(i, j)) {
                out.push_back(
                    std::string(corner ? "a hole is needed at " : "a cell is needed at ") +
                    at(i, j) + " for the tip's overlay");
            }
        }
    }
    for (int j : {5, 6}) {
        if (!board.playable(3, j) || board.at(3, j).bonus == 0)
            out.push_back("level 5 needs a preset bonus tile at " + at(3, j));
    }
}

// The tip's row has index 4, hence the minimum of five rows; further rows are allowed. One
// under-layer anywhere in that row is enough.
void checkLevel8(const Board& board, std::vector<std::string>& out) {
    if (board.cols() != 9 || board.rows() < 5) {
        out.push_back("tutorial level 8 must be 9 columns wide with at least 5 rows");
        return;
    }
    bool layered = false;
    for (int j = 0; j < 9; ++j) {
        if (!board.playable(4, j))
            out.push_back("level 8 needs a cell at " + at(4, j));
        layered = layered || board.at(4, j).layers > 0;
    }
    if (!layered)
        out.push_back("level 8's highlighted row 4 has no under-layer");
}

}  // namespace

// Returns a reference to a constant table, so nothing is copied. Test for an empty result before
// reading its first row.
const Grid& TutorialLevels::presetColours(int level) {
    switch (level) {
        case 1:
            return LEVEL1;
        case 2:
            return LEVEL2;
        case 3:
            return LEVEL3;
        case 4:
            return LEVEL4;
        default:
            return NONE;
    }
}

// Numbers outside 1 to 8 give an empty list, the same as a level that passes. Levels 6 and 7 need
// only a grid that isn't empty and has no locks.
std::vector<std::string> TutorialLevels::check(const LevelRecord& level) {
    std::vector<std::string> out;
    if (level.num < 1 || level.num > LAST_TUTORIAL_LEVEL)
        return out;
    const Board board = Board::fromCodes(level.matrix);
    if (board.rows() == 0 || board.cols() == 0) {
        out.push_back("tutorial level has no grid");
        return out;
    }
    if (level.num <= 4)
        checkPresetLevel(level, board, out);
    if (level.num == 5)
        checkLevel5(board, out);
    if (level.num == 8)
        checkLevel8(board, out);
    if (board.lockedCount() > 0)
        out.push_back("tutorial levels teach no locks");
    return out;
}

}  // namespace tools::levels
