/*
 * Exercises LevelsDecodingManager and LevelFile from XML text to level record, on four sources: a
 * packed file, a newer cached file, server answers and the built level file. Most tests write XML
 * into a temporary application folder, call createLevelDataFromXML to choose and parse a file,
 * then ask decodeSingleLevelFromXML for one level. The first number of a 1 x 2 grid is fixed and
 * the second acts as a mark, so an assertion on tileMatrix[0][1] shows which file served the
 * record. The newer file, the folder and the backend address are shared state, so they are set
 * before the call that reads them and reset between tests. Server answers go in through
 * onServerAnswer directly, and one test sends them over a local HTTP server.
 */
#include "project/managers/LevelsDecodingManager.h"

#include "platform/core/Workers.h"
#include "project/managers/PackedLevelsAhead.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "DIZeroroRezor.h"
#include "platform/assets/AssetPaths.h"
#include "platform/device/Lifecycle.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/HttpClient.h"
#include "project/app/Application.h"
#include "project/config/BackendSettings.h"
#include "project/config/GamePlayConfig.h"
#include "project/data/AppData.h"
#include "project/data/AppDataFixture.h"
#include "project/managers/endlessLevels/EndlessLevelsLocalData.h"
#include "project/managers/LevelFile.h"
#include "support/device/TempFolder.h"
#include "support/net/TestHttpServer.h"
#include "platform/core/ServiceContext.h"

namespace {

using project::managers::LevelFile;
using project::managers::LevelsDecodingManager;
using Grid = std::vector<std::vector<std::string>>;

// Time and version are passed as text rather than numbers so that a test can write values a number
// could not hold, such as "nan", "v2" or "99999999999". The matrix goes in verbatim, line feeds
// included.
std::string level(int num, const std::string& matrix, const std::string& seconds = "70",
                  const std::string& version = "1") {
    return "  <level version=\"" + version + "\" num=\"" + std::to_string(num) +
           "\" treeStarTime=\"" + seconds + "\" matrix=\"" + matrix + "\"/>\n";
}
std::string file(const std::string& levels) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n" + levels + "</data>\n";
}
// Levels first..last, each a 1 x 2 grid whose second code tells the file apart.
std::string levels(int first, int last, int mark, int skip = -1) {
    // Code 2 comes first because the newer file's entry [1, 1] is passed over for want of a
    // layered cell, while [2, mark] is served. The mark has to stay within the code range too: 11
    // is refused. The default skip of -1 matches no level, so nothing is left out.
    std::string out;
    for (int n = first; n <= last; ++n)
        if (n != skip)
            out += level(n, "[2, " + std::to_string(mark) + "]");
    return out;
}

class Decoder : public ::testing::Test {
protected:
    // The assets folder has to exist before writePacked runs, since an output stream creates a
    // file but not its parent directories. The services are reset first, so that each test starts
    // without a newer file or settings from the one before.
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        platform::assets::AssetPaths::setApplicationDirectory(folder.path());
        std::filesystem::create_directories(folder.path() / "assets");
    }
    void TearDown() override {
        platform::core::ServiceContext::resetForTests();
    }
    // The stream is a temporary, so it is closed at the end of the statement and the text is on
    // disk before a decoder reads it. Writing again replaces the whole file.
    void writePacked(const std::string& text) {
        std::ofstream(folder.path() / LevelsDecodingManager::PACKED_FILE) << text;
    }
    // Replaces the source of the level count with a fixed number, captured by value so that it
    // outlives this call. The count matters when a newer file is judged: one that lacks the level
    // with that number is not used.
    LevelsDecodingManager decoderWithCount(int count) {
        LevelsDecodingManager d;
        d.currentLevelCount = [count] { return count; };
        return d;
    }
    // Constructed before SetUp runs, so its path is already there when the application directory
    // is set to it.
    support::device::TempFolder folder;
};

