/*
 * Plays a level without graphics by picking the best-scoring move over and over, and adds up how
 * long the animations would take. The board is a State of flat arrays (tile, lock, layers), which
 * is cheap to copy: each possible move is tried on a copy without falling tiles, then the best one
 * is carried out on the real state with its full cascade. The queue of bonuses waiting to go off,
 * the random stream, the target weights and the tiles due to enter are members outside State, so
 * trials share them with the real turn. Since trials may draw random numbers too, changing the
 * moves tried or their order changes the rest of a game for the same seed.
 */
#include "levels/MatchSimulator.h"

#include <algorithm>

namespace tools::levels {

namespace {
constexpr double SWAP_SECONDS = 0.3;
constexpr double REMOVE_SECONDS = 0.3;
constexpr double FALL_STEP_SECONDS = 0.12;
constexpr double LANDING_SECONDS = 0.1;
constexpr double DETONATION_SECONDS = 0.15;
constexpr double RAY_SECONDS = 0.12;
// Limits what the rays of a single turn can cost: 12 rays take 1.44 seconds, 13 or more take 1.5.
constexpr double MAX_RAY_SECONDS = 1.5;
constexpr double RESHUFFLE_SECONDS = 2.5;
constexpr int MAX_CASCADES = 60;

// The size of a group alone decides, not its shape: four cells give a bomb, five a cross bomb
// whether they form a line or a corner, six or more a colour bomb. The results are the cell codes
// BOMB, CROSS and COLOR_BOMB, which also serve as tile values here.
int bonusForSize(std::size_t n) {
    if (n == 4)
        return 8;
    if (n == 5)
        return 9;
    if (n > 5)
        return 10;
    return 0;
}
// Points a move earns in play() for leaving a new bonus on the board. Even the best of them stays
// well below the 100 points for a single under-layer hit.
int bonusValue(int bonus) {
    switch (bonus) {
        case 8:
            return 25;
        case 9:
            return 35;
        case 10:
            return 45;
        default:
            return 0;
    }
}
}  // namespace

MatchSimulator::MatchSimulator(const Board& board, std::uint64_t seed) : _rng(seed) {
    // Larger boards are cut to what the fixed arrays hold. From here on a cell is one number,
    // counted row after row with _cols to a row.
    _rows = std::min(board.rows(), MAX_SIDE);
    _cols = std::min(board.cols(), MAX_SIDE);
    std::array<bool, MAX_CELLS> empty{};
    std::array<int, MAX_CELLS> bonus{};
    for (int i = 0; i < _rows; ++i) {
        for (int j = 0; j < _cols; ++j) {
            const Cell& c = board.at(i, j);
            const int k = idx(i, j);
            _playable[k] = c.playable;
            // Holes get no lock and no layers, so later loops cannot take one for a target.
            _s.lock[k] = static_cast<std::int8_t>(c.playable ? c.lock : 0);
            _s.layers[k] = static_cast<std::int8_t>(c.playable ? c.layers : 0);
            empty[k] = c.startsEmpty;
            bonus[k] = c.bonus;
        }
    }
    // Starting tiles as the level builder draws them: no line of three at the start.
    for (int i = 0; i < _rows; ++i) {
        for (int j = 0; j < _cols; ++j) {
            // Cells are filled from the top left, so only the two tiles above and the two to the
            // left can complete a line; those to the right and below are not drawn yet.
            const int k = idx(i, j);
            if (!_playable[k] || empty[k])
                continue;
            if (bonus[k] != 0) {
                _s.tile[k] = static_cast<std::int8_t>(bonus[k]);
                continue;
            }
            auto same = [&](int a, int b, int t) {
                return a >= 0 && b >= 0 && _s.tile[a] == t && _s.tile[b] == t;
            };
            int t = 0;
            // At most two colours are barred for a cell, one by its row and one by its column, so
            // a third colour is enough for the loop to end.
            do {
                t = randomColour();
            } while ((i >= 2 && same(idx(i - 1, j), idx(i - 2, j), t)) ||
                     (j >= 2 && same(idx(i, j - 1), idx(i, j - 2), t)));
            _s.tile[k] = static_cast<std::int8_t>(t);
        }
    }
}

// Replaces only tiles that are plain colours: holes, empty cells and bonus tiles stay as they are.
// A smaller grid leaves the rest of the board alone and a larger one is cut off. Nothing stops the
// given colours from forming lines, which findGroups() then reports.
void MatchSimulator::presetColours(const Grid& colours) {
    for (int i = 0; i < _rows && i < static_cast<int>(colours.size()); ++i) {
        const auto& row = colours[static_cast<std::size_t>(i)];
        for (int j = 0; j < _cols && j < static_cast<int>(row.size()); ++j) {
            const int k = idx(i, j);
            if (_playable[k] && isColour(_s.tile[k]))
                _s.tile[k] = static_cast<std::int8_t>(row[static_cast<std::size_t>(j)]);
        }
    }
}

std::vector<SimGroup> MatchSimulator::findGroups() const {
    return groupsOf(_s);
}

// Collects the row runs, then the column runs, of three or more equal colours, and joins runs that
// share a cell into one group. Locks are not looked at, so a locked tile helps to form a line like
// any other.
std::vector<SimGroup> MatchSimulator::groupsOf(const State& s) const {
    std::vector<std::vector<int>> runs;
    std::vector<int> colours;
    for (int i = 0; i < _rows; ++i) {
        for (int j = 0; j < _cols;) {
            const int t = s.tile[idx(i, j)];
            int e = j + 1;
            while (e < _cols && s.tile[idx(i, e)] == t)
                ++e;
            if (isColour(t) && e - j >= 3) {
                std::vector<int> run;
                for (int x = j; x < e; ++x)
                    run.push_back(idx(i, x));
                runs.push_back(std::move(run));
                colours.push_back(t);
            }
            // The next run starts where this one ended, so a run of five is found once and not
            // again as a four and a three.
            j = e;
        }
    }
    for (int j = 0; j < _cols; ++j) {
        for (int i = 0; i < _rows;) {
            const int t = s.tile[idx(i, j)];
            int e = i + 1;
            while (e < _rows && s.tile[idx(e, j)] == t)
                ++e;
            if (isColour(t) && e - i >= 3) {
                std::vector<int> run;
                for (int x = i; x < e; ++x)
                    run.push_back(idx(x, j));
                runs.push_back(std::move(run));
                colours.push_back(t);
            }
            i = e;
        }
    }
    // Merge runs that share a cell.
    std::vector<int> parent(runs.size());
    for (std::size_t r = 0; r < runs.size(); ++r)
        parent[r] = static_cast<int>(r);
    // Follows the links up to the run that stands for the whole group; a run linked to itself is
    // that one.
    auto find = [&](int r) {
        while (parent[static_cast<std::size_t>(r)] != r)
            r = parent[static_cast<std::size_t>(r)];
        return r;
    };
    // Remembers which run claimed each cell first. A second run reaching a claimed cell crosses
    // the first, and the two are joined. The lower number stays on top, so groups come out in the
    // order of their first run.
    std::array<int, MAX_CELLS> owner;
    owner.fill(-1);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        for (int c : runs[r]) {
            if (owner[c] < 0) {
                owner[c] = static_cast<int>(r);
            } else {
                const int a = find(owner[c]);
                const int b = find(static_cast<int>(r));
                if (a != b)
                    parent[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
            }
        }
    }
    std::vector<SimGroup> groups;
    std::vector<int> groupOfRoot(runs.size(), -1);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const int root = find(static_cast<int>(r));
        int& g = groupOfRoot[static_cast<std::size_t>(root)];
        if (g < 0) {
            g = static_cast<int>(groups.size());
            groups.push_back(SimGroup{colours[r], {}, 0});
        }
        auto& cells = groups[static_cast<std::size_t>(g)].cells;
        // The crossing cell must count once. A row of three and a column of three sharing a cell
        // make five cells and so a cross bomb; counted twice they would make six and a colour
        // bomb.
        for (int c : runs[r])
            if (std::find(cells.begin(), cells.end(), c) == cells.end())
                cells.push_back(c);
    }
    for (SimGroup& g : groups)
        g.bonus = bonusForSize(g.cells.size());
    return groups;
}

