/*
 * Plays one level on the game's own board, frame by frame, and reports whether and when it was
 * completed. play() drives the loop: let the board settle, wait the thinking time, pick a move,
 * make it, settle again, until the level is completed or the frames run out. Game keeps the clock
 * and picks the moves: it ranks the swaps and taps, then plays the best few out on the same board,
 * rebuilt from a snapshot before each trial and once more before the real move. One board driver
 * serves the whole process, so two games must not run at once.
 */
#include "levels/LevelBot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "levels/Rng.h"
#include "platform/core/Log.h"
#include "project/location/BackMatrix.h"
#include "project/location/BackTile.h"
#include "project/location/GameLocation.h"
#include "project/location/Tile.h"
#include "project/location/TileMatrix.h"
#include "project/location/TilesInfo.h"
#include "project/location/driver/BoardDriver.h"
#include "project/location/menu/StarProgress.h"
#include "project/location/managers/MatchData.h"
#include "project/location/managers/HintManager.h"
#include "project/location/managers/MatchManager.h"
#include "project/location/managers/TileManager.h"

namespace tools::levels {

namespace {

using project::location::GameLocation;
using project::location::TilesInfo;
using project::location::driver::BoardDriver;
using project::location::managers::MatchManager;
using project::location::managers::TileCoo;

// Time is counted in frames throughout; seconds are turned into frames with this.
constexpr double FPS = 60.0;
// After the time has run out the board still settles before the game ends.
constexpr int SETTLE_LIMIT = 60 * 30;
// The reshuffle's pause before recolouring and its wave step, as the game times them.
constexpr double RESHUFFLE_DELAY = 0.2;
constexpr double RESHUFFLE_STEP = 0.05;

BoardDriver& driver() {
    // A level start logs its seed; the tools start thousands of them.
    static const bool quiet = [] {
        platform::core::Log::setMinimumLevel(platform::core::LogLevel::Warning);
        return true;
    }();
    // Built on the first call, after the log level is set, and shared by each Game that follows.
    static BoardDriver d;
    (void)quiet;
    return d;
}

struct Move {
    TileCoo a, b;  // b == a: a second tap on the bonus tile at a
    double rank = 0;
};

// What one played-out move did.
struct Outcome {
    int layersBroken = 0;
    int locksBroken = 0;
    int bonusValue = 0;  // bonus tiles standing on the board afterwards
    int matches = 0;
    int won = 0;
};

// The order bomb, cross, colour counts twice: in the rank of a move that uses a bonus tile and in
// the value of a trial that leaves one standing. Plain colours, holes and empty cells are worth 0.
int bonusWorth(int tileNum) {
    if (tileNum == TilesInfo::TILE_BOMB) return 3;
    if (tileNum == TilesInfo::TILE_CROSS) return 4;
    if (tileNum == TilesInfo::TILE_COLOR) return 5;
    return 0;
}

// The board between two turns, complete enough to build it again: cell codes with the
// under-layers and locks left, the tiles on it and the turn counters.
struct Snapshot {
    // Codes in the form a level's matrix has, so that the driver can load them like a level.
    Grid codes;
    std::vector<std::string> tiles;
    std::vector<std::pair<TileCoo, int>> lockLayers;  // locked cells whose layers are not two
    int matchTurnCount = 0;
    int matchCount = 0;
    int bombCount = 0;
};

// One played game: the constructor loads the board and the destructor unloads it. It keeps
// references to the level and the settings, which must outlive it.
class Game {
public:
    Game(const LevelRecord& level, std::uint64_t seed, int limit, const BotSettings& settings)
        : _d(driver()), _level(level), _seed(seed), _limit(limit), _settings(settings) {
        _d.load(level.matrix, seed, level.num);
        armClock(_limit);
    }
    ~Game() { _d.unload(); }

    GameLocation& location() const { return _d.location(); }
    int elapsed() const { return _elapsed; }
    bool timeOut() const { return _elapsed >= _limit; }
    int completedAt() const { return _completedAt; }