// The built-in grid form is lenient about cells but strict about shape and range. In "[1, x, 1.5,
// ]" the three unreadable cells, the empty one after the last comma included, become "0" and the
// row keeps its width of four. Ragged rows, an unclosed bracket or a number outside the range
// refuse the whole grid.
TEST_F(Decoder, MatrixForms) {
    struct Case {
        const char* name;
        std::string matrix;
        std::optional<Grid> grid;
    };
    const Case cases[] = {
        {"three rows", "[0, 1, 1, 0],\n[1, 2, 3, 1],\n[6, 4, 5, 8]",
         Grid{{"0", "1", "1", "0"}, {"1", "2", "3", "1"}, {"6", "4", "5", "8"}}},
        {"one row through its closing bracket", "[1, 2, 3]", Grid{{"1", "2", "3"}}},
        {"folded line feeds", "[1, 2], [3, 4]", Grid{{"1", "2"}, {"3", "4"}}},
        {"carriage returns", "[1, 2],\r\n[3, 4]", Grid{{"1", "2"}, {"3", "4"}}},
        {"non-numbers are holes", "[1, x, 1.5, ]", Grid{{"1", "0", "0", "0"}}},
        {"ragged rows", "[1, 1, 1],\n[1, 1]", std::nullopt},
        {"no rows", "", std::nullopt},
        {"unclosed row", "[1, 1", std::nullopt},
        {"code out of range", "[1, 11]", std::nullopt},
        {"negative code", "[1, -1]", std::nullopt},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto grid = LevelFile::parseMatrix(c.matrix, &error);
        EXPECT_EQ(grid, c.grid) << c.name;
        // A refusal has to explain itself, because decoding passes the reason on to its caller.
        if (!c.grid) {
            EXPECT_FALSE(error.empty()) << c.name;
        }
    }
    // One code plus sixteen more make a row of 17, which is too wide. The call also shows that the
    // error argument may be left out.
    std::string wide = "[1";
    for (int k = 0; k < 16; ++k)
        wide += ", 1";
    EXPECT_FALSE(LevelFile::parseMatrix(wide + "]"));
    // Seventeen rows of one code each are too tall. The comma after the last row is not what
    // refuses them: the limit applies to rows as it does to columns.
    std::string tall;
    for (int k = 0; k < 17; ++k)
        tall += "[1],\n";
    EXPECT_FALSE(LevelFile::parseMatrix(tall));
}

// Refusal happens in two stages. A file that is well-formed XML parses even when an entry in it is
// unusable, and the entry is refused only when it is decoded, with an error that names the
// attribute or row at fault. Broken XML, empty text or a text over the size limit gives no file
// object at all.
TEST_F(Decoder, MalformedLevelsAreRefusedWithTheReason) {
    struct Case {
        const char* name;
        std::string entry;
        const char* reason;
    };
    const Case cases[] = {
        {"missing num", "<level version=\"1\" treeStarTime=\"70\" matrix=\"[1]\"/>", "num"},
        {"missing matrix", "<level version=\"1\" num=\"1\" treeStarTime=\"70\"/>", "matrix"},
        {"missing time", "<level version=\"1\" num=\"1\" matrix=\"[1]\"/>", "treeStarTime"},
        {"time too long", level(1, "[1]", "901"), "treeStarTime"},
        {"time that would overflow", level(1, "[1]", "99999999999"), "treeStarTime"},
        {"time not a number", level(1, "[1]", "nan"), "treeStarTime"},
        {"time too short", level(1, "[1]", "1"), "treeStarTime"},
        {"uneven rows", level(1, "[1, 1],\n[1]"), "row 1"},
        {"version not a number", level(1, "[1]", "70", "v2"), "version"},
    };
    for (const auto& c : cases) {
        auto f = LevelFile::parse(file(c.entry));
        ASSERT_TRUE(f) << c.name;
        // Decoding goes by position in the file, not by level number, which is why an entry
        // without num can still be reached here.
        const auto decoded = f->decodeBuiltIn(0);
        EXPECT_EQ(decoded.level, nullptr) << c.name;
        EXPECT_NE(decoded.error.find(c.reason), std::string::npos) << c.name << ": " << decoded.error;
    }
    EXPECT_EQ(LevelFile::parse("<data><level"), nullptr);
    EXPECT_EQ(LevelFile::parse(""), nullptr);
    // One byte over MAX_FILE_BYTES, the smallest text that exceeds the limit.
    EXPECT_EQ(LevelFile::parse(std::string(LevelFile::MAX_FILE_BYTES + 1, ' ')), nullptr);
}

