// One frame of 200 playing movies on an animation clock: the movies of the generated game
// library (the test fixture's when the build has no generated assets), each made once.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/tween/Juggler.h"
#include "zentrope/LibraryFixture.h"
#include "zentrope/display/LibraryLoaderSeparetly.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/Movie.h"

namespace {

// Returns an empty string when the file can't be opened; no error is raised here.
std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::shared_ptr<zentrope::display::LibraryZentrope> gameLibrary() {
    std::filesystem::path assets = std::filesystem::path(GF_BINARY_DIR) / "assets";
    auto lib = assets / "game/library.json";
    auto xml = assets / "4x/common/common.xml";
    // Both files are needed, the library for its movies and the XML for the atlas regions; if
    // either is absent the fixture is used.
    if (std::filesystem::exists(lib) && std::filesystem::exists(xml)) {
        auto doc = nlohmann::json::parse(slurp(lib));
        // A 4 by 4 plain texture takes the place of the real sheet, which spares decoding it; the
        // benchmark advances movies and never draws them.
        auto atlas = platform::display::TextureAtlas::create(
            platform::display::Texture::fromColor(4, 4, 0xFFFFFF), slurp(xml));
        return zentrope::display::LibraryLoaderSeparetly::loadLibrary(&doc, atlas)->library();
    }
    using namespace zentrope_test;
    // Both layers cover 20 frames: l1 changes keyframe at frame 10 and moves to (9, 9), while l2
    // holds a single keyframe throughout.
    return build(
        document({movie("m", {layer("l1", {keyframe(0, 10, {{"ref", "a"}}),
                                           keyframe(10, 10, {{"ref", "a"}, {"loc", {9, 9}}})}),
                              layer("l2", {keyframe(0, 20, {{"ref", "b"}})})})},
                 30));
}

}  // namespace

static void BM_AdvanceMovies(benchmark::State& state) {
    auto lib = gameLibrary();
    auto ids = lib->movieSymbols();
    platform::tween::Juggler clock;
    std::vector<std::shared_ptr<zentrope::display::Movie>> movies;
    for (int i = 0; i < 200; ++i) {
        // Wraps round when there are fewer than 200 symbols: with 150, the first 50 are made
        // twice, and with the fixture all 200 are "m". Relies on the library having at least one
        // movie.
        auto m = lib->createMovie(ids[static_cast<std::size_t>(i) % ids.size()]);
        // Has to come before the move below, which leaves m empty.
        clock.add(m);
        movies.push_back(std::move(m));
    }
    for (auto _ : state)
        clock.advanceTime(1.0 / 60);
    state.counters["movies"] = static_cast<double>(movies.size());
}
BENCHMARK(BM_AdvanceMovies)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