// A quick yes or no for one cell, used for each swap in validMoves() where full groups would be
// too slow. The ends are inclusive, so a distance of 2 means three cells.
bool MatchSimulator::lineThrough(const State& s, int c) const {
    const int t = s.tile[c];
    if (!isColour(t))
        return false;
    const int i = c / _cols;
    const int j = c % _cols;
    int a = j, b = j;
    while (a > 0 && s.tile[idx(i, a - 1)] == t)
        --a;
    while (b + 1 < _cols && s.tile[idx(i, b + 1)] == t)
        ++b;
    if (b - a >= 2)
        return true;
    a = i;
    b = i;
    while (a > 0 && s.tile[idx(a - 1, j)] == t)
        --a;
    while (b + 1 < _rows && s.tile[idx(b + 1, j)] == t)
        ++b;
    return b - a >= 2;
}

std::vector<SimGroup> MatchSimulator::groupsThrough(const State& s, int a, int b) const {
    // Right after a swap on a settled board, lines can only run through the two swapped cells.
    std::vector<SimGroup> groups;
    // Valid swaps of two plain tiles have different colours, so the groups through the two cells
    // cannot overlap and need no joining.
    for (int c : {b, a}) {
        const int t = s.tile[c];
        if (!isColour(t))
            continue;
        const int i = c / _cols;
        const int j = c % _cols;
        int l = j, r = j, u = i, d = i;
        while (l > 0 && s.tile[idx(i, l - 1)] == t)
            --l;
        while (r + 1 < _cols && s.tile[idx(i, r + 1)] == t)
            ++r;
        while (u > 0 && s.tile[idx(u - 1, j)] == t)
            --u;
        while (d + 1 < _rows && s.tile[idx(d + 1, j)] == t)
            ++d;
        SimGroup g{t, {}, 0};
        if (r - l >= 2)
            for (int x = l; x <= r; ++x)
                g.cells.push_back(idx(i, x));
        if (d - u >= 2)
            for (int x = u; x <= d; ++x)
                if (x != i || r - l < 2)
                    g.cells.push_back(idx(x, j));
        if (g.cells.empty())
            continue;
        g.bonus = bonusForSize(g.cells.size());
        groups.push_back(std::move(g));
    }
    return groups;
}