    // Advances the board by one frame of play time. The first frame with the level completed is
    // kept, and a reshuffle is counted when its flag goes up, so one that lasts 60 frames counts
    // once.
    void step() {
        _d.advanceFrames(1);
        ++_elapsed;
        const auto& loc = location();
        if (_completedAt < 0 && loc.isCompleted) _completedAt = _elapsed;
        if (loc.isShufflingProcess && !_wasShuffling) ++_reshuffles;
        _wasShuffling = loc.isShufflingProcess;
    }
    int reshuffles() const { return _reshuffles; }
    // The game reshuffles a resting board without moves itself when it has its hint manager.
    bool gameReshuffles() const { return location().hintManager != nullptr; }
    // Steps at least once, so that a move just made can start moving the board. It runs on past
    // the time limit, by at most SETTLE_LIMIT frames, to let what is falling come to rest; play()
    // decides whether a completion came too late.
    void settle() {
        const int until = _elapsed + SETTLE_LIMIT;
        do step();
        while (!_d.isIdle() && _elapsed < until);
    }
    // Unlike settle, stops at once when the time is out or the level is completed.
    void wait(int frames) {
        for (int k = 0; k < frames && !timeOut() && _completedAt < 0; ++k) step();
    }

    // The driver advances the board itself here, past step(), so the frames are added by hand and
    // a completion is dated to the end of the move.
    void make(const Move& m) {
        if (m.a == m.b) {
            _d.tap(m.a.i, m.a.j);
            _d.tap(m.a.i, m.a.j);
        } else {
            _d.swapTiles(m.a, m.b);
        }
        // Each tap steps two frames of the board.
        _elapsed += 4;
        if (_completedAt < 0 && location().isCompleted) _completedAt = _elapsed;
    }

    // Counts cells, not layers: a cell with two layers adds 1 here and 2 in layerSum().
    int layersLeft() const {
        int n = 0;
        for (int i = 0; i < _d.rowCount(); ++i)
            for (int j = 0; j < _d.colCount(); ++j) n += _d.layersAt(i, j) > 0 ? 1 : 0;
        return n;
    }
    int layerSum() const {
        int n = 0;
        for (int i = 0; i < _d.rowCount(); ++i)
            for (int j = 0; j < _d.colCount(); ++j) n += _d.layersAt(i, j);
        return n;
    }
    int lockSum() const {
        int n = 0;
        for (int i = 0; i < _d.rowCount(); ++i)
            for (int j = 0; j < _d.colCount(); ++j) n += _d.lockAt(i, j);
        return n;
    }
    int bonusSum() const {
        int n = 0;
        for (int i = 0; i < _d.rowCount(); ++i)
            for (int j = 0; j < _d.colCount(); ++j) n += bonusWorth(_d.tileNum(i, j));
        return n;
    }

    std::vector<Move> candidates() const;
    std::optional<Move> choose();
    void reshuffle();

private:
    Snapshot snapshot() const;
    void rebuild(const Snapshot& s, std::uint64_t seed);
    Outcome tryOut(const Snapshot& s, const Move& m, std::uint64_t seed);
    // The level's countdown gets the frames left of this game (the level file the board reads
    // may hold another time for this level number, or none while it is being made).
    void armClock(int framesLeft) {
        // Called again after each load. Example without the countdown: with a limit of 3600 and a
        // rebuild at frame 600, 3000 frames are armed from 600, so the time is out at 3600 as
        // before.
        auto& loc = location();
        if (loc.starProgress) {
            loc.starProgress->index = std::max(0, framesLeft);
            loc.starProgress->timeIsOut = false;
        } else {
            // A board without the countdown: the settle step asks the bot's clock.
            loc.tileManager->timeIsOut = [this, framesLeft, from = _elapsed] {
                return _elapsed - from >= framesLeft;
            };
        }
    }

