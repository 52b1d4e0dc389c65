// The level reshuffler in a folder of its own: the packed form of what it writes, the draw of
// the order, the renumbering up to the first missing level, and the whole run on the built level
// file, read back by the game's level decoder.
#include "project/managers/LockalLevelsManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "project/managers/LevelFile.h"
#include "project/managers/LevelsDecodingManager.h"
#include "support/common/TempFolder.h"

namespace {

using project::data::LevelData;
using project::managers::LevelFile;
using project::managers::LockalLevelsManager;

// Binary mode keeps the bytes as they are on disk, so a check on the length or on the last
// characters sees no converted line ends. A file that cannot be opened gives an empty string and
// no error, since nothing is inserted into the stream.
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The version is 3 so that the version="1" expected in the written text can only come from the
// writer, not from a copy of this field.
std::shared_ptr<LevelData> level(int num, int seconds, std::vector<std::vector<std::string>> rows) {
    auto l = std::make_shared<LevelData>();
    l->num = num;
    l->version = 3;
    l->treeStarTime = seconds;
    l->tileMatrix = std::move(rows);
    return l;
}

// A packed file of levels from..to, each of two rows whose codes name the level.
std::string packedFile(int from, int to, const std::set<int>& missing = {}) {
    // Level 102 gets treeStarTime 32 and the rows [2, 1] and [0, 8]. Grid and time follow the last
    // two digits of the number alone, so 102 and 202 differ in nothing but num.
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n";
    for (int n = from; n <= to; ++n) {
        // A missing level leaves a gap in the numbers; the levels after it are not moved up.
        if (missing.count(n))
            continue;
        xml += "<level num=\"" + std::to_string(n) + "\" version=\"2\" treeStarTime=\"" +
               std::to_string(30 + n % 50) + "\" matrix=\"[" + std::to_string(n % 10) + ", 1],\n[" +
               std::to_string(n / 10 % 10) + ", 8]\"/>\n";
    }
    return xml + "</data>";
}

TEST(LockalLevelsManager, WritesTheLevelsInThePackedFormAMatrixLinePerRow) {
    const auto two = level(709, 45, {{"1", "2", "0"}, {"10", "3", "4"}});
    const auto one = level(710, 7, {{"5"}});
    // Codes are parted by a comma and a space, rows by a comma and a line feed, and no outer
    // brackets enclose the rows. Order and spacing of the attributes count too, because the text
    // is compared whole.
    EXPECT_EQ(LockalLevelsManager::traceLevelsData(*two),
              "<level version=\"1\" num=\"709\" treeStarTime=\"45\" matrix=\"[1, 2, 0],\n"
              "[10, 3, 4]\"/>\n");
    EXPECT_EQ(LockalLevelsManager::fileText({two, one}),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<data>\n"
              "<level version=\"1\" num=\"709\" treeStarTime=\"45\" matrix=\"[1, 2, 0],\n"
              "[10, 3, 4]\"/>\n"
              "<level version=\"1\" num=\"710\" treeStarTime=\"7\" matrix=\"[5]\"/>\n"
              "</data>");
    // An empty list still gives a complete document, so the header and the closing line do not
    // depend on there being a level.
    EXPECT_EQ(LockalLevelsManager::fileText({}),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n</data>");

    // The game's level decoder reads it back as written.
    std::string error;
    const auto file = LevelFile::parse(LockalLevelsManager::fileText({two, one}), &error);
    ASSERT_TRUE(file) << error;
    ASSERT_EQ(file->size(), 2u);
    const auto back = file->decodeBuiltIn(0);
    ASSERT_TRUE(back.level) << back.error;
    EXPECT_EQ(back.level->num, 709);
    EXPECT_EQ(back.level->version, 1);
    // The game's decoder multiplies the written number by 60: 45 in the text comes back as 2700. A
    // test that compares both sides must allow for this factor.
    EXPECT_EQ(back.level->treeStarTime, 45 * 60);
    EXPECT_EQ(back.level->tileMatrix, two->tileMatrix);
}

TEST(LockalLevelsManager, DecodesTheFileWithTheThreeStarTimeInSeconds) {
    // Unlike decodeBuiltIn, decodeLevels leaves treeStarTime as it stands in the file: level 102
    // has 32, not 32 * 60. It returns the levels keyed by number, hence the at(102) below.
    const auto levels = LockalLevelsManager::decodeLevels(packedFile(101, 103));
    ASSERT_EQ(levels.size(), 3u);
    const auto& l = *levels.at(102);
    EXPECT_EQ(l.num, 102);
    EXPECT_EQ(l.version, 2);
    EXPECT_EQ(l.treeStarTime, 30 + 102 % 50);
    EXPECT_EQ(l.tileMatrix, (std::vector<std::vector<std::string>>{{"2", "1"}, {"0", "8"}}));
    std::string error;
    // Text that breaks off inside a tag yields an empty map and a message through the pointer
    // instead of an exception. The call above leaves the pointer out, so it is optional.
    EXPECT_TRUE(LockalLevelsManager::decodeLevels("<data><level", &error).empty());
    EXPECT_FALSE(error.empty());
}

TEST(LockalLevelsManager, TheOrderHoldsEveryNumberFromOneHundredToSevenHundredSevenOnce) {
    // The order holds numbers one below the levels they stand for: 100 means level 101 and 707
    // means level 708. That makes 707 - 100 + 1 = 608 entries.
    const auto order = LockalLevelsManager::drawOrder();
    ASSERT_EQ(order.size(), 608u);
    // With 608 distinct values, a lowest of 100 and a highest of 707, no number of the range can
    // be absent or doubled.
    const std::set<int> distinct(order.begin(), order.end());
    EXPECT_EQ(distinct.size(), 608u);
    EXPECT_EQ(*distinct.begin(), 100);
    EXPECT_EQ(*distinct.rbegin(), 707);
    EXPECT_NE(order, LockalLevelsManager::drawOrder()) << "drawn, not fixed";
}

// Place i of the order supplies level order[i] + 1, which becomes level 709 + i. The walk ends at
// the first number without a level, or after 301 levels, so the last possible number is 709 + 300
// = 1009.
TEST(LockalLevelsManager, TheRenumberingStopsAtTheFirstMissingLevel) {
    const auto order = LockalLevelsManager::drawOrder();
    struct Case {
        const char* name;
        std::size_t missingPlace;  // the place in the order whose level is missing; 608: none
        std::size_t expected;
    };
    // A gap at place 5 leaves places 0 to 4, so five levels are made. A gap at place 400 lies
    // behind the 301 places that are used and changes nothing.
    const Case cases[] = {{"none missing", 608, 301},
                          {"missing at the first place", 0, 0},
                          {"missing at the sixth place", 5, 5},
                          {"missing after the written ones", 400, 301}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<int> missing;
        // The value 608 equals order.size() and stands for no gap; without this test it would
        // index one past the end.
        if (c.missingPlace < order.size())
            missing.insert(order[c.missingPlace] + 1);
        // Levels 1 to 800 cover all of 101 to 708, so the only gap the order can meet is the one
        // put in by the case.
        const auto levels = LockalLevelsManager::decodeLevels(packedFile(1, 800, missing));
        const auto made = LockalLevelsManager::renumber(levels, order);
        ASSERT_EQ(made.size(), c.expected);
        for (std::size_t i = 0; i < made.size(); ++i) {
            const auto& source = *levels.at(order[i] + 1);
            EXPECT_EQ(made[i]->num, 709 + static_cast<int>(i));
            EXPECT_EQ(made[i]->tileMatrix, source.tileMatrix);
            EXPECT_EQ(made[i]->treeStarTime, source.treeStarTime);
        }
        // The renumbered levels have to be separate objects. If renumber changed num on the shared
        // source, the map's key and the level's own number would no longer agree.
        for (const auto& [num, source] : levels)
            EXPECT_EQ(source->num, num) << "the sources keep their numbers";
    }
}

TEST(LockalLevelsManager, TheRunOnTheBuiltFileWritesThreeHundredOneDifferentLevels) {
    support::common::TempFolder folder("gf_reshuffle");
    const auto built = std::filesystem::path(GF_BINARY_DIR) /
                       project::managers::LevelsDecodingManager::PACKED_FILE;
    ASSERT_TRUE(std::filesystem::exists(built)) << built;
    auto manager = std::make_shared<LockalLevelsManager>();
    // Both paths have to be set before the run: the level file is read from the first, and the
    // result goes into the dev folder below the second.
    manager->setLevelFile(built);
    manager->setDataFolder(folder.path());
    ASSERT_TRUE(manager->loadLevelsFromLockal());

    const auto out = folder.path() / "dev" / "levels-reshuffled.xml";
    EXPECT_EQ(manager->outputFile(), out);
    const std::string text = readText(out);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "dev" / "levels-reshuffled.xml.part"));
    // Seven is the length of "</data>". The size is unsigned, so a shorter text would make the
    // subtraction below wrap around; the assertion stops the test first.
    ASSERT_GT(text.size(), 7u);
    EXPECT_EQ(text.rfind("</data>"), text.size() - 7) << "no line feed after the closing line";

