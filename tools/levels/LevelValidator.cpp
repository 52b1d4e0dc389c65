/*
 * Checks levels against the named rules of the level file and gathers every broken rule as a
 * Violation rather than stopping at the first. The checks nest: the file check reads the text and
 * hands its levels to the list check, which runs the single-level check on each, which in turn
 * builds a Board for the grid rules. The bot's game comes last and is tried only on a level that
 * has broken nothing else. No state is kept between calls, and results come back in file order
 * however the work was spread over threads or processes.
 */
#include "levels/LevelValidator.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

#include "levels/LevelFileReader.h"
#include "levels/ForkPool.h"
#include "levels/LevelBot.h"
#include "levels/Rng.h"
#include "levels/TutorialLevels.h"

namespace tools::levels {

namespace {

// Row first, then column, both counted from 0 at the top left.
std::string at(int i, int j) {
    return "(" + std::to_string(i) + ", " + std::to_string(j) + ")";
}

}  // namespace

// The time is cut down to whole ticks, 60 to the second, before it is turned back into seconds. A
// three-star time of 15 gives 1890 ticks, so 31.5 seconds.
double LevelValidator::fullTimeSeconds(int treeStarTime) {
    const int ticks = static_cast<int>(FULL_TIME_FACTOR * treeStarTime * 60);
    return ticks / 60.0;
}

// A number of 0 stands for the file as a whole, so such a message starts with "level file" instead
// of "level 12".
std::string LevelValidator::describe(const Violation& v) {
    std::string where = v.num > 0 ? "level " + std::to_string(v.num) : std::string("level file");
    return where + ": rule '" + v.rule + "': " + v.message;
}

// Takes the board as already decoded, so it can judge any Board, not just one read from a file.
// Apart from a wrong size, no finding ends the check, and one cell can break several rules at
// once.
std::vector<Violation> LevelValidator::checkBoard(int num, const Board& board) {
    std::vector<Violation> out;
    auto fail = [&](const char* rule, const std::string& message) {
        out.push_back(Violation{num, rule, message});
    };
    if (board.rows() < 3 || board.rows() > MAX_ROWS || board.cols() < 3 ||
        board.cols() > MAX_COLS) {
        fail("shape", "grid is " + std::to_string(board.rows()) + " x " +
                          std::to_string(board.cols()) + ", allowed 3-" + std::to_string(MAX_ROWS) +
                          " rows and 3-" + std::to_string(MAX_COLS) + " columns");
        // The remaining rules look at row 0 and at runs of three cells, which mean little on a
        // board of the wrong size, so the shape violation is reported alone.
        return out;
    }
    bool topRow = false;
    for (int j = 0; j < board.cols(); ++j)
        topRow = topRow || board.playable(0, j);
    if (!topRow)
        fail("spawn", "the top row has no cell, so no tile can enter the board");

    const int playable = board.playableCount();
    const int layered = board.layeredCount();
    if (layered == 0)
        fail("under-layer", "no cell has an under-layer; the level cannot be won");

    // One flag per cell, row after row: on a board of 9 columns, cell (2, 3) is entry 2 * 9 + 3 =
    // 21.
    const std::vector<bool> fed = board.feedable();
    for (int i = 0; i < board.rows(); ++i) {
        for (int j = 0; j < board.cols(); ++j) {
            const Cell& c = board.at(i, j);
            if (!c.playable)
                continue;
            if (c.layers > 0 && !fed[static_cast<std::size_t>(i * board.cols() + j)]) {
                fail("reachable", "falling tiles cannot reach the under-layer at " + at(i, j));
            }
            if (c.layers > 0 && !board.inLine(i, j)) {
                fail("moves", "the under-layer at " + at(i, j) +
                                  " lies in no row or column run of three cells");
            }
            // Exactly two layers are asked for, matching the grid codes, where both kinds of lock
            // lie over two under-layers.
            if (c.lock > 0 && c.layers != 2) {
                fail("locks", "the lock at " + at(i, j) + " lies over " + std::to_string(c.layers) +
                                  " under-layer(s), needs two");
            }
            // The rule above says nothing of the lock's own level, so a lock of 3 over two layers
            // is caught only here.
            if (c.lock > 2 || c.layers > 2 || c.lock < 0 || c.layers < 0) {
                fail("codes", "impossible cell at " + at(i, j));
            }
        }
    }
    // A preset bonus tile counts as a way to move in itself, since it can be set off without a
    // match. A board without any move pattern therefore still passes when it has one.
    if (board.movePatternCount() == 0 && board.bonusCount() == 0) {
        fail("moves",
             "no row or column arrangement allows a move; the board would be "
             "reshuffled without end");
    }
    const int locked = board.lockedCount();
    // Multiplying instead of dividing keeps the limit exact: with 61 cells, 20 locks pass (60) and
    // 21 fail (63).
    if (locked * 3 > playable) {
        fail("locks", std::to_string(locked) + " of " + std::to_string(playable) +
                          " cells are locked; at most a third may be");
    }
    const int bonuses = board.bonusCount();
    // The division rounds down: 40 cells allow 5 bonus tiles. Up to 23 cells the floor of 2
    // applies.
    if (bonuses > std::max(2, playable / 8)) {
        fail("bonus", std::to_string(bonuses) + " preset bonus tiles on " +
                          std::to_string(playable) + " cells is too many");
    }
    return out;
}

// A single game decides. The level's number is mixed into the seed, so one seed for the whole file
// still gives the levels games of their own, and the frame limit comes from the level's own
// three-star time.
std::optional<Violation> LevelValidator::checkWinnable(const LevelRecord& level,
                                                       std::uint64_t seed) {
    const LevelBot bot;
    const BotResult r = bot.play(level, Rng::mix(seed, static_cast<std::uint64_t>(level.num)),
                                 LevelBot::fullTimeFrames(level.treeStarTime));
    if (!r.won) return Violation{level.num, "winnable", "the level bot lost: " + r.reason};
    return std::nullopt;
}

// Goes from the entry's plain values to its grid, its board, the tutorial's needs and last the
// bot. Findings pile up along the way; only an empty grid ends the check early, because the width
// is taken from row 0.
std::vector<Violation> LevelValidator::checkLevel(const LevelRecord& level,
                                                  const ValidatorOptions& options) {
    std::vector<Violation> out;
    for (const std::string& issue : level.readIssues)
        out.push_back({level.num, "read", issue});
    if (level.version < 1)
        out.push_back({level.num, "sequence", "version " + std::to_string(level.version)});
    if (level.treeStarTime < MIN_STAR_TIME || level.treeStarTime > MAX_STAR_TIME) {
        out.push_back({level.num, "time",
                       "three-star time " + std::to_string(level.treeStarTime) + " s, allowed " +
                           std::to_string(MIN_STAR_TIME) + " to " + std::to_string(MAX_STAR_TIME)});
    }
    if (level.matrix.empty()) {
        out.push_back({level.num, "shape", "the grid is empty"});
        return out;
    }
    const std::size_t width = level.matrix[0].size();
    for (std::size_t i = 0; i < level.matrix.size(); ++i) {
        if (level.matrix[i].size() != width) {
            out.push_back({level.num, "shape",
                           "row " + std::to_string(i) + " has " +
                               std::to_string(level.matrix[i].size()) + " codes, row 0 has " +
                               std::to_string(width)});
        }
        // Runs over this row's own length, not the width of row 0, so a grid with uneven rows is
        // still read within its bounds.
        for (std::size_t j = 0; j < level.matrix[i].size(); ++j) {
            const int code = level.matrix[i][j];
            if (code < 0 || code > codes::MAX_CODE) {
                out.push_back({level.num, "codes",
                               "code " + std::to_string(code) + " at " +
                                   at(static_cast<int>(i), static_cast<int>(j)) +
                                   " is not one of 0 to 10"});
            }
        }
    }
    const Board board = Board::fromCodes(level.matrix);
    for (Violation& v : checkBoard(level.num, board))
        out.push_back(std::move(v));
    for (const std::string& m : TutorialLevels::check(level)) {
        out.push_back({level.num, "tutorial", m});
    }
    // The bot's game is by far the slowest check and says nothing useful about a level that is
    // already refused, so it waits for an empty list.
    if (out.empty() && options.simulate) {
        if (auto v = checkWinnable(level, options.simSeed))
            out.push_back(*v);
    }
    return out;
}

// A wrong count or a wrong number is noted and the levels are checked all the same, so one run
// shows everything. Violations of order and repetition come first, then those of the levels one by
// one.
std::vector<Violation> LevelValidator::checkLevels(const std::vector<LevelRecord>& levels,
                                                   const ValidatorOptions& options) {
    std::vector<Violation> out;
    if (static_cast<int>(levels.size()) != options.levelCount) {
        out.push_back({0, "sequence",
                       "the file holds " + std::to_string(levels.size()) + " levels, expected " +
                           std::to_string(options.levelCount)});
    }
    for (std::size_t p = 0; p < levels.size(); ++p) {
        // Positions count from 0 and levels from 1. If the fifth entry holds level 7, the
        // violation is filed under 7 and its message names entry 5.
        if (levels[p].num != static_cast<int>(p) + 1) {
            out.push_back({levels[p].num, "sequence",
                           "entry " + std::to_string(p + 1) + " holds level " +
                               std::to_string(levels[p].num)});
        }
        // Only direct neighbours are compared, so the same grid may come back later in the file.
        if (p > 0 && levels[p].matrix == levels[p - 1].matrix) {
            out.push_back({levels[p].num, "repeat", "same grid as the level before"});
        }
    }
    // The levels are independent; check them on all cores. The bot's board is one per process,
    // so games run in worker processes.
    std::vector<std::vector<Violation>> perLevel(levels.size());
    if (options.simulate) {
        const auto texts = ForkPool::map(static_cast<int>(levels.size()), options.workers, [&](int p) {
            std::string text;
            // A worker's findings travel back as text, one violation per line with tabs between
            // number, rule and message. Rule names must therefore hold no tab and messages no line
            // break; a tab within a message survives, as the last field takes the rest of the
            // line.
            for (const Violation& v : checkLevel(levels[static_cast<std::size_t>(p)], options))
                text += std::to_string(v.num) + '\t' + v.rule + '\t' + v.message + '\n';
            return text;
        });
        for (std::size_t p = 0; p < texts.size(); ++p) {
            std::istringstream in(texts[p]);
            std::string line;
            while (std::getline(in, line)) {
                const auto t1 = line.find('\t');
                const auto t2 = line.find('\t', t1 + 1);
                perLevel[p].push_back({std::stoi(line.substr(0, t1)), line.substr(t1 + 1, t2 - t1 - 1),
                                       line.substr(t2 + 1)});
            }
        }
    } else {
        // hardware_concurrency may return 0 when the number of cores is unknown, hence the lower
        // bound of one thread.
        const unsigned threads = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < threads; ++t) {
            pool.emplace_back([&, t] {
                // Each thread takes every threads-th level, so with 16 threads number 3 checks
                // positions 3, 19, 35 and so on. The slots exist beforehand and no two threads
                // share one, which is why no lock is needed.
                for (std::size_t p = t; p < levels.size(); p += threads)
                    perLevel[p] = checkLevel(levels[p], options);
            });
        }
        for (std::thread& th : pool)
            th.join();
    }
    for (auto& list : perLevel)
        for (Violation& v : list)
            out.push_back(std::move(v));
    return out;
}

std::vector<Violation> LevelValidator::checkFileText(const std::string& text,
                                                     const ValidatorOptions& options) {
    static const std::string DECLARATION = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    std::vector<Violation> out;
    // A text shorter than the declaration simply compares as different. The levels are still read
    // afterwards.
    if (text.compare(0, DECLARATION.size(), DECLARATION) != 0) {
        out.push_back({0, "file", "the file does not begin with " + DECLARATION});
    }
    // A text the reader gives up on becomes one violation of the file as a whole, next to a
    // missing declaration if that was noted.
    try {
        for (Violation& v : checkLevels(LevelFileReader::parse(text), options))
            out.push_back(std::move(v));
    } catch (const LevelFileError& e) {
        out.push_back({0, "file", e.what()});
    }
    return out;
}

std::vector<Violation> LevelValidator::checkFile(const std::string& path,
                                                 const ValidatorOptions& options) {
    // Binary mode keeps the bytes as they are on disk, so no line ends are translated before the
    // text is checked.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {Violation{0, "file", "cannot open " + path}};
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return checkFileText(buffer.str(), options);
}

}  // namespace tools::levels