    BoardDriver& _d;
    const LevelRecord& _level;
    std::uint64_t _seed;
    int _limit;
    const BotSettings& _settings;
    // Frames of play so far. Trials disturb this and _completedAt, and choose() puts both back.
    int _elapsed = 0;
    // Frame at which the level was completed, -1 until then.
    int _completedAt = -1;
    int _reshuffles = 0;
    bool _wasShuffling = false;
    // Number of choose() calls; it gives each turn its own random seeds.
    int _turn = 0;
};

// Every move the board allows now, ranked by what the game's matcher says it makes at once.
std::vector<Move> Game::candidates() const {
    const auto& loc = location();
    const int rows = _d.rowCount();
    const int cols = _d.colCount();
    struct Cell {
        int num = 0;  // 0 no tile, -1 hole
        bool bonus = false;
        int lock = 0;
        int layers = 0;
    };
    // The board is read once into a flat array, row by row, since the loops below look at the same
    // cells many times.
    std::vector<Cell> grid(static_cast<std::size_t>(rows * cols));
    std::vector<TileCoo> targets;  // cells still to break
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            Cell& c = grid[static_cast<std::size_t>(i * cols + j)];
            c.num = _d.tileNum(i, j);
            if (auto t = loc.tileMatrix->getValue(i, j)) c.bonus = t->isBonus;
            c.lock = _d.lockAt(i, j);
            c.layers = _d.layersAt(i, j);
            if (c.layers > 0 || c.lock > 0) targets.push_back({i, j});
        }
    }
    auto at = [&](int i, int j) -> const Cell& { return grid[static_cast<std::size_t>(i * cols + j)]; };
    // Steps along rows and columns to the nearest target, turned into 1 at a target, 0.5 beside it
    // and less further off. Without targets all cells get the same small value.
    auto closeness = [&](TileCoo p) {
        int best = rows + cols;
        for (const TileCoo& t : targets) best = std::min(best, std::abs(t.i - p.i) + std::abs(t.j - p.j));
        return 1.0 / (1.0 + best);
    };
    // Holes, empty cells and locked tiles cannot take part in a move.
    auto movable = [&](int i, int j) {
        const Cell& c = at(i, j);
        return c.num > 0 && c.lock == 0;
    };
    std::vector<Move> out;
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            if (!movable(i, j)) continue;
            // A double tap ranks 16 for a bomb, 18 for a cross and 20 for a colour tile.
            if (at(i, j).bonus) out.push_back({{i, j}, {i, j}, 10.0 + 2.0 * bonusWorth(at(i, j).num)});
            // Looking right and down only meets each pair of neighbours once.
            for (const TileCoo n : {TileCoo{i, j + 1}, TileCoo{i + 1, j}}) {
                if (n.i >= rows || n.j >= cols || !movable(n.i, n.j)) continue;
                const TileCoo a{i, j};
                const Cell& ca = at(i, j);
                const Cell& cb = at(n.i, n.j);
                double rank = 0;
                // A swap with a bonus tile needs no line. Bomb with colour tile ranks 10 + 2 * (3
                // + 5) + 20 = 46, before the closeness is added.
                if (ca.bonus || cb.bonus) {
                    rank = 10.0 + 2.0 * (bonusWorth(ca.num) + bonusWorth(cb.num));
                    if (ca.bonus && cb.bonus) rank += 20.0;
                } else {
                    // A resting board holds no line, so a swap can only make one through its two
                    // cells: the matcher runs only when a run of three passes through one.
                    auto colour = [&](int pi, int pj) {
                        // Reads the board as if a and n had changed places, without touching it. 0
                        // stands for whatever cannot be in a line, the outside included, which
                        // also ends the counting loops below.
                        if (pi < 0 || pj < 0 || pi >= rows || pj >= cols) return 0;
                        TileCoo c{pi, pj};
                        if (c == a) c = n;
                        else if (c == n) c = a;
                        const Cell& x = at(c.i, c.j);
                        return x.num >= 1 && x.num <= 6 && !x.bonus ? x.num : 0;
                    };
                    auto lineThrough = [&](TileCoo p) {
                        const int c = colour(p.i, p.j);
                        if (c == 0) return false;
                        int across = 1, down = 1;
                        for (int k = 1; colour(p.i, p.j - k) == c; ++k) ++across;
                        for (int k = 1; colour(p.i, p.j + k) == c; ++k) ++across;
                        for (int k = 1; colour(p.i - k, p.j) == c; ++k) ++down;
                        for (int k = 1; colour(p.i + k, p.j) == c; ++k) ++down;
                        return across >= 3 || down >= 3;
                    };
                    if (!lineThrough(a) && !lineThrough(n)) continue;
                    // The same swapped view for the matcher, this time with bonus tiles passed on
                    // and marked.
                    auto probe = [&](int pi, int pj) -> std::optional<MatchManager::Probe> {
                        TileCoo c{pi, pj};
                        if (c == a) c = n;
                        else if (c == n) c = a;
                        const Cell& x = at(c.i, c.j);
                        if (x.num <= 0) return std::nullopt;
                        return MatchManager::Probe{x.num, x.bonus};
                    };
                    const auto groups = MatchManager::findGroups(rows, cols, probe);
                    if (groups.empty()) continue;
                    for (const auto& g : groups) {
                        for (const TileCoo& c : g.coordinates) {
                            // Layers and locks belong to the cell and stay when tiles move, so
                            // they are read at c itself and not through the swap. A group of four
                            // over two layered cells ranks 2 * 10 + 8 = 28.
                            rank += at(c.i, c.j).layers > 0 ? 10.0 : 0.0;
                            rank += at(c.i, c.j).lock > 0 ? 6.0 : 0.0;
                        }
                        const auto size = g.coordinates.size();
                        rank += size >= 6 ? 16.0 : size == 5 ? 12.0 : size == 4 ? 8.0 : 0.0;
                    }
                }
                // At most 3, so it mainly separates moves that are otherwise alike and draws play
                // towards the cells still to break.
                rank += 3.0 * std::max(closeness(a), closeness(n));
                out.push_back({a, n, rank});
            }
        }
    }
    // Stable, so equal ranks keep the scan order and the same board gives the same list.
    std::stable_sort(out.begin(), out.end(), [](const Move& x, const Move& y) { return x.rank > y.rank; });
    return out;
}

