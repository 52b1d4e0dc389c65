/*
 * Tests the search for a move, the timed hint that shows it and the reshuffle that follows when
 * there is none. The search works on a plain Board value, so the first tests need no running level
 * and can compare it with a slow list made by trying the swaps. The later tests play a level,
 * where restartHints searches and then starts either the timer that leads to the pulse or a
 * reshuffle, which searches again when it ends. They set hintTime before that call, or dispatch
 * hintsAreChanged after changing it.
 */
#include "project/location/managers/HintManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "orrinFramework/motion/MainJuggler.h"
#include "platform/core/Random.h"
#include "project/dialog/ShufflingDialog.h"
#include "project/location/Engine.h"
#include "project/location/GameLocation.h"
#include "project/location/RulesFixture.h"
#include "project/location/Tile.h"
#include "project/location/TileMatrix.h"
#include "project/location/managers/ShufflingManager.h"
#include "project/location/managers/TileChanger.h"
#include "project/location/managers/TileManager.h"

namespace project::location::managers {
namespace {

using Board = HintManager::Board;
using Move = std::pair<TileCoo, TileCoo>;

// '1'-'6' a colour, 'a'-'f' the same colours locked, 'B' 'C' 'K' bonus tiles, '.' no tile.
Board boardFrom(const std::vector<std::string>& rows) {
    // The width comes from the first row, so the rows must be equally long. Cells are stored row
    // by row, which is the order cellOf counts in.
    Board b;
    b.rows = static_cast<int>(rows.size());
    b.cols = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    for (const auto& row : rows)
        for (const char ch : row) {
            HintManager::Cell cell;
            if (ch >= '1' && ch <= '6')
                cell.tileNum = ch - '0';
            if (ch >= 'a' && ch <= 'f') {
                // 'a' gives 1 and 'c' gives 3, the same numbers as the unlocked digits.
                cell.tileNum = ch - 'a' + 1;
                cell.locked = true;
            }
            if (ch == 'B' || ch == 'C' || ch == 'K') {
                // The bonus numbers 8, 9 and 10 lie outside the colours 1 to 6, so hasLine does
                // not take them for part of a line.
                cell.tileNum = ch == 'B' ? 8 : ch == 'C' ? 9 : 10;
                cell.bonus = true;
            }
            b.cells.push_back(cell);
        }
    return b;
}

// Does no range check, so the caller must pass a cell that is on the board. On a board 5 wide, (2,
// 3) is entry 13.
HintManager::Cell& cellOf(Board& b, TileCoo c) {
    return b.cells[static_cast<std::size_t>(c.i * b.cols + c.j)];
}

// Whether any three plain tiles of one colour stand in a row or a column.
bool hasLine(const Board& b) {
    // Looking right and down from each cell is enough, since a line is found from its leftmost or
    // topmost tile. The look-ahead runs past the edge and relies on at() answering there with
    // something that is not a colour.
    for (int i = 0; i < b.rows; ++i)
        for (int j = 0; j < b.cols; ++j) {
            const int n = b.at(i, j).tileNum;
            if (n < 1 || n > 6)
                continue;
            if (b.at(i, j + 1).tileNum == n && b.at(i, j + 2).tileNum == n)
                return true;
            if (b.at(i + 1, j).tileNum == n && b.at(i + 2, j).tileNum == n)
                return true;
        }
    return false;
}

// Every swap of two unlocked neighbours that makes a line, by exchanging and scanning the board.
std::vector<Move> everyMove(Board b) {
    // Works on its own copy of the board and pairs a cell with its right and lower neighbour, so a
    // pair is tried once. The board must have no line to begin with, or swaps elsewhere on it
    // would count as moves too.
    std::vector<Move> moves;
    for (int i = 0; i < b.rows; ++i)
        for (int j = 0; j < b.cols; ++j)
            for (const TileCoo n : {TileCoo{i, j + 1}, TileCoo{i + 1, j}}) {
                if (n.i >= b.rows || n.j >= b.cols)
                    continue;
                auto& x = cellOf(b, {i, j});
                auto& y = cellOf(b, n);
                if (x.tileNum == 0 || y.tileNum == 0 || x.locked || y.locked)
                    continue;
                // Whole cells change places, and the second exchange below restores the board for
                // the next pair.
                std::swap(x, y);
                if (hasLine(b))
                    moves.push_back({{i, j}, n});
                std::swap(x, y);
            }
    return moves;
}

// Accepts the pair in either order, because the search names the tile that completes the line
// first while everyMove names the upper or left one.
bool isMove(const std::vector<Move>& moves, TileCoo a, TileCoo b) {
    return std::any_of(moves.begin(), moves.end(), [&](const Move& m) {
        return (m.first == a && m.second == b) || (m.first == b && m.second == a);
    });
}

// 1. The search on its own --------------------------------------------------------------------
// Each pattern alone on an empty 7 x 7 board: T (colour 1) at (3, 3), its two cells of colour 1
// and a partner of colour 2. The search names T, then the partner, and the swap makes a line.
TEST(HintSearch, EachPatternAloneIsFoundAndItsSwapMakesALine) {
    for (std::size_t p = 0; p < HintManager::PATTERNS.size(); ++p) {
        SCOPED_TRACE("pattern " + std::to_string(p + 1));
        const auto& pat = HintManager::PATTERNS[p];
        Board b = boardFrom(std::vector<std::string>(7, "......."));
        // The middle of a 7 x 7 board leaves three cells on every side for the offsets of a
        // pattern.
        const TileCoo t{3, 3};
        const TileCoo first{3 + pat.first[0], 3 + pat.first[1]};
        const TileCoo second{3 + pat.second[0], 3 + pat.second[1]};
        const TileCoo partner{3 + pat.partner[0], 3 + pat.partner[1]};
        cellOf(b, t).tileNum = 1;
        cellOf(b, first).tileNum = 1;
        cellOf(b, second).tileNum = 1;
        cellOf(b, partner).tileNum = 2;
        // Makes sure the line comes from the swap: had the pattern held one already, everyMove
        // would prove nothing.
        ASSERT_FALSE(hasLine(b));
        const auto hint = HintManager::patternHint(b);
        ASSERT_TRUE(hint);
        EXPECT_EQ((*hint)[0], t);
        EXPECT_EQ((*hint)[1], partner);
        EXPECT_TRUE(isMove(everyMove(b), t, partner));
        // Without the partner's tile nothing moves there: no hint.
        cellOf(b, partner).tileNum = 0;
        EXPECT_FALSE(HintManager::patternHint(b));
    }
}

TEST(HintSearch, TheFirstPatternInOrderAndTheBottomRowWin) {
    // T = (3, 1) fits pattern 1 (up, completing row 2) and pattern 13 (along row 3): 1 is tried
    // first.
    const auto both = boardFrom({
        ".....",
        ".....",
        ".311.",
        "31211",
    });
    // The 1 at (3, 1) can go up to (2, 1) and join (2, 2) and (2, 3), or right to (3, 2) and join
    // (3, 3) and (3, 4).
    const auto first = HintManager::patternHint(both);
    ASSERT_TRUE(first);
    EXPECT_EQ((*first)[0], (TileCoo{3, 1}));
    EXPECT_EQ((*first)[1], (TileCoo{2, 1}));
    // Shows that the second move really exists, so the result above is a choice and not the sole
    // answer.
    EXPECT_TRUE(isMove(everyMove(both), {3, 1}, {3, 2})) << "pattern 13 fits too";
    // Two moves in different rows: the lower one is named, though it lies further right.
    const auto twoRows = boardFrom({
        "311..",
        "1....",
        ".....",
        ".224.",
        "...2.",
    });
    // The 2 at (4, 3) can rise to (3, 3) and join (3, 1) and (3, 2). The 1 at (1, 0) could rise to
    // (0, 0) in the same way, but the search starts at the bottom row.
    const auto lower = HintManager::patternHint(twoRows);
    ASSERT_TRUE(lower);
    EXPECT_EQ((*lower)[0], (TileCoo{4, 3}));
    EXPECT_EQ((*lower)[1], (TileCoo{3, 3}));
    EXPECT_TRUE(isMove(everyMove(twoRows), {1, 0}, {0, 0}));
}

// A lock stops a tile from being swapped, so it matters for the two tiles that change places. The
// other tiles of the line stay where they are and may be locked.
TEST(HintSearch, LockedTAndPartnerAreRefusedButLockedLineTilesAreNot) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        bool found;
    };
    // T = (2, 2) moves down to (3, 2), completing (3, 0), (3, 1).
    const Case cases[] = {
        {"all free", {"....", "....", "..1.", "112."}, true},
        {"line tiles locked", {"....", "....", "..1.", "aa2."}, true},
        {"T locked", {"....", "....", "..a.", "112."}, false},
        {"partner locked", {"....", "....", "..1.", "11b."}, false},
    };
    for (const auto& c : cases) {
        const auto hint = HintManager::patternHint(boardFrom(c.rows));
        EXPECT_EQ(hint.has_value(), c.found) << c.name;
    }
}