// Lists bonus tiles that can be set off on the spot (b is -1) and swaps of neighbours. Each cell
// looks only right and down, so a pair comes up once. Empty cells and locked tiles cannot move.
std::vector<MatchSimulator::Move> MatchSimulator::validMoves(const State& s) const {
    std::vector<Move> moves;
    State tmp = s;
    for (int i = 0; i < _rows; ++i) {
        for (int j = 0; j < _cols; ++j) {
            const int a = idx(i, j);
            if (tmp.tile[a] == 0 || tmp.lock[a] > 0)
                continue;
            if (isBonus(tmp.tile[a]))
                moves.push_back(Move{a, -1});
            const int next[2][2] = {{i, j + 1}, {i + 1, j}};
            for (const auto& n : next) {
                if (!playable(n[0], n[1]))
                    continue;
                const int b = idx(n[0], n[1]);
                if (tmp.tile[b] == 0 || tmp.lock[b] > 0)
                    continue;
                // A swap with a bonus tile is allowed without any match, as the bonus goes off by
                // itself.
                if (isBonus(tmp.tile[a]) || isBonus(tmp.tile[b])) {
                    moves.push_back(Move{a, b});
                    continue;
                }
                if (tmp.tile[a] == tmp.tile[b])
                    continue;
                std::swap(tmp.tile[a], tmp.tile[b]);
                if (lineThrough(tmp, a) || lineThrough(tmp, b))
                    moves.push_back(Move{a, b});
                // The swap is undone at once, so one copy of the state serves for all the pairs.
                std::swap(tmp.tile[a], tmp.tile[b]);
            }
        }
    }
    return moves;
}

