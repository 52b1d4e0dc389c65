// The asset tools on small inputs of their own: the library writer and its check, the atlas
// packer and builder, including the clear failures on bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "AtlasBuilder.h"
#include "LibraryCheck.h"
#include "LibraryWriter.h"
#include "MaxRectsPacker.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own under the system's temporary directory, plus helpers that
// write input files into it. The helpers build on _dir, so they work only after SetUp has run.
class ArtToolsTest : public testing::Test {
protected:
    void SetUp() override {
        // A parameterised test is named "Test/case": keep it one folder, so TearDown removes
        // all of it.
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        // The process id keeps test programs that run at the same time out of each other's
        // folders, and the test name does the same for tests within one program.
        _dir =
            fs::temp_directory_path() / ("gf_art_tools_" + std::to_string(::getpid()) + "_" + name);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    fs::path write(const std::string& name, const std::string& text) {
        fs::path p = _dir / name;
        // The stream is a temporary, so the file is flushed and closed when this statement ends
        // and a tool can read it at once.
        std::ofstream(p) << text;
        return p;
    }
    // Describes a plain region (dot), a trimmed one (bar) and the four p_ pieces that the frame
    // macro uses. The drawn part of bar is 8 by 8 and sits 1 from the left and 2 from the top of a
    // 16 by 16 frame. No a.png is written, as the tests pass on just its name.
    fs::path atlasXml() {
        return write("a.xml",
                     "<TextureAtlas imagePath=\"a.png\">"
                     "<SubTexture name=\"dot\" x=\"2\" y=\"2\" width=\"10\" height=\"20\"/>"
                     "<SubTexture name=\"bar\" x=\"20\" y=\"2\" width=\"8\" height=\"8\" "
                     "frameX=\"-1\" frameY=\"-2\" frameWidth=\"16\" frameHeight=\"16\"/>"
                     "<SubTexture name=\"p_c\" x=\"0\" y=\"40\" width=\"10\" height=\"10\"/>"
                     "<SubTexture name=\"p_t\" x=\"0\" y=\"60\" width=\"4\" height=\"10\"/>"
                     "<SubTexture name=\"p_s\" x=\"0\" y=\"80\" width=\"10\" height=\"4\"/>"
                     "<SubTexture name=\"p_m\" x=\"0\" y=\"90\" width=\"4\" height=\"4\"/>"
                     "</TextureAtlas>");
    }
    // Returns the message that writeLibrary throws for a description, or an empty string when it
    // accepts it. Callers check for the empty string first, so that an accepted description is
    // reported as such.
    std::string failureOf(const std::string& description) {
        fs::path d = write("lib.lib", description);
        try {
            tools::library::writeLibrary(d.string(), atlasXml().string(), "a.png");
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }

    fs::path _dir;
};

// The movie refers to still before still is defined, so this also covers a reference to a later
// symbol.
TEST_F(ArtToolsTest, WriterLaysKeyFramesEndToEndAndResolvesSymbols) {
    fs::path d = write("lib.lib",
                       "library frameRate=24\n"
                       "movie spin\n  layer a\n    kf 3 ref=dot pivot=center label=go\n"
                       "    kf 2 ref=dot rot=90 tint=#FF0000 alpha=0.5\n"
                       "  layer b\n    kf 1 ref=still\n"
                       "static still\n  piece bar loc=4,5\n");
    auto doc = tools::library::writeLibrary(d.string(), atlasXml().string(), "a.png");
    tools::library::LibraryFacts facts;
    auto problems = tools::library::checkLibrary(
        doc, tools::library::readAtlasRegions(atlasXml().string()), &facts);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    // Layer a lasts 3 + 2 = 5 frames and layer b lasts 1, so the longer layer sets the length of
    // the movie.
    EXPECT_EQ(facts.movies["spin"].frames, 5);
    EXPECT_TRUE(facts.movies["spin"].labels.count("go"));
    EXPECT_TRUE(facts.movies["still"].isStatic);
    const auto& kfs = doc["movies"][0]["layers"][0]["keyframes"];
    // The description gives no at= here; the index follows from the 3 frames of the key frame
    // before it.
    EXPECT_EQ(kfs[1]["index"], 3);
    // The centre of the untrimmed frame; a rotation is two equal skews in radians.
    EXPECT_EQ(kfs[0]["pivot"], nlohmann::json::array({5, 10}));
    // 90 degrees is pi / 2, about 1.5708.
    EXPECT_NEAR(kfs[1]["skew"][0].get<double>(), 1.5708, 1e-4);
    EXPECT_EQ(kfs[1]["tintColor"], "#FF0000");
    EXPECT_EQ(kfs[0]["tintColor"], "0xFFFFFF");
    // This key frame was given neither a tint nor an alpha. The default tint is written out all
    // the same, while the default alpha is left out.
    EXPECT_FALSE(kfs[0].contains("alpha"));
    // Only the images that are shown become texture records.
    EXPECT_EQ(doc["textureGroups"][0]["atlases"][0]["textures"].size(), 2u);
}

TEST_F(ArtToolsTest, FrameMacroStretchesNineSlicesOverThePanel) {
    fs::path d = write("lib.lib", "library frameRate=30\nstatic panel\n  frame p size=100,50\n");
    auto doc = tools::library::writeLibrary(d.string(), atlasXml().string(), "a.png");
    const auto& layers = doc["movies"][0]["layers"];
    ASSERT_EQ(layers.size(), 10u);  // nine slices and the marker layer "static"
    EXPECT_EQ(layers[0]["keyframes"][0]["ref"], "p_m");
    // The 10 by 10 corners leave 80 by 30 of the 100 by 50 panel for the middle, and p_m is 4 by
    // 4, so the scales are 80 / 4 = 20 and 30 / 4 = 7.5.
    EXPECT_EQ(layers[0]["keyframes"][0]["scale"], nlohmann::json::array({20, 7.5}));
    // The last slice sits at the far corner of the panel. A scale of -1 on both axes mirrors it,
    // so that it reaches back into the panel from there.
    EXPECT_EQ(layers[8]["keyframes"][0]["loc"], nlohmann::json::array({100, 50}));
    EXPECT_EQ(layers[8]["keyframes"][0]["scale"], nlohmann::json::array({-1, -1}));
    EXPECT_EQ(layers[9]["name"], "static");
}

struct BadCase {
    // Also becomes the last part of the test's name, so it must be unique in its table and hold
    // just letters, digits or underscores.
    const char* what;
    const char* description;
    const char* expected;  // part of the message
};

class WriterFailures : public ArtToolsTest, public testing::WithParamInterface<BadCase> {};

TEST_P(WriterFailures, NameTheFileLineAndEntry) {
    std::string msg = failureOf(GetParam().description);
    ASSERT_FALSE(msg.empty());
    // The colon belongs to the position that follows the file name. The line number after it is
    // not compared here.
    EXPECT_NE(msg.find("lib.lib:"), std::string::npos) << msg;
    EXPECT_NE(msg.find(GetParam().expected), std::string::npos) << msg;
}

// In the gap case the first key frame covers frames 0 and 1, so the next one has to start at 2,
// and at=3 would leave frame 2 empty. The frame case uses the prefix q, for which atlasXml has no
// pieces.
INSTANTIATE_TEST_SUITE_P(
    Art, WriterFailures,
    testing::Values(
        BadCase{"unknown", "library frameRate=30\nstatic s\n  piece nothing\n",
                "unknown symbol 'nothing'"},
        BadCase{"gap",
                "library frameRate=30\nmovie m\n  layer a\n    kf 2 ref=dot\n"
                "    kf 2 at=3 ref=dot\n",
                "at=3"},
        BadCase{"zero", "library frameRate=30\nmovie m\n  layer a\n    kf 0 ref=dot\n",
                "at least one frame"},
        BadCase{"tint", "library frameRate=30\nstatic s\n  piece dot tint=red\n", "#RRGGBB"},
        BadCase{"key", "library frameRate=30\nstatic s\n  piece dot colour=1\n",
                "unknown key 'colour'"},
        BadCase{"frame", "library frameRate=30\nstatic s\n  frame q size=10,10\n",
                "no region 'q_c'"},
        BadCase{"twice", "library frameRate=30\nstatic s\n  piece dot\nstatic s\n  piece dot\n",
                "defined twice"},
        BadCase{"rate", "static s\n  piece dot\n", "frameRate"}),
    [](const auto& info) { return std::string(info.param.what); });

struct CheckCase {
    const char* what;
    const char* json;
    const char* expected;
};

// Needs no folder: the JSON is parsed from memory and the atlas is a table built in the test.
class CheckFailures : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckFailures, ReportWhatTheReaderWouldRefuse) {
    // The table knows just dot, so the texture named gone and the reference to x in the cases
    // below find nothing.
    tools::library::RegionTable atlas{{"dot", {10, 10}}};
    auto problems = tools::library::checkLibrary(nlohmann::json::parse(GetParam().json), atlas);
    ASSERT_FALSE(problems.empty());
    // One document can have several problems, so the expected text may be in any of them, not just
    // the first.
    bool found = false;
    for (const auto& p : problems) {
        found = found || p.find(GetParam().expected) != std::string::npos;
    }
    EXPECT_TRUE(found) << problems.front();
}

// Each document is otherwise complete enough to reach the check it aims at. In the gap case the
// first key frame starts at 0 and lasts 2, so the second should start at 2 but says 3.
INSTANTIATE_TEST_SUITE_P(
    Art, CheckFailures,
    testing::Values(
        CheckCase{"md5", R"({"frameRate":30,"movies":[],"textureGroups":[]})",
                  "Required field 'md5'"},
        CheckCase{"texture",
                  R"({"frameRate":30,"md5":"","movies":[],"textureGroups":[{"scaleFactor":1,
                  "atlases":[{"file":"a.png","textures":[{"symbol":"gone","rect":[0,0,1,1],
                  "origin":[0,0],"tint_color":0}]}]}]})",
                  "gone no have texture"},
        CheckCase{"gap",
                  R"({"frameRate":30,"md5":"","textureGroups":[],"movies":[{"id":"m","layers":
                  [{"name":"a","keyframes":[{"index":0,"duration":2},{"index":3,"duration":1}]}]}]})",
                  "should start at 2"},
        CheckCase{"empty",
                  R"({"frameRate":30,"md5":"","textureGroups":[],"movies":[{"id":"m","layers":
                  [{"name":"a","keyframes":[]}]}]})",
                  "Orrin: no keyframes at m movie at layer a"},
        CheckCase{"ref",
                  R"({"frameRate":30,"md5":"","textureGroups":[],"movies":[{"id":"m","layers":
                  [{"name":"a","keyframes":[{"index":0,"duration":1,"ref":"x"}]}]}]})",
                  "No such id 'x'"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(ArtPacker, PlacesRectanglesWithoutOverlapUntilThePageIsFull) {
    tools::atlas::MaxRectsPacker packer(256, 256);
    // A fixed seed repeats the same number sequence on each run, so a failure can be reproduced.
    std::mt19937 rnd(7);
    std::vector<tools::atlas::PackRect> placed;
    // The sides run from 4 to 43, about 23.5 on average, so 200 rectangles need roughly 110,000
    // units of area. The page has 65,536, so refusals are expected along the way.
    for (int i = 0; i < 200; ++i) {
        auto r = packer.insert(int(rnd() % 40) + 4, int(rnd() % 40) + 4);
        // A refusal does not end the loop, because a smaller rectangle may still fit into a gap.
        if (!r) {
            continue;
        }
        EXPECT_LE(r->x + r->width, 256);
        EXPECT_LE(r->y + r->height, 256);
        for (const auto& o : placed) {
            // Two rectangles overlap when their spans cross on both axes. The strict comparisons
            // let edges touch: one that ends at x = 10 and one that starts there do not overlap.
            bool overlap = r->x < o.x + o.width && o.x < r->x + r->width && r->y < o.y + o.height &&
                           o.y < r->y + r->height;
            ASSERT_FALSE(overlap);
        }
        placed.push_back(*r);
    }
    // Without a minimum count, a packer that refused everything would pass the checks in the loop.
    EXPECT_GT(placed.size(), 30u);
    // 257 is larger than either side of the page, so this has to be refused however much room is
    // left.
    EXPECT_FALSE(packer.insert(257, 1).has_value());
}