TEST(HintSearch, TheBonusHintIsTheFirstBonusFromTheBottomRowUp) {
    EXPECT_FALSE(HintManager::bonusHint(boardFrom({"123", "456"})));
    // Three bonus tiles compete: K at (0, 0), B at (1, 2) and C at (2, 1). C lies in the bottom
    // row and wins, whatever its kind.
    const auto one = HintManager::bonusHint(boardFrom({"K23", "45B", "6C1"}));
    ASSERT_TRUE(one);
    EXPECT_EQ(*one, (TileCoo{2, 1}));
}

// The sixteen patterns find a move exactly when trying every swap does, on boards at rest.
TEST(HintSearch, PatternsFindAMoveExactlyWhenSomeSwapMakesALine) {
    // The seed is fixed, so a failing round named in the message can be met again in the next run.
    platform::core::Random random(11);
    int withMove = 0, without = 0;
    for (int round = 0; round < 3000; ++round) {
        const int rows = static_cast<int>(random.between(3, 6));
        const int cols = static_cast<int>(random.between(3, 6));
        const int colours = static_cast<int>(random.between(3, 6));
        Board b;
        b.rows = rows;
        b.cols = cols;
        b.cells.resize(static_cast<std::size_t>(rows * cols));
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j) {
                auto& cell = cellOf(b, {i, j});
                if (random.between(0, 9) == 0)
                    continue;  // a hole now and then
                cell.locked = random.between(0, 7) == 0;
                // Draws again while the new tile completes a line. The cells after it are still
                // empty, so it can only end a line to its left or above, which bars two colours at
                // most; with three or more colours one fits and the loop ends.
                do {
                    cell.tileNum = static_cast<int>(random.between(1, colours));
                } while (hasLine(b));
            }
        const auto moves = everyMove(b);
        const auto hint = HintManager::patternHint(b);
        // Compares both ways at once: a hint without a move fails, and so does a move without a
        // hint. The assertion ends the test at the first such board.
        ASSERT_EQ(hint.has_value(), !moves.empty()) << "round " << round;
        if (hint) {
            // Finding something is not enough; the named pair must also be among the swaps that
            // make a line.
            EXPECT_TRUE(isMove(moves, (*hint)[0], (*hint)[1])) << "round " << round;
            ++withMove;
        } else {
            ++without;
        }
    }
    // Both kinds of board were met.
    EXPECT_GT(withMove, 100);
    EXPECT_GT(without, 100);
}

