#pragma once
// The hints of the board, one per level, an element of the level's engine.
//
// Each time the board comes to rest the hint manager works out a move at once (a scripted answer
// on the tutorial levels, else sixteen patterns around every tile, else a bonus tile) and starts
// a timer of the player's hint delay on the property tween engine (real time, so a pause does not
// hold it); when the timer ends before a counted turn, the tiles of the move pulse. A board with
// no move and no bonus tile is reshuffled (ShufflingManager), whose end asks again. After
// MAX_RESHUFFLES_WITHOUT_MOVE reshuffles in a row that left no move, the board is left idle and
// touchable: boosters can still change it.
//
// Sections: 1. life cycle  2. the timer and the pulse  3. the search (pure, on a board snapshot)
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "project/abstract/Controller.h"
#include "project/location/managers/TileCoo.h"

namespace project::location {
class Tile;
class TileMatrix;
}  // namespace project::location

namespace project::location::managers {

class ShufflingManager;

class HintManager : public abstract::Controller {
public:
    static constexpr int MAX_RESHUFFLES_WITHOUT_MOVE = 10;
    // hintTime of the save store that switches hints off.
    static constexpr int HINTS_OFF = -1;

    // 1. Life cycle --------------------------------------------------------------------------
    // Made by the level builder: connects the board's hint hooks (settle step, counted turns),
    // listens to hintsAreChanged of the save store and starts the hint timer.
    static std::shared_ptr<HintManager> create();
    // Cancels the timer and a running reshuffle, stops listening, empties both lists.
    void destroy() override;

    // 2. The timer and the pulse ---------------------------------------------------------------
    // Nothing while timing or showing, on a won or lost level, or while the board is busy (the
    // settle step calls again when it rests). Otherwise a new timer and a new search; no hint
    // cell: a reshuffle instead (unless the reshuffles in a row have run out).
    void startUnVisibleHintTime();
    // The pulse of every hinted tile still on the board stops, the timer is cancelled; idle.
    void onPlayerTurn();
    // The board was changed outside the rules (the headless driver, developer tools): a running
    // reshuffle stops, the reshuffles in a row and the pulse are forgotten, and a new search
    // starts as at the level's start.
    void restart();

    bool isTimeGoing() const { return _timeIsGoing; }
    const std::vector<TileCoo>& hintPoints() const { return _hintPoints; }
    // Reshuffles started since a search last found a move or the player last made a turn.
    int reshufflesWithoutMove() const { return _reshufflesWithoutMove; }

    // 3. The search ----------------------------------------------------------------------------
    struct Cell {
        int tileNum = 0;  // 0: no tile (also a hole and beyond the edges)
        bool locked = false;
        bool bonus = false;
    };
    struct Board {
        int rows = 0;
        int cols = 0;
        std::vector<Cell> cells;  // row by row from the top
        const Cell& at(int i, int j) const {
            static const Cell none{};
            if (i < 0 || j < 0 || i >= rows || j >= cols)
                return none;
            return cells[static_cast<std::size_t>(i * cols + j)];
        }
    };
    // One pattern: two cells that must hold T's number, and the partner cell T moves to
    // (offsets from T's cell as row, column).
    struct Pattern {
        std::array<std::int8_t, 2> first;
        std::array<std::int8_t, 2> second;
        std::array<std::int8_t, 2> partner;
    };
    static const std::array<Pattern, 16> PATTERNS;

    static Board boardOf(const TileMatrix& tiles);
    // The scripted hint of a tutorial level at a turn count; none elsewhere.
    static std::optional<std::vector<TileCoo>> scriptedHint(int levelNum, int matchTurnCount);
    // The first pattern that fits, from the bottom row up, each row from the left: T's cell,
    // then the partner's. Neither T nor its partner may be locked.
    static std::optional<std::array<TileCoo, 2>> patternHint(const Board& board);
    // The first bonus tile from the bottom row up, each row from the left.
    static std::optional<TileCoo> bonusHint(const Board& board);
    // Whether a reshuffle could change anything: some unlocked plain tile.
    static bool canReshuffle(const Board& board);
    // The rules in order for the running level (scripted, patterns, bonus); empty for none.
    std::vector<TileCoo> initHintPoints() const;

private:
    void displayHints();
    void onHintsChanged();
    void cancelTimer();
    void startReshuffle();

    bool _timeIsGoing = false;
    std::vector<TileCoo> _hintPoints;
    std::vector<std::weak_ptr<Tile>> _hintTiles;
    std::uint64_t _timerId = 0;
    int _reshufflesWithoutMove = 0;
    std::weak_ptr<ShufflingManager> _reshuffle;
};

}  // namespace project::location::managers
