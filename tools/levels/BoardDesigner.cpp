/*
 * Turns a set of design parameters and a random source into a finished board, or an empty board
 * when the outline comes out too small. The outline is a mask, true for a cell, which is repaired
 * and cut to its bounding box before it becomes a Board; from then on sizes come from the board,
 * which can be smaller than the rows and columns asked for. Layers, locks, empty starts and bonus
 * tiles follow in that order, since each step picks its cells by what earlier ones left. They draw
 * from one shared generator, so adding or reordering a draw changes what follows.
 */
#include "levels/BoardDesigner.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tools::levels {

// ---------------------------------------------------------------------------------------------
// 1. Outlines
// ---------------------------------------------------------------------------------------------

BoardDesigner::Mask BoardDesigner::outline(int shape) {
    // Starts from a full rectangle and only ever cuts holes into it; the result may hold
    // unreachable or useless cells, which cleanUp repairs afterwards.
    const int R = _p.rows;
    const int C = _p.cols;
    Mask m(static_cast<std::size_t>(R), std::vector<bool>(static_cast<std::size_t>(C), true));
    // Writes the mirrored column as well, so a symmetric outline stays symmetric whatever a shape
    // cuts. Without symmetry mirrorCol returns j and the second write changes nothing. Places off
    // the board are ignored, so shapes may overshoot the edges.
    auto set = [&](int i, int j, bool v) {
        if (i < 0 || j < 0 || i >= R || j >= C)
            return;
        m[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = v;
        const int mj = mirrorCol(C, j);
        m[static_cast<std::size_t>(i)][static_cast<std::size_t>(mj)] = v;
    };
    // Cuts a staircase triangle: k = 2 removes three cells, two in the outer row and one in the
    // next.
    auto cutCorner = [&](bool top, bool left, int k) {
        for (int di = 0; di < k; ++di)
            for (int dj = 0; dj + di < k; ++dj)
                set(top ? di : R - 1 - di, left ? dj : C - 1 - dj, false);
    };
    const int ci = R / 2;
    switch (shape) {
        case 0:  // plain rectangle
            break;
        case 1: {  // rounded corners
            const int k = _rng.between(1, 2);
            // With symmetry on, the left cut already removes the right corner too; the explicit
            // right cut matters for boards without symmetry.
            cutCorner(true, true, k);
            cutCorner(true, false, k);
            if (_rng.chance(0.6)) {
                cutCorner(false, true, k);
                cutCorner(false, false, k);
            }
            break;
        }
        case 2: {  // octagon
            const int k = _rng.between(2, std::max(2, std::min(R, C) / 2));
            for (bool top : {true, false})
                for (bool left : {true, false})
                    cutCorner(top, left, k);
            break;
        }
        case 3: {  // plus
            // About a third of each side goes, less one at times, but at least one cell: with R =
            // 9 the corner blocks are 2 or 3 rows high.
            const int a = std::max(1, R / 3 - _rng.between(0, 1));
            const int b = std::max(1, C / 3 - _rng.between(0, 1));
            for (int i = 0; i < R; ++i)
                for (int j = 0; j < C; ++j)
                    if ((i < a || i >= R - a) && (j < b || j >= C - b))
                        set(i, j, false);
            break;
        }
        case 4: {  // a small pond in the middle
            const int h = R >= 8 ? 2 : 1;
            // The width has the same parity as C, so that the hole can sit exactly in the middle:
            // C = 8 opens columns 3 and 4, C = 9 columns 3 to 5, C = 7 column 3 alone.
            const int w = (C % 2 == 0) ? 2 : (C >= 9 ? 3 : 1);
            for (int i = ci - h / 2; i < ci - h / 2 + h; ++i)
                for (int j = (C - w) / 2; j < (C - w) / 2 + w; ++j)
                    set(i, j, false);
            break;
        }
        case 5: {  // two towers on a shared base
            const int w = (C % 2 == 0) ? 2 : 1;
            // The gap runs down from the top edge and stops 2 or 3 rows above the bottom; those
            // rows join the towers.
            const int depth = R - _rng.between(2, 3);
            for (int i = 0; i < depth; ++i)
                for (int j = (C - w) / 2; j < (C - w) / 2 + w; ++j)
                    set(i, j, false);
            break;
        }
        case 6: {  // hourglass
            const int t = _rng.between(1, 2);
            for (int i = 0; i < R; ++i) {
                // The cut is deepest at the middle row and shrinks by one per row away from it.
                // With R = 9 and t = 2, row 4 loses 3 cells on each side, rows 3 and 5 lose 2,
                // rows 2 and 6 lose 1. A cut of zero or less skips the loop.
                const int cut = t - std::abs(i - ci) + (R >= 8 ? 1 : 0);
                for (int d = 0; d < cut; ++d) {
                    set(i, d, false);
                    set(i, C - 1 - d, false);
                }
            }
            break;
        }
        case 7: {  // fir tree with a trunk
            const int rowsTri = R - 1;
            const int top = (C % 2 == 0) ? 2 : 3;
            for (int i = 0; i < R; ++i) {
                int width = C;
                if (i < rowsTri) {
                    // The width grows linearly from the tip to the full C in the row above the
                    // trunk. With R = 7 and C = 7, row 1 gets 3 + round(0.8) = 4, which the parity
                    // step below widens to 5.
                    width = top + static_cast<int>(std::lround((C - top) * static_cast<double>(i) /
                                                               std::max(1, rowsTri - 1)));
                    // An odd difference could not be split evenly between left and right. The
                    // remainder is negative when width < C, hence the test against 0 and not 1.
                    if ((width - C) % 2 != 0)
                        ++width;
                    width = std::min(width, C);
                } else {
                    width = (C % 2 == 0) ? 2 : 3;
                }
                const int first = (C - width) / 2;
                for (int j = 0; j < C; ++j)
                    if (j < first || j >= first + width)
                        set(i, j, false);
            }
            break;
        }
        case 8: {  // arch: an opening at the bottom
            // The opening stays below the upper half of the board, and at least two columns are
            // left standing on each side of it.
            const int h = _rng.between(1, std::max(1, R / 2 - 1));
            const int b = _rng.between(2, std::max(2, C / 3));
            for (int i = R - h; i < R; ++i)
                for (int j = b; j < C - b; ++j)
                    set(i, j, false);
            break;
        }
        case 9: {  // heart
            const int notch = (C % 2 == 0) ? 2 : 1;
            for (int j = (C - notch) / 2; j < (C - notch) / 2 + notch; ++j)
                set(0, j, false);
            set(0, 0, false);
            // The limit C / 2 - 1 keeps the tip from vanishing: with R = 8 and C = 9, t is 3, the
            // last row loses 3 cells on each side and keeps 3.
            const int t = std::min(R / 2, C / 2 - 1);
            for (int i = R - t; i < R; ++i) {
                const int cut = i - (R - t) + 1;
                for (int d = 0; d < cut; ++d) {
                    set(i, d, false);
                    set(i, C - 1 - d, false);
                }
            }
            break;
        }
        case 10: {  // bowl: bottom corners cut
            const int k = _rng.between(2, std::max(2, std::min(R, C) / 2));
            cutCorner(false, true, k);
            cutCorner(false, false, k);
            break;
        }
        case 11: {  // pillars: single holes in a grid
            const int phase = _rng.between(1, 2);
            // Only columns left of the middle are visited; the holes on the right come from the
            // mirroring in set. The first and last rows stay whole.
            for (int i = phase + 1; i < R - 1; i += 3)
                for (int j = phase; j < C / 2; j += 3)
                    set(i, j, false);
            break;
        }
        case 12: {  // snowflake: thick cross and diagonals
            for (int i = 0; i < R; ++i) {
                for (int j = 0; j < C; ++j) {
                    // Both coordinates are scaled to -1 to 1 from the centre, so the arms keep
                    // their proportions on boards that are not square. The inner max avoids a
                    // division by zero for a single row or column.
                    const double y = (i - (R - 1) / 2.0) / std::max(1.0, (R - 1) / 2.0);
                    const double x = (j - (C - 1) / 2.0) / std::max(1.0, (C - 1) / 2.0);
                    const bool arm = std::abs(y) < 0.36 || std::abs(x) < 0.3 ||
                                     std::abs(std::abs(x) - std::abs(y)) < 0.34;
                    if (!arm)
                        set(i, j, false);
                }
            }
            break;
        }
        case 13: {  // two islands
            // The gap runs through every row, so nothing joins the two halves. Its one or two
            // columns match the parity of C and lie in the centre.
            const int w = (C % 2 == 0) ? 2 : 1;
            for (int i = 0; i < R; ++i)
                for (int j = (C - w) / 2; j < (C - w) / 2 + w; ++j)
                    set(i, j, false);
            break;
        }
        case 14: {  // vertical bars cut from the board
            // One slit, or two with symmetry. The top and bottom rows are left out, so the parts
            // of the board stay joined there.
            const int col = _rng.between(1, std::max(1, C / 2 - 2));
            for (int i = 1; i < R - 1; ++i)
                set(i, col, false);
            break;
        }
        default: {  // random carving
            const int holes = _rng.between(2, 5);
            for (int h = 0; h < holes; ++h) {
                const int hi = _rng.between(1, 2);
                const int wi = _rng.between(1, 2);
                // Carving starts at row 1, so the row where tiles enter is never broken by it.
                // Holes may overlap, and with symmetry each also appears mirrored.
                const int i0 = _rng.between(1, std::max(1, R - hi));
                const int j0 = _rng.between(0, std::max(0, C - wi));
                for (int i = i0; i < i0 + hi; ++i)
                    for (int j = j0; j < j0 + wi; ++j)
                        set(i, j, false);
            }
            break;
        }
    }
    return m;
}

// ---------------------------------------------------------------------------------------------
// 2. Clean-up: every cell fed from the top and part of a possible line
// ---------------------------------------------------------------------------------------------

Board BoardDesigner::boardOf(const Mask& m) {
    // A mask without rows gives a 0 by 0 board, as m[0] is not touched then.
    const int R = static_cast<int>(m.size());
    const int C = R > 0 ? static_cast<int>(m[0].size()) : 0;
    Board b(R, C);
    for (int i = 0; i < R; ++i)
        for (int j = 0; j < C; ++j)
            if (m[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)])
                b.at(i, j) = Board::cellOfCode(codes::PLAIN);
    return b;
}