// 2. The hints of a running level ----------------------------------------------------------------
// A 5 x 5 board without any move: colour 2 + (row + column) mod 4.
std::vector<std::string> stuck(int rows = 5, int cols = 5) {
    // Neighbours differ by one step of the cycle: the first row of five reads 2, 3, 4, 5, 2.
    // Colours 1 and 6 do not occur, so a test can add a move in one of them without mixing it with
    // the tiles already there.
    std::vector<std::string> out(static_cast<std::size_t>(rows), std::string(cols, '2'));
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            out[i][j] = static_cast<char>('2' + (i + j) % 4);
    return out;
}

class HintManagerTest : public support::board::RulesFixture {
protected:
    HintManager& hints() { return *loc().hintManager; }
    std::shared_ptr<Tile> at(int i, int j) { return loc().tileMatrix->getValue(i, j); }
    // Gives -1 where there is no tile or no picture, so a check for the resting scale 1.0 fails
    // there and does not follow a null pointer.
    double scaleAt(int i, int j) {
        auto t = at(i, j);
        return t && t->content ? t->content->scale() : -1;
    }
    // The board as it stands, for the search and the line checks.
    Board board() { return HintManager::boardOf(*loc().tileMatrix); }
    // Plays the tiles and starts the hints on them.
    void start(const std::vector<std::string>& tiles, std::vector<std::string> cells = {},
               int levelNum = 20) {
        // Laying the tiles and starting the hints are separate steps. Tests that must change the
        // turn count or keep the old grid in between call the two themselves.
        play(tiles, std::move(cells), levelNum);
        driver->restartHints();
    }
    // Searches the engine and not just the location's shufflingDialog field, so a second banner
    // that the field no longer points to would be counted as well. Disposed ones are left out.
    int banners() {
        int n = 0;
        for (const auto& e : loc().engine->elements())
            if (std::dynamic_pointer_cast<dialog::ShufflingDialog>(e) && !e->isDisposed)
                ++n;
        return n;
    }
};