// One hit on one cell. A lock takes the whole hit, leaving tile and layers alone; otherwise the
// tile goes and one layer with it. A cell without a tile takes no hit at all, so its layers wait
// for a new tile. A tile with lock 2 over two layers thus needs two hits to come free and two
// more, with a fresh tile in between, to clear the cell.
void MatchSimulator::removeOne(State& s, int c, Effect& e) {
    const int t = s.tile[c];
    if (t == 0)
        return;
    if (s.lock[c] > 0) {
        --s.lock[c];
        ++e.lockHits;
        return;
    }
    s.tile[c] = 0;
    ++e.removed;
    e.nearTargets += _targetWeight[c];
    if (s.layers[c] > 0) {
        --s.layers[c];
        ++e.layerHits;
    }
    // A bonus that is hit goes into the queue instead of going off here. Its tile is already gone,
    // so a second blast cannot queue it again.
    if (isBonus(t))
        _detonations.push_back({c, t, -1});
}

// Rates how useful it is to clear each cell, by a breadth-first search from all cells with layers
// or locks at once. A target itself weighs 4, its neighbour 3, and from four steps away nothing.
// Distances run across holes too. The weights come from the real state, so all trials of one turn
// share them.
void MatchSimulator::updateTargetWeights() {
    std::array<int, MAX_CELLS> dist;
    dist.fill(1000);
    std::vector<int> queue;
    for (int k = 0; k < _rows * _cols; ++k) {
        if (_playable[k] && (_s.layers[k] > 0 || _s.lock[k] > 0)) {
            dist[k] = 0;
            queue.push_back(k);
        }
    }
    for (std::size_t q = 0; q < queue.size(); ++q) {
        const int k = queue[q];
        const int i = k / _cols, j = k % _cols;
        for (auto [di, dj] :
             {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
            if (i + di < 0 || j + dj < 0 || i + di >= _rows || j + dj >= _cols)
                continue;
            const int n = idx(i + di, j + dj);
            if (dist[n] > dist[k] + 1) {
                dist[n] = dist[k] + 1;
                queue.push_back(n);
            }
        }
    }
    for (int k = 0; k < _rows * _cols; ++k) {
        double w = std::max(0, 4 - dist[k]);
        const int i = k / _cols, j = k % _cols;
        // Clearing a tile above an under-layer makes the column move and may bring a match there,
        // so a layered cell anywhere below adds 1.5, once only.
        for (int below = i + 1; below < _rows; ++below) {
            const int b = idx(below, j);
            if (_playable[b] && _s.layers[b] > 0) {
                w += 1.5;
                break;
            }
        }
        _targetWeight[k] = w;
    }
}

// A cell listed twice is hit twice. For a free tile the second hit finds nothing, but a tile with
// lock 1 loses its lock and then goes itself.
void MatchSimulator::hitCells(State& s, const std::vector<int>& cells, Effect& e) {
    for (int c : cells)
        removeOne(s, c, e);
}

// Sets off one bonus whose tile the caller has already taken away: a bomb hits the 3 x 3 square
// around it, a cross bomb its row and column, a colour bomb all tiles of one colour. Bonuses
// caught in the blast join the queue.
void MatchSimulator::detonate(State& s, int c, int kind, int colour, Effect& e) {
    ++e.detonations;
    const int i = c / _cols;
    const int j = c % _cols;
    std::vector<int> cells;
    if (kind == 8) {
        for (int di = -1; di <= 1; ++di)
            for (int dj = -1; dj <= 1; ++dj)
                if (playable(i + di, j + dj))
                    cells.push_back(idx(i + di, j + dj));
    } else if (kind == 9) {
        for (int x = 0; x < _cols; ++x)
            if (playable(i, x))
                cells.push_back(idx(i, x));
        for (int x = 0; x < _rows; ++x)
            if (playable(x, j))
                cells.push_back(idx(x, j));
    } else {
        if (!isColour(colour)) {
            // A colour bomb set off without a partner picks a colour on the board.
            std::vector<int> present;
            // There is one entry per tile, not per colour, so common colours are likelier: 20 of
            // 60 tiles means one chance in three.
            for (int k = 0; k < _rows * _cols; ++k)
                if (isColour(s.tile[k]))
                    present.push_back(s.tile[k]);
            colour = present.empty() ? randomColour()
                                     : present[static_cast<std::size_t>(
                                           _rng.between(0, static_cast<int>(present.size()) - 1))];
        }
        for (int k = 0; k < _rows * _cols; ++k)
            if (s.tile[k] == colour)
                cells.push_back(k);
        e.rays += static_cast<int>(cells.size());
    }
    hitCells(s, cells, e);
}

void MatchSimulator::runPending(State& s, Effect& e) {
    // detonate() may add to the queue while it is worked through, so the loop goes by index, reads
    // the size afresh and copies the entry; a reference could dangle once the vector grows. It
    // ends because tiles are only taken away meanwhile and a bonus is queued once.
    for (std::size_t n = 0; n < _detonations.size(); ++n) {
        const auto d = _detonations[n];
        detonate(s, d[0], d[1], d[2], e);
    }
    _detonations.clear();
}

// Hits all cells of a group first and only then places the bonus the group earned, so the new tile
// is not hit by its own match. It goes to a swapped cell if the group holds one, swapA before
// swapB; both are -1 when the tiles matched by falling.
void MatchSimulator::removeGroups(State& s, const std::vector<SimGroup>& groups, int swapA,
                                  int swapB, Effect& e) {
    for (const SimGroup& g : groups) {
        for (int c : g.cells)
            removeOne(s, c, e);
        if (g.bonus == 0)
            continue;
        int at = -1;
        for (int pick : {swapA, swapB}) {
            if (at < 0 && pick >= 0 &&
                std::find(g.cells.begin(), g.cells.end(), pick) != g.cells.end())
                at = pick;
        }
        // Without a swapped cell the bonus goes to the last cell that was really emptied. Cells
        // whose lock took the hit still hold their tile, and if all of them do, no bonus is made.
        if (at < 0) {
            for (auto it = g.cells.rbegin(); it != g.cells.rend(); ++it) {
                if (s.tile[*it] == 0) {
                    at = *it;
                    break;
                }
            }
        }
        if (at >= 0 && s.tile[at] == 0) {
            s.tile[at] = static_cast<std::int8_t>(g.bonus);
            e.bonusValue += bonusValue(g.bonus);
        }
    }
}

// Carries out a swap that involved at least one bonus. first and second are the tiles as they were
// right after the swap, since the match has been removed by now and a plain partner may be gone.
void MatchSimulator::combine(State& s, int a, int b, int first, int second, Effect& e) {
    // After the swap the first tile (from a) stands on b and its partner on a.
    auto square = [&](int c, int r) {
        std::vector<int> cells;
        const int i = c / _cols, j = c % _cols;
        for (int di = -r; di <= r; ++di)
            for (int dj = -r; dj <= r; ++dj)
                if (playable(i + di, j + dj))
                    cells.push_back(idx(i + di, j + dj));
        return cells;
    };
    auto lines = [&](int c, int r) {
        std::vector<int> cells;
        const int i = c / _cols, j = c % _cols;
        for (int d = -r; d <= r; ++d) {
            for (int x = 0; x < _cols; ++x)
                if (playable(i + d, x))
                    cells.push_back(idx(i + d, x));
            for (int x = 0; x < _rows; ++x)
                if (playable(x, j + d))
                    cells.push_back(idx(x, j + d));
        }
        return cells;
    };
    auto takeAway = [&](int c) { s.tile[c] = 0; };
    // Differs from removeOne() in that it passes a colour on to the blast and does not look at
    // locks, which a tile that was just swapped cannot have.
    auto removeAndDetonate = [&](int c, int colour) {
        const int t = s.tile[c];
        if (t == 0)
            return;
        s.tile[c] = 0;
        ++e.removed;
        if (s.layers[c] > 0) {
            --s.layers[c];
            ++e.layerHits;
        }
        _detonations.push_back({c, t, colour});
    };
    const bool bonusA = isBonus(second);
    const bool bonusB = isBonus(first);
    if (bonusA && bonusB) {
        const int lo = std::min(first, second);
        const int hi = std::max(first, second);
        const int bombCell = first == 8 ? b : a;
        const int crossCell = first == 9 ? b : a;
        // Both bombs still stand on the board when the 5 x 5 squares are hit, so each is also
        // queued and adds its own 3 x 3 blast in runPending().
        if (lo == 8 && hi == 8) {
            ++e.detonations;
            hitCells(s, square(b, 2), e);
            hitCells(s, square(a, 2), e);
        } else if (lo == 9 && hi == 9) {
            ++e.detonations;
            // The two tiles are taken away by hand so that they do not go off singly as well.
            // hitCells() then finds b empty and would pass over its layer, which is why that is
            // taken here first. The blast covers three rows and three columns around b.
            takeAway(a);
            if (s.layers[b] > 0) {
                --s.layers[b];
                ++e.layerHits;
            }
            takeAway(b);
            hitCells(s, lines(b, 1), e);
        } else if (lo == 8 && hi == 9) {
            ++e.detonations;
            hitCells(s, square(bombCell, 2), e);
            // The cross bomb lies next to the bomb, so the square has normally hit and queued it
            // already; the test keeps it from going off twice.
            if (s.tile[crossCell] != 0)
                removeAndDetonate(crossCell, -1);
        } else if (lo == 10 && hi == 10) {
            ++e.detonations;
            takeAway(a);
            std::vector<int> all;
            for (int k = 0; k < _rows * _cols; ++k)
                if (isColour(s.tile[k]))
                    all.push_back(k);
            e.rays += static_cast<int>(all.size());
            hitCells(s, all, e);
            removeOne(s, b, e);
            // Removing the second colour bomb has just queued it. Emptying the queue keeps it from
            // picking a colour of its own after the board was swept.
            _detonations.clear();
        } else {
            // A colour bomb with a bomb or cross bomb turns one colour into that bonus.
            ++e.detonations;
            const int kind = lo;
            const int colourCell = first == 10 ? b : a;
            const int partner = colourCell == b ? a : b;
            takeAway(partner);
            const int colour = randomColour();
            for (int k = 0; k < _rows * _cols; ++k) {
                if (s.tile[k] != colour)
                    continue;
                // A locked tile of the chosen colour loses one lock and keeps its colour; only
                // free tiles turn into the bonus. The new bonuses do not go off now but stay for
                // later moves.
                if (s.lock[k] > 0) {
                    --s.lock[k];
                    ++e.lockHits;
                } else {
                    s.tile[k] = static_cast<std::int8_t>(kind);
                    e.bonusValue += bonusValue(kind);
                }
                ++e.rays;
            }
            s.tile[colourCell] = static_cast<std::int8_t>(kind);
        }
    } else if (bonusA || bonusB) {
        // The plain tile's colour guides a colour bomb, even when a match took that tile.
        const int bonusCell = bonusB ? b : a;
        const int plainColour = bonusB ? second : first;
        removeAndDetonate(bonusCell, isColour(plainColour) ? plainColour : -1);
    }
    runPending(s, e);
}

// Lets tiles drop and new ones enter until nothing moves, and returns the number of steps, which
// sets the falling time. A tile moves at most one row per pass. A lone column of five empty cells
// gets one new tile in each pass and takes 5 steps, or 0.6 seconds.
int MatchSimulator::fall(State& s) {
    int steps = 0;
    // Decides whether a tile may slip sideways into a gap. It may only when the gap cannot be
    // filled from straight above: the cell there is a hole, holds a locked tile, or is empty with
    // no free tile in the three cells over it.
    auto sideAllows = [&](int i, int c2, int targetRow) {
        // The cell above the target, beside the moving tile.
        if (!playable(i, c2))
            return true;
        const int k = idx(i, c2);
        if (s.tile[k] != 0)
            return s.lock[k] > 0;
        // Here the empty cell above is in the top row, where a new tile enters in this same pass,
        // so the gap is left for that one.
        if (targetRow == 1)
            return false;
        for (int d = -1; d <= 1; ++d) {
            if (!playable(i - 1, c2 + d))
                continue;
            const int u = idx(i - 1, c2 + d);
            if (s.tile[u] != 0 && s.lock[u] == 0)
                return false;
        }
        return true;
    };
    for (int pass = 0; pass < 4 * _rows + 20; ++pass) {
        bool moved = false;
        // Going from the bottom up lets a tile drop into the cell its neighbour below has just
        // left, so a whole column sinks together. It also means a moved tile is not met again in
        // the same pass.
        for (int i = _rows - 2; i >= 0; --i) {
            for (int j = 0; j < _cols; ++j) {
                const int k = idx(i, j);
                if (!_playable[k] || s.tile[k] == 0 || s.lock[k] > 0)
                    continue;
                int target = -1;
                if (playable(i + 1, j) && s.tile[idx(i + 1, j)] == 0) {
                    target = idx(i + 1, j);
                } else {
                    for (int dj : {1, -1}) {
                        if (playable(i + 1, j + dj) && s.tile[idx(i + 1, j + dj)] == 0 &&
                            sideAllows(i, j + dj, i + 1)) {
                            target = idx(i + 1, j + dj);
                            break;
                        }
                    }
                }
                if (target >= 0) {
                    s.tile[target] = s.tile[k];
                    s.tile[k] = 0;
                    moved = true;
                }
            }
        }
        for (int j = 0; j < _cols; ++j) {
            if (_playable[idx(0, j)] && s.tile[idx(0, j)] == 0) {
                // The colour is drawn even when a given tile enters instead, so the random stream
                // moves on by one for each new tile either way.
                int colour = randomColour();
                if (!_entering.empty()) {
                    colour = _entering.front();
                    _entering.erase(_entering.begin());
                }
                s.tile[idx(0, j)] = static_cast<std::int8_t>(colour);
                moved = true;
            }
        }
        if (!moved)
            break;
        ++steps;
    }
    return steps;
}

// Carries out one move. Without cascade it stops after the direct hits, which is all play() needs
// to compare moves, and leaves seconds unset. With cascade tiles fall and match on until the board
// is at rest, and the time is added up: a plain match followed by a fall of 3 steps takes 0.3 +
// 0.3 + 0.36 + 0.1 = 1.06 seconds.
MatchSimulator::Effect MatchSimulator::applyTurn(State& s, const Move& m, bool cascade,
                                                 double* seconds) {
    Effect e;
    _detonations.clear();
    double t = 0;
    if (m.b < 0) {
        const int kind = s.tile[m.a];
        s.tile[m.a] = 0;
        ++e.removed;
        if (s.layers[m.a] > 0) {
            --s.layers[m.a];
            ++e.layerHits;
        }
        detonate(s, m.a, kind, -1, e);
        runPending(s, e);
    } else {
        std::swap(s.tile[m.a], s.tile[m.b]);
        // Read before the match is removed, because combine() needs to know what was swapped even
        // if that tile is taken.
        const int first = s.tile[m.b];
        const int second = s.tile[m.a];
        // A settled board gives the same matches either way; the short search keeps the many
        // trials cheap.
        const std::vector<SimGroup> groups = cascade ? groupsOf(s) : groupsThrough(s, m.a, m.b);
        removeGroups(s, groups, m.b, m.a, e);
        // Only the swapped tiles combine; a bonus the match just made stays where it is.
        if (isBonus(first) || isBonus(second))
            combine(s, m.a, m.b, first, second, e);
        t += SWAP_SECONDS;
    }
    if (!cascade)
        return e;
    t += REMOVE_SECONDS + DETONATION_SECONDS * e.detonations +
         std::min(MAX_RAY_SECONDS, RAY_SECONDS * e.rays);
    // One wave is a fall and the matches it makes. The limit of 60 waves guarantees an end even
    // when the random new tiles keep matching.
    for (int wave = 0; wave < MAX_CASCADES; ++wave) {
        t += FALL_STEP_SECONDS * fall(s) + LANDING_SECONDS;
        const std::vector<SimGroup> groups = groupsOf(s);
        if (groups.empty())
            break;
        Effect w;
        removeGroups(s, groups, -1, -1, w);
        runPending(s, w);
        e.layerHits += w.layerHits;
        e.lockHits += w.lockHits;
        e.removed += w.removed;
        t += REMOVE_SECONDS + DETONATION_SECONDS * w.detonations;
    }
    if (seconds)
        *seconds = t;
    return e;
}

// Mixes the free coloured tiles among their own cells; bonus and locked tiles stay put. A result
// counts only if it has no line and at least one move. After 21 plain shuffles the colours are
// drawn anew as well, for boards whose tiles allow no good order. On false the last try is left on
// the board.
bool MatchSimulator::reshuffle(State& s) {
    std::vector<int> cells;
    for (int k = 0; k < _rows * _cols; ++k)
        if (_playable[k] && isColour(s.tile[k]) && s.lock[k] == 0)
            cells.push_back(k);
    for (int attempt = 0; attempt < 40; ++attempt) {
        for (std::size_t n = cells.size(); n > 1; --n) {
            const int r = _rng.between(0, static_cast<int>(n) - 1);
            std::swap(s.tile[cells[n - 1]], s.tile[cells[static_cast<std::size_t>(r)]]);
        }
        if (attempt > 20) {
            for (int c : cells)
                s.tile[c] = static_cast<std::int8_t>(randomColour());
        }
        if (groupsOf(s).empty() && !validMoves(s).empty())
            return true;
    }
    return false;
}

// Counts cells, not layers: a cell with two layers counts once until both are gone. Zero means the
// level is won.
int MatchSimulator::layersLeft(const State& s) const {
    int n = 0;
    for (int k = 0; k < _rows * _cols; ++k)
        n += (_playable[k] && s.layers[k] > 0) ? 1 : 0;
    return n;
}

// Makes one swap and removes its matches without letting anything fall. The work is done on a copy
// that replaces the state only when there was a match, so a swap without one changes nothing. The
// groups returned describe the board before the removal.
std::vector<SimGroup> MatchSimulator::trySwap(int i1, int j1, int i2, int j2) {
    State copy = _s;
    const int a = idx(i1, j1), b = idx(i2, j2);
    std::swap(copy.tile[a], copy.tile[b]);
    std::vector<SimGroup> groups = groupsOf(copy);
    if (groups.empty())
        return groups;
    Effect e;
    _detonations.clear();
    removeGroups(copy, groups, b, a, e);
    _s = copy;
    return groups;
}

SimResult MatchSimulator::play(int maxMoves) {
    SimResult r;
    while (r.moves < maxMoves) {
        if (layersLeft(_s) == 0) {
            r.won = true;
            break;
        }
        const std::vector<Move> moves = validMoves(_s);
        // A reshuffle costs time but not a move. A separate limit of 40 ends the game as lost,
        // since maxMoves would not stop a board that keeps getting stuck.
        if (moves.empty()) {
            ++r.reshuffles;
            r.animSeconds += RESHUFFLE_SECONDS;
            if (r.reshuffles > 40 || !reshuffle(_s))
                break;
            continue;
        }
        // Must come before the trials, which read the weights through removeOne(), and again each
        // turn, as the last one may have cleared targets.
        updateTargetWeights();
        std::size_t best = 0;
        double bestScore = -1e9;
        for (std::size_t n = 0; n < moves.size(); ++n) {
            State copy = _s;
            const Effect e = applyTurn(copy, moves[n], false, nullptr);
            // Hits on layers and locks outweigh the rest, and the random part varies the choice
            // among similar moves. A row of three with a layered cell at one end and no other
            // target near scores 100 for the layer, 6 for the tiles and 6 * (4 + 3 + 2) = 54 for
            // nearness, so 160 before the random part.
            double score = 100.0 * e.layerHits + 70.0 * e.lockHits + 2.0 * e.removed +
                           6.0 * e.nearTargets + e.bonusValue + 12.0 * _rng.uniform();
            // Setting off a bonus that breaks nothing wastes it.
            if (e.detonations > 0 && e.layerHits + e.lockHits == 0)
                score -= 60;
            if (score > bestScore) {
                bestScore = score;
                best = n;
            }
        }
        double seconds = 0;
        // The move runs again from the real state with new random draws, so a colour bomb set off
        // alone may take another colour than in its trial.
        applyTurn(_s, moves[best], true, &seconds);
        ++r.moves;
        r.animSeconds += seconds;
    }
    // Counted again after the loop, because the last move allowed may have cleared the board
    // without the test at the top being reached.
    r.layersLeft = layersLeft(_s);
    r.won = r.layersLeft == 0;
    return r;
}

}  // namespace tools::levels
