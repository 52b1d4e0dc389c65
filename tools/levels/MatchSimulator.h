#pragma once
// A quick stand-in player for the match-three rules, used to judge generated levels.
//
// It plays a board with the game's rules in simplified timing: swaps that make lines of three
// or more, bonus tiles from lines of four (bomb), five (cross bomb) and six or more (colour
// bomb), bonus detonations and their combinations, locks that take hits instead of their tiles,
// under-layers hit when the tile on them goes, tiles that fall straight or slide past holes and
// locks, new tiles from the top row, cascades and reshuffles. The player is greedy: each turn it
// takes the move that breaks the most under-layers and locks now, then the one that removes the
// most tiles or makes the best bonus, with a little noise so that runs differ like players do.
// It reports how many turns and how much animation time the win took; the generator turns that
// into the level's three-star time.
#include <array>
#include <cstdint>
#include <vector>

#include "levels/Board.h"
#include "levels/Rng.h"

namespace tools::levels {

struct SimResult {
    bool won = false;
    int moves = 0;  // counted turns
    int reshuffles = 0;
    double animSeconds = 0;  // swap, removal and falling time of all turns
    int layersLeft = 0;      // cells still holding an under-layer
};

// One line group found on the board: its colour, cells (row * cols + column) and bonus.
struct SimGroup {
    int colour = 0;
    std::vector<int> cells;
    int bonus = 0;  // 0, 8, 9 or 10
};

class MatchSimulator {
public:
    static constexpr int MAX_SIDE = 12;
    static constexpr int MAX_CELLS = MAX_SIDE * MAX_SIDE;

    MatchSimulator(const Board& board, std::uint64_t seed);

    // Colours for the starting tiles instead of random ones (rows x cols, 0 = no tile).
    void presetColours(const Grid& colours);

    SimResult play(int maxMoves);

    // Pieces for checks of scripted moves.
    int tileAt(int i, int j) const { return _s.tile[idx(i, j)]; }
    void setTile(int i, int j, int tile) { _s.tile[idx(i, j)] = static_cast<std::int8_t>(tile); }
    std::vector<SimGroup> findGroups() const;
    // Swaps two neighbouring tiles and resolves the turn (no falling); returns the groups the
    // swap made, empty when it made none (the tiles then stay swapped back).
    std::vector<SimGroup> trySwap(int i1, int j1, int i2, int j2);
    // Colours for the next tiles that enter the board, before random ones (the first level's
    // scripted refill).
    void queueEntering(std::vector<int> colours) { _entering = std::move(colours); }
    // Lets the tiles fall and enter until the board rests (no cascade).
    void settle() { fall(_s); }

private:
    struct State {
        std::array<std::int8_t, MAX_CELLS> tile{};
        std::array<std::int8_t, MAX_CELLS> lock{};
        std::array<std::int8_t, MAX_CELLS> layers{};
    };
    struct Move {
        int a = -1;
        int b = -1;  // -1: a second tap on the bonus tile at a
    };
    struct Effect {
        int layerHits = 0;
        int lockHits = 0;
        int removed = 0;
        int detonations = 0;
        int rays = 0;
        int bonusValue = 0;
        double nearTargets = 0;  // how close the removed tiles were to what is left to break
    };

    int idx(int i, int j) const { return i * _cols + j; }
    bool playable(int i, int j) const {
        return i >= 0 && j >= 0 && i < _rows && j < _cols && _playable[idx(i, j)];
    }
    static bool isColour(int t) { return t >= 1 && t <= 6; }
    static bool isBonus(int t) { return t >= 8 && t <= 10; }

    void fillStart();
    int randomColour() { return _rng.between(1, 6); }
    std::vector<SimGroup> groupsOf(const State& s) const;
    std::vector<SimGroup> groupsThrough(const State& s, int a, int b) const;
    bool lineThrough(const State& s, int c) const;
    std::vector<Move> validMoves(const State& s) const;
    Effect applyTurn(State& s, const Move& m, bool cascade, double* seconds);
    void removeGroups(State& s, const std::vector<SimGroup>& groups, int swapA, int swapB,
                      Effect& e);
    void hitCells(State& s, const std::vector<int>& cells, Effect& e);
    void removeOne(State& s, int c, Effect& e);
    void detonate(State& s, int c, int kind, int colour, Effect& e);
    void runPending(State& s, Effect& e);
    void combine(State& s, int a, int b, int first, int second, Effect& e);
    int fall(State& s);  // returns the number of one-cell fall steps until the board rests
    bool reshuffle(State& s);
    int layersLeft(const State& s) const;
    void updateTargetWeights();

    int _rows = 0;
    int _cols = 0;
    std::array<bool, MAX_CELLS> _playable{};
    State _s;
    Rng _rng;
    // Pending detonation requests: cell, kind, colour.
    std::vector<std::array<int, 3>> _detonations;
    // Per cell: how much removing its tile helps toward the cells still to break (closeness,
    // or standing above one in its column, which stirs that column).
    std::array<double, MAX_CELLS> _targetWeight{};
    std::vector<int> _entering;
};

}  // namespace tools::levels