// The one move of this board: (3, 2) down to (4, 2) completes row 4; another, (1, 2) up to
// (0, 2), completes row 0, higher up.
std::vector<std::string> twoMoves() {
    auto b = stuck();
    b[4][0] = b[4][1] = '1';
    b[3][2] = '1';
    b[0][0] = b[0][1] = '6';
    b[1][2] = '6';
    return b;
}

TEST_F(HintManagerTest, TheStuckBoardHasNoMove) {
    play(stuck());
    // The reshuffle tests rest on this board being stuck, so both the level's search and the list
    // of tried swaps must agree on it.
    EXPECT_FALSE(driver->findMove());
    EXPECT_TRUE(everyMove(board()).empty());
}

TEST_F(HintManagerTest, AfterTheDelayTheMovePulsesAndACountedTurnStopsIt) {
    driver->appData()->hintTime = 3;
    start(twoMoves());
    EXPECT_TRUE(hints().isTimeGoing());
    // The cells are known as soon as the timer starts, long before they pulse. Both moves are
    // open, and the one in the lower rows is taken.
    ASSERT_EQ(hints().hintPoints(), (std::vector<TileCoo>{{3, 2}, {4, 2}}));
    // Holds the tiles themselves, since the test must follow these two even if the turn changes
    // what stands in their cells.
    const auto t = at(3, 2), partner = at(4, 2);
    // The delay of 3 s is 180 frames: 175 stop short of it, and the 25 after them reach frame 200.
    driver->advanceFrames(175);
    EXPECT_DOUBLE_EQ(t->content->scale(), 1.0) << "not before 3 s";
    driver->advanceFrames(25);
    EXPECT_GT(t->content->scale(), 1.0);
    EXPECT_GT(partner->content->scale(), 1.0);
    EXPECT_DOUBLE_EQ(scaleAt(2, 2), 1.0) << "only the hint cells pulse";

    // The player makes the other move: a counted turn.
    driver->swapTiles({1, 2}, {0, 2});
    driver->runUntilIdle();
    EXPECT_EQ(loc().matchTurnCount, 1);
    // The turn clears tiles in row 0, well above these two. The check stops the test before it
    // reads the scale of a tile that is gone after all.
    ASSERT_FALSE(t->isDisposed);
    EXPECT_DOUBLE_EQ(t->content->scale(), 1.0);
    EXPECT_DOUBLE_EQ(partner->content->scale(), 1.0);
    driver->advanceFrames(30);
    EXPECT_DOUBLE_EQ(t->content->scale(), 1.0) << "the pulse has stopped, not paused";
    // The settled board started a new timer.
    EXPECT_TRUE(hints().isTimeGoing());
}