// Repeats two repairs until a round changes nothing: first fill holes that starve cells below
// them, then drop cells that are of no use in a match. Each round judges a snapshot board while
// writing to the mask, so the scan order within a round does not affect the decisions. A fill can
// bring back a cell that was dropped, so the rounds are capped at 40 and the mask is then left as
// it stands.
void BoardDesigner::cleanUp(Mask& m) const {
    const int R = static_cast<int>(m.size());
    const int C = static_cast<int>(m[0].size());
    auto set = [&](int i, int j, bool v) {
        m[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = v;
        m[static_cast<std::size_t>(i)][static_cast<std::size_t>(mirrorCol(C, j))] = v;
    };
    for (int round = 0; round < 40; ++round) {
        const Board b = boardOf(m);
        const std::vector<bool> fed = b.feedable();
        bool changed = false;
        // A cell that no falling tile reaches gets the hole above it filled.
        for (int i = 1; i < R; ++i) {
            for (int j = 0; j < C; ++j) {
                // If the place above is already a cell but unfed as well, the write does nothing
                // here and the hole higher up is the one filled. An opening several rows deep is
                // thus closed upwards over several rounds.
                if (b.playable(i, j) && !fed[static_cast<std::size_t>(i * C + j)]) {
                    set(i - 1, j, true);
                    changed = true;
                }
            }
        }
        // Feeding must be settled before cells are dropped, as a new cell can also complete a line
        // or a block for its neighbours.
        if (changed)
            continue;
        // A cell that no line of three can include is dropped, and so is a cell of a strand one
        // cell thin (in no 2 x 2 block of cells): only one swap ever reaches it.
        auto inBlock = [&](int i, int j) {
            // Tries the four 2 x 2 blocks that contain the cell, by their top left corner.
            // playable is false outside the board, so edge cells need no special case.
            for (int di : {-1, 0})
                for (int dj : {-1, 0})
                    if (b.playable(i + di, j + dj) && b.playable(i + di + 1, j + dj) &&
                        b.playable(i + di, j + dj + 1) && b.playable(i + di + 1, j + dj + 1))
                        return true;
            return false;
        };
        for (int i = 0; i < R; ++i) {
            for (int j = 0; j < C; ++j) {
                // Dropping a cell can starve or isolate others, which is why any drop leads to
                // another round.
                if (b.playable(i, j) && (!b.inLine(i, j) || !inBlock(i, j))) {
                    set(i, j, false);
                    changed = true;
                }
            }
        }
        if (!changed)
            return;
    }
}

// Cuts empty rows and columns off the four sides only; empty ones between cells stay, as in the
// two islands. A symmetric mask loses as many columns on the left as on the right, so its mirror
// axis stays in the middle. A mask without cells gives one without rows.
BoardDesigner::Mask BoardDesigner::trim(const Mask& m) {
    int top = 0, bottom = static_cast<int>(m.size()) - 1;
    const int C = static_cast<int>(m[0].size());
    auto rowEmpty = [&](int i) {
        return std::none_of(m[static_cast<std::size_t>(i)].begin(),
                            m[static_cast<std::size_t>(i)].end(), [](bool v) { return v; });
    };
    auto colEmpty = [&](int j) {
        return std::none_of(m.begin(), m.end(), [&](const std::vector<bool>& r) {
            return r[static_cast<std::size_t>(j)];
        });
    };
    while (top <= bottom && rowEmpty(top))
        ++top;
    while (bottom >= top && rowEmpty(bottom))
        --bottom;
    int left = 0, right = C - 1;
    while (left <= right && colEmpty(left))
        ++left;
    while (right >= left && colEmpty(right))
        --right;
    Mask out;
    for (int i = top; i <= bottom; ++i) {
        out.emplace_back(m[static_cast<std::size_t>(i)].begin() + left,
                         m[static_cast<std::size_t>(i)].begin() + right + 1);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// 3. Layer patterns
// ---------------------------------------------------------------------------------------------

std::vector<double> BoardDesigner::patternScores(const Board& b, int pattern) {
    // Gives each cell a score, and the callers take the highest ones first. Holes keep -1e9, far
    // below any cell. The noise and the phase are drawn for every pattern, used or not, so a call
    // takes the same number of draws on a given board size whatever the pattern.
    const int R = b.rows();
    const int C = b.cols();
    std::vector<double> noise(static_cast<std::size_t>(R * C));
    for (auto& n : noise)
        n = _rng.uniform();
    const int phase = _rng.between(0, 1);
    std::vector<double> score(static_cast<std::size_t>(R * C), -1e9);
    const double ci = (R - 1) / 2.0;
    const double cj = (C - 1) / 2.0;
    for (int i = 0; i < R; ++i) {
        for (int j = 0; j < C; ++j) {
            if (!b.playable(i, j))
                continue;
            // Folds the right half onto the left, so both cells of a mirrored pair share position
            // and noise and get equal scores: with C = 7, column 5 is scored as column 1.
            const int jj = _p.symmetric ? std::min(j, C - 1 - j) : j;
            const double n = noise[static_cast<std::size_t>(i * C + jj)];
            double s = n;
            switch (pattern) {
                case 0:
                    s = n;
                    break;
                case 1:
                    // Negated distance puts the centre first. The factor 0.8 makes the patch
                    // somewhat wider than high, and the noise frays its rim.
                    s = -std::hypot(i - ci, (jj - cj) * 0.8) + 0.4 * n;
                    break;
                case 2:
                    // Negated distance to the nearest side: the rim scores highest, then the ring
                    // inside it.
                    s = -std::min({i, R - 1 - i, jj, C - 1 - jj}) + 0.4 * n;
                    break;
                case 3:
                    // Rows fill from the bottom up; the noise weighs less than one row, so it only
                    // settles the order within a row.
                    s = i + 0.6 * n;
                    break;
                case 4:
                    s = -i + 0.6 * n;
                    break;
                case 5:
                    // The 10 outweighs the noise, so all rows of the chosen parity come before the
                    // others. A count larger than those rows hold spills over into the rows
                    // between. The next three cases work in the same way with columns, a
                    // chequerboard and diagonal bands.
                    s = ((i % 2) == phase ? 10 : 0) + n;
                    break;
                case 6:
                    s = ((jj % 2) == phase ? 10 : 0) + n;
                    break;
                case 7:
                    s = (((i + jj) % 2) == phase ? 10 : 0) + n;
                    break;
                case 8:
                    // Integer division makes the bands two diagonals wide: sums 0 and 1 fall in
                    // one band, 2 and 3 in the next, 4 and 5 in the first kind again.
                    s = (((i + jj) / 2 % 2) == phase ? 10 : 0) + n;
                    break;
                case 9:
                    s = n;
                    break;
                case 10:
                    // Distance to the nearer of the two left corners; with the columns folded this
                    // covers all four corners.
                    s = -std::min(std::hypot(i, jj), std::hypot(R - 1 - i, jj)) + 0.4 * n;
                    break;
                default:
                    // Distance to the middle row or the middle column, whichever is nearer, which
                    // gives a cross.
                    s = -std::min(std::abs(i - ci), std::abs(jj - cj)) + 0.4 * n;
                    break;
            }
            score[static_cast<std::size_t>(i * C + j)] = s;
        }
    }
    return score;
}

void BoardDesigner::layCells(Board& b) {
    const int C = b.cols();
    // The stable sort keeps equal scores in pool order, so mirrored pairs stay side by side, left
    // cell first. A count that ends inside a pair takes only the left cell. The clamp lets callers
    // ask for more than the pool holds.
    auto topCells = [&](const std::vector<double>& score, int count, const std::vector<int>& pool) {
        std::vector<int> order = pool;
        std::stable_sort(order.begin(), order.end(), [&](int a, int c) {
            return score[static_cast<std::size_t>(a)] > score[static_cast<std::size_t>(c)];
        });
        order.resize(
            static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(order.size()))));
        return order;
    };
    std::vector<int> all;
    for (int i = 0; i < b.rows(); ++i)
        for (int j = 0; j < C; ++j)
            if (b.playable(i, j))
                all.push_back(i * C + j);
    // At least one cell is layered, whatever the share. For example, 50 cells with a share of 0.5
    // give 25.
    const int layered = std::max(
        1, static_cast<int>(std::lround(std::clamp(_p.layerShare, 0.05, 1.0) * all.size())));
    const std::vector<int> chosen = topCells(patternScores(b, _p.layerPattern), layered, all);
    for (int k : chosen)
        b.at(k / C, k % C).layers = 1;
    // Second layers go only on cells that already have one, but by a pattern drawn afresh: 25
    // layered cells with a share of 0.2 give 5 doubles.
    const int doubles = static_cast<int>(std::lround(_p.doubleShare * chosen.size()));
    const int secondPattern = _rng.between(0, PATTERN_COUNT - 1);
    for (int k : topCells(patternScores(b, secondPattern), doubles, chosen))
        b.at(k / C, k % C).layers = 2;
}

// ---------------------------------------------------------------------------------------------
// 4. Locks, empty starts, bonus tiles
// ---------------------------------------------------------------------------------------------

void BoardDesigner::placeLocks(Board& b) {
    // Tries layered cells in random order, locks each with its mirror cell, and takes the pair
    // back if a layered cell would be cut off from falling tiles.
    const int C = b.cols();
    const int playable = b.playableCount();
    // With 50 cells and a share of 0.3 the wish is 15, but the cap of a quarter gives 12.
    const int wanted =
        std::min(playable / 4, static_cast<int>(std::lround(_p.lockShare * playable)));
    if (wanted <= 0)
        return;
    std::vector<int> candidates;
    // Row 0 is left out, so a lock never blocks a place where tiles enter.
    for (int i = 1; i < b.rows(); ++i)
        for (int j = 0; j < C; ++j)
            if (b.playable(i, j) && b.at(i, j).layers > 0)
                candidates.push_back(i * C + j);
    // Shuffles the candidates from the back; otherwise the locks would gather in the upper rows.
    for (std::size_t n = candidates.size(); n > 1; --n)
        std::swap(candidates[n - 1],
                  candidates[static_cast<std::size_t>(_rng.between(0, static_cast<int>(n) - 1))]);
    // feedable treats locks as blocked, so this asks whether every layered cell can be reached
    // before any lock breaks. Cells without layers may be cut off.
    auto layeredFed = [&]() {
        const std::vector<bool> fed = b.feedable();
        for (int k = 0; k < b.rows() * C; ++k)
            if (b.playable(k / C, k % C) && b.at(k / C, k % C).layers > 0 &&
                !fed[static_cast<std::size_t>(k)])
                return false;
        return true;
    };
    auto lockedNeighbours = [&](int i, int j) {
        int n = 0;
        for (auto [di, dj] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
            n += (b.playable(i + di, j + dj) && b.at(i + di, j + dj).lock > 0) ? 1 : 0;
        return n;
    };
    int placed = 0;
    for (int k : candidates) {
        if (placed >= wanted)
            break;
        const int i = k / C;
        const int j = k % C;
        const int mj = mirrorCol(C, j);
        // The first test skips cells locked earlier as the mirror of another candidate. The second
        // counts neighbours at this moment only; later locks can still raise the number around a
        // cell.
        if (b.at(i, j).lock > 0 || lockedNeighbours(i, j) > 1)
            continue;
        // Both cells are saved before either is changed, since the mirror cell can differ in
        // layers when the layer count ended inside a pair.
        const Cell before = b.at(i, j);
        const Cell beforeMirror = b.at(i, mj);
        const int level = _rng.chance(_p.lockTwoShare) ? 2 : 1;
        for (int col : {j, mj}) {
            // A locked cell gets two layers whatever it had, so locks can raise the number of
            // layers that layCells laid.
            b.at(i, col).layers = 2;
            b.at(i, col).lock = level;
        }
        if (!layeredFed()) {
            b.at(i, j) = before;
            b.at(i, mj) = beforeMirror;
            continue;
        }
        // A pair counts as two, so the total can end one above the wanted number: with 5 wanted, 4
        // placed becomes 6.
        placed += (mj == j) ? 1 : 2;
    }
}

void BoardDesigner::placeEmptyStarts(Board& b) {
    const int C = b.cols();
    std::vector<int> pool;
    for (int i = 0; i < b.rows(); ++i)
        for (int j = 0; j < C; ++j)
            if (b.playable(i, j) && b.at(i, j).layers > 0 && b.at(i, j).lock == 0)
                pool.push_back(i * C + j);
    // Locked cells are not in the pool, because a lock sits on a starting tile. At most 0.3 of the
    // pool is emptied: 6 of 20 cells.
    const int wanted = static_cast<int>(std::lround(std::min(0.3, _p.emptyShare) * pool.size()));
    if (wanted <= 0)
        return;
    // Either gathers the gaps in the lowest rows or scatters them by pure noise.
    const std::vector<double> score = patternScores(b, _rng.chance(0.5) ? 3 : 9);
    std::stable_sort(pool.begin(), pool.end(), [&](int a, int c) {
        return score[static_cast<std::size_t>(a)] > score[static_cast<std::size_t>(c)];
    });
    for (int n = 0; n < wanted; ++n)
        b.at(pool[static_cast<std::size_t>(n)] / C, pool[static_cast<std::size_t>(n)] % C)
            .startsEmpty = true;
}

void BoardDesigner::placeBonusTiles(Board& b) {
    const int C = b.cols();
    std::vector<int> pool;
    for (int i = 0; i < b.rows(); ++i)
        for (int j = 0; j < C; ++j)
            if (b.playable(i, j) && b.at(i, j).layers == 0 && !b.at(i, j).startsEmpty)
                pool.push_back(i * C + j);
    // One bonus tile per ten cells at most, but one is allowed on any board: 45 cells allow 4.
    int left = std::min(_p.bonusTiles, std::max(1, b.playableCount() / 10));
    while (left > 0 && !pool.empty()) {
        const int pick = _rng.between(0, static_cast<int>(pool.size()) - 1);
        const int k = pool[static_cast<std::size_t>(pick)];
        pool.erase(pool.begin() + pick);
        // Happens when the cell got its tile as a mirror partner; partners are not taken out of
        // the pool when they are filled.
        if (b.at(k / C, k % C).bonus != 0)
            continue;
        const double r = _rng.uniform();
        const int kind = r < 0.5 ? codes::BOMB : (r < 0.85 ? codes::CROSS : codes::COLOR_BOMB);
        b.at(k / C, k % C).bonus = kind;
        --left;
        const int mj = mirrorCol(C, k % C);
        // The partner has to pass the pool's tests itself, since layers need not be symmetric.
        // With only one tile left, the pair stays incomplete.
        if (left > 0 && mj != k % C && b.at(k / C, mj).layers == 0 && b.at(k / C, mj).bonus == 0 &&
            !b.at(k / C, mj).startsEmpty) {
            b.at(k / C, mj).bonus = kind;
            --left;
        }
    }
}

Board BoardDesigner::design() {
    Mask m = outline(_p.shape);
    cleanUp(m);
    m = trim(m);
    // The row count is tested first, so m[0] is not read when the trimmed mask is empty.
    if (m.size() < 4 || m[0].size() < 4)
        return Board();
    Board b = boardOf(m);
    const int area = b.rows() * b.cols();
    int topCells = 0;
    for (int j = 0; j < b.cols(); ++j)
        topCells += b.playable(0, j) ? 1 : 0;
    // The second test asks for 45 percent of the bounding box without using fractions: an 8 by 9
    // board has 72 places and needs at least 33 cells.
    if (b.playableCount() < 30 || b.playableCount() * 20 < area * 9 || topCells < 2)
        return Board();
    // Locks need the layers, empty starts must avoid the locks, and bonus tiles take cells with
    // neither layers nor an empty start, so these calls cannot change places.
    layCells(b);
    placeLocks(b);
    placeEmptyStarts(b);
    placeBonusTiles(b);
    return b;
}

}  // namespace tools::levels
