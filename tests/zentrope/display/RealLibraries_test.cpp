// The libraries the art pipeline generates build on their atlases at both scale factors, and
// every symbol of them can be made and played through.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/assets/PictureDecoder.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "support/common/MissingAsset.h"
#include "zentrope/display/LibraryImpl.h"
#include "zentrope/display/LibraryLoaderSeparetly.h"
#include "zentrope/display/Movie.h"
#include "zentrope/display/StaticMovie.h"

using namespace zentrope::display;
namespace fs = std::filesystem;

namespace {

// One library document and the atlas it is built on. Both paths are relative and are joined to the
// assets folder in the test, so a library and its atlas may lie in different folders.
struct Generated {
    const char* library;  // under assets/
    const char* atlas;    // under assets/{0}x/, without the extension
};

// Reads in binary mode, so picture bytes arrive unchanged. A file that cannot be opened gives an
// empty string and no error, so callers have to check existence themselves.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The parameter pairs a library with the scale factor whose atlas folder is used.
class RealLibrary : public testing::TestWithParam<std::tuple<Generated, int>> {};

}  // namespace

TEST_P(RealLibrary, BuildsAndEverySymbolPlays) {
    auto [g, factor] = GetParam();
    fs::path assets = fs::path(GF_BINARY_DIR) / "assets";
    fs::path libPath = assets / g.library;
    // Factor 4 with "common/common" gives assets/4x/common/common.xml. The library document is
    // shared by both factors; only the atlas changes.
    fs::path atlasXml = assets / (std::to_string(factor) + "x") / (std::string(g.atlas) + ".xml");
    if (!fs::exists(libPath) || !fs::exists(atlasXml))
        GF_MISSING_ASSET("not generated in this build: " << libPath << ", " << atlasXml);

    auto doc = nlohmann::json::parse(slurp(libPath));
    // The regions are what the build reads; a plain picture of the atlas's size stands in for
    // the decoded one.
    fs::path picture = atlasXml;
    // The picture lies beside the atlas under the same name, so only the extension is swapped.
    picture.replace_extension(".png");
    const std::string pictureText = slurp(picture);
    int width = 0, height = 0;
    bool isPng = false;
    ASSERT_TRUE(platform::assets::PictureDecoder::headerSize(
        std::vector<std::uint8_t>(pictureText.begin(), pictureText.end()), width, height, isPng))
        << picture;
    auto atlas = platform::display::TextureAtlas::create(
        platform::display::Texture::fromColor(width, height, 0xFFFFFF), slurp(atlasXml),
        atlasXml.string());
    std::shared_ptr<LibraryZentrope> lib;
    // The third argument is 1.0 for the 4x atlas and 0.5 for the 2x one. The divisor must stay a
    // floating number: 2 / 4 in integers would be 0.
    ASSERT_NO_THROW(lib = LibraryLoaderSeparetly::loadLibrary(&doc, atlas, factor / 4.0)->library())
        << libPath;
    // The lists of symbols are read through the implementation class. The cast is unchecked and
    // relies on the loader handing out a LibraryImpl.
    auto& impl = static_cast<LibraryImpl&>(*lib);
    EXPECT_FALSE(impl.imageSymbols().empty());

    for (const auto& id : impl.movieSymbols()) {
        std::shared_ptr<Movie> m;
        ASSERT_NO_THROW(m = lib->createMovie(id)) << id;
        EXPECT_GT(m->numFrames(), 0) << id;
        // Two steps more than there are frames: at 60 frames per second this runs past the last
        // frame and into the next cycle.
        for (int i = 0; i < m->numFrames() + 2; ++i)
            ASSERT_NO_THROW(m->advanceTime(1.0 / 60)) << id;
        m->dispose();
    }
    // Every piece of a static movie must fit its batch (one picture), or the picture lacks it.
    std::set<std::string> bakeable;
    // Images and static movies leave a piece in a batch. A key frame that shows an ordinary movie
    // is not counted below.
    for (const auto& id : impl.imageSymbols())
        bakeable.insert(id);
    for (const auto& id : impl.staticMovieSymbols())
        bakeable.insert(id);
    for (const auto& m : doc["movies"]) {
        if (!m.value("isStaticMovie", false))
            continue;
        std::string id = m["id"];
        // One piece is expected for each key frame with a bakeable symbol, over all layers. A
        // nested static movie counts as one, however many pieces it has itself.
        int pieces = 0;
        for (const auto& l : m["layers"])
            for (const auto& k : l["keyframes"])
                if (k.contains("ref") && bakeable.count(k["ref"].get<std::string>()))
                    ++pieces;
        std::shared_ptr<StaticMovie> s;
        ASSERT_NO_THROW(s = lib->createStaticMovie(id)) << id;
        // Needed beside the comparison below, which would also pass when both counts are 0.
        EXPECT_GT(s->numPieces(), 0) << id << " bakes no piece";
        EXPECT_EQ(s->numPieces(), pieces) << id << " leaves pieces out";
    }
    for (const auto& id : impl.imageSymbols())
        EXPECT_NE(lib->createImage(id), nullptr) << id;
}

// Five libraries at two factors make ten tests.
INSTANTIATE_TEST_SUITE_P(
    Generated, RealLibrary,
    testing::Combine(testing::Values(Generated{"game/library.json", "common/common"},
                                     Generated{"mainMenu/library.json", "menu/menu"},
                                     Generated{"level_map/library.json", "levelMap/levelMap"},
                                     Generated{"events/competition/competition.json",
                                               "events/competition/competition"},
                                     Generated{"events/levelUp/levelUp.json",
                                               "events/levelUp/levelUp"}),
                     testing::Values(4, 2)),
    [](const testing::TestParamInfo<std::tuple<Generated, int>>& info) {
        // Test names may hold only letters, digits and underscores. "events/levelUp/levelUp.json"
        // at factor 2 becomes "events_levelUp_2x". The file name is dropped, so two libraries in
        // one folder would get the same name.
        std::string n = std::get<0>(info.param).library;
        n = n.substr(0, n.rfind('/')) + "_" + std::to_string(std::get<1>(info.param)) + "x";
        for (auto& ch : n)
            if (ch == '/')
                ch = '_';
        return n;
    });