TEST_F(HintManagerTest, WithHintsOffNothingPulsesYetAStuckBoardIsReshuffled) {
    // Switching hints off silences the pulse but not the search, which is still needed to notice a
    // stuck board.
    driver->appData()->hintTime = HintManager::HINTS_OFF;
    start(twoMoves());
    // Ten seconds, far longer than the delays of 3 s and 8 s used in the other tests.
    driver->advanceFrames(600);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            EXPECT_DOUBLE_EQ(scaleAt(i, j), 1.0);
    driver->setTiles(stuck());
    driver->restartHints();
    EXPECT_TRUE(loc().isShufflingProcess);
}

TEST_F(HintManagerTest, ChangingTheDelayRestartsTheTimerAndOffStopsIt) {
    driver->appData()->hintTime = 3;
    start(twoMoves());
    driver->advanceFrames(100);
    // The new value is announced by the dispatch on the next line, which is what makes the running
    // timer start over.
    driver->appData()->hintTime = 8;
    driver->appData()->hintsAreChanged->dispatch();
    driver->advanceFrames(400);  // 500 frames: past 3 s and 3 + 5 s, short of 100 frames + 8 s
    EXPECT_DOUBLE_EQ(scaleAt(3, 2), 1.0);
    // Makes 590 frames in all. The new delay of 8 s began at frame 100 and ends at frame 580, so
    // the pulse has just begun.
    driver->advanceFrames(90);
    EXPECT_NE(scaleAt(3, 2), 1.0);

    driver->appData()->hintTime = HintManager::HINTS_OFF;
    driver->appData()->hintsAreChanged->dispatch();
    EXPECT_FALSE(hints().isTimeGoing());
    // No frame has passed since the dispatch: stopping must put the scale back itself and not
    // leave that to a later step.
    EXPECT_DOUBLE_EQ(scaleAt(3, 2), 1.0);
    driver->advanceFrames(600);
    EXPECT_DOUBLE_EQ(scaleAt(3, 2), 1.0);
}

TEST_F(HintManagerTest, TutorialLevelsHaveTheirScriptedHintsWhateverTheBoard) {
    struct Case {
        int level;
        int turn;
        std::vector<TileCoo> cells;
    };
    // The script depends on both level and turn: level 2 names two cells on turn 0 and a single
    // one on turn 1.
    const Case cases[] = {
        {2, 0, {{3, 5}, {2, 5}}},
        {2, 1, {{3, 5}}},
        {3, 1, {{4, 6}}},
        {5, 0, {{3, 5}, {3, 6}}},
    };
    for (const auto& c : cases) {
        // The trace number joins level and turn, so 21 is level 2 on turn 1.
        SCOPED_TRACE(c.level * 10 + c.turn);
        driver->appData()->hintTime = 3;
        // A stuck board makes the script the sole source of a hint; without it the search would
        // come up empty and a reshuffle would start.
        play(stuck(7, 7), {}, c.level);
        // Must come before restartHints, which picks the script by the turn count.
        loc().matchTurnCount = c.turn;
        driver->restartHints();
        EXPECT_EQ(hints().hintPoints(), c.cells);
        EXPECT_FALSE(loc().isShufflingProcess) << "a scripted hint is a move";
        driver->advanceFrames(200);
        for (int i = 0; i < 7; ++i)
            for (int j = 0; j < 7; ++j) {
                const bool hinted =
                    std::find(c.cells.begin(), c.cells.end(), TileCoo{i, j}) != c.cells.end();
                // Tests both directions at once: a hinted cell must have left its resting scale,
                // and the others must still have it.
                EXPECT_EQ(scaleAt(i, j) != 1.0, hinted) << i << "," << j;
            }
    }
    // After the script the board's own move.
    play(twoMoves(), {}, 2);
    loc().matchTurnCount = 2;
    driver->restartHints();
    EXPECT_EQ(hints().hintPoints(), (std::vector<TileCoo>{{3, 2}, {4, 2}}));
}