// The fraction is dropped before multiplying: 70.9 becomes 70, then 70 * 60 = 4200, where
// multiplying first would give 4254. The 900 seconds are accepted and give 54000, while 901 is
// refused in the test above.
TEST_F(Decoder, TicksAreSixtyTimesTheWholeSeconds) {
    auto f = LevelFile::parse(file(level(1, "[1]", "70") + level(2, "[1]", "70.9") +
                                   level(3, "[1]", "900")));
    EXPECT_EQ(f->decodeBuiltIn(0).level->treeStarTime, 4200);
    EXPECT_EQ(f->decodeBuiltIn(1).level->treeStarTime, 4200);
    EXPECT_EQ(f->decodeBuiltIn(2).level->treeStarTime, 54000);
}

TEST_F(Decoder, TheSearchFindsLevelsAcrossGapsAndOutOfOrder) {
    // Levels 1 to 19 take positions 0 to 18, levels 21 to 40 take 19 to 38 because of the gap, and
    // level 20 comes last at 39. Up to the gap a level sits at num - 1, after it at num - 2, so a
    // lookup cannot rely on the number alone.
    std::string text = levels(1, 40, 1, 20);
    text += level(20, "[2, 1]");  // at the end, out of order
    auto f = LevelFile::parse(file(text));
    EXPECT_EQ(f->findPosition(1, 40), 0u);
    EXPECT_EQ(f->findPosition(19, 40), 18u);
    EXPECT_EQ(f->findPosition(21, 40), 19u);  // one step back over the gap
    EXPECT_EQ(f->findPosition(40, 40), 38u);
    EXPECT_EQ(f->findPosition(20, 40), 39u);  // only the scan finds it
    // Numbers outside the file, and any number in a file without entries, give no position rather
    // than the nearest one.
    EXPECT_EQ(f->findPosition(41, 40), std::nullopt);
    EXPECT_EQ(f->findPosition(0, 40), std::nullopt);
    EXPECT_EQ(LevelFile::parse(file(""))->findPosition(1, 40), std::nullopt);
}

// The decoder keeps the last record it decoded. Asking for 17 twice gives the same object; asking
// for 18 displaces it, so the next request for 17 decodes anew into a different object with an
// equal grid.
TEST_F(Decoder, TheOneEntryCache) {
    writePacked(file(levels(1, 30, 1)));
    auto d = decoderWithCount(30);
    d.createLevelDataFromXML();
    ASSERT_TRUE(d.isLoaded());
    const auto a = d.decodeSingleLevelFromXML(17);
    EXPECT_EQ(d.decodeSingleLevelFromXML(17), a);
    const auto b = d.decodeSingleLevelFromXML(18);
    // The first record is still held through a, so the new one cannot happen to get the same
    // address and the inequality below is reliable.
    const auto again = d.decodeSingleLevelFromXML(17);
    EXPECT_NE(again, a);
    EXPECT_EQ(again->tileMatrix, a->tileMatrix);
    EXPECT_NE(b, nullptr);
}

