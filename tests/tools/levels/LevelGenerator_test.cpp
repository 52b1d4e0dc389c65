// The generator: the same seed gives the same levels, another seed other levels; the level
// sources are read strictly; the stand-in player follows the board rules it is built on.
#include <gtest/gtest.h>

#include "levels/GeneratorSettings.h"
#include "levels/LevelGenerator.h"
#include "levels/LevelValidator.h"
#include "levels/MatchSimulator.h"
#include "levels/TutorialLevels.h"

namespace tools::levels {
namespace {

GeneratorSettings withSeed(std::uint64_t seed) {
    GeneratorSettings s;
    s.seed = seed;
    return s;
}

TEST(LevelGenerator, SameSeedSameLevelOtherSeedOtherLevel) {
    const LevelGenerator a(withSeed(7));
    const LevelGenerator b(withSeed(7));
    const LevelGenerator c(withSeed(8));
    for (int num : {9, 120, 2500, 4297}) {
        const LevelRecord x = a.level(num);
        const LevelRecord y = b.level(num);
        EXPECT_EQ(x.matrix, y.matrix);
        EXPECT_EQ(x.treeStarTime, y.treeStarTime);
        EXPECT_NE(x.matrix, c.level(num).matrix);
        EXPECT_TRUE(LevelValidator::checkLevel(x).empty()) << num;
    }
}

TEST(LevelGenerator, TutorialLevelsComeFromTheSources) {
    EXPECT_THROW(LevelGenerator(withSeed(1)).level(3), std::runtime_error);
    const GeneratorSettings s =
        GeneratorSettings::load(std::string(GF_SOURCE_DIR) + "/assets-src/levels/levels.txt");
    for (int n = 1; n <= TutorialLevels::LAST_TUTORIAL_LEVEL; ++n)
        ASSERT_EQ(s.handMade.count(n), 1u);
    const LevelRecord one = LevelGenerator(s).level(1);
    EXPECT_EQ(one.matrix, s.handMade.at(1).matrix);
}

TEST(LevelGenerator, EpisodesAlternateEasyAndHardLevels) {
    const Difficulty breather = LevelGenerator::difficultyOf(9, 1);
    const Difficulty hard = LevelGenerator::difficultyOf(9 + LevelGenerator::EPISODE - 1, 1);
    EXPECT_TRUE(breather.breather);
    EXPECT_TRUE(hard.hard);
    EXPECT_GT(LevelGenerator::thinkSeconds(breather), LevelGenerator::thinkSeconds(hard));
    EXPECT_LT(LevelGenerator::difficultyOf(100, 1).value,
              LevelGenerator::difficultyOf(4000, 1).value);
}

struct BadSource {
    const char* name;
    const char* text;
    const char* line;
};

class SourceErrors : public ::testing::TestWithParam<BadSource> {};

TEST_P(SourceErrors, NameTheLine) {
    try {
        GeneratorSettings::parse(GetParam().text);
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().line), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SourceErrors,
    ::testing::Values(BadSource{"NoEnd", "seed 3\nlevel 1 time 60\n1 1 1\n", "line 3"},
                      BadSource{"BadCode", "level 1 time 60\n1 x 1\nend\n", "line 2"},
                      BadSource{"UnknownEntry", "seed 3\nsomething\n", "line 2"},
                      BadSource{"NoTimeWord", "level 2 60\n1\nend\n", "line 1"},
                      BadSource{"Twice", "level 1 time 5\n1\nend\nlevel 1 time 5\n1\nend\n",
                                "line 4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MatchSimulator, TheFirstTaughtSwapMakesALineOfThree) {
    const GeneratorSettings s =
        GeneratorSettings::load(std::string(GF_SOURCE_DIR) + "/assets-src/levels/levels.txt");
    MatchSimulator sim(Board::fromCodes(s.handMade.at(1).matrix), 3);
    sim.presetColours(TutorialLevels::presetColours(1));
    EXPECT_TRUE(sim.findGroups().empty());
    const auto groups = sim.trySwap(2, 5, 2, 6);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].cells.size(), 3u);
    EXPECT_EQ(sim.tileAt(2, 6), 0);
    EXPECT_EQ(sim.tileAt(4, 6), 0);
    EXPECT_EQ(sim.tileAt(2, 5), 3);  // the partner tile moved over
}

TEST(MatchSimulator, TaughtBonusTilesComeToRestInTheNextTipsWindow) {
    const GeneratorSettings s =
        GeneratorSettings::load(std::string(GF_SOURCE_DIR) + "/assets-src/levels/levels.txt");
    struct Case {
        int level, i1, j1, i2, j2, restRow, restCol, bonus;
    };
    for (const Case& c : {Case{2, 3, 5, 2, 5, 3, 5, 8}, Case{3, 2, 6, 1, 6, 4, 6, 9},
                          Case{4, 2, 3, 2, 4, 4, 4, 10}}) {
        MatchSimulator sim(Board::fromCodes(s.handMade.at(c.level).matrix), 5);
        sim.presetColours(TutorialLevels::presetColours(c.level));
        ASSERT_FALSE(sim.trySwap(c.i1, c.j1, c.i2, c.j2).empty()) << "level " << c.level;
        sim.settle();
        EXPECT_EQ(sim.tileAt(c.restRow, c.restCol), c.bonus) << "level " << c.level;
    }
    // Level 1: after the first turn the entering colours 1, 2, 3 let the second tip's swap
    // complete row 3.
    MatchSimulator one(Board::fromCodes(s.handMade.at(1).matrix), 5);
    one.presetColours(TutorialLevels::presetColours(1));
    ASSERT_FALSE(one.trySwap(2, 5, 2, 6).empty());
    one.queueEntering({1, 2, 3});
    one.settle();
    EXPECT_EQ(one.tileAt(2, 6), 1);
    EXPECT_EQ(one.tileAt(1, 6), 2);
    EXPECT_EQ(one.tileAt(0, 6), 3);
    const auto second = one.trySwap(2, 5, 3, 5);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].cells.size(), 3u);
}