TEST_F(ArtToolsTest, AtlasBuilderTrimsAndPacks) {
    write("box.svg",
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
          "<rect x=\"8\" y=\"4\" width=\"16\" height=\"8\" fill=\"#fff\"/></svg>");
    write("full.svg",
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"12\" height=\"12\">"
          "<rect width=\"12\" height=\"12\" fill=\"#f00\"/></svg>");
    fs::path list =
        write("t.atlas", "region box " + (_dir / "box.svg").string() + "\n" + "region full " +
                             (_dir / "full.svg").string() + " # digest\n");
    // The SVG sizes count for factor 4: the 40 wide box keeps a frame of 40 pixels here and gets
    // one of 20 with factor 2 below.
    tools::atlas::AtlasBuilder b(list.string(), 4);
    b.build(2048, 2);
    ASSERT_EQ(b.regions().size(), 2u);
    const auto& box = b.regions()[0];
    EXPECT_TRUE(box.trimmed);
    EXPECT_EQ(box.picture.width, 16);
    EXPECT_EQ(box.picture.height, 8);
    // The frame offset is the negated empty margin. The rectangle starts at (8, 4), so the frame
    // starts at (-8, -4) as seen from the drawn part.
    EXPECT_EQ(box.frameX, -8);
    EXPECT_EQ(box.frameY, -4);
    EXPECT_EQ(box.frameWidth, 40);
    // The red rectangle fills its whole picture, so there is no margin to cut.
    EXPECT_FALSE(b.regions()[1].trimmed);
    tools::atlas::AtlasBuilder half(list.string(), 2);
    half.build(2048, 1);
    EXPECT_EQ(half.regions()[0].frameWidth, 20);
    EXPECT_EQ(half.regions()[0].picture.width, 8);
}