// The packed file carries mark 1 and the newer one mark 2. The newer file has to pass as a whole
// first, by parsing, holding the level numbered by the count and having enough entries. After that
// each level is judged singly, and a missing or refused entry falls back to the packed file
// without giving up the rest of the newer one.
TEST_F(Decoder, TheChoiceOfTheNewerFile) {
    struct Case {
        const char* name;
        std::string newer;  // empty: none
        int count;
        int level;
        std::string mark;  // which file served it ("" none)
    };
    // Numbers are chosen so that one rule decides at a time. Levels 1 to 31 without 12 are 30
    // entries, enough for a count of 30, so only level 12 falls back and 13 still comes from the
    // newer file. Levels 20 to 30 do include level 30 but are just 11 entries, so even level 25,
    // which they hold, comes from the packed file.
    const Case cases[] = {
        {"no newer file", "", 30, 5, "1"},
        {"newer with the last level", file(levels(1, 30, 2)), 30, 5, "2"},
        {"newer without the level count's level", file(levels(1, 30, 2)), 31, 5, "1"},
        {"newer missing level 12", file(levels(1, 31, 2, 12)), 30, 12, "1"},
        {"newer missing level 12 serves the others", file(levels(1, 31, 2, 12)), 30, 13, "2"},
        {"newer with fewer entries serves nothing", file(levels(20, 30, 2)), 30, 25, "1"},
        {"newer that does not parse", "<data><level num=", 30, 5, "1"},
        {"newer entry that breaks the limits",
         file(levels(1, 4, 2) + level(5, "[2, 11]") + levels(6, 30, 2)), 30, 5, "1"},
        {"newer entry without a layered cell",
         file(levels(1, 4, 2) + level(5, "[1, 1]") + levels(6, 30, 2)), 30, 5, "1"},
        {"level in neither file", file(levels(1, 30, 2)), 30, 35, ""},
    };
    for (const auto& c : cases) {
        writePacked(file(levels(1, 31, 1)));
        // Drops the newer file of the previous case; otherwise the case without one would still
        // find it.
        platform::core::ServiceContext::reset<DIZeroroRezor>();
        if (!c.newer.empty())
            DIZeroroRezor::setCachedLevelsXML(c.newer);
        // Each case gets a new decoder, created after the newer file is in place, because the
        // choice is made in createLevelDataFromXML and then kept.
        auto d = decoderWithCount(c.count);
        d.createLevelDataFromXML();
        const auto record = d.decodeSingleLevelFromXML(c.level);
        if (c.mark.empty()) {
            EXPECT_EQ(record, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(record, nullptr) << c.name;
        EXPECT_EQ(record->num, c.level) << c.name;
        EXPECT_EQ(record->tileMatrix[0][1], c.mark) << c.name;
    }
}

// Calling createLevelDataFromXML again does not by itself reconsider the file. Text cached with
// false as second argument is ignored by a decoder that already holds a file; the same text cached
// with true makes the next call switch.
TEST_F(Decoder, TheFileIsChosenOnceUnlessANewerOneArrives) {
    writePacked(file(levels(1, 30, 1)));
    auto d = decoderWithCount(30);
    d.createLevelDataFromXML();
    EXPECT_FALSE(d.holdsNewerFile());
    // Besides checking the mark, this puts level 3 into the one-entry cache, so that the last
    // lookup of the test would return the old record if the switch had left the cache alone.
    EXPECT_EQ(d.decodeSingleLevelFromXML(3)->tileMatrix[0][1], "1");
    DIZeroroRezor::setCachedLevelsXML(file(levels(1, 30, 2)), false);
    d.createLevelDataFromXML();
    EXPECT_FALSE(d.holdsNewerFile()) << "no newer file reported since";
    DIZeroroRezor::setCachedLevelsXML(file(levels(1, 30, 2)), true);
    d.createLevelDataFromXML();
    EXPECT_TRUE(d.holdsNewerFile());
    // The cache went with the old file.
    EXPECT_EQ(d.decodeSingleLevelFromXML(3)->tileMatrix[0][1], "2");
}

// The packed file parsed while the window opened is the one the decoder holds: a change to the
// file since is not read. A start for another application folder is not taken.
TEST_F(Decoder, ThePackedFileParsedAheadIsTheOneHeld) {
    struct Case {
        const char* name;
        bool sameFolder;
        const char* mark;  // the second code of level 3 the decoder must give
    } cases[] = {{"the same file", true, "1"}, {"another folder's file", false, "2"}};
    // In the first case the parse ahead sees mark 1, and the decoder gives 1 although the file
    // says 2 by then. In the second the parse ahead ran for the other folder, so the decoder reads
    // its own file and gives 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::device::TempFolder other;
        std::filesystem::create_directories(other.path() / "assets");
        writePacked(file(levels(1, 30, 1)));
        if (!c.sameFolder)
            platform::assets::AssetPaths::setApplicationDirectory(other.path());
        project::managers::PackedLevelsAhead::start();
        // Waits for the parse, as the game's end does.
        platform::core::Workers::stopAll();
        // The stopped workers are replaced, so that the next case can start its parse on a new
        // instance.
        platform::core::ServiceContext::reset<platform::core::Workers>();
        // Back to the fixture's folder before the decoder is made: whether the parsed file is
        // taken depends on the folder in force at that moment. The rewrite that follows has to
        // come after the wait, or the parse might read the new text.
        platform::assets::AssetPaths::setApplicationDirectory(folder.path());
        writePacked(file(levels(1, 30, 2)));
        auto d = decoderWithCount(30);
        d.createLevelDataFromXML();
        ASSERT_TRUE(d.isLoaded());
        EXPECT_EQ(d.decodeSingleLevelFromXML(3)->tileMatrix[0][1], c.mark);
        // Taken once: a second decoder reads the file as it is now.
        auto e = decoderWithCount(30);
        e.createLevelDataFromXML();
        EXPECT_EQ(e.decodeSingleLevelFromXML(3)->tileMatrix[0][1], "2");
    }
}

// A missing file and one that is not XML end alike: not loaded, and lookups return null instead of
// failing. A failed loadFromText reports false and leaves the decoder unloaded.
TEST_F(Decoder, WithoutAUsableFileNothingIsLoaded) {
    auto d = decoderWithCount(30);
    d.createLevelDataFromXML();
    EXPECT_FALSE(d.isLoaded());
    EXPECT_EQ(d.decodeSingleLevelFromXML(1), nullptr);
    writePacked("not xml at all <");
    auto e = decoderWithCount(30);
    e.createLevelDataFromXML();
    EXPECT_FALSE(e.isLoaded());
    EXPECT_FALSE(e.loadFromText("<data"));
    EXPECT_FALSE(e.isLoaded());
}

// The packed file is the last resort, so a level refused there has no substitute. Level 3 has
// uneven rows and level 4 a time far over the limit, yet level 2 of the same file still decodes.
TEST_F(Decoder, ALevelRefusedInThePackedFileGivesNoRecord) {
    writePacked(file(levels(1, 2, 1) + level(3, "[1, 1],\n[1]") + level(4, "[1]", "100000")));
    auto d = decoderWithCount(4);
    d.createLevelDataFromXML();
    EXPECT_NE(d.decodeSingleLevelFromXML(2), nullptr);
    EXPECT_EQ(d.decodeSingleLevelFromXML(3), nullptr);
    EXPECT_EQ(d.decodeSingleLevelFromXML(4), nullptr);
}

// Development server -----------------------------------------------------------------------------
const char* const SERVER_LIST = R"(<answer status="ok" count="12">
  <levelVal levelId="501" author="ann"><level num="7" version="3" treeStarTime="80">
    <row>1,2,3</row><row>0,40,33</row></level></levelVal>
  <levelVal levelId="502" author="bo"><level num="8" colorCount="0" treeStarTime="60" moves="0" score="200">
	<row>1,1</row>
</level></levelVal>
</answer>)";

