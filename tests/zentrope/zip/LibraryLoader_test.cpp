/*
 * Builds small library archives in a temporary directory, feeds them to LibraryLoader as bytes, as
 * a file address or as a URL, and checks the library or the error message that comes back. Nearly
 * every load test takes the same path: a JSON document and PNG pictures are zipped, the loader
 * returns a future, and outcome() turns that future into a short string to compare. Signals and
 * HTTP replies need the test thread to pump them, so those tests drain the main thread themselves.
 * Application directory and HTTP device are shared by the whole process and are put back at the
 * end of the tests that set them. The last tests run Executor by itself, for order, errors and
 * lifetime.
 */
#include "zentrope/zip/LibraryLoader.h"

#include <gtest/gtest.h>

#include <array>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "ZipBuilder.h"
#include "platform/assets/AssetManager.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/PictureDecoder.h"
#include "platform/core/MainThread.h"
#include "platform/display/Image.h"
#include "platform/display/PixelRuns.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/net/HttpClient.h"
#include "support/app/TempDir.h"
#include "support/assets/FixedHttpClient.h"
#include "zentrope/LibraryFixture.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/Movie.h"
#include "zentrope/mold/LibraryMold.h"
#include "zentrope/zip/Executor.h"
#include "zentrope/zip/LoaderSignals.h"

using nlohmann::json;
using orrinFramework::util::EventSender;
using zentrope::display::LibraryZentrope;
using zentrope::zip::Executor;
using zentrope::zip::LibraryLoader;
using zip_test::Bytes;
using zip_test::bytesOf;
namespace fs = std::filesystem;

namespace {

// A library whose images a, b, c lie in `file` (64 x 64 pixels at scale 1) and one movie "anim".
json libraryDocument(const std::string& file = "atlas.png") {
    using namespace zentrope_test;
    // The single keyframe starts at frame 0 and lasts 4, which is where the movie length of 4
    // checked below comes from. It refers to image "a", so the document holds a symbol that
    // depends on another.
    return document({movie("anim", {layer("l", {keyframe(0, 4, {{"ref", "a"}})})})}, 4, file);
}

// Supplies pictures and archives as byte vectors and reduces a load to one comparable string.
// Everything written to disk lands in this test's own temporary directory.
class ZipLoaderTest : public ::testing::Test {
protected:
    // Each call writes the same p.png again. That is harmless because callers keep the returned
    // bytes, not the path.
    Bytes picture(int w = 64, int h = 64) { return zip_test::png(dir.path() / "p.png", w, h); }
    // The counter gives every archive its own file name, so one test can build many. With stored
    // set, entries go in uncompressed, which lets a test find their text in the archive and alter
    // it.
    Bytes zip(const std::vector<std::pair<std::string, Bytes>>& entries, bool stored = false) {
        return zip_test::makeZip(dir.path() / ("z" + std::to_string(++made) + ".zip"), entries,
                                 stored);
    }
    // The version entry ends in a newline, so a successful load also shows that the loader accepts
    // "2\n" as version 2.
    Bytes goodZip() {
        return zip({{"library.json", bytesOf(libraryDocument().dump())},
                    {"atlas.png", picture()},
                    {"version", bytesOf("2\n")},
                    {"md5", bytesOf("abc")}});
    }
    // The future's library, or the failure's message as "error: ...".
    static std::string outcome(LibraryLoader::LibraryFuture& f,
                               std::shared_ptr<LibraryZentrope>* library = nullptr) {
        // A load that never completes becomes the string "timeout" after five seconds instead of
        // hanging the whole run.
        if (f.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
            return "timeout";
        // get() empties the future, so outcome() can be asked only once for each load.
        try {
            auto lib = f.get();
            // Written only when the load succeeded; after a failure or a timeout the caller's
            // pointer stays as it was.
            if (library)
                *library = lib;
            // A future that delivers a null library is told apart from a good one, so it cannot
            // pass for success.
            return lib ? "library" : "null";
        } catch (const std::exception& e) {
            return std::string("error: ") + e.what();
        }
    }
    support::app::TempDir dir{"gf_zip"};
    int made = 0;
};

}  // namespace

// The archive's pictures are decoded off the main thread, and their runs are found there too:
// the library's textures bring them, the runs of their own pixels.
TEST_F(ZipLoaderTest, TheArchivesPicturesBringTheRunsOfTheirPixels) {
    auto f = LibraryLoader::loadBytes(goodZip(), nullptr, 1);
    std::shared_ptr<LibraryZentrope> lib;
    ASSERT_EQ(outcome(f, &lib), "library");
    auto texture = lib->getImageTexture("a");
    ASSERT_TRUE(texture && texture->root());
    const auto& picture = *texture->root();
    ASSERT_TRUE(picture.hasPixels());
    // Checked before the comparison below dereferences the pointer.
    ASSERT_NE(picture.knownRuns(), nullptr) << "left to the upload";
    // The runs found during the load must equal those computed afresh from the same pixels, so a
    // stale or shifted result would show here.
    EXPECT_EQ(*picture.knownRuns(),
              platform::display::PixelRuns::find(picture.width(), picture.height(),
                                                 picture.pixels(), false));
    std::vector<std::pair<int, int>> spans;
    ASSERT_TRUE(picture.visibleSpans(0, 0, picture.width(), picture.height(), spans));
    EXPECT_FALSE(spans.empty());
    lib->dispose();
}

TEST_F(ZipLoaderTest, GoodArchiveBuildsTheLibraryFromItsDocumentAndPictures) {
    auto f = LibraryLoader::loadBytes(goodZip(), nullptr, 1);
    std::shared_ptr<LibraryZentrope> lib;
    ASSERT_EQ(outcome(f, &lib), "library");
    // Sorted first, so the test does not depend on the order in which the library lists its
    // symbols.
    auto images = lib->imageSymbols();
    std::sort(images.begin(), images.end());
    EXPECT_EQ(images, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(lib->movieSymbols(), (std::vector<std::string>{"anim"}));
    auto b = lib->createImage("b");
    ASSERT_NE(b, nullptr);
    EXPECT_DOUBLE_EQ(b->width(), 10);  // the fixture's rect is 10 x 10
    auto texture = lib->getImageTexture("a");
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->root(), nullptr);
    EXPECT_EQ(texture->root()->width(), 64) << "a region of the archive's own picture";
    EXPECT_TRUE(texture->root()->hasPixels());
    // The decoded pixels are the picture's: red on the left.
    EXPECT_EQ(texture->root()->pixels()[0], 255);
    // Bytes 0 and 2 of the first pixel are red and blue. Checking 255 and 0 together catches a
    // decoder that swaps the two channels.
    EXPECT_EQ(texture->root()->pixels()[2], 0);
    auto movie = lib->createMovie("anim");
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->numFrames(), 4);
    // The test still holds the texture here, so the check that follows sees the library's disposal
    // and not the mere release of the last reference.
    lib->dispose();
    EXPECT_TRUE(texture->isDisposed()) << "the library owns its pictures";
}

