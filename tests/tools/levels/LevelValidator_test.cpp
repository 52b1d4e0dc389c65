// The level rules: a table of broken levels, each caught by the rule it breaks, a sound level
// that passes them all, and the checks of a whole file.
#include <gtest/gtest.h>

#include <algorithm>

#include "levels/LevelFileWriter.h"
#include "levels/LevelValidator.h"

namespace tools::levels {
namespace {

// Hands the validator small grids built in code and searches the returned violations for a rule by
// its name. Most tests switch the simulation off, so that the grid is judged without a game; two
// switch it on and let the bot decide. This grid is the common base: it passes as a level of its
// own, and other tests change one thing around it, such as the time, a lock or the level number.
const Grid SOUND = {
    {1, 1, 1, 1, 1, 1}, {1, 2, 2, 2, 2, 1}, {1, 2, 3, 3, 2, 1},
    {1, 2, 4, 3, 2, 1}, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1},
};

LevelRecord levelOf(int num, int time, Grid grid) {
    LevelRecord r;
    r.num = num;
    r.version = 1;
    r.treeStarTime = time;
    // The grid comes in by value and is moved on, so a shared one such as SOUND is copied for each
    // call and stays unchanged.
    r.matrix = std::move(grid);
    return r;
}

bool hasRule(const std::vector<Violation>& v, const std::string& rule) {
    // One match is enough, since a single broken grid may break several rules at once.
    return std::any_of(v.begin(), v.end(), [&](const Violation& x) { return x.rule == rule; });
}

ValidatorOptions noSim() {
    ValidatorOptions o;
    // Without a game the table runs quickly, and a lost game cannot add a violation of its own.
    o.simulate = false;
    return o;
}

ValidatorOptions withBot() {
    ValidatorOptions o;
    o.simulate = true;
    return o;
}

TEST(LevelValidator, SoundLevelPassesEveryRuleIncludingTheLevelBot) {
    const auto problems = LevelValidator::checkLevel(levelOf(20, 120, SOUND), withBot());
    for (const Violation& v : problems)
        ADD_FAILURE() << LevelValidator::describe(v);
}

struct BrokenCase {
    const char* name;
    int time;
    Grid grid;
    const char* rule;
};

class BrokenLevel : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenLevel, IsCaughtByItsRule) {
    const auto problems =
        LevelValidator::checkLevel(levelOf(30, GetParam().time, GetParam().grid), noSim());
    EXPECT_TRUE(hasRule(problems, GetParam().rule)) << "expected rule " << GetParam().rule;
    // This holds for every violation reported, not just the expected one: each must carry the
    // level's number, and its description must name both number and rule.
    for (const Violation& v : problems) {
        EXPECT_EQ(v.num, 30);
        EXPECT_NE(LevelValidator::describe(v).find("level 30: rule '" + v.rule + "'"),
                  std::string::npos);
    }
}