// Once a server list is held, lookups go by levelId and no longer by level number. Hence 501 finds
// the entry whose num is 7, and 5 gives null although the packed file has a level 5. An answer
// with an error or a count of 0 leaves the decoder without a list.
TEST_F(Decoder, ServerListsAnswerEveryLookupInTheServerForm) {
    writePacked(file(levels(1, 30, 1)));
    auto d = decoderWithCount(30);
    d.createLevelDataFromXML();
    std::vector<int> counts;
    int empties = 0;
    // The event has two forms: with a 32-bit count when a list arrived, without one when there was
    // nothing to list. They are told apart by the pointer form of any_cast, which gives null on
    // another type instead of throwing.
    d.levelAreLoadedEvent->addListener(
        [&](const orrinFramework::util::EventSender::Sender&, const std::any& arg) {
            if (const auto* n = std::any_cast<std::int32_t>(&arg))
                counts.push_back(*n);
            else
                ++empties;
        });
    d.onServerAnswer(R"(<answer status="error" count="0"/>)");
    EXPECT_FALSE(d.holdsServerList());
    d.onServerAnswer(R"(<answer status="ok" count="0"/>)");
    EXPECT_EQ(empties, 1);
    EXPECT_FALSE(d.holdsServerList());
    d.onServerAnswer(SERVER_LIST);
    EXPECT_TRUE(d.holdsServerList());
    // The number comes from the count attribute of the answer, 12, not from the two entries it
    // carries.
    EXPECT_EQ(counts, (std::vector<int>{12}));
    // Positions count from zero, so 1 is the second entry, and the result is its levelId rather
    // than its num.
    EXPECT_EQ(d.getLevelIdentificatorByXMLPosition(1), 502);
    const auto r = d.decodeSingleLevelFromXML(501);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->num, 7);
    // Server times are taken as they stand: 80 remains 80, whereas the same value in a built-in
    // file would become 4800.
    EXPECT_EQ(r->treeStarTime, 80);
    EXPECT_EQ(r->serverID, 501);
    EXPECT_EQ(r->author, "ann");
    EXPECT_EQ(r->xmlPosition, 0);
    EXPECT_EQ(r->version, 3);
    // The server form has its own range of codes. 40 and 33 are accepted here, while the built-in
    // form already refuses 11.
    EXPECT_EQ(r->tileMatrix, (Grid{{"1", "2", "3"}, {"0", "40", "33"}}));
    EXPECT_NE(d.decodeSingleLevelFromXML(501), r) << "server records are not kept";
    EXPECT_EQ(d.decodeSingleLevelFromXML(5), nullptr);
    // The editor's own form carries no version.
    const auto saved = d.decodeSingleLevelFromXML(502);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->version, 0);
    EXPECT_EQ(saved->num, 8);
    EXPECT_EQ(saved->tileMatrix, (Grid{{"1", "1"}}));
    // The score the editor wrote comes back with it; a level without one has 0.
    EXPECT_EQ(saved->score, 200);
    EXPECT_EQ(r->score, 0);
}