TEST_F(ArtToolsTest, AtlasBuilderNamesTheBrokenSvgAndItsEntry) {
    write("bad.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect");
    fs::path list = write("t.atlas", "region good_name " + (_dir / "bad.svg").string() + "\n");
    tools::atlas::AtlasBuilder b(list.string(), 4);
    try {
        b.build(2048, 1);
        // FAIL() records the failure and returns from the test, so the catch block below does not
        // take it for the expected exception.
        FAIL() << "a broken SVG was accepted";
    } catch (const std::exception& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("t.atlas:1"), std::string::npos) << m;
        EXPECT_NE(m.find("good_name"), std::string::npos) << m;
        EXPECT_NE(m.find("bad.svg"), std::string::npos) << m;
    }
}

TEST_F(ArtToolsTest, AtlasBuilderRefusesWhatDoesNotFitOnePage) {
    write("big.svg",
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"300\">"
          "<rect width=\"300\" height=\"300\" fill=\"#fff\"/></svg>");
    fs::path list = write("t.atlas", "region big " + (_dir / "big.svg").string() + "\n");
    tools::atlas::AtlasBuilder b(list.string(), 4);
    // The picture is filled to its edges, so trimming cannot bring its 300 pixels under the page
    // size of 256.
    EXPECT_THROW(b.build(256, 1), std::runtime_error);
}

