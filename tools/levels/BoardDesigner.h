#pragma once
// Draws the boards of generated levels: an outline (one of many shapes, mostly mirror
// symmetric), cleaned up so that every cell can be fed and matched, then under-layers laid in
// a pattern, some doubled, some locked, some starting empty, and perhaps a few bonus tiles.
//
// Sections: 1. outlines  2. clean-up  3. layer patterns  4. locks, empty starts, bonus tiles
#include <vector>

#include "levels/Board.h"
#include "levels/Rng.h"

namespace tools::levels {

struct DesignParams {
    int rows = 6;
    int cols = 7;
    int shape = 0;  // outline kind, see BoardDesigner::SHAPE_COUNT
    bool symmetric = true;
    double layerShare = 0.5;    // share of cells with an under-layer
    int layerPattern = 0;       // see BoardDesigner::PATTERN_COUNT
    double doubleShare = 0.0;   // share of layered cells with two layers
    double lockShare = 0.0;     // share of all cells that are locked (capped at a quarter)
    double lockTwoShare = 0.0;  // share of locks with two levels
    double emptyShare = 0.0;    // share of layered cells that start without a tile
    int bonusTiles = 0;         // preset bonus tiles
};

class BoardDesigner {
public:
    static constexpr int SHAPE_COUNT = 16;
    static constexpr int PATTERN_COUNT = 12;

    BoardDesigner(const DesignParams& params, Rng& rng) : _p(params), _rng(rng) {}
    // A board that keeps the validator's shape rules (feedable, lines, spawn), or an empty board
    // when the outline collapsed.
    Board design();

private:
    using Mask = std::vector<std::vector<bool>>;
    // 1. outlines
    Mask outline(int shape);
    // 2. clean-up
    void cleanUp(Mask& m) const;
    static Board boardOf(const Mask& m);
    static Mask trim(const Mask& m);
    // 3. layer patterns
    std::vector<double> patternScores(const Board& b, int pattern);
    void layCells(Board& b);
    // 4. extras
    void placeLocks(Board& b);
    void placeEmptyStarts(Board& b);
    void placeBonusTiles(Board& b);
    int mirrorCol(int cols, int j) const { return _p.symmetric ? cols - 1 - j : j; }

    DesignParams _p;
    Rng& _rng;
};

}  // namespace tools::levels