TEST_F(ZipLoaderTest, TextureGroupFollowsTheScaleFactor) {
    // Adds a second texture group at scale factor 2 beside the one at 1, with its own picture of
    // twice the size, so the loader has to choose between them.
    json doc = libraryDocument();
    json half = doc["textureGroups"][0];
    half["scaleFactor"] = 2;
    half["atlases"][0]["file"] = "atlas@2x.png";
    for (auto& t : half["atlases"][0]["textures"])
        t["rect"] = {0, 0, 20, 20};  // twice the pixels for the same points
    doc["textureGroups"].push_back(half);
    auto bytes = zip({{"library.json", bytesOf(doc.dump())},
                      {"atlas.png", picture()},
                      {"atlas@2x.png", picture(128, 128)}});
    struct Case {
        double scale;
        double rootPoints;  // the picture's width in points
    };
    // Scale 1 takes the first group: 64 pixels / 1 = 64 points. Scale 2 takes the second: 128 / 2
    // = 64. Scale 4 has no group of its own and falls back to the largest there is, again 128 / 2
    // = 64.
    for (const Case& c : {Case{1, 64}, Case{2, 64}, Case{4, 64}}) {
        auto f = LibraryLoader::loadBytes(bytes, nullptr, c.scale);
        std::shared_ptr<LibraryZentrope> lib;
        ASSERT_EQ(outcome(f, &lib), "library") << c.scale;
        auto t = lib->getImageTexture("a");
        const double expectedScale = c.scale >= 2 ? 2 : 1;
        EXPECT_DOUBLE_EQ(t->scale(), expectedScale) << c.scale;
        EXPECT_DOUBLE_EQ(t->root()->width() / t->scale(), c.rootPoints) << c.scale;
        // At scale 2 the symbol's rect is 20 pixels wide, and 20 / 2 gives the same 10 points as
        // the 10 pixel rect at scale 1.
        EXPECT_DOUBLE_EQ(t->width(), 10) << "a 10 point symbol at every scale";
    }
}