// In the first "reachable" case, holes at (1, 1) to (1, 3) cover the layered cell (2, 2) from
// above and from both diagonals; in the second a lock takes the middle place and blocks it as
// well. In "LayerInNoLineOfThree" the cell (3, 2) has holes above and on both sides, so no row or
// column of three can include it. "MostCellsLocked" locks six of nine cells.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenLevel,
    ::testing::Values(
        BrokenCase{"CodeAboveTen", 60, {{1, 1, 1}, {1, 11, 1}, {1, 2, 1}}, "codes"},
        BrokenCase{"NegativeCode", 60, {{1, 1, 1}, {1, -1, 1}, {1, 2, 1}}, "codes"},
        BrokenCase{"NoUnderLayer", 60, {{1, 1, 1}, {1, 1, 1}, {1, 8, 1}}, "under-layer"},
        BrokenCase{"LayerBelowHolesNoTileReaches",
                   60,
                   {{1, 1, 1, 1, 1}, {1, 0, 0, 0, 1}, {1, 1, 2, 1, 1}, {1, 1, 1, 1, 1}},
                   "reachable"},
        BrokenCase{"LayerBelowALockWithHolesBeside",
                   60,
                   {{1, 1, 1, 1, 1}, {1, 0, 4, 0, 1}, {1, 1, 2, 1, 1}, {1, 1, 1, 1, 1}},
                   "reachable"},
        BrokenCase{"LayerInNoLineOfThree",
                   60,
                   {{1, 1, 0, 1, 1}, {1, 1, 0, 1, 1}, {1, 1, 0, 1, 1}, {0, 0, 2, 0, 0}},
                   "moves"},
        BrokenCase{"OnlyAStripOfThree", 60, {{2, 2, 2}, {0, 0, 0}, {0, 0, 0}}, "moves"},
        BrokenCase{"NoFirstMoveBesideEmptyStarts",
                   60,
                   {{1, 1, 1}, {6, 6, 6}, {7, 7, 7}, {6, 6, 6}},
                   "moves"},
        BrokenCase{"MostCellsLocked", 60, {{1, 1, 1}, {4, 5, 4}, {5, 4, 5}}, "locks"},
        BrokenCase{"ManyPresetBonusTiles", 60, {{8, 9, 10}, {2, 2, 2}, {10, 9, 8}}, "bonus"},
        BrokenCase{"StarTimeTooShort", 1, SOUND, "time"},
        BrokenCase{"StarTimeZero", 0, SOUND, "time"},
        BrokenCase{"StarTimeHuge", 5000, SOUND, "time"},
        BrokenCase{"RaggedRows", 60, {{1, 1, 1}, {2, 2}, {1, 1, 1}}, "shape"},
        BrokenCase{"TooManyRows", 60, Grid(11, std::vector<int>{1, 2, 1}), "shape"},
        BrokenCase{"TooNarrow", 60, {{1, 2}, {1, 2}, {1, 2}}, "shape"},
        BrokenCase{"EmptyGrid", 60, {}, "shape"},
        BrokenCase{"TopRowAllHoles", 60, {{0, 0, 0}, {1, 2, 1}, {1, 2, 1}, {1, 2, 1}}, "spawn"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelValidator, LockOverOneLayerIsRefused) {
    // No cell code expresses it; a board built another way (an editor, a future code) might.
    Board board = Board::fromCodes(SOUND);
    board.at(1, 1).lock = 1;  // the cell has one under-layer
    // checkBoard takes the board itself and so bypasses the cell codes, which could not carry this
    // state.
    const auto problems = LevelValidator::checkBoard(40, board);
    ASSERT_TRUE(hasRule(problems, "locks"));
    // The ASSERT above makes sure that there is an entry for front() to return. The changed cell
    // is named as row and column.
    EXPECT_NE(LevelValidator::describe(problems.front()).find("(1, 1)"), std::string::npos);
}

TEST(LevelValidator, PiecesThatAreNoNumbersAreReported) {
    LevelRecord r = levelOf(50, 60, SOUND);
    // The reader's complaints travel inside the record. The grid is sound, so only this entry can
    // set off the rule.
    r.readIssues.push_back("matrix line 2: 'x' is no number");
    EXPECT_TRUE(hasRule(LevelValidator::checkLevel(r, noSim()), "read"));
}

TEST(LevelValidator, TooLittleTimeForTheLevelBotIsNotWinnable) {
    Grid big(9, std::vector<int>(11, 3));
    // The rule looked for here comes from a lost game, so the simulation has to be on: 9 * 11 = 99
    // cells of code 3 against a star time of 2 s.
    const auto problems = LevelValidator::checkLevel(levelOf(60, 2, big), withBot());
    EXPECT_TRUE(hasRule(problems, "winnable"));
}

TEST(LevelValidator, TutorialLevelWithOtherGridBreaksItsTips) {
    // Level 1's colours are fixed; a grid of another size cannot take them.
    EXPECT_TRUE(hasRule(LevelValidator::checkLevel(levelOf(1, 60, SOUND), noSim()), "tutorial"));
    // Level 5 needs its two preset bonus tiles in row 3.
    Grid five(7, std::vector<int>(12, 2));
    // Cuts three cells out of each corner of the 7 by 12 grid, so that only the two bonus tiles
    // are left to satisfy the tips.
    for (auto [i, j] : {std::pair{0, 0},
                        {0, 1},
                        {1, 0},
                        {0, 10},
                        {0, 11},
                        {1, 11},
                        {6, 0},
                        {6, 1},
                        {5, 0},
                        {6, 10},
                        {6, 11},
                        {5, 11}})
        five[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = 0;
    const auto without = LevelValidator::checkLevel(levelOf(5, 70, five), noSim());
    EXPECT_TRUE(hasRule(without, "tutorial"));
    // Nothing but these two cells changes between the two checks, so they alone decide whether the
    // rule is broken.
    five[3][5] = codes::BOMB;
    five[3][6] = codes::CROSS;
    EXPECT_FALSE(hasRule(LevelValidator::checkLevel(levelOf(5, 70, five), noSim()), "tutorial"));
}

TEST(LevelValidator, WholeFileRules) {
    ValidatorOptions three = noSim();
    // Tells the validator how many entries to expect, so a list of three can stand for a whole
    // file.
    three.levelCount = 3;
    std::vector<LevelRecord> levels = {levelOf(1, 60, SOUND), levelOf(2, 60, SOUND),
                                       levelOf(4, 60, SOUND)};
    levels[0].num = 9;  // keep level 1's tutorial rules out of this test
    const auto problems = LevelValidator::checkLevels(levels, three);
    EXPECT_TRUE(hasRule(problems, "sequence"));  // entry 1 holds 9, entry 3 holds 4
    // All three entries share the same grid, which is what this rule looks for.
    EXPECT_TRUE(hasRule(problems, "repeat"));

    ValidatorOptions two = noSim();
    two.levelCount = 2;
    const auto count = LevelValidator::checkLevels({levelOf(20, 60, SOUND)}, two);
    EXPECT_TRUE(hasRule(count, "sequence"));
}

TEST(LevelValidator, FileTextRules) {
    std::ostringstream out;
    LevelFileWriter::write(out, {levelOf(1, 60, SOUND)});
    std::string text = out.str();
    ValidatorOptions one = noSim();
    one.levelCount = 1;
    // Asks about the "file" rule alone, because this grid under number 1 does break the tutorial
    // rule.
    EXPECT_FALSE(hasRule(LevelValidator::checkFileText(text, one), "file"));
    // Cutting up to and including the first line feed removes the XML declaration and leaves the
    // data element whole.
    EXPECT_TRUE(
        hasRule(LevelValidator::checkFileText(text.substr(text.find('\n') + 1), one), "file"));
    // The first line is right here, but the root element is not.
    EXPECT_TRUE(hasRule(
        LevelValidator::checkFileText("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<x/>", one),
        "file"));
    // A missing file comes back as a violation in the list, while LevelFileReader::readFile throws
    // for the same path.
    EXPECT_TRUE(hasRule(LevelValidator::checkFile("/nonexistent/levels.xml", one), "file"));
}

}  // namespace
}  // namespace tools::levels