TEST_F(HintManagerTest, AMoveThatNeedsALockedTileIsNoHintSoTheBoardIsReshuffled) {
    auto tiles = stuck();
    // The 1 at (3, 2) would drop to (4, 2) and join (4, 0) and (4, 1). The lock on (4, 2) forbids
    // that swap, and the rest of the board offers nothing.
    tiles[4][0] = tiles[4][1] = '1';
    tiles[3][2] = '1';
    auto cells = std::vector<std::string>(5, "00000");
    cells[4][2] = 'l';  // the partner
    start(tiles, cells);
    EXPECT_TRUE(hints().hintPoints().empty());
    EXPECT_TRUE(loc().isShufflingProcess);
    EXPECT_EQ(hints().reshufflesWithoutMove(), 1);
}

TEST_F(HintManagerTest, ABoardWithOnlyABonusTileHintsItAndIsNotReshuffled) {
    auto tiles = stuck();
    // No colour can move here, so the hint falls to a bonus tile. Of the two, (3, 3) lies lower
    // than (1, 1) and is named, as a single cell with no partner.
    tiles[1][1] = 'C';
    tiles[3][3] = 'B';
    start(tiles);
    EXPECT_EQ(hints().hintPoints(), (std::vector<TileCoo>{{3, 3}}));
    EXPECT_FALSE(loc().isShufflingProcess);
    driver->advanceFrames(200);
    EXPECT_NE(scaleAt(3, 3), 1.0);
}

TEST_F(HintManagerTest, TheTimerRunsThroughAPauseAndThePulseWaitsForTheLevelClock) {
    driver->appData()->hintTime = 3;
    start(twoMoves());
    auto& main = orrinFramework::motion::MainJuggler::get();
    main.remove(loc().levelClock.get());  // the level screen's pause
    // The delay of 3 s runs out at frame 180 of these 240, so the pulse is already due when the
    // level clock returns.
    driver->advanceFrames(240);
    EXPECT_DOUBLE_EQ(scaleAt(3, 2), 1.0) << "the level clock stands still";
    main.add(loc().levelClock);
    driver->advanceFrames(6);
    EXPECT_GT(scaleAt(3, 2), 1.0) << "the timer ended during the pause: the pulse starts at once";
}

// 3. Reshuffles -------------------------------------------------------------------------------
TEST_F(HintManagerTest, AReshuffleLeavesNoLineKeepsLockedColoursAndShowsTheBanner) {
    // Recolouring is random, so several seeds are tried to make a lucky result less likely.
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        auto cells = std::vector<std::string>(5, "00000");
        cells[0][0] = cells[2][3] = cells[4][4] = 'l';
        play(stuck(), cells, 20, seed);
        // The grid must be copied before restartHints, because that call starts the reshuffle at
        // once.
        const auto before = driver->tileGrid();
        driver->restartHints();
        ASSERT_TRUE(loc().isShufflingProcess);
        ASSERT_TRUE(loc().shufflingDialog);
        EXPECT_EQ(banners(), 1);
        // 0.2 s is 12 frames: after 11 the old colours must still stand, and after 13 the new ones
        // must be there.
        driver->advanceFrames(11);
        EXPECT_EQ(driver->tileGrid(), before) << "nothing changes for 0.2 s";
        driver->advanceFrames(2);
        const auto after = driver->tileGrid();
        EXPECT_NE(after, before);
        EXPECT_FALSE(hasLine(board()));
        for (const TileCoo c : {TileCoo{0, 0}, TileCoo{2, 3}, TileCoo{4, 4}})
            EXPECT_EQ(after[c.i][c.j], before[c.i][c.j]) << "locked " << c.i << "," << c.j;
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j)
                EXPECT_EQ(at(i, j)->oldTileNum, -1);
        // It ends after 0.05 s x (5 + 5), then the board has a move or reshuffles again.
        driver->advanceFrames(29);
        // This is frame 42, or 0.7 s, the end of the first reshuffle. The flag may be up again if
        // the new colours had no move, but then a second reshuffle has been counted; a count of 1
        // with the flag still up would mean the first one is late.
        EXPECT_FALSE(loc().isShufflingProcess && hints().reshufflesWithoutMove() <= 1);
        // Lets any further reshuffles run out, so the checks below see the board the player gets.
        driver->runUntilIdle();
        EXPECT_FALSE(loc().isShufflingProcess);
        EXPECT_FALSE(hasLine(board()));
        EXPECT_FALSE(everyMove(board()).empty());
        EXPECT_FALSE(hints().hintPoints().empty());
    }
}

