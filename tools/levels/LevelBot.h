#pragma once
// A player for the level tools: plays a level on the game's own board (the headless board
// driver), frame by frame on the game's clocks, at a human pace.
//
// Each turn, once the board rests and the think time has passed, it lists every swap of two
// unlocked neighbours that makes a group or moves a bonus tile, and every bonus tile it can set
// off with a second tap. The game's matcher on the swapped grid ranks them (under-layers and
// locks under the groups first, then the bonus a group earns, then closeness to what is left);
// the best few are then tried for real on copies of the running process, each copy with other
// colours for the tiles still to enter (the bot must not see the future), and played until the
// board rests: the one whose cascades, bonus tiles and combinations broke most is made. The
// game's hint manager reshuffles a board without moves (a board without one is reshuffled by
// the bot with the game's rule). Levels 1 to 5 start with their taught moves.
//
// One board exists per process (the board is a process-wide singleton), so a program that plays
// several levels at once runs them in worker processes (ForkPool).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "levels/LevelRecord.h"

namespace tools::levels {

struct BotSettings {
    // A move comes no sooner than this after the board has come to rest.
    double thinkSeconds = 1.5;
    // How many of the best-ranked moves are played out for real before each turn.
    int lookahead = 3;
    // Frames after which a game without a time limit stops (15 minutes of play).
    int maxFrames = 60 * 60 * 15;
};

// One move: a swap of two cells, or (second == first) a second tap on a bonus tile.
struct TaughtMove {
    std::pair<int, int> first, second;
    bool operator==(const TaughtMove&) const = default;
};

struct BotResult {
    bool won = false;
    int moves = 0;        // counted turns
    int frames = 0;       // frames from the start until the last under-layer broke (or the end)
    int reshuffles = 0;
    int layersLeft = 0;   // cells still holding an under-layer
    std::string reason;   // why a lost game was lost
    std::vector<TaughtMove> made;  // the moves made, in order
    double seconds() const { return frames / 60.0; }
};

class LevelBot {
public:
    explicit LevelBot(BotSettings settings = {}) : _settings(settings) {}

    // Plays the level with the seed. limitFrames is the countdown's full time in frames (0: no
    // limit but maxFrames); the game is lost when it runs out before the last under-layer breaks.
    // tiles, when given, replace the tiles the board starts with (rows of '1'-'6', 'B' bomb, 'C'
    // cross bomb, 'K' colour bomb, '.' none), for levels whose solution is known.
    BotResult play(const LevelRecord& level, std::uint64_t seed, int limitFrames,
                   const std::vector<std::string>& tiles = {}) const;

    // The countdown's full time in frames for a three-star time in seconds.
    static int fullTimeFrames(int treeStarTime);
    // The moves the tips of a tutorial level teach, in order; empty for other levels.
    static const std::vector<TaughtMove>& taughtMoves(int levelNum);

private:
    BotSettings _settings;
};

}  // namespace tools::levels
