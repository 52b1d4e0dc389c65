#pragma once
// A headless board: loads a level (or a grid) with a seed, takes taps and swipes, and steps the
// real board classes in the game's frame order (input, engine step, main animation clock with
// the level clock inside, property tween engine) on virtual clocks, drawing nothing. The same
// (level, seed, moves) gives the same grids, counters and score in every run and on every
// build. Not part of the game: tests, benchmarks and the level tools link it.
//
// Sections: 1. loading  2. input and frames  3. queries
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "project/location/managers/TileCoo.h"

#include "platform/display/Point.h"

namespace platform::core {
class ManualClock;
}
namespace platform::display {
class DisplayObject;
class Stage;
}
namespace platform::tween {
class Juggler;
}
namespace project::data {
class AppData;
}
namespace project::location {
class GameLocation;
}

namespace project::location::driver {

class BoardDriver {
public:
    enum class Direction { Up, Right, Down, Left };
    enum class Booster { Hammer, Bomb, CrossBomb, ColourBomb };

    BoardDriver();
    ~BoardDriver();
    BoardDriver(const BoardDriver&) = delete;
    BoardDriver& operator=(const BoardDriver&) = delete;

    // 1. Loading --------------------------------------------------------------------------
    // A level of the level file. Fails with "BoardDriver: no level <n>" when it has none.
    void load(int levelNum, std::uint64_t seed);
    // A grid of cell codes (rows of codes as in the level file), played as level levelNum.
    void load(const std::vector<std::vector<int>>& codes, std::uint64_t seed, int levelNum = 20);
    // Replaces the tiles of the loaded board, row by row: '1'-'6' a colour, 'B' a bomb, 'C' a
    // cross bomb, 'K' a colour bomb, '.' no tile (holes stay holes whatever the text says).
    // Locks stay on their cells.
    void setTiles(const std::vector<std::string>& rows);
    // Whether the level runs against its countdown (off: the board never runs out of time).
    // Read by load().
    bool withCountdown = false;
    // Starts the hints afresh on the board as it stands (a running reshuffle stops); call it
    // after setTiles for a board whose hints or reshuffles matter.
    void restartHints();
    // The level's own seed, as a game run logs it ("level N seed S"), instead of one drawn from
    // the load's seed. Read by load().
    std::optional<std::uint64_t> levelSeed;
    // Ends the level (the location's teardown); load() does it too.
    void unload();
    bool isLoaded() const;

    // 2. Input and frames -----------------------------------------------------------------
    // A touch that begins and ends on the tile of cell (i, j).
    void tap(int i, int j);
    // A touch that begins on cell (i, j) and moves 101 design units in the direction.
    void swipe(int i, int j, Direction direction);
    // A tap on the booster's icon in the frame's input phase (arming it, paid from the save
    // store's stock, or putting it back); the next tap on a tile uses it. True when that booster
    // is armed afterwards.
    bool arm(Booster booster);
    void advanceFrames(int frames);
    // Steps until the board rests (no flag, line, ray or removal pending, no tile moving, no
    // hammer swinging) or maxFrames have passed; returns the frames stepped.
    int runUntilIdle(int maxFrames = 60 * 60);
    bool isIdle() const;
    // Whether a level's board rests: nothing busy, swinging, falling or waiting to be removed
    // (the level being the driver's or a running game's).
    static bool isAtRest(const GameLocation& level);
    std::int64_t frame() const { return _frame; }
    // When set, each frame's engine step runs inside it (a benchmark times it there).
    std::function<void(const std::function<void()>& engineStep)> aroundEngineStep;

    // 3. Queries --------------------------------------------------------------------------
    GameLocation& location() const;
    int rowCount() const;
    int colCount() const;
    // Tile numbers by row: 0 for a cell without a tile, -1 for a hole.
    std::vector<std::vector<int>> tileGrid() const;
    int tileNum(int i, int j) const;
    int lockAt(int i, int j) const;
    // Under-layers left on the cell (0 for a hole).
    int layersAt(int i, int j) const;
    // matchCount + 10 x bombCount.
    std::int64_t score() const;
    // Names of the location's events in the order they were raised.
    const std::vector<std::string>& raisedEvents() const { return _events; }
    // The first swap, in row order (each cell with its right, then its lower neighbour), of two
    // unlocked tiles that makes a group or moves a bonus tile; none when the board has none.
    std::optional<std::pair<managers::TileCoo, managers::TileCoo>> findMove() const;
    // Taps the two cells of a swap.
    void swapTiles(managers::TileCoo a, managers::TileCoo b);
    // A text picture of the board, one line a row ('#' hole, '.' empty, digits, B C K).
    std::string describe() const;

    // The save store the board reads (level number, tutorial flags).
    std::shared_ptr<data::AppData> appData() const;
    // The stage point of a cell's centre.
    platform::display::Point cellOnStage(int i, int j) const;

private:
    std::shared_ptr<platform::display::DisplayObject> touchedAt(int i, int j) const;
    void start(std::uint64_t seed);
    void frameStep();
    void listenToEvents();

    std::vector<std::vector<std::string>> _codes;
    std::function<void()> _input;
    std::shared_ptr<platform::core::ManualClock> _clock;
    std::shared_ptr<platform::display::Stage> _stage;
    std::shared_ptr<platform::tween::Juggler> _mainClock;
    std::vector<std::string> _events;
    std::int64_t _frame = 0;
    std::int64_t _clockMs = 0;
};

}  // namespace project::location::driver