TEST_F(HintManagerTest, ASecondReshuffleKeepsTheBannerLongerAndOneLeavingIsNotBroughtBack) {
    play(twoMoves());
    // Called directly, since a board that has moves would not be reshuffled by way of the hints.
    ShufflingManager::start();
    // Keeps its own pointer, because the location's field is cleared when the banner has left and
    // the test still examines the banner after that.
    auto banner = loc().shufflingDialog;
    ASSERT_TRUE(banner);
    driver->advanceFrames(50);
    EXPECT_EQ(banner->count(), 50);
    ShufflingManager::start();
    EXPECT_EQ(loc().shufflingDialog, banner);
    EXPECT_EQ(banners(), 1);
    // The count starts again from 0, so the banner now leaves 80 steps after the second start, at
    // frame 130 and not at frame 80.
    EXPECT_EQ(banner->count(), 0);
    driver->advanceFrames(79);
    EXPECT_FALSE(banner->isLeaving());
    driver->advanceFrames(1);
    EXPECT_TRUE(banner->isLeaving());
    // A reshuffle while it slides out: it still leaves, and the field clears at the end.
    driver->advanceFrames(5);
    ShufflingManager::start();
    EXPECT_TRUE(banner->isLeaving());
    // Twenty frames after it began to leave, the banner is still held; the slide of 0.4 s takes
    // 24.
    driver->advanceFrames(15);
    EXPECT_EQ(loc().shufflingDialog, banner);
    driver->advanceFrames(6);  // 0.4 s after it began to leave
    EXPECT_FALSE(loc().shufflingDialog);
    // The field is cleared first, and the banner itself is disposed of a little later, so the two
    // are checked apart.
    driver->advanceFrames(2);
    EXPECT_TRUE(banner->isDisposed);
    EXPECT_EQ(banners(), 0);
}

TEST_F(HintManagerTest, TheBannerSlidesDownStaysEightyStepsAndSlidesUp) {
    play(twoMoves());
    ShufflingManager::start();
    auto banner = loc().shufflingDialog;
    ASSERT_TRUE(banner && banner->banner());
    const double h = banner->banner()->height();
    // At -h the banner lies just above the top edge, and at 0 it is fully in view.
    EXPECT_DOUBLE_EQ(banner->banner()->y(), -h);
    driver->advanceFrames(25);
    EXPECT_DOUBLE_EQ(banner->banner()->y(), 0);
    // With the 25 frames before, this makes 80: the time it takes to slide in is part of the stay.
    driver->advanceFrames(55);
    EXPECT_TRUE(banner->isLeaving());
    // Half of the 24 frames it needs to leave, so it must be somewhere between its two end
    // positions.
    driver->advanceFrames(12);
    EXPECT_LT(banner->banner()->y(), 0);
    EXPECT_GT(banner->banner()->y(), -h);
}

