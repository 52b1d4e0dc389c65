#pragma once
// One reshuffle of the board: every unlocked tile takes a new colour in place that makes no line
// of three, under the shuffling banner. It is no engine element: its two timers on the property
// tween engine hold it, and it is released when the second has ended.
//
// Time line: made (sound, isShufflingProcess, banner) -> 0.2 s -> recolour and the sparkle wave
// -> REPLACE_SPEED x (rows + columns) -> isShufflingProcess cleared; the settle step's time-out
// check, else a new hint search (which may start the next reshuffle).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "project/abstract/Controller.h"
#include "project/location/managers/TileCoo.h"

namespace project::location {
class GameLocation;
class TileMatrix;
}  // namespace project::location

namespace project::location::managers {

class ShufflingManager : public abstract::Controller {
public:
    // The wave delay per step of (row + column), and the length unit of the reshuffle.
    static constexpr double REPLACE_SPEED = 0.05;
    static constexpr double START_DELAY = 0.2;

    // Starts a reshuffle of the running level; null when no level runs.
    static std::shared_ptr<ShufflingManager> start();
    // Cancels the timers; a reshuffle cut short this way leaves the flag to the level's end.
    void destroy() override;

    // Row by row from the top, each row from the left: every unlocked plain tile keeps its
    // number in oldTileNum and takes a colour drawn by `draw` again and again until it makes no
    // line of three, in any of six ways, with the numbers then in the grid. Locked and bonus
    // tiles keep theirs. Returns the recoloured cells in that order.
    static std::vector<TileCoo> recolour(const TileMatrix& tiles, const std::function<int()>& draw);
    // Whether number `num` at (i, j) makes a line of three with the grid's other numbers.
    static bool makesLine(const TileMatrix& tiles, int i, int j, int num);

private:
    void onStartDelayEnded();
    void onEnded();
    // The level this reshuffle was started on, while it still runs.
    GameLocation* level() const;

    std::weak_ptr<GameLocation> _level;
    std::shared_ptr<TileMatrix> _tiles;
    std::uint64_t _timerId = 0;
};

}  // namespace project::location::managers