// The editor's three-star score is read back when it is a whole number from 0 up; any other
// value reads as 0 and leaves the entry usable.
TEST_F(Decoder, AServerLevelsScoreIsReadBackWhenItIsAWholeNumber) {
    // The last two cases lie on either side of the largest signed 32-bit value: 2147483647 is
    // kept, and one more reads as 0 instead of wrapping to a negative score.
    const std::pair<const char*, int> cases[] = {
        {R"( score="5000")", 5000},
        {R"( score="0")", 0},
        {"", 0},
        {R"( score="x")", 0},
        {R"( score="-200")", 0},
        {R"( score="1.5")", 0},
        {R"( score="2147483647")", 2147483647},
        {R"( score="2147483648")", 0},
    };
    for (const auto& [attribute, score] : cases) {
        SCOPED_TRACE(attribute);
        writePacked(file(levels(1, 3, 1)));
        auto d = decoderWithCount(3);
        d.createLevelDataFromXML();
        d.onServerAnswer(std::string(R"(<answer status="ok" count="1">)") +
                         R"(<levelVal levelId="9" author="a"><level num="2" treeStarTime="60")" +
                         attribute + "><row>1</row></level></levelVal></answer>");
        const auto r = d.decodeSingleLevelFromXML(9);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->score, score);
    }
}