TEST_F(ZipLoaderTest, BadArchivesGiveTheLoadersErrorNeverACrash) {
    auto good = goodZip();
    // A zip keeps its central directory at the end, so cutting off the second half removes the
    // index the reader starts from.
    Bytes truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    Bytes garbage = bytesOf("this is not a zip archive at all");
    // A stored document with one character changed: its checksum no longer matches.
    std::string text = libraryDocument().dump();
    Bytes stored = zip({{"library.json", bytesOf(text)}, {"atlas.png", picture()}}, true);
    // The document's text can be found in the archive only because it was stored uncompressed.
    auto at = std::search(stored.begin(), stored.end(), text.begin(), text.end());
    ASSERT_NE(at, stored.end());
    Bytes flipped = stored;
    // Flipping one bit leaves every size and offset intact, so the archive still opens and only
    // the entry's checksum can reveal the change. The document is the first entry, hence "entry 0"
    // in the expected message.
    flipped[static_cast<std::size_t>(at - stored.begin()) + 5] ^= 0x20;
    Bytes brokenPng = picture();
    brokenPng.resize(40);  // a PNG header and nothing else
    // A small picture whose header claims 30000 x 30000 pixels (3.6 GB of RGBA).
    Bytes hugePng = picture(8, 8);
    // In a PNG the width sits at byte 16 and the height at byte 20, both big-endian. 30000 is
    // 0x7530, so each field becomes 00 00 75 30.
    for (int i = 0; i < 2; ++i) {
        const std::uint32_t side = 30000;
        for (int b = 0; b < 4; ++b)
            hugePng[16 + 4 * i + b] = static_cast<std::uint8_t>(side >> (24 - 8 * b));
    }
    // An entry whose local and central headers claim 4 GB.
    Bytes claims4G = zip({{"library.json", bytesOf(libraryDocument().dump())}}, true);
    // Finds a header by its four-byte signature and overwrites the size field at the given offset
    // from it. ASSERT_NE returns from the enclosing function, so the lambda has to return void.
    auto patchSize = [&](const std::array<std::uint8_t, 4>& signature, std::size_t offset) {
        auto it = std::search(claims4G.begin(), claims4G.end(), signature.begin(), signature.end());
        ASSERT_NE(it, claims4G.end());
        const auto at = static_cast<std::size_t>(it - claims4G.begin()) + offset;
        // Four bytes of 0xF0 read as 4042322160, about 4 GB, in either byte order. The value stays
        // below 0xFFFFFFFF, which a zip uses to say that the real size is in a ZIP64 field.
        for (int b = 0; b < 4; ++b)
            claims4G[at + static_cast<std::size_t>(b)] = 0xF0;
    };
    // Both headers state the size of the same entry, so both are changed and still agree with each
    // other.
    patchSize({0x50, 0x4B, 0x03, 0x04}, 22);  // local header: uncompressed size
    patchSize({0x50, 0x4B, 0x01, 0x02}, 24);  // central directory: uncompressed size
    // A document nesting 70 levels of lists: deeper than a library document may.
    const std::string deep =
        "{\"frameRate\":4,\"md5\":" + std::string(70, '[') + std::string(70, ']') + "}";

    struct Case {
        const char* name;
        Bytes archive;
        std::string error;  // the start of the message
    };
    // Most of these archives have no version entry and still get as far as the error named, so a
    // missing version is accepted and only a different one is refused. The "wrong version" archive
    // also lacks its atlas, yet the version is what gets reported, so that check comes first. In
    // "symbol outside its picture" a 10 x 10 rect cannot fit an 8 x 8 picture. The deep document
    // has 70 lists inside one object, 71 levels against a limit of 64.
    const std::vector<Case> cases = {
        {"empty", {}, "library.json missing from zip 11"},  // an archive of nothing
        {"garbage", garbage, "Zip archive could not be read: "},
        {"truncated", truncated, "Zip archive could not be read: "},
        {"bad checksum", flipped, "Zip entry 0 could not be read: "},
        {"no library.json", zip({{"atlas.png", picture()}}), "library.json missing from zip 11"},
        {"library.json not JSON", zip({{"library.json", bytesOf("{oops")}}),
         "library.json in the zip is not valid JSON"},
        {"library.json not a library", zip({{"library.json", bytesOf("{}")}}), "Required field '"},
        {"missing atlas", zip({{"library.json", bytesOf(libraryDocument().dump())}}),
         "Expected an atlas 'atlas.png', but it wasn't in the zip"},
        {"undecodable picture",
         zip({{"library.json", bytesOf(libraryDocument().dump())}, {"atlas.png", bytesOf("nope")}}),
         "Atlas 'atlas.png' is not a picture: "},
        {"cut-off picture",
         zip({{"library.json", bytesOf(libraryDocument().dump())}, {"atlas.png", brokenPng}}),
         "Atlas 'atlas.png' is not a picture: "},
        {"symbol outside its picture",
         zip({{"library.json", bytesOf(libraryDocument().dump())}, {"atlas.png", picture(8, 8)}}),
         "Symbol 'a' lies outside its atlas 'atlas.png'"},
        {"wrong version",
         zip({{"version", bytesOf("3")}, {"library.json", bytesOf(libraryDocument().dump())}}),
         "Zip is version 3 but the code needs 2"},
        {"picture claiming 30000 x 30000 pixels",
         zip({{"library.json", bytesOf(libraryDocument().dump())}, {"atlas.png", hugePng}}),
         "Atlas 'atlas.png' is not a picture: the picture claims 30000x30000 pixels"},
        {"entry claiming 4 GB", claims4G, "Zip archive could not be read: entry 0 claims "},
        {"document nesting too deep", zip({{"library.json", bytesOf(deep)}}),
         "library.json in the zip is not valid JSON: values nest deeper than 64 levels"},
        {"movie showing itself",
         zip({{"library.json",
               bytesOf(zentrope_test::document(
                           {zentrope_test::movie(
                               "anim", {zentrope_test::layer("l", {zentrope_test::keyframe(
                                                                      0, 4, {{"ref", "anim"}})})})})
                           .dump())},
              {"atlas.png", picture()}}),
         "Symbol 'anim' shows itself: anim > anim"},
    };
    for (const auto& c : cases) {
        auto f = LibraryLoader::loadBytes(c.archive, nullptr, 1);
        std::string got = outcome(f);
        // rfind with position 0 can match only at the very start, so this is a starts-with test.
        // The rest of the message, such as the decoder's own words, is left open.
        EXPECT_EQ(got.rfind("error: " + c.error, 0), 0u) << c.name << ": " << got;
    }
}