    const auto source = LockalLevelsManager::decodeLevels(readText(built));
    std::string error;
    const auto file = LevelFile::parse(text, &error);
    ASSERT_TRUE(file) << error;
    ASSERT_EQ(file->size(), 301u);
    // Each written level is a level of 101 to 708 (found by its grid and time), none twice.
    std::multiset<std::pair<int, std::vector<std::vector<std::string>>>> pool;
    // A multiset is used because two source levels may share grid and time. The at() call throws
    // if the built file lacks one of these numbers.
    for (int n = 101; n <= 708; ++n)
        pool.insert({source.at(n)->treeStarTime, source.at(n)->tileMatrix});
    for (std::size_t i = 0; i < file->size(); ++i) {
        const auto decoded = file->decodeBuiltIn(i);
        ASSERT_TRUE(decoded.level) << decoded.error;
        EXPECT_EQ(decoded.level->num, 709 + static_cast<int>(i));
        EXPECT_EQ(decoded.level->version, 1);
        // Dividing by 60 undoes the decoder's factor, as the pool holds the times as they stand in
        // the file.
        const auto found = pool.find({decoded.level->treeStarTime / 60, decoded.level->tileMatrix});
        ASSERT_NE(found, pool.end()) << "level " << decoded.level->num;
        // Erasing by iterator takes out a single entry, so a level used twice finds no partner the
        // second time, while a true twin in the source stays available.
        pool.erase(found);
    }
    EXPECT_EQ(text.find("<level version=\"1\" num=\"709\" treeStarTime=\""),
              std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n").size());
}

TEST(LockalLevelsManager, AFailureIsReportedAndLeavesNoFile) {
    support::common::TempFolder folder("gf_reshuffle");
    struct Case {
        const char* name;
        std::string levelFileText;  // empty: no level file at all
        bool blockOutput;           // a plain file where the output folder must go
    };
    // The three cases fail at different stages: opening the input, parsing it, and making the
    // folder for the output.
    const Case cases[] = {{"no level file", "", false},
                          {"a broken level file", "<data><level num=", false},
                          {"the output folder cannot be made", packedFile(1, 800), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works in a folder named after it, so files left by one case cannot affect the
        // next.
        const auto dir = folder.path() / c.name;
        std::filesystem::create_directories(dir);
        const auto input = dir / "levels.xml";
        if (!c.levelFileText.empty())
            std::ofstream(input, std::ios::binary) << c.levelFileText;
        // A plain file called dev takes the name the output folder needs, so the folder cannot be
        // created although the levels themselves are good.
        if (c.blockOutput)
            std::ofstream(dir / "dev") << "in the way";
        LockalLevelsManager manager;
        manager.setLevelFile(input);
        manager.setDataFolder(dir);
        EXPECT_FALSE(manager.loadLevelsFromLockal());
        EXPECT_FALSE(std::filesystem::exists(dir / "dev" / "levels-reshuffled.xml"));
    }
}

}  // namespace
