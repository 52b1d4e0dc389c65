// The level bot's verdict file: written and read back whole, and every kind of damage refused
// with the line it was found on; the smoothness rule names the level far harder than its
// neighbours; the picture of difficulty along the map is a PNG of the set size.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "levels/BotCheck.h"
#include "levels/DifficultyPlot.h"
#include "levels/VerdictFile.h"

namespace tools::levels {
namespace {

// Checks the bot's verdict on a set of levels, from writing it down to drawing it. One sample
// verdict feeds nearly all of these tests: it is written to text and parsed back, spoiled in one
// place and parsed again, judged by the problem rules, and drawn as a picture. The sample covers
// levels 9 to 20 with two games each, and a single game is lost, the second of level 15. The
// damage cases search the written text for exact pieces such as "1 29 49.50 0.400", so a change to
// these figures or to the text format has to be carried into them.
Verdict sampleVerdict() {
    Verdict v;
    v.levelFile = 0x0123456789ABCDEFULL;
    v.seeds = 2;
    for (int n = 9; n <= 20; ++n) {
        LevelVerdict l;
        l.num = n;
        l.treeStarTime = 40 + n;
        l.fullSeconds = static_cast<int>(2.1 * l.treeStarTime * 60) / 60.0;
        l.games = {{true, 10 + n, 30.5 + n}, {n != 15, 12, 41.25}};
        v.levels.push_back(l);
    }
    return v;
}

TEST(VerdictFile, ReadsBackWhatItWrote) {
    const Verdict v = sampleVerdict();
    const Verdict back = VerdictFile::parse(VerdictFile::text(v));
    EXPECT_EQ(back.levelFile, v.levelFile);
    EXPECT_EQ(back.seeds, 2);
    ASSERT_EQ(back.levels.size(), v.levels.size());
    for (std::size_t k = 0; k < v.levels.size(); ++k) {
        EXPECT_EQ(back.levels[k].num, v.levels[k].num);
        EXPECT_EQ(back.levels[k].treeStarTime, v.levels[k].treeStarTime);
        // The text carries seconds with two decimals, so a value may come back off by half of the
        // last digit, 0.005.
        EXPECT_NEAR(back.levels[k].fullSeconds, v.levels[k].fullSeconds, 0.005);
        ASSERT_EQ(back.levels[k].games.size(), 2u);
        EXPECT_EQ(back.levels[k].games[1].won, v.levels[k].games[1].won);
        EXPECT_EQ(back.levels[k].games[0].moves, v.levels[k].games[0].moves);
        EXPECT_NEAR(back.levels[k].games[0].seconds, v.levels[k].games[0].seconds, 0.005);
    }
    // Levels start at 9, so level 15 sits at index 6.
    EXPECT_FALSE(back.levels[15 - 9].wonEvery());
    EXPECT_TRUE(back.levels[0].wonEvery());
}

// Swaps the first match alone and hands the text back unchanged when there is none; IsRefused
// notices that by comparing the result with the good text.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

struct Damage {
    const char* name;
    // A plain function pointer, so the cases can pass lambdas as long as these capture nothing.
    std::string (*apply)(const std::string&);
    const char* message;
};

class VerdictDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(VerdictDamage, IsRefused) {
    const std::string good = VerdictFile::text(sampleVerdict());
    const std::string bad = GetParam().apply(good);
    ASSERT_NE(bad, good);
    try {
        VerdictFile::parse(bad);
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VerdictDamage,
    ::testing::Values(
        Damage{"CutShort", [](const std::string& t) { return t.substr(0, t.find("level 14 ")); }, "cut short"},
        Damage{"CutMidLine", [](const std::string& t) { return t.substr(0, t.find("level 14 ") + 22); },
               "verdict line 9"},
        Damage{"WithoutEnd", [](const std::string& t) { return t.substr(0, t.rfind("end ")); }, "cut short"},
        Damage{"FigureChanged", [](const std::string& t) { return replaced(t, "1 29 49.50 0.400", "1 29 59.50 0.400"); },
               "share does not match"},
        Damage{"WonChanged", [](const std::string& t) { return replaced(t, "level 15 time 55 full 115.50 : 1", "level 15 time 55 full 115.50 : 0"); },
               "checksum"},
        Damage{"LevelMissing",
               [](const std::string& t) {
                   // The line goes together with its line break, so what remains is still whole
                   // lines and the loss shows in the count.
                   const auto a = t.find("level 12 ");
                   return t.substr(0, a) + t.substr(t.find('\n', a) + 1);
               },
               "count does not match"},
        Damage{"OutOfOrder", [](const std::string& t) { return replaced(t, "level 12 ", "level 10 "); },
               "out of order"},
        Damage{"SeedMissing",
               [](const std::string& t) {
                   const auto a = t.find("level 11 ");
                   const auto e = t.find('\n', a);
                   // The last " : " before the line break starts the second game; cutting from
                   // there leaves level 11 with one game.
                   const auto cut = t.rfind(" : ", e);
                   return t.substr(0, cut) + t.substr(e);
               },
               "has 1 games, the header says 2"},
        Damage{"TextAfterEnd", [](const std::string& t) { return t + "level 99 time 1 full 2.10\n"; },
               "after the end"},
        Damage{"NoHeader", [](const std::string& t) { return replaced(t, "verdict levels", "verdict files"); },
               "expected 'verdict levels"},
        Damage{"NotANumber", [](const std::string& t) { return replaced(t, "level 13 time 53", "level 13 time x"); },
               "bad three-star time"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VerdictFile, RefusesAMissingFile) {
    EXPECT_THROW(VerdictFile::load("/nonexistent/verdict.txt"), std::runtime_error);
}

TEST(BotCheck, NamesLostGamesAndALevelFarHarderThanItsNeighbours) {
    Verdict v = sampleVerdict();
    auto problems = BotCheck::problems(v);
    ASSERT_EQ(problems.size(), 1u);
    // rfind from position 0 matches at the start or nowhere, which makes this a prefix test.
    EXPECT_EQ(problems[0].rfind("level 15: not won with seed 2", 0), 0u) << problems[0];
    // With that game won nothing is left to report: the sample's times lie between 39.5 and 50.5
    // s, too even for the smoothness rule.
    v.levels[15 - 9].games[1].won = true;
    EXPECT_TRUE(BotCheck::problems(v).empty());
    // Both games get 200 s, so the message says 200 whether the rule looks at one game or at their
    // average.
    for (SeedGame& g : v.levels[17 - 9].games) g.seconds = 200;
    problems = BotCheck::problems(v);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].rfind("level 17: the bot needs 200 s", 0), 0u) << problems[0];
}

TEST(BotCheck, SampleTakesTheFirstHundredAndASpreadToTheEnd) {
    const auto s = BotCheck::sample(4297, 40);
    ASSERT_EQ(s.size(), 140u);
    for (int n = 1; n <= 100; ++n) EXPECT_EQ(s[static_cast<std::size_t>(n - 1)], n);
    EXPECT_EQ(s.back(), 4297);
    // The 40 spread levels share the 4197 after level 100, about 105 apart on average. Index 101
    // gives the step between the first two of them.
    for (std::size_t k = 101; k < s.size(); ++k) EXPECT_GT(s[k] - s[k - 1], 80);
}

TEST(DifficultyPlot, WritesAPictureOfTheSetSize) {
    const std::string path = (std::filesystem::temp_directory_path() / "gf-difficulty-test.png").string();
    DifficultyPlot::write(sampleVerdict(), path);
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    // cairo returns a surface object even when reading fails, so the status is what tells a
    // missing or broken picture.
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), DifficultyPlot::WIDTH);
    EXPECT_EQ(cairo_image_surface_get_height(png), DifficultyPlot::HEIGHT);
    cairo_surface_destroy(png);
    std::filesystem::remove(path);
    EXPECT_THROW(DifficultyPlot::write(sampleVerdict(), "/nonexistent/dir/x.png"), std::runtime_error);
}

}  // namespace
}  // namespace tools::levels
