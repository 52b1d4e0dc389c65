/*
 * Finds a move for the player and, after a wait, makes its tiles pulse; a board with no move is
 * reshuffled instead. startUnVisibleHintTime is the hub: it starts the timer and stores the search
 * result in _hintPoints, which displayHints reads when the timer fires. _timeIsGoing stays true
 * after that until a turn, a restart or a settings change clears it, so repeated requests during
 * one turn do nothing. The pattern and bonus searches work on a Board, a plain copy of the tile
 * matrix.
 */
#include "project/location/managers/HintManager.h"

#include <algorithm>

#include "platform/tween/PropertyTweener.h"
#include "project/data/AppData.h"
#include "project/location/GameLocation.h"
#include "project/location/Tile.h"
#include "project/location/TileMatrix.h"
#include "project/location/managers/ShufflingManager.h"
#include "project/location/managers/TileChanger.h"
#include "project/location/managers/TileManager.h"

namespace project::location::managers {

// The sixteen patterns in the order they are tried. Swapping T with the partner completes the
// line of the two cells and T.
const std::array<HintManager::Pattern, 16> HintManager::PATTERNS{{
    {{-1, 1}, {-1, 2}, {-1, 0}},    // 1
    {{1, 1}, {1, 2}, {1, 0}},       // 2
    {{-1, 1}, {-2, 1}, {0, 1}},     // 3
    {{-1, -1}, {-2, -1}, {0, -1}},  // 4
    {{-1, -1}, {-1, -2}, {-1, 0}},  // 5
    {{1, -1}, {1, -2}, {1, 0}},     // 6
    {{1, -1}, {2, -1}, {0, -1}},    // 7
    {{1, 1}, {2, 1}, {0, 1}},       // 8
    {{-1, 1}, {1, 1}, {0, 1}},      // 9
    {{-1, -1}, {-1, 1}, {-1, 0}},   // 10
    {{-1, -1}, {1, -1}, {0, -1}},   // 11
    {{1, -1}, {1, 1}, {1, 0}},      // 12
    {{0, 2}, {0, 3}, {0, 1}},       // 13
    {{0, -2}, {0, -3}, {0, -1}},    // 14
    {{2, 0}, {3, 0}, {1, 0}},       // 15
    {{-2, 0}, {-3, 0}, {-1, 0}},    // 16
}};

// 1. Life cycle ----------------------------------------------------------------------------------
std::shared_ptr<HintManager> HintManager::create() {
    auto hints = std::make_shared<HintManager>();
    const std::weak_ptr<HintManager> weak = hints;
    if (auto* level = hints->loc()) {
        if (level->tileManager)
            level->tileManager->startHintTimer = [weak] {
                if (auto h = weak.lock(); h && !h->isDisposed)
                    h->startUnVisibleHintTime();
            };
        if (level->tileChanger)
            level->tileChanger->onPlayerTurn = [weak] {
                if (auto h = weak.lock(); h && !h->isDisposed)
                    h->onPlayerTurn();
            };
    }
    if (const auto data = appData(); data && data->hintsAreChanged)
        data->hintsAreChanged->addListener(hints.get(), &HintManager::onHintsChanged);
    // Called here and not in a constructor because it uses shared_from_this, which needs an owning
    // shared_ptr.
    hints->startUnVisibleHintTime();
    return hints;
}

void HintManager::destroy() {
    if (isDisposed)
        return;
    cancelTimer();
    if (auto reshuffle = _reshuffle.lock())
        reshuffle->destroy();
    _reshuffle.reset();
    if (const auto data = appData(); data && data->hintsAreChanged)
        data->hintsAreChanged->removeListener(this, &HintManager::onHintsChanged);
    _hintPoints.clear();
    _hintTiles.clear();
    Controller::destroy();
}

// 2. The timer and the pulse ---------------------------------------------------------------------
void HintManager::cancelTimer() {
    // Id 0 stands for no timer; the timer's own callback also sets it to 0, so a finished id is
    // not removed later.
    if (_timerId != 0)
        platform::tween::PropertyTweener::shared().remove(_timerId);
    _timerId = 0;
}

void HintManager::startUnVisibleHintTime() {
    auto* level = loc();
    if (isDisposed || !level || level->isDestroying)
        return;
    if (_timeIsGoing || level->isCompleted || level->isDefeated)
        return;
    // A search on a board in motion would see holes and half-made moves; the settle step asks
    // again once the board rests.
    if (level->isBoardBusy() ||
        (level->tileManager && level->tileManager->waitingForRemovingCount() > 0))
        return;
    cancelTimer();
    const auto data = appData();
    // A missing or non-positive setting falls back to 1. With hints off the timer and the search
    // still run, since the search is also what triggers a reshuffle; displayHints then shows
    // nothing.
    const int delay = data && data->hintTime > 0 ? data->hintTime : 1;
    const std::weak_ptr<HintManager> weak =
        std::static_pointer_cast<HintManager>(shared_from_this());
    _timerId = platform::tween::PropertyTweener::shared().timer(platform::tween::TweenKey(this),
                                                                delay, [weak] {
                                                                    auto self = weak.lock();
                                                                    if (!self || self->isDisposed)
                                                                        return;
                                                                    self->_timerId = 0;
                                                                    self->displayHints();
                                                                });
    _timeIsGoing = true;
    // The timer is already running but reads these points when it fires, so filling them now is in
    // time; if there is no move it is cancelled below.
    _hintPoints = initHintPoints();
    if (!_hintPoints.empty()) {
        _reshufflesWithoutMove = 0;
        return;
    }
    cancelTimer();
    _timeIsGoing = false;
    // The counter goes back to 0 when a move is found or the player takes a turn, so this limit
    // stops a run of reshuffles that keep giving boards without a move.
    if (_reshufflesWithoutMove >= MAX_RESHUFFLES_WITHOUT_MOVE)
        return;
    // A board without an unlocked plain tile has nothing a reshuffle could change.
    if (!level->tileMatrix || !canReshuffle(boardOf(*level->tileMatrix)))
        return;
    ++_reshufflesWithoutMove;
    startReshuffle();
}

void HintManager::startReshuffle() {
    _reshuffle = ShufflingManager::start();
}

void HintManager::displayHints() {
    auto* level = loc();
    const auto data = appData();
    if (!level || !data || data->hintTime == HINTS_OFF)
        return;
    // The cells were chosen when the timer started, so a tile may be gone by now. The pulsing
    // tiles themselves are remembered, not their cells, so that onPlayerTurn can stop them after
    // they have moved.
    for (const auto& cell : _hintPoints) {
        auto tile = level->tileMatrix ? level->tileMatrix->getValue(cell.i, cell.j) : nullptr;
        if (!tile || tile->isDisposed)
            continue;
        tile->startHintEffect();
        _hintTiles.push_back(tile);
    }
}

void HintManager::onPlayerTurn() {
    for (const auto& weak : _hintTiles)
        if (auto tile = weak.lock(); tile && !tile->isDisposed)
            tile->stopHintEffect();
    // Stopped once: a later turn must not reset the scale of a tile that has moved on.
    _hintTiles.clear();
    cancelTimer();
    _timeIsGoing = false;
    _reshufflesWithoutMove = 0;
}

// Cuts a running reshuffle short and begins a new hint cycle. The shuffling flag is cleared so
// that it does not outlast the reshuffle, and onPlayerTurn comes before the new start because it
// clears _timeIsGoing, which would make that start return at once.
void HintManager::restart() {
    if (isDisposed)
        return;
    if (auto reshuffle = _reshuffle.lock())
        reshuffle->destroy();
    _reshuffle.reset();
    if (auto* level = loc())
        level->isShufflingProcess = false;
    onPlayerTurn();
    startUnVisibleHintTime();
}

void HintManager::onHintsChanged() {
    if (isDisposed)
        return;
    const auto data = appData();
    if (!data)
        return;
    if (data->hintTime == HINTS_OFF) {
        onPlayerTurn();
        return;
    }
    // Lets the start pass its first guard; once past the others, it cancels the old timer and sets
    // one with the new delay.
    _timeIsGoing = false;
    startUnVisibleHintTime();
}

// 3. The search ----------------------------------------------------------------------------------
HintManager::Board HintManager::boardOf(const TileMatrix& tiles) {
    // Cells without a live tile keep the default Cell. Storage is row by row: with 9 columns, cell
    // (2, 3) is at index 21.
    Board board;
    board.rows = tiles.rowCount;
    board.cols = tiles.colCount;
    board.cells.resize(static_cast<std::size_t>(board.rows * board.cols));
    for (int i = 0; i < board.rows; ++i)
        for (int j = 0; j < board.cols; ++j) {
            const auto tile = tiles.getValue(i, j);
            if (!tile || tile->isDisposed)
                continue;
            auto& cell = board.cells[static_cast<std::size_t>(i * board.cols + j)];
            cell.tileNum = tile->tileNum;
            cell.locked = tile->lockNum() > 0;
            cell.bonus = tile->isBonus;
        }
    return board;
}

// Fixed hints for the first turns of levels 2 to 5, as row and column. Level 2 gives (3, 5) and
// (2, 5) at turn 0 and (3, 5) alone at turn 1; from turn 2 no row matches and the search takes
// over.
std::optional<std::vector<TileCoo>> HintManager::scriptedHint(int levelNum, int matchTurnCount) {
    struct Row {
        int level;
        int turn;
        std::vector<TileCoo> cells;
    };
    static const std::array<Row, 7> rows{{
        {2, 0, {{3, 5}, {2, 5}}},
        {2, 1, {{3, 5}}},
        {3, 0, {{2, 6}, {1, 6}}},
        {3, 1, {{4, 6}}},
        {4, 0, {{2, 3}, {2, 4}}},
        {4, 1, {{4, 4}, {3, 4}}},
        {5, 0, {{3, 5}, {3, 6}}},
    }};
    for (const auto& row : rows)
        if (row.level == levelNum && row.turn == matchTurnCount)
            return row.cells;
    return std::nullopt;
}

std::optional<std::array<TileCoo, 2>> HintManager::patternHint(const Board& board) {
    // The board inside a border of three empty cells, as tile number x 2 + lock flag, so that
    // the patterns read their cells without edge checks.
    constexpr int PAD = 3;
    // 22 x 22 = 484 numbers, enough for boards up to 16 x 16 without heap memory. A 9 x 9 board
    // needs 15 x 15 = 225; a 20 x 20 one needs 676 and uses the vector.
    constexpr std::size_t SMALL = (16 + 2 * PAD) * (16 + 2 * PAD);
    const int rows = board.rows, cols = board.cols;
    const int width = cols + 2 * PAD;
    const auto size = static_cast<std::size_t>((rows + 2 * PAD) * width);
    std::array<int, SMALL> local;
    std::vector<int> large;
    int* grid = local.data();
    if (size > SMALL) {
        large.resize(size);
        grid = large.data();
    }
    // local is not initialised, and the border has to read as empty.
    std::fill(grid, grid + size, 0);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            const Cell& c = board.cells[static_cast<std::size_t>(i * cols + j)];
            // Tile 4 is stored as 8 when free and as 9 when locked; 0 means no tile.
            grid[(i + PAD) * width + j + PAD] = c.tileNum * 2 + (c.locked ? 1 : 0);
        }
    std::array<std::array<int, 3>, 16> offsets{};
    for (std::size_t p = 0; p < PATTERNS.size(); ++p) {
        const auto& pat = PATTERNS[p];
        // A pattern's row and column steps become one index step: at width 15, (-1, 1) is -14.
        offsets[p] = {pat.first[0] * width + pat.first[1], pat.second[0] * width + pat.second[1],
                      pat.partner[0] * width + pat.partner[1]};
    }
    // The scan goes from the bottom row up, left to right, and the first hit wins.
    for (int r = rows - 1; r >= 0; --r) {
        for (int c = 0; c < cols; ++c) {
            const int* at = grid + (r + PAD) * width + c + PAD;
            const int t = *at;
            // No tile, or a locked one: T cannot move.
            if (t == 0 || (t & 1) != 0)
                continue;
            // The lock flag ignored: the two line cells may be locked.
            const int num = t & ~1;
            for (std::size_t p = 0; p < offsets.size(); ++p) {
                const auto& o = offsets[p];
                // num is not 0 here, so the border and empty cells cannot match. Pattern 1 with T
                // at (5, 2) needs its number at (4, 3) and (4, 4); swapping with (4, 2) then
                // completes row 4.
                if ((at[o[0]] & ~1) != num || (at[o[1]] & ~1) != num)
                    continue;
                const int partner = at[o[2]];
                if (partner == 0 || (partner & 1) != 0)
                    continue;
                const auto& pat = PATTERNS[p];
                return std::array<TileCoo, 2>{TileCoo{r, c},
                                              TileCoo{r + pat.partner[0], c + pat.partner[1]}};
            }
        }
    }
    return std::nullopt;
}