// A server level is outside input: an entry whose grid is ragged or holds a code no reader knows
// gives no record, while the other entries of the page stay usable.
TEST_F(Decoder, ServerEntriesOutsideTheCodeTableAreSkipped) {
    // Unlike the built-in form, which turns an unreadable cell into a hole, the server form
    // refuses the whole grid for "x", "1.5" or an empty cell after a comma. Spaces and a leading
    // zero are tolerated and normalised, so " 1 , 07 " gives "1" and "7". The accepted codes have
    // gaps: 16 and 32 pass, 17 and 41 do not.
    const std::pair<const char*, std::optional<Grid>> cases[] = {
        {"<row>0,16,32,34,40</row>", Grid{{"0", "16", "32", "34", "40"}}},
        {"<row> 1 , 07 </row>", Grid{{"1", "7"}}},
        {"<row>1,2</row><row>1</row>", std::nullopt},
        {"<row>1,x</row>", std::nullopt},
        {"<row>1,17</row>", std::nullopt},
        {"<row>1,41</row>", std::nullopt},
        {"<row>1,-1</row>", std::nullopt},
        {"<row>1,1.5</row>", std::nullopt},
        {"<row>1,</row>", std::nullopt},
        {"<row>99999999999</row>", std::nullopt},
        {"<row>1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1</row>", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [rows, grid] : cases) {
        SCOPED_TRACE(rows);
        // No packed file and no level count are set: a server list is enough for lookups by
        // itself. The status "success" is accepted here just as "ok" is elsewhere.
        LevelsDecodingManager d;
        d.onServerAnswer(std::string(R"(<answer status="success" count="2">)") +
                         R"(<levelVal levelId="1" author="a"><level num="3" treeStarTime="60">)" +
                         rows + "</level></levelVal>" +
                         R"(<levelVal levelId="2" author="a"><level num="4" treeStarTime="60">)" +
                         "<row>1</row></level></levelVal></answer>");
        ASSERT_TRUE(d.holdsServerList());
        const auto r = d.decodeSingleLevelFromXML(1);
        EXPECT_EQ(r != nullptr, grid.has_value());
        if (r && grid) {
            EXPECT_EQ(r->tileMatrix, *grid);
        }
        // The second entry is valid in each case, so a null here would mean that one bad entry had
        // spoiled the page.
        EXPECT_NE(d.decodeSingleLevelFromXML(2), nullptr);
    }
}

TEST(DevServerAddress, OnlyHttpsOrLoopback) {
    // Plain http passes only when the host as a whole is a loopback name or address; a port or
    // path may follow. A longer host name that merely begins with the loopback address is refused,
    // as is one with a user part before it. With https another host will do, but it may not be
    // empty.
    const std::pair<const char*, bool> cases[] = {
        {"https://levels.example.org", true}, {"http://127.0.0.1:8080", true},
        {"http://localhost", true},           {"http://[::1]:90/x", true},
        {"http://example.org", false},        {"http://127.0.0.1.evil.org", false},
        {"http://user@127.0.0.1", false},     {"ftp://127.0.0.1", false},
        {"", false},                          {"https://", false},
    };
    for (const auto& [url, ok] : cases)
        EXPECT_EQ(LevelsDecodingManager::isAcceptableServerUrl(url), ok) << url;
}

// Sends real requests through the curl client to a local server and checks both halves of each:
// the type in the address and the remaining fields in the form body. An id of -1 asks for a page
// of the list (getAll), any other id used here for that single level (getOne).
TEST_F(Decoder, LoadLevelsFromDBPostsTheFormToTheDevelopmentServer) {
    // The form fields as the server read them, one map per request.
    std::mutex mutex;
    std::vector<std::multimap<std::string, std::string>> forms;
    support::net::TestHttpServer server([&](httplib::Server& s, support::net::TestHttpServer&) {
        s.Post("/dev/index.php", [&](const httplib::Request& req, httplib::Response& res) {
            std::multimap<std::string, std::string> form;
            for (const auto& [k, v] : req.params)
                form.emplace(k, v);
            {
                // The handler runs on a thread of the server while the test body reads the same
                // vector, so both sides take the mutex.
                std::lock_guard lock(mutex);
                forms.push_back(std::move(form));
            }
            res.set_content(SERVER_LIST, "text/xml");
        });
    });
    auto http = std::make_shared<platform::net::CurlHttpClient>();
    platform::net::HttpClient::setDevice(http);
    project::config::BackendSettings::setDevLevelsUrl("http://127.0.0.1:" +
                                                      std::to_string(server.port()));
    auto d = decoderWithCount(30);
    project::managers::DevServerAccess access{"123456789012", "t0ken"};
    // Captures access by reference, so that clearing the token further down takes effect on the
    // next request without setting the function again.
    d.serverAccess = [&access] { return access; };
    int loaded = 0;
    d.levelAreLoadedEvent->addListener([&] { ++loaded; });
    // Answers are delivered while the client is polled, so the test has to keep polling until the
    // event has fired often enough. It gives up after 1000 rounds of 5 ms, about five seconds plus
    // polling time, so a lost answer fails the count check instead of hanging.
    const auto waitFor = [&](int count) {
        for (int k = 0; k < 1000 && loaded < count; ++k) {
            http->poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    // One after the other, so that the server sees them in this order.
    d.loadLevelsFromDB(-1, 2);
    waitFor(1);
    d.loadLevelsFromDB(501);
    waitFor(2);
    EXPECT_EQ(loaded, 2);
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].path, "/dev/index.php");
    EXPECT_EQ(seen[0].params.find("type")->second, "getAll");
    // The form fields arrive beside the address variables.
    std::lock_guard lock(mutex);
    ASSERT_EQ(forms.size(), 2u);
    // An absent field yields "(none)", which keeps it distinct from a field sent with an empty
    // value. The request for a single level relies on this to show that gameId is not sent.
    const auto field = [&](std::size_t k, const char* name) {
        const auto it = forms[k].find(name);
        return it == forms[k].end() ? std::string("(none)") : it->second;
    };
    EXPECT_EQ(field(0, "action"), "levels");
    EXPECT_EQ(field(0, "gameId"), "123456789012");
    EXPECT_EQ(field(0, "pageNum"), "2");
    EXPECT_EQ(field(0, "isPrivate"), "0");
    EXPECT_EQ(seen[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[0].header("Authorization"), "Bearer t0ken");
    EXPECT_EQ(seen[1].params.find("type")->second, "getOne");
    EXPECT_EQ(field(1, "levelId"), "501");
    EXPECT_EQ(field(1, "gameId"), "(none)");
    EXPECT_EQ(seen[1].header("Authorization"), "Bearer t0ken");
    EXPECT_TRUE(d.holdsServerList());

    // Both a token and an address are needed before anything is sent. Each is removed in turn
    // while the other is present, and the number of requests seen by the server stays at two.
    access.token.clear();
    d.loadLevelsFromDB(-1, 1);
    http->poll();
    EXPECT_EQ(server.requests().size(), 2u) << "no token, no request";
    access.token = "t0ken";
    project::config::BackendSettings::setDevLevelsUrl("");
    d.loadLevelsFromDB();
    http->poll();
    EXPECT_EQ(server.requests().size(), 2u) << "no address, no request";
    // Settings and HTTP device are shared by the process, so they are put back for later tests.
    platform::core::ServiceContext::reset<project::config::BackendSettings>();
    platform::net::HttpClient::setDevice(nullptr);
}

// The save store's lookups reach the decoder, endless slots replaying their authored level.
class PackedLevelFile : public support::appdata::AppDataFixture {};

TEST_F(PackedLevelFile, EndlessSlotsReplayTheirAuthoredLevel) {
    // Works on the level file made by the build rather than on text written by the test, and skips
    // itself when that file has not been produced.
    const std::filesystem::path built = std::filesystem::path(GF_BINARY_DIR) / "assets";
    if (!std::filesystem::exists(built / "levels.xml"))
        GTEST_SKIP() << "the level file is not built";
    // The directory has to point at the build folder before the configuration is initialised,
    // since init loads the levels from there.
    platform::assets::AssetPaths::setApplicationDirectory(GF_BINARY_DIR);
    platform::core::ServiceContext::reset<DIZeroroRezor>();
    auto config = std::make_shared<project::config::GamePlayConfig>();
    config->init();
    project::app::Application::instance().gameConfig = config;
    auto data = start();
    ASSERT_TRUE(config->levels->isLoaded());
    EXPECT_EQ(config->levels->levelCount(), 4297u);
    // The file ends at level 4297, so 4298 is the first endless slot and takes the first extra
    // level, 17. The record it returns keeps its authored num, 17 and not 4298. Slot 4299 lies
    // past the maximum and gives null.
    data->endlessLevelsLocalData->setMaxLevelCount(4298);
    data->endlessLevelsLocalData->setExtraLevels({17});
    auto last = data->getLevelDataByNum(4297);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->num, 4297);
    auto slot = data->getLevelDataByNum(4298);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->num, 17);
    EXPECT_FALSE(data->getTileMatrixByNum(4298).empty());
    // Times are whole seconds multiplied by 60, so a remainder would mean that the conversion had
    // been skipped or done on a fraction.
    EXPECT_EQ(data->getTreeStarTimeByNum(1) % 60, 0);
    EXPECT_GT(data->getTreeStarTimeByNum(1), 0);
    EXPECT_EQ(data->getLevelDataByNum(4299), nullptr);
    platform::assets::AssetPaths::setApplicationDirectory({});
}

}  // namespace
