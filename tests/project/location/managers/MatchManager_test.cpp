/*
 * Feeds small text boards to the static group search of MatchManager and checks the groups that
 * come back. groupsOf turns the characters of a board into the probe callback that findGroups
 * queries, so no game location has to be built. The parameterised table fixes the cells of each
 * group, their order and the bonus that goes with the group; the single tests after it cover
 * boards without a group, the colour of a group and the bonus number a MatchData has straight from
 * its constructor.
 */
#include "project/location/managers/MatchManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace project::location::managers {
namespace {

// Rows of a board: a digit is a tile of that colour, 'B' 'C' 'K' a bomb, cross bomb and colour
// bomb, '.' a cell without a tile.
std::vector<MatchData> groupsOf(const std::vector<std::string>& rows) {
    // The width comes from the first row, so a board needs at least one row, and a row shorter
    // than the first would be read past its end.
    const int r = static_cast<int>(rows.size());
    const int c = static_cast<int>(rows[0].size());
    return MatchManager::findGroups(
        r, c, [&](int i, int j) -> std::optional<MatchManager::Probe> {
            const char ch = rows[i][j];
            if (ch == '.') return std::nullopt;
            if (ch == 'B') return MatchManager::Probe{8, true};
            if (ch == 'C') return MatchManager::Probe{9, true};
            if (ch == 'K') return MatchManager::Probe{10, true};
            return MatchManager::Probe{ch - '0', false};
        });
}

struct ShapeCase {
    const char* name;
    std::vector<std::string> rows;
    // The order matters because whole vectors are compared: L_corner_upper_left lists its column
    // first and then the rest of the row, while T starts with its row.
    std::vector<std::vector<TileCoo>> cells;  // per group, in order
    // In this table the bonus follows the cell count: -1 for three, 8 for four, 9 for five in a
    // line, L, T or plus, 10 for six. It must be as long as cells, whose length alone is checked
    // before both are indexed.
    std::vector<int> bonus;                   // per group
};

class MatchShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MatchShapes, GroupsCellsAndBonus) {
    const auto& tc = GetParam();
    const auto groups = groupsOf(tc.rows);
    ASSERT_EQ(groups.size(), tc.cells.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        EXPECT_EQ(groups[g].coordinates, tc.cells[g]) << "group " << g;
        EXPECT_EQ(groups[g].bonusNum, tc.bonus[g]) << "group " << g;
        // Holds because the boards in the table use only colour 1; a row with another digit would
        // need its own expected colour.
        EXPECT_EQ(groups[g].colorNum, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, MatchShapes,
    ::testing::Values(
        ShapeCase{"three_in_a_row", {"111.", "...."}, {{{0, 0}, {0, 1}, {0, 2}}}, {-1}},
        ShapeCase{"four_in_a_row_left_to_right",
                  {".1111", "....."},
                  {{{0, 1}, {0, 2}, {0, 3}, {0, 4}}},
                  {8}},
        ShapeCase{"four_in_a_column_top_to_bottom",
                  {"1.", "1.", "1.", "1."},
                  {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
                  {8}},
        ShapeCase{"five_in_a_row", {"11111"}, {{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}}, {9}},
        ShapeCase{"six_in_a_row",
                  {"111111"},
                  {{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}},
                  {10}},
        ShapeCase{"L_corner_upper_left",
                  {"111", "1..", "1.."},
                  {{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}},
                  {9}},
        ShapeCase{"T", {"111", ".1.", ".1."}, {{{0, 0}, {0, 1}, {0, 2}, {1, 1}, {2, 1}}}, {9}},
        ShapeCase{"plus",
                  {".1.", "111", ".1."},
                  {{{0, 1}, {1, 1}, {2, 1}, {1, 0}, {1, 2}}},
                  {9}},
        ShapeCase{"four_crossed_by_three",
                  {".1..", "1111", ".1.."},
                  {{{0, 1}, {1, 1}, {2, 1}, {1, 0}, {1, 2}, {1, 3}}},
                  {10}},
        ShapeCase{"two_lines_apart",
                  {"111", "...", "111"},
                  {{{0, 0}, {0, 1}, {0, 2}}, {{2, 0}, {2, 1}, {2, 2}}},
                  {-1, -1}},
        ShapeCase{"a_gap_breaks_the_line",
                  {"11.1"},
                  {},
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MatchManager, BonusTilesNeverStartATriple) {
    EXPECT_TRUE(groupsOf({"BBB", "CCC", "KKK"}).empty());
}

TEST(MatchManager, EmptyBoardHasNoGroup) { EXPECT_TRUE(groupsOf({"...", "..."}).empty()); }

TEST(MatchManager, MixedColoursDoNotMatch) { EXPECT_TRUE(groupsOf({"121", "212"}).empty()); }

TEST(MatchManager, ColourOfTheGroupIsItsTiles) {
    const auto g = groupsOf({"333", "..."});
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].colorNum, 3);
}

TEST(MatchData, RawTriplesKeepBonusZero) {
    // The third argument decides the start value: left out, the bonus stays 0; true gives -1, the
    // value found groups of three carry.
    EXPECT_EQ(MatchData(1, {{0, 0}, {0, 1}, {0, 2}}).bonusNum, 0);
    EXPECT_EQ(MatchData(1, {{0, 0}, {0, 1}, {0, 2}}, true).bonusNum, -1);
}

}  // namespace
}  // namespace project::location::managers