Snapshot Game::snapshot() const {
    Snapshot s;
    const auto& loc = location();
    for (int i = 0; i < _d.rowCount(); ++i) {
        std::vector<int> row;
        std::string tiles;
        for (int j = 0; j < _d.colCount(); ++j) {
            const int num = _d.tileNum(i, j);
            const int layers = _d.layersAt(i, j);
            const int lock = _d.lockAt(i, j);
            // Stays '.' for a cell without a tile.
            char c = '.';
            if (num == -1) c = '#';
            else if (num >= 1 && num <= 6) c = static_cast<char>('0' + num);
            else if (num == TilesInfo::TILE_BOMB) c = 'B';
            else if (num == TilesInfo::TILE_CROSS) c = 'C';
            else if (num == TilesInfo::TILE_COLOR) c = 'K';
            tiles.push_back(c);
            int code = 1;
            if (num == -1) code = 0;
            else if (lock > 0) {
                // A locked cell's code has no room for its layers and stands for two of them;
                // another number goes to lockLayers. With lock 2 and one layer the code is 5 and
                // the entry holds 1.
                code = lock == 1 ? 4 : 5;
                if (layers != 2) s.lockLayers.push_back({{i, j}, layers});
            } else if (num == 0) code = layers == 0 ? 1 : layers == 1 ? 6 : 7;
            else code = layers == 0 ? 1 : layers == 1 ? 2 : 3;
            row.push_back(code);
        }
        s.codes.push_back(std::move(row));
        s.tiles.push_back(std::move(tiles));
    }
    s.matchTurnCount = loc.matchTurnCount;
    s.matchCount = loc.matchCount;
    s.bombCount = loc.bombCount;
    return s;
}

// The order matters: the load makes a fresh board, the tiles and the layers under locks are then
// corrected on it, and the turn counters and the clock are set last. The clock is taken from
// _elapsed, which must hold the real game's time by then.
void Game::rebuild(const Snapshot& s, std::uint64_t seed) {
    _d.load(s.codes, seed, _level.num);
    _d.setTiles(s.tiles);
    auto& loc = location();
    for (const auto& [at, layers] : s.lockLayers) {
        auto cell = loc.backMatrix->getValue(at.i, at.j);
        if (!cell) continue;
        // blockCount goes down by one for a cell that loses all its layers here, not by one per
        // layer; a cell corrected from two layers to one leaves it alone.
        if (layers == 0 && cell->matchNum > 0) loc.setBlockCount(loc.blockCount() - 1);
        cell->matchNum = layers;
    }
    loc.matchTurnCount = s.matchTurnCount;
    loc.matchCount = s.matchCount;
    loc.bombCount = s.bombCount;
    armClock(_limit - _elapsed);
}

