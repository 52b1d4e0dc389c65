// The level bot on the game's own board: it wins a small level whose solution is known and loses
// one that cannot be won in its time; the tutorial levels are won by their taught moves first;
// the worker pool hands results back in order and names a failed job.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "levels/ForkPool.h"
#include "levels/GeneratorSettings.h"
#include "levels/LevelBot.h"
#include "levels/TutorialLevels.h"

namespace tools::levels {
namespace {

LevelRecord levelOf(int num, int time, Grid grid) {
    LevelRecord r;
    r.num = num;
    r.version = 1;
    r.treeStarTime = time;
    r.matrix = std::move(grid);
    return r;
}

TEST(LevelBot, WinsASmallLevelWithAKnownSolutionInOneTurn) {
    // Ice under the three left cells of the bottom row; swapping (2, 2) and (2, 3) lines up
    // three 1s on them, the only move that breaks anything.
    const LevelRecord level = levelOf(20, 30, {{1, 1, 1, 1}, {1, 1, 1, 1}, {2, 2, 2, 1}});
    const std::vector<std::string> tiles = {"3456", "5634", "1121"};
    const BotResult r = LevelBot().play(level, 1, LevelBot::fullTimeFrames(level.treeStarTime), tiles);
    EXPECT_TRUE(r.won) << r.reason;
    EXPECT_EQ(r.moves, 1);
    ASSERT_EQ(r.made.size(), 1u);
    const TaughtMove solution{{2, 2}, {2, 3}};
    const TaughtMove reversed{{2, 3}, {2, 2}};
    EXPECT_TRUE(r.made[0] == solution || r.made[0] == reversed);
    EXPECT_EQ(r.layersLeft, 0);
    // The think time comes before the move, the swap and the removal after it.
    EXPECT_GT(r.seconds(), BotSettings().thinkSeconds + 0.3);
    EXPECT_LT(r.seconds(), BotSettings().thinkSeconds + 3);
}

TEST(LevelBot, LosesALevelThatCannotBeWonInItsTime) {
    // Ninety-nine double under-layers and a countdown of four seconds.
    const LevelRecord level = levelOf(60, 2, Grid(9, std::vector<int>(11, 3)));
    const BotResult r = LevelBot().play(level, 4, LevelBot::fullTimeFrames(level.treeStarTime));
    EXPECT_FALSE(r.won);
    EXPECT_GT(r.layersLeft, 80);
    EXPECT_EQ(r.frames, LevelBot::fullTimeFrames(level.treeStarTime));
    EXPECT_NE(r.reason.find("countdown of 4 s ran out"), std::string::npos) << r.reason;
}

TEST(LevelBot, SameSeedSameGame) {
    const LevelRecord level = levelOf(30, 90, {{1, 1, 1, 1, 1, 1}, {1, 2, 2, 2, 2, 1}, {1, 2, 3, 3, 2, 1},
                                               {1, 2, 3, 3, 2, 1}, {1, 2, 2, 2, 2, 1}, {1, 1, 1, 1, 1, 1}});
    const LevelBot bot;
    const BotResult a = bot.play(level, 9, LevelBot::fullTimeFrames(90));
    const BotResult b = bot.play(level, 9, LevelBot::fullTimeFrames(90));
    EXPECT_TRUE(a.won) << a.reason;
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.made, b.made);
    const BotResult c = bot.play(level, 10, LevelBot::fullTimeFrames(90));
    EXPECT_NE(a.made, c.made);
}

TEST(LevelBot, TutorialLevelsAreWonByTheirTaughtMovesFirst) {
    const GeneratorSettings s =
        GeneratorSettings::load(std::string(GF_SOURCE_DIR) + "/assets-src/levels/levels.txt");
    for (int num = 1; num <= TutorialLevels::LAST_TUTORIAL_LEVEL; ++num) {
        LevelRecord level = s.handMade.at(num);
        level.num = num;
        const auto& taught = LevelBot::taughtMoves(num);
        EXPECT_EQ(taught.empty(), num > 5) << num;
        const BotResult r = LevelBot().play(level, 2, 0);
        EXPECT_TRUE(r.won) << "level " << num << ": " << r.reason;
        ASSERT_GE(r.made.size(), taught.size()) << num;
        for (std::size_t k = 0; k < taught.size(); ++k)
            EXPECT_EQ(r.made[k], taught[k]) << "level " << num << " move " << k;
        // Each taught move was a counted turn: the tips' cell rules let it through.
        EXPECT_GE(static_cast<std::size_t>(r.moves), taught.size()) << num;
    }
}

TEST(ForkPool, HandsResultsBackInJobOrder) {
    for (const int workers : {1, 3}) {
        const auto out = ForkPool::map(7, workers, [](int n) { return std::to_string(n * n); });
        ASSERT_EQ(out.size(), 7u);
        for (int n = 0; n < 7; ++n) EXPECT_EQ(out[static_cast<std::size_t>(n)], std::to_string(n * n));
    }
    EXPECT_TRUE(ForkPool::map(0, 3, [](int) { return std::string("x"); }).empty());
}

struct PoolFailure {
    const char* name;
    int workers;
    bool crash;
    const char* message;
};

class ForkPoolFailures : public ::testing::TestWithParam<PoolFailure> {};

TEST_P(ForkPoolFailures, NameTheJob) {
    const PoolFailure& c = GetParam();
    try {
        ForkPool::map(6, c.workers, [&c](int n) -> std::string {
            if (n == 4) {
                if (c.crash) std::abort();
                throw std::runtime_error("no board for level five");
            }
            return "ok";
        });
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForkPoolFailures,
    ::testing::Values(PoolFailure{"ThrowInProcess", 1, false, "job 4: no board for level five"},
                      PoolFailure{"ThrowInWorker", 3, false, "job 4: no board for level five"},
                      PoolFailure{"WorkerDies", 2, true, "job 4: the worker process ended (signal"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tools::levels
