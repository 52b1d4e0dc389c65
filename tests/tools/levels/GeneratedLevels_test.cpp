// The level file the build made (GF_BINARY_DIR/assets/levels.xml): read with the game's rules,
// levels 1 to 4297 in order, every rule kept, the tutorial grids as their tips need them, a
// difficulty that grows along the map without repeating itself, and the level bot's verdict:
// the first 100 levels and a sample across the map here, the whole file when its full check
// (the levels_check_full target) has written GF_BINARY_DIR/levels-verdict.txt.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <unistd.h>

#include "levels/Board.h"
#include "levels/BotCheck.h"
#include "levels/ForkPool.h"
#include "levels/GeneratorSettings.h"
#include "levels/LevelGenerator.h"
#include "levels/LevelFileReader.h"
#include "levels/LevelValidator.h"
#include "levels/TutorialLevels.h"
#include "levels/VerdictFile.h"

namespace tools::levels {
namespace {

// Checks the built level file through one shared parse: the suite set-up reads it once into the
// raw text and a list of records, and the tests only read those two. Some tests look at the text
// itself (header, line layout, validator, fingerprint), others turn the records into boards.
// Records are looked up by level number minus one, which is right only while the file is complete
// and in order. The bot tests split a sample of levels into parameterised parts, and the last test
// judges a verdict that a separate run left behind.
const std::string PATH = std::string(GF_BINARY_DIR) + "/assets/levels.xml";

class GeneratedLevels : public ::testing::Test {
protected:
    // GoogleTest calls this once before a suite's first test, so the file is not parsed again for
    // each test. BotSample inherits it and, being a suite of its own, loads the file once more. A
    // file that cannot be opened gives an empty text, which then goes to the parser.
    static void SetUpTestSuite() {
        std::ifstream in(PATH, std::ios::binary);
        std::ostringstream buffer;
        buffer << in.rdbuf();
        text = new std::string(buffer.str());
        levels = new std::vector<LevelRecord>(LevelFileReader::parse(*text));
    }
    static void TearDownTestSuite() {
        delete levels;
        delete text;
    }
    // Owned by the suite: allocated in the set-up and freed in the tear-down, so both pointers are
    // valid only while the suite's tests run.
    static std::string* text;
    static std::vector<LevelRecord>* levels;

