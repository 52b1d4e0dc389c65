// The generator: the same seed gives the same levels, another seed other levels; a level the bot
// cannot win is refused with its number and the reason; earlier verdicts give the same levels
// without the games; the level sources and the verdicts file are read strictly.
#include <gtest/gtest.h>

#include <algorithm>

#include "levels/GeneratorSettings.h"
#include "levels/LevelGenerator.h"
#include "levels/LevelValidator.h"
#include "levels/JudgedLevels.h"
#include "levels/TutorialLevels.h"

namespace tools::levels {
namespace {

// Compares the results of separate generator objects, built from settings that hold just a seed
// and from options that ask for two bot games a level. Verdicts made by one generator pass through
// their text form into the options of a second, which can then do without the games. Refusals are
// provoked by leaving the bot too few frames, while the neighbour comparison and the difficulty
// curve are checked without generating a level. Two tables of broken text make sure that the
// parsers throw with a message pointing at the trouble.
GeneratorSettings withSeed(std::uint64_t seed) {
    GeneratorSettings s;
    s.seed = seed;
    return s;
}

GeneratorOptions fewSeeds() {
    GeneratorOptions o;
    // The same-seed test relies on this number: it expects exactly two runs and reads the second
    // as the median.
    o.seeds = 2;
    return o;
}

TEST(LevelGenerator, SameSeedSameLevelOtherSeedOtherLevel) {
    const LevelGenerator a(withSeed(7), fewSeeds());
    const LevelGenerator b(withSeed(7), fewSeeds());
    const LevelGenerator c(withSeed(8), fewSeeds());
    for (int num : {9, 120, 2500}) {
        const GeneratedLevel x = a.generate(num);
        const GeneratedLevel y = b.generate(num);
        EXPECT_EQ(x.record.matrix, y.record.matrix);
        EXPECT_EQ(x.record.treeStarTime, y.record.treeStarTime);
        // Only the grid has to differ under another seed; the star time might come out equal by
        // chance.
        EXPECT_NE(x.record.matrix, c.level(num).matrix);
        EXPECT_TRUE(LevelValidator::checkLevel(x.record).empty()) << num;
        // The three-star time asks for play clearly better than the bot's median game, and the
        // full time holds every game the bot played.
        ASSERT_EQ(x.runs.size(), 2u);
        std::vector<int> frames;
        for (const BotResult& r : x.runs) {
            EXPECT_TRUE(r.won);
            frames.push_back(r.frames);
        }
        std::sort(frames.begin(), frames.end());
        // With two games sorted by length, index 1 is the longer one and serves as the median. At
        // 60 frames a second, 3600 frames make 60 s.
        const double median = frames[1] / 60.0;
        // A time at the floor may exceed the share of a short median, so only longer ones are held
        // to it: a median of 60 s allows at most 0.85 * 60 = 51 s.
        if (x.record.treeStarTime > LevelGenerator::MIN_STAR_TIME) {
            EXPECT_LE(x.record.treeStarTime, 0.85 * median) << num;
        }
        // Sorting put the longest game last, so if this one fits into the full time, all of them
        // do.
        EXPECT_LE(frames.back(), LevelBot::fullTimeFrames(x.record.treeStarTime)) << num;
    }
}

TEST(LevelGenerator, EarlierVerdictsGiveTheSameLevelsWithoutGames) {
    GeneratorOptions o = fewSeeds();
    const LevelGenerator fresh(withSeed(3), o);
    std::map<int, Judged> judged;
    std::vector<LevelRecord> made;
    for (int num = 30; num < 34; ++num) {
        const GeneratedLevel g = fresh.generate(num);
        EXPECT_FALSE(g.reused);
        judged[num] = g.judged;
        made.push_back(g.record);
    }
    // Through the file's text, as a build reads them.
    o.judged = JudgedLevels::parse(JudgedLevels::text(judged));
    // The seed is the same, but the options now carry the verdicts. Each generate() below must
    // therefore return the same grid and star time without a single run.
    const LevelGenerator again(withSeed(3), o);
    for (const LevelRecord& r : made) {
        const GeneratedLevel g = again.generate(r.num);
        EXPECT_TRUE(g.reused) << r.num;
        EXPECT_TRUE(g.runs.empty());
        EXPECT_EQ(g.record.matrix, r.matrix);
        EXPECT_EQ(g.record.treeStarTime, r.treeStarTime);
    }
    // A verdict for another grid (the generator changed) is not taken: the level is played.
    o.judged[30].gridHash ^= 1;
    // Flipping the lowest bit of the stored hash is enough for a mismatch with the grid built
    // again from the seed. The stale verdict raises no error: the games are played, and the grid
    // stays the same because it does not come from the verdict.
    const GeneratedLevel replayed = LevelGenerator(withSeed(3), o).generate(30);
    EXPECT_FALSE(replayed.reused);
    EXPECT_EQ(replayed.record.matrix, made[0].matrix);
}

TEST(LevelGenerator, ALevelTheBotCannotWinIsRefusedWithItsNumberAndTheReason) {
    // A bot allowed one second of play wins nothing.
    GeneratorOptions o = fewSeeds();
    o.bot.maxFrames = 60;
    try {
        LevelGenerator(withSeed(5), o).generate(77);
        // FAIL records the failure and returns. By default it does not throw, so the catch below
        // cannot mistake it for the refusal.
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        const std::string m = e.what();
        EXPECT_EQ(m.rfind("level 77: ", 0), 0u) << m;
        EXPECT_NE(m.find("the bot did not win it"), std::string::npos) << m;
    }
    GeneratorSettings s = GeneratorSettings::load(std::string(GF_SOURCE_DIR) + "/assets-src/levels/levels.txt");
    try {
        // The frame limit is still set in the options, so a level taken from the sources is
        // refused as well, with a wording of its own.
        LevelGenerator(s, o).generate(6);
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        const std::string m = e.what();
        EXPECT_EQ(m.rfind("level 6: the hand-made level is refused", 0), 0u) << m;
        EXPECT_NE(m.find("did not win"), std::string::npos) << m;
    }
}

TEST(LevelGenerator, ALevelFarHarderThanItsNeighboursStandsOut) {
    std::vector<GeneratedLevel> levels(40);
    for (int n = 1; n <= 40; ++n) {
        levels[static_cast<std::size_t>(n - 1)].record.num = n;
        // Gives times from 30 to 34 s, so ordinary neighbours differ by 4 s at most and none may
        // stand out.
        levels[static_cast<std::size_t>(n - 1)].record.treeStarTime = 30 + n % 5;
    }
    EXPECT_TRUE(LevelGenerator::roughLevels(levels).empty());
    levels[19].record.treeStarTime = 90;  // level 20, three times its neighbours
    levels[2].record.treeStarTime = 400;  // a tutorial level is not compared
    const auto rough = LevelGenerator::roughLevels(levels);
    ASSERT_EQ(rough.size(), 1u);
    EXPECT_EQ(rough[0].first, 20);
    // The bot's median may then be at most what makes a three-star time the rule allows.
    EXPECT_GT(rough[0].second * LevelGenerator::STAR_SHARE, 32);
    // The second value is a median game; multiplied by STAR_SHARE it becomes a star time. That
    // must lie above the neighbours' usual 32 s or so, yet below the 90 s that made the level
    // stand out.
    EXPECT_LT(rough[0].second * LevelGenerator::STAR_SHARE, 90);
}

struct BadVerdicts {
    const char* name;
    const char* text;
    const char* message;
};

class JudgedErrors : public ::testing::TestWithParam<BadVerdicts> {};

TEST_P(JudgedErrors, NameTheLine) {
    try {
        JudgedLevels::parse(GetParam().text);
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        // Only a part of the message is looked for, so the rest of its wording can change without
        // breaking the table.
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JudgedErrors,
    ::testing::Values(
        BadVerdicts{"ShortHash", "level 9 attempt 0 grid 12ab time 40\n", "line 1"},
        BadVerdicts{"Trailing", "# c\nlevel 9 attempt 0 grid 0123456789abcdef time 40 x\n", "line 2"},
        BadVerdicts{"Twice",
                    "level 9 attempt 0 grid 0123456789abcdef time 40\n"
                    "level 9 attempt 1 grid 0123456789abcdef time 40\n",
                    "appears twice"},
        BadVerdicts{"TimeOutOfRange", "level 9 attempt 0 grid 0123456789abcdef time 0\n", "time out of range"},
        BadVerdicts{"LevelOutOfRange", "level 0 attempt 0 grid 0123456789abcdef time 40\n", "level number"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelGenerator, TutorialLevelsComeFromTheSources) {
    // Settings with just a seed hold no hand-made levels, so there is nothing to take a tutorial
    // level from.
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
    // An episode counted from level 9 has its last level at 9 + EPISODE - 1, and that one must be
    // the hard one.
    const Difficulty hard = LevelGenerator::difficultyOf(9 + LevelGenerator::EPISODE - 1, 1);
    EXPECT_TRUE(breather.breather);
    EXPECT_TRUE(hard.hard);
    EXPECT_LT(breather.value, hard.value);
    // The two levels lie so far apart that the rise along the map must show, whatever place each
    // has in its episode.
    EXPECT_LT(LevelGenerator::difficultyOf(100, 1).value,
              LevelGenerator::difficultyOf(4000, 1).value);
    // The bot's longest median game allowed follows the curve.
    const LevelGenerator g(withSeed(1));
    EXPECT_LT(g.longestMedian(100), g.longestMedian(4000));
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

}  // namespace
}  // namespace tools::levels