// Plays a move out on the board built again from the snapshot, with other colours for the
// tiles that enter (what falls in next is not known to a player).
Outcome Game::tryOut(const Snapshot& s, const Move& m, std::uint64_t seed) {
    rebuild(s, seed);
    auto& loc = location();
    // A trial is not played against the clock.
    armClock(std::numeric_limits<std::int32_t>::max() / 2);
    Outcome o;
    // Measured on the rebuilt board before the move, so the differences below are the work of this
    // move and what falls after it.
    const int layers = layerSum();
    const int locks = lockSum();
    make(m);
    int frames = 0;
    do {
        // Not step(): a trial's frames and reshuffles must not count for the real game. Only the
        // frames make() adds reach _elapsed, and choose() takes them back.
        _d.advanceFrames(1);
    } while (!_d.isIdle() && ++frames < SETTLE_LIMIT);
    o.layersBroken = layers - layerSum();
    o.locksBroken = locks - lockSum();
    o.bonusValue = bonusSum();
    // rebuild() has set matchCount to the snapshot's, so this leaves the matches of the trial.
    o.matches = loc.matchCount - s.matchCount;
    o.won = loc.isCompleted ? 1 : 0;
    return o;
}

std::optional<Move> Game::choose() {
    const auto moves = candidates();
    ++_turn;
    if (moves.empty()) return std::nullopt;
    // From one trial up to as many as there are moves. A lookahead of 1 or less takes the best
    // ranked move as it is and leaves the board untouched.
    const int k = std::min(static_cast<int>(moves.size()), std::max(1, _settings.lookahead));
    if (k == 1) return moves.front();
    const Snapshot s = snapshot();
    const int elapsedBefore = _elapsed;
    const int completedBefore = _completedAt;
    double best = -1;
    std::size_t bestAt = 0;
    for (int n = 0; n < k; ++n) {
        const auto& m = moves[static_cast<std::size_t>(n)];
        // Each trial gets its own seed: turn 3, trial 2 uses 3 * 64 + 2 = 194. Up to 64 trials a
        // turn keep clear of the next turn's numbers.
        const Outcome o = tryOut(s, m, Rng::mix(_seed ^ 0x100CA4EADULL, static_cast<std::uint64_t>(_turn) * 64 + n));
        // Completing the level outweighs the rest. Otherwise two layers, one lock, a bomb left
        // standing, one match and a rank of 20 give 20 + 6 + 6 + 0.1 + 0.2 = 32.3; the rank does
        // little more than settle near ties.
        const double value = (o.won ? 1e6 : 0.0) + 10.0 * o.layersBroken + 6.0 * o.locksBroken +
                             2.0 * o.bonusValue + 0.1 * o.matches + 0.01 * m.rank;
        if (value > best) {
            best = value;
            bestAt = static_cast<std::size_t>(n);
        }
    }
    // The trials' frames are not the player's: the game goes on from where it stood.
    _elapsed = elapsedBefore;
    _completedAt = completedBefore;
    // Must follow the two lines above, because rebuild() arms the clock from _elapsed. The seed is
    // made from other input than the trials' seeds, so the choice does not rest on knowing what
    // falls in.
    rebuild(s, Rng::mix(_seed, static_cast<std::uint64_t>(_turn)));
    return moves[bestAt];
}

// A board without a move gets new colours in place for its unlocked tiles, none making a line
// of three, with the game's pause and wave times; for a board without the game's hint manager
// (which reshuffles by itself).
void Game::reshuffle() {
    auto& loc = location();
    const int rows = _d.rowCount();
    const int cols = _d.colCount();
    // Raised before the wait, so that step() sees it go up and counts the reshuffle. The pause is
    // 0.2 * 60 = 12 frames.
    loc.isShufflingProcess = true;
    wait(static_cast<int>(std::lround(RESHUFFLE_DELAY * FPS)));
    auto num = [&](int i, int j) {
        if (i < 0 || j < 0 || i >= rows || j >= cols) return -1;
        const auto t = loc.tileMatrix->getValue(i, j);
        return t ? t->tileNum : -1;
    };
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            const auto t = loc.tileMatrix->getValue(i, j);
            // Locked and bonus tiles keep what they show, but the check below still sees their
            // neighbours' colours.
            if (!t || t->lockNum() > 0 || t->isBonus) continue;
            int c = 0;
            auto line = [&](int i1, int j1, int i2, int j2) {
                return num(i1, j1) == c && num(i2, j2) == c;
            };
            do {
                // Drawn again while the colour would end, begin or sit in the middle of three
                // alike, across or down. Cells to the right and below still show their old
                // colours; when their turn comes they are checked against the new ones.
                c = loc.getRandomTileColor();
            } while (line(i, j - 1, i, j - 2) || line(i - 1, j, i - 2, j) || line(i, j + 1, i, j + 2) ||
                     line(i + 1, j, i + 2, j) || line(i, j - 1, i, j + 1) || line(i - 1, j, i + 1, j));
            t->oldTileNum = t->tileNum;
            t->tileNum = c;
            // Called while both the old and the new number are set; the old one is cleared
            // afterwards.
            t->refreshColor();
            t->oldTileNum = -1;
        }
    }
    // The wave takes longer on a larger board: 8 by 8 gives 0.05 * 16 * 60 = 48 frames.
    wait(static_cast<int>(std::lround(RESHUFFLE_STEP * (rows + cols) * FPS)));
    loc.isShufflingProcess = false;
}

}  // namespace