TEST_F(ZipLoaderTest, OneFailedDecodeFailsTheLoadOnce) {
    json doc = libraryDocument();
    // The copied atlas differs from the first only in its file name, so the document stays well
    // formed and the pictures are the only thing wrong.
    json second = doc["textureGroups"][0]["atlases"][0];
    second["file"] = "second.png";
    doc["textureGroups"][0]["atlases"].push_back(second);
    auto bytes = zip({{"library.json", bytesOf(doc.dump())},
                      {"atlas.png", bytesOf("broken")},
                      {"second.png", bytesOf("broken too")}});
    auto f = LibraryLoader::loadBytes(bytes, nullptr, 1);
    // Both pictures are undecodable, but the future carries a single error, and it must name the
    // atlas listed first.
    EXPECT_EQ(outcome(f).rfind("error: Atlas 'atlas.png' is not a picture", 0), 0u);
}

TEST_F(ZipLoaderTest, SignalsArriveOnTheMainThread) {
    // Uses a loader instance instead of the static calls, because listeners have to be attached
    // before the load begins.
    auto loader = LibraryLoader::create();
    std::vector<std::string> seen;
    loader->fileLoaded->addListener(
        [&](const EventSender::Sender&, const EventSender::Argument& a) {
            // any_cast needs the exact type that was sent and throws otherwise, so each listener
            // also pins down the payload type of its signal.
            auto file = std::any_cast<zentrope::zip::LoadedFile>(a);
            seen.push_back("file " + file.name + " " + std::to_string(file.bytes->size()));
        });
    loader->libraryMoldLoaded->addListener(
        [&](const EventSender::Sender&, const EventSender::Argument& a) {
            auto mold = std::any_cast<std::shared_ptr<const zentrope::mold::LibraryMold>>(a);
            seen.push_back("mold " + std::to_string(mold->movies.size()));
        });
    loader->pngAtlasLoaded->addListener(
        [&](const EventSender::Sender&, const EventSender::Argument& a) {
            auto png = std::any_cast<zentrope::zip::LoadedPngAtlas>(a);
            seen.push_back("png " + png.atlas + " " + std::to_string(png.image->width));
        });
    std::uint64_t lastProgress = 0, total = 0;
    loader->urlLoadProgressed->addListener(
        [&](const EventSender::Sender&, const EventSender::Argument& a) {
            auto p = std::any_cast<zentrope::zip::LoadProgress>(a);
            // Progress may repeat a value but must not go backwards.
            EXPECT_GE(p.bytesLoaded, lastProgress);
            lastProgress = p.bytesLoaded;
            total = p.bytesTotal;
        });
    auto bytes = zip({{"library.json", bytesOf(libraryDocument().dump())},
                      {"readme.txt", bytesOf("hello")},
                      {"atlas.png", picture()}});
    auto f = loader->setScaleFactor(1)->load(bytes);
    ASSERT_EQ(outcome(f), "library");
    // The load has already completed here while its signals are still queued. Were a listener
    // called directly from the worker, this list would have entries by now.
    EXPECT_TRUE(seen.empty()) << "nothing is raised off the main thread";
    // The listeners run inside this call, on the test's thread. They write to locals by reference,
    // so the queue has to be emptied before the test returns.
    platform::core::MainThread::drain();
    // One movie in the mold, five bytes in "hello", 64 pixels of picture width. The document is
    // announced as a mold and the picture as an atlas; neither appears as a plain file.
    EXPECT_EQ(seen, (std::vector<std::string>{"mold 1", "file readme.txt 5", "png atlas.png 64"}));
    // The total reported is the size of the whole archive, not the sum of its unpacked entries.
    EXPECT_EQ(total, bytes.size());
    EXPECT_GT(lastProgress, 0u);
}

