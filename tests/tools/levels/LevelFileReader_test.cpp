// The level file reader and writer: the grid rule of the `matrix` attribute (rows split at line
// feeds, codes at ", "), lenient reading of odd pieces, and a round trip through the writer.
#include <gtest/gtest.h>

#include <sstream>

#include "levels/LevelFileReader.h"
#include "levels/LevelFileWriter.h"

namespace tools::levels {
namespace {

// Feeds the reader short hand-written texts and compares the grid, the attributes and the number
// of issues it notes. The matrix rule runs from a table, one test per entry; the later tests use
// whole documents and end with a write and a read back. An odd piece inside a level is noted and
// reading goes on, while a document that is no level file throws LevelFileError.
struct MatrixCase {
    const char* name;
    const char* value;
    Grid expected;
    std::size_t issues;
};

class MatrixRule : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(MatrixRule, ReadsRowsBetweenBrackets) {
    std::vector<std::string> issues;
    EXPECT_EQ(LevelFileReader::parseMatrix(GetParam().value, &issues), GetParam().expected);
    // Filled by the parseMatrix call above, so this check has to come second.
    EXPECT_EQ(issues.size(), GetParam().issues);
}

// In "[1,2, 3]" the only ", " stands before the 3, so the pieces are "1,2" and "3"; the first is
// no number and becomes 0 with one issue. A line that yields no row still leaves an empty one, so
// the rows after it keep their index.
INSTANTIATE_TEST_SUITE_P(
    Cases, MatrixRule,
    ::testing::Values(
        MatrixCase{"ThreeRows",
                   "[0, 1, 1, 0],\n[1, 2, 3, 1],\n[6, 4, 5, 8]",
                   {{0, 1, 1, 0}, {1, 2, 3, 1}, {6, 4, 5, 8}},
                   0},
        MatrixCase{"OneRowReadToItsBracket", "[1, 2, 3]", {{1, 2, 3}}, 0},
        MatrixCase{
            "TextAroundBracketsIgnored", "  [1, 2], junk\n x[3, 4] tail", {{1, 2}, {3, 4}}, 0},
        MatrixCase{"PieceThatIsNoNumberIsZero", "[1, x, 3]", {{1, 0, 3}}, 1},
        MatrixCase{"CommaWithoutSpaceIsOnePiece", "[1,2, 3]", {{0, 3}}, 1},
        MatrixCase{"LineWithoutBracket", "[1, 2],\nnothing", {{1, 2}, {}}, 1},
        MatrixCase{"InnerRowWithoutCommaAfterBracket", "[1, 2]\n[3, 4]", {{}, {3, 4}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelFileReader, KeepsLineFeedsInsideTheMatrixAttribute) {
    // XML's usual attribute normalisation turns a raw line feed into a space. The reader must keep
    // it, or level 1's two rows would run together into one line.
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n"
        "  <level version=\"1\" num=\"1\" treeStarTime=\"70\" matrix=\"[1, 2],\n[3, 0]\"/>\n"
        "  <level version=\"2\" num=\"2\" treeStarTime=\"5\" matrix=\"[1, 1, 1]&#10;[2, 2, 2]\"/>\n"
        "</data>\n";
    const auto levels = LevelFileReader::parse(text);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].num, 1);
    EXPECT_EQ(levels[0].treeStarTime, 70);
    EXPECT_EQ(levels[0].matrix, (Grid{{1, 2}, {3, 0}}));
    EXPECT_TRUE(levels[0].readIssues.empty());
    // A character reference is a line feed too; an inner row must end in "],", so this one
    // reads as an empty row, as in the game.
    EXPECT_EQ(levels[1].version, 2);
    EXPECT_EQ(levels[1].matrix, (Grid{{}, {2, 2, 2}}));
    EXPECT_EQ(levels[1].readIssues.size(), 1u);
}

TEST(LevelFileReader, ReportsMissingAndOddAttributes) {
    const auto levels = LevelFileReader::parse(
        "<data><level num=\"3\" treeStarTime=\"12.5\" matrix=\"[1]\"/></data>");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].version, 0);
    EXPECT_EQ(levels[0].treeStarTime, 12);  // the whole-number part, as the game keeps it
    // One for the missing version, which reads as 0, and one for the time with a fraction.
    EXPECT_EQ(levels[0].readIssues.size(), 2u);
}

TEST(LevelFileReader, RejectsWhatIsNoLevelFile) {
    EXPECT_THROW(LevelFileReader::parse("not xml at all <"), LevelFileError);
    // Well-formed XML, but with another root element than `data`.
    EXPECT_THROW(LevelFileReader::parse("<levels><level num=\"1\"/></levels>"), LevelFileError);
    EXPECT_THROW(LevelFileReader::readFile("/nonexistent/levels.xml"), LevelFileError);
}

TEST(LevelFileWriter, WritesTheGameFormatAndReadsBack) {
    std::vector<LevelRecord> levels(2);
    // Filled by position: number, version, star time, grid, read issues.
    levels[0] = LevelRecord{1, 1, 45, {{0, 1, 1, 0}, {1, 2, 3, 1}, {6, 4, 5, 8}}, {}};
    levels[1] = LevelRecord{2, 1, 60, {{1, 2, 3}}, {}};
    std::ostringstream out;
    LevelFileWriter::write(out, levels);
    const std::string text = out.str();
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n", 0), 0u);
    // Inner rows end in "]," before the line feed and the last in "]" alone, which is the form the
    // reader needs to get every row back.
    EXPECT_NE(text.find("<level version=\"1\" num=\"1\" treeStarTime=\"45\" matrix=\"[0, 1, 1, "
                        "0],\n[1, 2, 3, 1],\n[6, 4, 5, 8]\"/>\n"),
              std::string::npos);
    EXPECT_NE(text.find("matrix=\"[1, 2, 3]\"/>"), std::string::npos);
    const auto back = LevelFileReader::parse(text);
    ASSERT_EQ(back.size(), 2u);
    for (std::size_t n = 0; n < 2; ++n) {
        EXPECT_EQ(back[n].num, levels[n].num);
        EXPECT_EQ(back[n].treeStarTime, levels[n].treeStarTime);
        EXPECT_EQ(back[n].matrix, levels[n].matrix);
    }
}

}  // namespace
}  // namespace tools::levels