bool HintManager::canReshuffle(const Board& board) {
    return std::any_of(board.cells.begin(), board.cells.end(), [](const Cell& c) {
        return c.tileNum >= 1 && c.tileNum <= 6 && !c.locked && !c.bonus;
    });
}

std::optional<TileCoo> HintManager::bonusHint(const Board& board) {
    for (int r = board.rows - 1; r >= 0; --r)
        for (int c = 0; c < board.cols; ++c)
            if (board.at(r, c).bonus)
                return TileCoo{r, c};
    return std::nullopt;
}

// An empty result is what makes startUnVisibleHintTime consider a reshuffle, so a board with no
// swap but with a bonus tile is left as it is. A scripted hint is returned without looking at the
// board.
std::vector<TileCoo> HintManager::initHintPoints() const {
    auto* level = loc();
    if (!level || !level->tileMatrix)
        return {};
    const auto data = appData();
    if (data) {
        if (auto scripted = scriptedHint(data->levelNum, level->matchTurnCount))
            return *scripted;
    }
    const auto board = boardOf(*level->tileMatrix);
    if (const auto move = patternHint(board))
        return {(*move)[0], (*move)[1]};
    if (const auto bonus = bonusHint(board))
        return {*bonus};
    return {};
}

}  // namespace project::location::managers