TEST(MatchSimulator, LineOfFourMakesABombOnTheSwappedCell) {
    Board b = Board::fromCodes(Grid(4, std::vector<int>(5, 1)));
    MatchSimulator sim(b, 1);
    const Grid colours = {{1, 1, 2, 1, 3}, {4, 5, 1, 6, 4}, {5, 6, 3, 4, 5}, {6, 4, 5, 6, 2}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 5; ++j)
            sim.setTile(i, j, colours[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
    const auto groups = sim.trySwap(1, 2, 0, 2);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].bonus, 8);
    EXPECT_EQ(sim.tileAt(0, 2), 8);
    EXPECT_EQ(sim.tileAt(0, 0), 0);
}

TEST(MatchSimulator, SwapWithoutLineChangesNothing) {
    MatchSimulator sim(Board::fromCodes(Grid(3, std::vector<int>(3, 2))), 1);
    const Grid colours = {{1, 2, 3}, {4, 5, 6}, {1, 2, 3}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            sim.setTile(i, j, colours[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
    EXPECT_TRUE(sim.trySwap(0, 0, 0, 1).empty());
    EXPECT_EQ(sim.tileAt(0, 0), 1);
}

TEST(MatchSimulator, PlaysLayersLocksAndEmptyStartsToAWin) {
    const Grid grid = {{1, 1, 1, 1, 1, 1, 1}, {2, 3, 4, 3, 4, 3, 2}, {6, 7, 5, 3, 5, 7, 6},
                       {2, 2, 3, 8, 3, 2, 2}, {1, 2, 2, 2, 2, 2, 1}, {1, 1, 1, 1, 1, 1, 1}};
    MatchSimulator sim(Board::fromCodes(grid), 11);
    const SimResult r = sim.play(600);
    EXPECT_TRUE(r.won);
    EXPECT_EQ(r.layersLeft, 0);
    EXPECT_GT(r.moves, 5);
    EXPECT_GT(r.animSeconds, r.moves * 0.3);
}

}  // namespace
}  // namespace tools::levels