    struct Figures {
        double cells = 0, layered = 0, doubles = 0, locks = 0, time = 0;
    };
    // Means over the levels from `from` to `to`, both included. Nothing checks the range, so the
    // caller must stay between 1 and the file's last level.
    static Figures average(int from, int to) {
        Figures f;
        for (int n = from; n <= to; ++n) {
            const Board b = Board::fromCodes((*levels)[static_cast<std::size_t>(n - 1)].matrix);
            f.cells += b.playableCount();
            f.layered += b.layeredCount();
            f.locks += b.lockedCount();
            // Only a cell with exactly two under-layers adds one, so this counts cells and not
            // layers.
            for (int i = 0; i < b.rows(); ++i)
                for (int j = 0; j < b.cols(); ++j)
                    f.doubles += b.at(i, j).layers == 2 ? 1 : 0;
            f.time += (*levels)[static_cast<std::size_t>(n - 1)].treeStarTime;
        }
        // Both ends count, hence the plus one: 9 to 400 is 392 levels. Being a double, it also
        // keeps the fraction of every mean.
        const double k = to - from + 1;
        // The struct is filled by position, so this order must match its fields: cells, layered,
        // doubles, locks, time.
        return {f.cells / k, f.layered / k, f.doubles / k, f.locks / k, f.time / k};
    }
};
std::string* GeneratedLevels::text = nullptr;
std::vector<LevelRecord>* GeneratedLevels::levels = nullptr;

TEST_F(GeneratedLevels, HoldsLevelsOneToLastInOrder) {
    ASSERT_EQ(levels->size(), static_cast<std::size_t>(LevelValidator::LEVEL_COUNT));
    for (std::size_t p = 0; p < levels->size(); ++p) {
        // Position p must hold level p + 1; the other tests rely on it when they index with the
        // number minus one.
        ASSERT_EQ((*levels)[p].num, static_cast<int>(p) + 1);
        ASSERT_EQ((*levels)[p].version, 1);
        // The message is evaluated only when the assertion fails, so front() is never called on an
        // empty list.
        ASSERT_TRUE((*levels)[p].readIssues.empty()) << (*levels)[p].readIssues.front();
    }
}

TEST_F(GeneratedLevels, KeepsTheWrittenForm) {
    // With a start position of 0, rfind can match only at the very beginning, which makes this a
    // "starts with" test.
    EXPECT_EQ(text->rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n", 0), 0u);
    // Every level starts a line of its own, and its grid has one line per row.
    std::size_t at = 0;
    int seen = 0;
    while ((at = text->find("<level ", at)) != std::string::npos) {
        ASSERT_EQ(text->substr(at - 3, 3), "\n  ");
        const std::size_t end = text->find("/>", at);
        const std::string element = text->substr(at, end - at);
        // Within the element, line feeds stand only between rows: a grid of three rows has two, so
        // feeds + 1 gives the row count.
        const auto feeds = std::count(element.begin(), element.end(), '\n');
        EXPECT_EQ(static_cast<std::size_t>(feeds) + 1,
                  (*levels)[static_cast<std::size_t>(seen)].matrix.size());
        // Moving to the end of this element keeps the next search from finding the same tag again.
        at = end;
        ++seen;
    }
    EXPECT_EQ(seen, LevelValidator::LEVEL_COUNT);
}

TEST_F(GeneratedLevels, PassesTheValidator) {
    const auto problems = LevelValidator::checkFileText(*text);
    // One problem is enough to fail the test; the limit of 20 keeps a file that is broken
    // throughout from flooding the log.
    for (std::size_t n = 0; n < problems.size() && n < 20; ++n)
        ADD_FAILURE() << LevelValidator::describe(problems[n]);
}

TEST_F(GeneratedLevels, TutorialLevelsFitTheirTips) {
    for (int n = 1; n <= TutorialLevels::LAST_TUTORIAL_LEVEL; ++n) {
        for (const std::string& m :
             TutorialLevels::check((*levels)[static_cast<std::size_t>(n - 1)]))
            ADD_FAILURE() << "level " << n << ": " << m;
    }
    const Board one = Board::fromCodes((*levels)[0].matrix);
    EXPECT_EQ(one.rows(), 5);
    EXPECT_EQ(one.cols(), 10);
    const Board five = Board::fromCodes((*levels)[4].matrix);
    // Rows and columns count from zero: two neighbouring cells in row 3 of level 5 must both start
    // with a bonus tile.
    EXPECT_NE(five.at(3, 5).bonus, 0);
    EXPECT_NE(five.at(3, 6).bonus, 0);
    const Board eight = Board::fromCodes((*levels)[7].matrix);
    EXPECT_EQ(eight.cols(), 9);
    for (int j = 0; j < 9; ++j)
        EXPECT_TRUE(eight.playable(4, j));
}

TEST_F(GeneratedLevels, DifficultyGrowsAlongTheMap) {
    // Means over about 400 levels each, so single easy or hard levels hardly count. Only the
    // layered cells must rise at both steps; doubles, locks and cells are compared between the two
    // ends.
    const Figures early = average(9, 400);
    const Figures middle = average(1500, 1900);
    const Figures late = average(3900, 4297);
    EXPECT_LT(early.layered, middle.layered);
    EXPECT_LT(middle.layered, late.layered);
    EXPECT_LT(early.doubles, late.doubles);
    EXPECT_LT(early.locks, late.locks);
    EXPECT_LT(early.cells, late.cells);
    for (int n = 1; n < 14; ++n)
        EXPECT_EQ(Board::fromCodes((*levels)[static_cast<std::size_t>(n - 1)].matrix).lockedCount(),
                  0)
            << "level " << n << " comes before locks are introduced";
}

TEST_F(GeneratedLevels, VariesInsteadOfRepeating) {
    std::set<Grid> grids;
    std::set<std::vector<bool>> outlines;
    for (const LevelRecord& r : *levels) {
        grids.insert(r.matrix);
        // One flag per cell, true unless it is a hole, so grids that differ only in layers, locks
        // or bonus tiles share an outline.
        std::vector<bool> outline;
        for (const auto& row : r.matrix)
            for (int code : row)
                outline.push_back(code != codes::HOLE);
        // A 2 by 6 and a 3 by 4 grid both flatten to 12 flags, and the row parity separates them.
        // Sizes that still merge only lower the count, so the bound of 300 stays on the strict
        // side.
        outline.push_back(r.matrix.size() % 2 == 0);  // tell equal masks of other sizes apart
        outlines.insert(outline);
    }
    // A set drops equal entries, so matching sizes prove that no two levels share a grid.
    EXPECT_EQ(grids.size(), levels->size());
    EXPECT_GT(outlines.size(), 300u);
    // Levels with under-layers only, locks, empty starts and preset bonus tiles all occur.
    int locked = 0, empty = 0, bonus = 0;
    for (const LevelRecord& r : *levels) {
        const Board b = Board::fromCodes(r.matrix);
        locked += b.lockedCount() > 0;
        bonus += b.bonusCount() > 0;
        // The break at the first row with an empty start makes each level count once at most.
        for (const auto& row : r.matrix)
            if (std::count(row.begin(), row.end(), codes::EMPTY_LAYER_ONE) +
                    std::count(row.begin(), row.end(), codes::EMPTY_LAYER_TWO) >
                0) {
                ++empty;
                break;
            }
    }
    EXPECT_GT(locked, 500);
    EXPECT_GT(empty, 300);
    EXPECT_GT(bonus, 100);
}

// The first 100 levels and 40 spread across the map, in five parts that CTest can run side by
// side (each part's games on a few worker processes).
constexpr int SAMPLE_PARTS = 5;

// WithParamInterface adds only the parameter. TestWithParam would bring in ::testing::Test a
// second time beside the one from GeneratedLevels.
class BotSample : public GeneratedLevels, public ::testing::WithParamInterface<int> {};

TEST_P(BotSample, TheBotWinsEveryLevelWithEverySeed) {
    const auto all = BotCheck::sample(static_cast<int>(levels->size()), 40);
    ASSERT_EQ(all.size(), 140u);
    std::vector<int> part;
    // Part 1 takes entries 1, 6, 11 and so on up to 136, which is 28 levels; the five parts
    // together cover all 140 exactly once.
    for (std::size_t k = static_cast<std::size_t>(GetParam()); k < all.size(); k += SAMPLE_PARTS)
        part.push_back(all[k]);
    BotCheckOptions o;
    o.workers = std::min(3, ForkPool::defaultWorkers());
    // The generator's own games, replayed: each was won when the file was judged.
    const std::uint64_t seed =
        GeneratorSettings::load(std::string(GF_SOURCE_DIR) + "/assets-src/levels/levels.txt").seed;
    o.seedOf = [seed](int num, int run) { return LevelGenerator::botSeed(seed, num, run); };
    const Verdict v = BotCheck::run(*levels, part, VerdictFile::fingerprint(*text), o);
    // Through the verdict file, as the full check leaves it.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("gf-verdict-sample-" + std::to_string(::getpid()) + ".txt"))
                                 .string();
    // The process id in the name keeps parts that run at the same time from overwriting each
    // other's file.
    VerdictFile::save(path, v);
    const Verdict back = VerdictFile::load(path);
    // Removed before the assertions, because a failing ASSERT returns at once and would leave the
    // file behind.
    std::filesystem::remove(path);
    ASSERT_EQ(back.levels.size(), part.size());
    EXPECT_EQ(back.seeds, o.seeds);
    for (const LevelVerdict& l : back.levels)
        for (const SeedGame& g : l.games)
            if (!g.won)
                ADD_FAILURE() << "level " << l.num << " not won (" << g.moves << " turns, " << g.seconds << " s of "
                              << l.fullSeconds << " s)";
}

INSTANTIATE_TEST_SUITE_P(Parts, BotSample, ::testing::Range(0, SAMPLE_PARTS));

TEST_F(GeneratedLevels, TheFullChecksVerdictHasEveryLevelWon) {
    const std::string path = std::string(GF_BINARY_DIR) + "/levels-verdict.txt";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no full check has been run (levels_check_full)";
    const Verdict v = VerdictFile::load(path);
    // The fingerprint ties a verdict to one exact text, so results for other content are skipped
    // and not counted as failures.
    if (v.levelFile != VerdictFile::fingerprint(*text))
        GTEST_SKIP() << "the verdict is of an older level file; run levels_check_full again";
    EXPECT_EQ(v.levels.size(), levels->size());
    const auto problems = BotCheck::problems(v);
    for (std::size_t n = 0; n < problems.size() && n < 50; ++n) ADD_FAILURE() << problems[n];
}

}  // namespace
}  // namespace tools::levels