// The full time is 2.1 times the three-star time, cut to whole frames: 30 s gives 63 s, or 3780
// frames.
int LevelBot::fullTimeFrames(int treeStarTime) {
    return static_cast<int>(2.1 * treeStarTime * 60);
}

const std::vector<TaughtMove>& LevelBot::taughtMoves(int levelNum) {
    // Indexed by level number, with an empty entry for 0. Each pair is row and column; the same
    // cell twice, as in the second move of level 2, is a double tap.
    static const std::vector<std::vector<TaughtMove>> moves = {
        {},
        {{{2, 5}, {2, 6}}, {{2, 5}, {3, 5}}},
        {{{3, 5}, {2, 5}}, {{3, 5}, {3, 5}}},
        {{{2, 6}, {1, 6}}, {{4, 6}, {4, 6}}},
        {{{2, 3}, {2, 4}}, {{4, 4}, {3, 4}}},
        {{{3, 5}, {3, 6}}},
    };
    static const std::vector<TaughtMove> none;
    return levelNum >= 1 && levelNum < static_cast<int>(moves.size())
               ? moves[static_cast<std::size_t>(levelNum)]
               : none;
}

BotResult LevelBot::play(const LevelRecord& level, std::uint64_t seed, int limitFrames,
                         const std::vector<std::string>& tiles) const {
    // A limit of 0 or less means no countdown: the game may then last the settings' maxFrames.
    const int limit = limitFrames > 0 ? limitFrames : _settings.maxFrames;
    Game game(level, seed, limit, _settings);
    if (!tiles.empty()) {
        // The given tiles go in once the board has settled (a start without moves is reshuffled).
        game.settle();
        driver().setTiles(tiles);
    }
    const int think = static_cast<int>(std::lround(_settings.thinkSeconds * FPS));
    const auto& taught = taughtMoves(level.num);
    std::size_t nextTaught = 0;
    BotResult r;
    // The opening fall is part of the played time, and so are the thinking pauses below.
    game.settle();
    while (game.completedAt() < 0 && !game.timeOut()) {
        game.wait(think);
        if (game.completedAt() >= 0 || game.timeOut()) break;
        std::optional<Move> move;
        // The taught moves come first, in their order and without a look at the board; choose()
        // takes over once they are used up.
        if (nextTaught < taught.size()) {
            const TaughtMove& t = taught[nextTaught++];
            move = Move{{t.first.first, t.first.second}, {t.second.first, t.second.second}};
        } else {
            move = game.choose();
        }
        if (move) {
            // Noted before it is made, so the list also holds a last move that the time cut short.
            r.made.push_back({{move->a.i, move->a.j}, {move->b.i, move->b.j}});
            game.make(*move);
        } else if (!game.gameReshuffles()) {
            game.reshuffle();
        }
        // Also lets the game's own reshuffle run when there was no move to make.
        game.settle();
    }
    r.moves = game.location().matchTurnCount;
    r.reshuffles = game.reshuffles();
    r.layersLeft = game.layersLeft();
    // Settling may complete the level after the time: with a limit of 3600, completion at 3640 is
    // not a win and the frames are given as 3600.
    r.won = game.completedAt() >= 0 && game.completedAt() <= limit;
    r.frames = r.won ? game.completedAt() : std::min(game.elapsed(), limit);
    if (!r.won) {
        r.reason = std::to_string(r.layersLeft) + " cell(s) with under-layers left when the " +
                   (limitFrames > 0 ? "countdown" : "longest game") + " of " +
                   std::to_string(limit / 60) + " s ran out, after " + std::to_string(r.moves) +
                   " turns";
    }
    return r;
}

}  // namespace tools::levels