TEST_F(HintManagerTest, AfterTenReshufflesInARowWithoutAMoveTheBoardIsLeftIdleAndTouchable) {
    // One row of two: no move can ever exist.
    start({"12"});
    EXPECT_TRUE(loc().isShufflingProcess);
    // Each reshuffle: 0.2 s + 0.05 s x 3 = 21 frames.
    driver->advanceFrames(21 * 12);
    // The frames stepped would be enough for twelve reshuffles, two more than the ten allowed, so
    // one beyond the limit would show in the count.
    EXPECT_EQ(hints().reshufflesWithoutMove(), HintManager::MAX_RESHUFFLES_WITHOUT_MOVE);
    EXPECT_FALSE(loc().isShufflingProcess);
    // With no reshuffle and no timer running, the board waits for the player and does not wake up
    // again by itself.
    EXPECT_FALSE(hints().isTimeGoing());
    EXPECT_TRUE(driver->isIdle());
    driver->tap(0, 0);
    // Giving up must not leave touches blocked: the tap has to select its tile as usual.
    EXPECT_TRUE(loc().tileChanger->getFirstSelectedTileCoo());
    // A turn (a booster) starts a new series.
    hints().onPlayerTurn();
    // The turn reported just before has to come first, as it ends the old series. With the limit
    // still reached, this search would leave the board idle again.
    hints().startUnVisibleHintTime();
    EXPECT_TRUE(loc().isShufflingProcess);
}

TEST_F(HintManagerTest, ABoardWithNothingToRecolourIsNotReshuffled) {
    // Locked tiles keep their colours, so on a board full of locks a reshuffle could change
    // nothing and would be followed by another.
    start(stuck(), std::vector<std::string>(5, "lllll"));
    EXPECT_TRUE(hints().hintPoints().empty());
    EXPECT_FALSE(loc().isShufflingProcess);
    // A count of 0 shows that no reshuffle was begun at all, which differs from giving up after
    // ten.
    EXPECT_EQ(hints().reshufflesWithoutMove(), 0);
    EXPECT_TRUE(driver->isIdle());
}

// 4. A time-out while the board could not settle ----------------------------------------------
TEST_F(HintManagerTest, ATimeOutDuringASwapBackOrAReshuffleIsTakenAtItsEnd) {
    struct Case {
        const char* name;
        int level;
        bool reshuffle;
        bool refilling;
        const char* event;  // null: none
    };
    // The level decides which event a time-out raises, preDefeatedEvent on level 8 and defeatEvent
    // on level 7. A refill under way suppresses it, whichever process was running.
    const Case cases[] = {
        {"swap back, level 8", 8, false, false, "preDefeatedEvent"},
        {"swap back, level 7", 7, false, false, "defeatEvent"},
        {"swap back while refilling", 8, false, true, nullptr},
        {"reshuffle, level 8", 8, true, false, "preDefeatedEvent"},
        {"reshuffle, level 7", 7, true, false, "defeatEvent"},
        {"reshuffle while refilling", 8, true, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The hook below reads this variable by reference, so the test can let the time run out in
        // the middle of an animation.
        bool out = false;
        play(c.reshuffle ? stuck() : twoMoves(), {}, c.level);
        loc().tileManager->timeIsOut = [&] { return out; };
        loc().tileManager->isTimeRefilling = [&] { return c.refilling; };
        if (c.reshuffle) {
            driver->restartHints();
            ASSERT_TRUE(loc().isShufflingProcess);
        } else {
            driver->swapTiles({2, 2}, {2, 3});  // no line: it goes back
            ASSERT_TRUE(loc().isChangingProcess);
        }
        // Set only once the process is under way, so the time-out falls into a moment when the
        // board cannot act on it.
        out = true;
        EXPECT_TRUE(driver->raisedEvents().empty());
        // The reshuffle lasts 0.7 s or 42 frames, the swap there and back 0.6 s or 36 frames; both
        // waits go a few frames beyond.
        driver->advanceFrames(c.reshuffle ? 45 : 40);  // 0.2 s + 0.05 s x 10; 2 x 0.3 s
        ASSERT_FALSE(loc().isChangingProcess || loc().isShufflingProcess);
        std::vector<std::string> expected;
        if (c.event)
            expected.push_back(c.event);
        // The whole list is compared, so an event raised twice, or another one beside it, fails as
        // well. For the refilling cases the list must be empty.
        EXPECT_EQ(driver->raisedEvents(), expected);
        if (c.reshuffle) {
            EXPECT_FALSE(loc().isShufflingProcess) << "no reshuffle after it";
        }
    }
}

}  // namespace
}  // namespace project::location::managers