TEST_F(ZipLoaderTest, LoadByAddressReadsTheArchiveFile) {
    // Relative addresses are resolved against this directory, which is set for the whole process;
    // the last line of the test clears it again.
    platform::assets::AssetPaths::setApplicationDirectory(dir.path());
    fs::create_directories(dir.path() / "assets");
    auto bytes = goodZip();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the loader opens the file.
    std::ofstream(dir.path() / "assets" / "lib.zip", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    auto executor = Executor::create();
    // Both loads of this test go through the same executor, so a failed load and a good one can
    // share it.
    auto f = LibraryLoader::loadURL("assets/lib.zip", executor, 1);
    std::shared_ptr<LibraryZentrope> lib;
    EXPECT_EQ(outcome(f, &lib), "library");
    ASSERT_NE(lib, nullptr);
    EXPECT_NE(lib->createImage("c"), nullptr);
    auto missing = LibraryLoader::loadURL("assets/none.zip", executor, 1);
    // A missing file is reported through the future like any other failure; loadURL itself does
    // not throw. The message keeps the address as given, not the resolved path.
    EXPECT_EQ(outcome(missing), "error: Zip archive could not be read: no file at assets/none.zip");
    platform::assets::AssetPaths::setApplicationDirectory({});
}

TEST_F(ZipLoaderTest, LoadByUrlFetchesThenBuilds) {
    auto http = std::make_shared<support::assets::FixedHttpClient>();
    // Replaces the process-wide HTTP device with one that gives prepared replies, so no network is
    // needed.
    platform::net::HttpClient::setDevice(http);
    auto bytes = goodZip();
    http->reply("https://cdn.test/lib.zip", 200, std::string(bytes.begin(), bytes.end()));
    http->reply("https://cdn.test/gone.zip", 404, "not here");
    auto ok = LibraryLoader::loadURL("https://cdn.test/lib.zip", nullptr, 1);
    auto gone = LibraryLoader::loadURL("https://cdn.test/gone.zip", nullptr, 1);
    // poll() and drain() are both called from this thread, and outcome() blocks it while waiting.
    // The rounds therefore have to come before the futures are asked. Their fixed number keeps a
    // load that never finishes from looping for ever.
    for (int i = 0; i < 50; ++i) {
        http->poll();
        platform::core::MainThread::drain();
    }
    EXPECT_EQ(outcome(ok), "library");
    // The 404 reply has a body, but the status decides: the error names the address and the status
    // and does not try to read "not here" as a zip.
    EXPECT_EQ(outcome(gone),
              "error: Zip archive could not be loaded from https://cdn.test/gone.zip: status 404");
    platform::net::HttpClient::setDevice(nullptr);
}

TEST_F(ZipLoaderTest, HandedDocumentAndAssetManagerTakeThePlaceOfTheArchives) {
    // The archive's own library.json names no movies; the handed one does.
    json bare = libraryDocument();
    // With the movies removed here, "anim" in the result can have come only from the handed
    // document.
    bare["movies"] = json::array();
    auto bytes = zip({{"library.json", bytesOf(bare.dump())}, {"atlas.png", picture()}});
    auto handed = std::make_shared<const json>(libraryDocument());
    auto assets = platform::assets::AssetManager::create();
    // A plain 10 x 10 texture, unlike the archive's 64 x 64 picture, so the two sources cannot be
    // confused.
    auto own = platform::display::Texture::fromColor(10, 10, 0x00FF00);
    for (const char* s : {"a", "b", "c"})
        assets->addTexture(s, platform::display::Texture::fromTexture(own));
    auto f = LibraryLoader::loadBytes(bytes, nullptr, 1, assets, handed);
    std::shared_ptr<LibraryZentrope> lib;
    ASSERT_EQ(outcome(f, &lib), "library");
    EXPECT_EQ(lib->movieSymbols(), (std::vector<std::string>{"anim"}));
    // The symbol's texture is made from own, so it is the shared root that shows where it came
    // from.
    EXPECT_EQ(lib->getImageTexture("a")->root(), own->root()) << "the asset manager's texture";
    // A symbol the asset manager lacks is an error.
    assets->removeTexture("b");
    // The archive still contains a picture with a region for "b", but it is not used as a fallback
    // once an asset manager is given.
    auto g = LibraryLoader::loadBytes(bytes, nullptr, 1, assets, handed);
    EXPECT_EQ(outcome(g), "error: b no have texture");
}

TEST_F(ZipLoaderTest, SettersChainAndKeepTheirValues) {
    auto loader = LibraryLoader::create();
    // The scale factor reads -1 until one is set.
    EXPECT_DOUBLE_EQ(loader->scaleFactor(), -1);
    EXPECT_FALSE(loader->generateMipMaps());
    auto factory = loader->creatorFactory();
    ASSERT_NE(factory, nullptr) << "the standard factory";
    // Each setter returns the loader it was called on, so the end of the chain must be the same
    // object and not a copy.
    EXPECT_EQ(loader->setScaleFactor(2)->setGenerateMipMaps(true).get(), loader.get());
    EXPECT_DOUBLE_EQ(loader->scaleFactor(), 2);
    EXPECT_TRUE(loader->generateMipMaps());
    EXPECT_STREQ(LibraryLoader::VERSION, "2");
    EXPECT_STREQ(LibraryLoader::LIBRARY_LOCATION, "library.json");
}

TEST(ExecutorTest, RunsInOrderOnOneWorkerAndCarriesErrors) {
    auto ex = Executor::create();
    std::vector<int> order;
    std::thread::id worker;
    // Worker id and order are written without a lock. The tasks share one thread, and this test
    // reads the values only after get() has returned, which makes the writes visible here.
    auto a = ex->submit([&] {
        worker = std::this_thread::get_id();
        order.push_back(1);
        return 1;
    });
    auto b = ex->submit([&] {
        EXPECT_EQ(std::this_thread::get_id(), worker);
        order.push_back(2);
        return 2;
    });
    // The exception is kept in the task's future and thrown again by get(); it does not end the
    // worker or reach the other futures.
    auto c = ex->submit([]() -> int { throw std::runtime_error("task failed"); });
    EXPECT_EQ(a.get(), 1);
    EXPECT_EQ(b.get(), 2);
    EXPECT_THROW(c.get(), std::runtime_error);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // Shows that submit() hands the work to another thread and does not run it in place.
    EXPECT_NE(worker, std::this_thread::get_id());
}

TEST(ExecutorTest, ReleasedExecutorFinishesWhatWasSubmitted) {
    // Declared outside the block so that it outlives the local reference to the executor.
    std::future<int> f;
    {
        auto ex = Executor::create();
        f = ex->submit([ex] {  // the task holds the last reference
            // The sleep lets the block end while the task is still running, so for that time the
            // captured copy is what keeps the executor alive.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return 7;
        });
    }
    // ASSERT and not EXPECT, because the get() below would wait without limit if the task had been
    // lost.
    ASSERT_EQ(f.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(f.get(), 7);
}