TEST_F(ArtToolsTest, AtlasListRejectsDuplicateNames) {
    fs::path list = write("t.atlas", "region a x.svg\nregion a y.svg\n");
    // The throw is expected from the constructor, while the list is read and before build is
    // called.
    EXPECT_THROW(tools::atlas::AtlasBuilder(list.string(), 4), std::runtime_error);
}

struct TableCase {
    const char* what;
    const char* table;
    const char* expected;
};

class GeneratorFailures : public ArtToolsTest, public testing::WithParamInterface<TableCase> {};

// The SVG generator refuses a bad table line with the file, the line and the entry.
TEST_P(GeneratorFailures, NameTheTableLine) {
    // The bad table goes into a source folder of its own, so it is the one table there for the
    // generator to read.
    fs::path src = _dir / "src";
    fs::create_directories(src);
    std::ofstream(src / "bad.regions") << GetParam().table;
    fs::path log = _dir / "log.txt";
    // Error output is sent to the log as well, so the message is found whichever stream the script
    // writes it to.
    std::string cmd = "python3 " + std::string(GF_SOURCE_DIR) + "/tools/art/gen_art.py --src " +
                      src.string() + " --out " + (_dir / "out").string() +
                      " --font4 f4.png --font2 f2.png > " + log.string() + " 2>&1";
    EXPECT_NE(std::system(cmd.c_str()), 0);
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("bad.regions:2"), std::string::npos) << text;
    EXPECT_NE(text.find(GetParam().expected), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Art, GeneratorFailures,
    testing::Values(
        TableCase{"template", "atlas a folder=a\nthing 10 10 nosuch\n",
                  "unknown template 'nosuch'"},
        TableCase{"size", "atlas a folder=a\nthing ten 10 solid\n", "numbers"},
        TableCase{"param", "atlas a folder=a\nflagX 10 10 flag kind=XX\n", "region flagX"},
        TableCase{"flag", "atlas a folder=a\nthing 10 10 solid shiny\n", "unknown flag 'shiny'"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
