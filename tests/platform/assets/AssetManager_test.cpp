/*
 * Checks how queued file references become named textures, atlases, objects, XML, sounds and raw
 * bytes. Tests write small files into a temporary application directory, queue them on a manager
 * and pump the main-thread queue until the completion arrives, while the shared decode worker does
 * the decoding. The prefetch tests rewrite files after they were decoded, so the width or value a
 * load returns tells whether it came from the prefetch or from the disk. For that to be
 * repeatable, the worker must be idle before a file is rewritten.
 */
#include <gtest/gtest.h>

#include <mutex>

#include <nlohmann/json.hpp>
#include <future>
#include <pugixml.hpp>
#include <thread>

#include "platform/assets/AssetManager.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/DecodeWorker.h"
#include "platform/audio/Sound.h"
#include "platform/core/MainThread.h"
#include "platform/core/ServiceContext.h"
#include "platform/device/UncaughtErrors.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/net/HttpClient.h"
#include "support/app/TempDir.h"
#include "support/assets/AssetFixtures.h"
#include "support/assets/FixedHttpClient.h"

using namespace platform::assets;
using support::app::TempDir;
namespace fx = support::assets;

namespace {

// Each test gets an application directory of its own.
class AssetManagerTest : public ::testing::Test {
protected:
    // The reset comes first so that it cannot undo the directories and the HTTP client set after
    // it.
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        AssetPaths::setApplicationDirectory(_dir.path());
        AssetPaths::setStorageDirectory(_dir.path() / "storage");
        std::filesystem::create_directories(_dir.path() / "storage");
        _http = std::make_shared<fx::FixedHttpClient>();
        platform::net::HttpClient::setDevice(_http);
    }
    // The worker must be idle before the context is reset and, after this method, the temporary
    // directory is deleted; a job left over from one test could otherwise run into the next.
    void TearDown() override {
        DecodeWorker::shared().waitIdle();
        platform::core::ServiceContext::resetForTests();
        AssetPaths::setStorageDirectory({});
    }
    // Creates the folders above the file, so tests can write to nested paths directly.
    std::filesystem::path path(const std::string& rel) {
        auto p = _dir.path() / rel;
        std::filesystem::create_directories(p.parent_path());
        return p;
    }

    // What the callbacks of one load reported. Completions are counted, not flagged, so that a
    // second one would show.
    struct Outcome {
        int completes = 0;
        std::vector<AssetLoadError> errors;
        std::vector<double> progress;
    };
    // Loads the queue and waits for the completion.
    Outcome load(AssetManager& m) {
        Outcome o;
        // The callbacks write to a local by reference. That holds because the pump below does not
        // return before the completion, unless it gives up, and the completion is the last
        // callback.
        m.loadQueue([&] { ++o.completes; }, [&](const AssetLoadError& e) { o.errors.push_back(e); },
                    [&](double r) { o.progress.push_back(r); });
        // An EXPECT, because ASSERT returns without a value and cannot be used in a function that
        // returns one.
        EXPECT_TRUE(fx::pumpUntil([&] { return o.completes > 0; })) << "no completion";
        return o;
    }

    TempDir _dir{"gf_assets"};
    std::shared_ptr<fx::FixedHttpClient> _http;
};

}  // namespace

TEST_F(AssetManagerTest, FolderStandsForEveryFileBelowItAndItemsAreNamedWithoutExtension) {
    // The picture is 16 pixels wide and the atlas cuts three regions of 4 from it, so btn0, btn1
    // and btn2 start at 0, 4 and 8.
    fx::writePng(path("assets/4x/common/common.png"), 16, 4, 0xff0000);
    fx::writeAtlasXml(path("assets/4x/common/common.xml"), "common.png", "btn", 3);
    fx::writeText(path("assets/4x/common/sub/data.json"), R"({"a": [1, 2]})");
    fx::writeText(path("assets/4x/common/sub/loc.xml"), "<texts><t id='x'/></texts>");
    fx::writeText(path("assets/4x/common/notes.txt"), "plain");
    // Broken on purpose: if the hidden file were read, it would add an error, and the list of
    // errors below must be empty.
    fx::writeText(path("assets/4x/common/.hidden.json"), "{broken");
    fx::writePng(path("assets/4x/common/back1.jpg.png"), 2, 2, 0x00ff00);
    fx::writeJpg(path("assets/4x/common/back2.jpg"), 8, 6, 0x2040c0);

    auto m = AssetManager::create();
    m->enqueue("assets/4x/common/");
    // A folder counts as one queued item, however many files lie below it.
    EXPECT_EQ(m->numQueuedAssets(), 1u);
    auto o = load(*m);
    EXPECT_EQ(m->numQueuedAssets(), 0u);

    EXPECT_EQ(o.completes, 1);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(o.errors.empty()) << o.errors.front().message;
    ASSERT_FALSE(o.progress.empty());
    EXPECT_DOUBLE_EQ(o.progress.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(o.progress.begin(), o.progress.end()));

    auto atlas = m->getTextureAtlas("common");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getNames(), (std::vector<std::string>{"btn0", "btn1", "btn2"}));
    ASSERT_NE(m->getTexture("btn1"), nullptr);  // a region found through the atlas
    EXPECT_DOUBLE_EQ(m->getTexture("btn1")->width(), 4);
    EXPECT_EQ(m->getTexture("common"), nullptr);  // the picture now belongs to the atlas
    EXPECT_EQ(m->getXml("common"), nullptr);      // so does its description
    ASSERT_NE(m->getObject("data"), nullptr);
    EXPECT_EQ((*m->getObject("data"))["a"][1], 2);
    ASSERT_NE(m->getXml("loc"), nullptr);
    EXPECT_STREQ(m->getXml("loc")->document_element().name(), "texts");
    // An extension with no decoder of its own is kept as raw bytes: "plain" gives 5.
    ASSERT_NE(m->getBytes("notes"), nullptr);
    EXPECT_EQ(m->getBytes("notes")->size(), 5u);
    EXPECT_EQ(m->getObject(".hidden"), nullptr);
    EXPECT_NE(m->getTexture("back1.jpg"), nullptr);  // only the last extension goes
    ASSERT_NE(m->getTexture("back2"), nullptr);      // a JPEG background
    EXPECT_DOUBLE_EQ(m->getTexture("back2")->width(), 8);
    EXPECT_DOUBLE_EQ(m->getTexture("back2")->height(), 6);
    EXPECT_EQ(m->getTextureNames("btn"), (std::vector<std::string>{"btn0", "btn1", "btn2"}));
    auto frames = m->getTextures("btn");
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_DOUBLE_EQ(frames[2]->region().x, 8);  // btn2 sits 8 pixels in
}

TEST_F(AssetManagerTest, AtlasPairsByImagePathElseBySameBaseName) {
    fx::writePng(path("a/sheet.png"), 8, 4, 0x0000ff);
    fx::writeAtlasXml(path("a/described.xml"), "sheet.png", "s", 2);  // named by its picture
    fx::writePng(path("b/plain.png"), 4, 4, 0x0000ff);
    // This description names no picture, so it can be paired only by the base name it shares with
    // plain.png.
    fx::writeText(
        path("b/plain.xml"),
        "<TextureAtlas><SubTexture name='p' x='0' y='0' width='4' height='4'/></TextureAtlas>");
    auto m = AssetManager::create();
    m->enqueue("a");
    // The picture and its description are queued apart, one with the app:/ prefix and one without,
    // and must still find each other.
    m->enqueue("app:/b/plain.png");
    m->enqueue("b/plain.xml");
    auto o = load(*m);
    EXPECT_TRUE(o.errors.empty()) << o.errors.front().message;
    // The atlas goes by the name of its picture, not by that of its description file.
    EXPECT_NE(m->getTextureAtlas("sheet"), nullptr);
    EXPECT_EQ(m->getTextureAtlas("described"), nullptr);
    EXPECT_NE(m->getTextureAtlas("plain"), nullptr);
    EXPECT_NE(m->getTexture("p"), nullptr);
}

TEST_F(AssetManagerTest, BrokenAndMissingFilesAreReportedByNameWhileTheRestLoads) {
    fx::writePng(path("f/good.png"), 4, 4, 0xffffff);
    fx::writeText(path("f/broken.png"), "this is not a picture");
    fx::writeText(path("f/bad.xml"), "<open><unclosed></open>");
    fx::writeText(path("f/bad.json"), "{\"a\": ");
    // Valid XML, but the picture it names is not in the queue, so the failure shows only when
    // atlases are paired.
    fx::writeAtlasXml(path("f/orphan.xml"), "nowhere.png", "o", 1);
    fx::writeText(path("f/good.json"), "[1]");
    auto m = AssetManager::create();
    m->enqueue("f");
    m->enqueue("f/missing.png");
    m->enqueue("no/such/folder/");
    auto o = load(*m);
    EXPECT_EQ(o.completes, 1);
    EXPECT_NE(m->getTexture("good"), nullptr);
    EXPECT_NE(m->getObject("good"), nullptr);

    std::vector<std::string> messages;
    for (auto& e : o.errors) {
        messages.push_back(e.message);
        // rfind with position 0 looks only at the start of the string, so a result of 0 means that
        // the message begins with the file.
        EXPECT_EQ(e.message.rfind(e.file, 0), 0u)
            << "the message starts with the file: " << e.message;
    }
    // Both parts must be in the same message; a file name in one and a reason in another do not
    // count.
    auto has = [&](const std::string& file, const std::string& what) {
        for (auto& msg : messages)
            if (msg.find(file) != std::string::npos && msg.find(what) != std::string::npos)
                return true;
        return false;
    };
    // Three files that cannot be decoded, one atlas without a picture, one missing file and one
    // missing folder. The missing folder is a single error.
    EXPECT_EQ(o.errors.size(), 6u);
    EXPECT_TRUE(has("broken.png", "not a PNG or JPEG picture"));
    EXPECT_TRUE(has("bad.xml", "not valid XML"));
    EXPECT_TRUE(has("bad.json", "not valid JSON"));
    EXPECT_TRUE(has("orphan.xml", "texture atlas 'nowhere' has no picture"));
    EXPECT_TRUE(has("f/missing.png", "file not found"));
    EXPECT_TRUE(has("no/such/folder", "file not found"));
    EXPECT_EQ(m->getTexture("broken"), nullptr);
    EXPECT_EQ(m->getXml("bad"), nullptr);
}

TEST_F(AssetManagerTest, CallbacksComeOnlyFromTheMainThreadDrain) {
    fx::writePng(path("one.png"), 4, 4, 0x123456);
    auto m = AssetManager::create();
    m->enqueue("one.png");
    m->enqueue("absent.json");
    // No lock guards this list: the callbacks are run by the drain on the test's own thread. If
    // one came from the worker, its thread id would differ and the check below would fail.
    std::vector<std::thread::id> threads;
    int completes = 0;
    m->loadQueue([&] { threads.push_back(std::this_thread::get_id()), ++completes; },
                 [&](const AssetLoadError&) { threads.push_back(std::this_thread::get_id()); },
                 [&](double) { threads.push_back(std::this_thread::get_id()); });
    EXPECT_TRUE(m->isLoading());
    // Once the worker is idle every callback it could cause is queued for the main thread.
    DecodeWorker::shared().waitIdle();
    EXPECT_TRUE(threads.empty()) << "nothing before the drain";
    ASSERT_TRUE(fx::pumpUntil([&] { return completes == 1; }));
    EXPECT_FALSE(m->isLoading());
    EXPECT_EQ(threads.size(), 4u);  // one error, two progress reports, the completion
    for (auto id : threads)
        EXPECT_EQ(id, std::this_thread::get_id());

    // An empty queue completes too, and not from inside loadQueue.
    int empty = 0;
    // The completion is posted even when there is nothing to load, so a caller can rely on
    // loadQueue returning before its callback runs. One drain delivers it.
    m->loadQueue([&] { ++empty; });
    EXPECT_EQ(empty, 0);
    platform::core::MainThread::drain();
    EXPECT_EQ(empty, 1);
}

TEST_F(AssetManagerTest, StorageFilesUrlsAndSounds) {
    fx::writeText(path("storage/cached/levels.xml"), "<levels/>");
    fx::writeWav(path("sounds/ClickS.wav"));
    // The query is not part of the name or the extension: this address is decoded as JSON and
    // stored as "remote".
    _http->reply("https://example.test/cfg/remote.json?v=3", 200, R"({"ok": true})");
    _http->reply("https://example.test/missing.png", 404, "not here");
    auto m = AssetManager::create();
    m->enqueueFromStorage("cached/levels.xml");
    m->enqueue("https://example.test/cfg/remote.json?v=3");
    m->enqueue("https://example.test/missing.png");
    m->enqueue("sounds/ClickS.wav");
    auto o = load(*m);
    EXPECT_NE(m->getXml("levels"), nullptr);
    ASSERT_NE(m->getObject("remote"), nullptr);
    EXPECT_EQ((*m->getObject("remote"))["ok"], true);
    ASSERT_NE(m->getSound("ClickS"), nullptr);
    EXPECT_EQ(m->getSound("ClickS")->name(), "ClickS");
    // The answer 404 is an error for that item alone, reported under the full address it was
    // queued with.
    ASSERT_EQ(o.errors.size(), 1u);
    EXPECT_EQ(o.errors[0].file, "https://example.test/missing.png");
    EXPECT_NE(o.errors[0].message.find("status 404"), std::string::npos) << o.errors[0].message;
    // Only the two web addresses went through the HTTP client; the storage file and the sound were
    // read from disk.
    EXPECT_EQ(_http->requested().size(), 2u);
}

TEST_F(AssetManagerTest, RemovePurgeAndDispose) {
    fx::writePng(path("p/back1.png"), 4, 4, 0x010203);
    fx::writePng(path("p/back2.png"), 4, 4, 0x010203);
    fx::writeText(path("p/o.json"), "{}");
    auto m = AssetManager::create();
    m->enqueue("p");
    load(*m);
    // The test keeps its own pointer, so the texture can still be examined after the manager has
    // let it go. The second argument of removeTexture decides whether it is disposed as well.
    auto back1 = m->getTexture("back1");
    ASSERT_NE(back1, nullptr);
    m->removeTexture("back1", true);
    EXPECT_EQ(m->getTexture("back1"), nullptr);
    EXPECT_TRUE(back1->isDisposed());
    auto back2 = m->getTexture("back2");
    m->removeTexture("back2", false);
    EXPECT_FALSE(back2->isDisposed());
    m->removeTexture("never-there");  // harmless

    // Purging while a load runs abandons it: none of its callbacks come.
    m->enqueue("p");
    int calls = 0;
    m->loadQueue([&] { ++calls; }, [&](const AssetLoadError&) { ++calls; },
                 [&](double) { ++calls; });
    // One load at a time: a second call while the first is running throws, and the running load is
    // left for purge to abandon.
    EXPECT_THROW(m->loadQueue([] {}), std::logic_error);
    m->purge();
    EXPECT_FALSE(m->isLoading());
    // Jobs already handed to the worker are allowed to end, and the queue is then drained several
    // times, so that a late callback would have every chance to be counted.
    DecodeWorker::shared().waitIdle();
    for (int i = 0; i < 5; ++i)
        platform::core::MainThread::drain();
    EXPECT_EQ(calls, 0);
    // The object came in with the first load. Purging removes what was already loaded, and the
    // abandoned load does not bring it back.
    EXPECT_EQ(m->getObject("o"), nullptr);

    m->dispose();
    m->dispose();  // twice is harmless
    EXPECT_TRUE(m->isDisposed());
    // A disposed manager ignores new items without throwing, so the queue stays at 0.
    m->enqueue("p");
    EXPECT_EQ(m->numQueuedAssets(), 0u);
}

TEST_F(AssetManagerTest, ACallbackThatThrowsIsReportedAndTheLoadGoesOn) {
    fx::writePng(path("t/a.png"), 4, 4, 0);
    fx::writePng(path("t/b.png"), 4, 4, 0);
    std::vector<std::string> reported;
    // The handler writes to a local list by reference, so it must be taken away again before the
    // test ends.
    platform::device::UncaughtErrors::setHandler(
        [&](const platform::device::ErrorInfo& e) { reported.push_back(e.message); });
    auto m = AssetManager::create();
    m->enqueue("t");
    m->enqueue("t/missing.json");
    int completes = 0;
    m->loadQueue([&] { ++completes; },
                 [](const AssetLoadError&) { throw std::runtime_error("bad handler"); },
                 [](double) { throw std::runtime_error("bad progress"); });
    EXPECT_TRUE(fx::pumpUntil([&] { return completes == 1; }));
    platform::device::UncaughtErrors::setHandler(nullptr);
    EXPECT_NE(m->getTexture("a"), nullptr);
    EXPECT_NE(m->getTexture("b"), nullptr);
    EXPECT_EQ(std::count(reported.begin(), reported.end(), "bad handler"), 1);
    // Progress is reported once per file, here a.png, b.png and missing.json. Each report throws,
    // and neither the later reports nor the completion are lost.
    EXPECT_EQ(std::count(reported.begin(), reported.end(), "bad progress"), 3);
}

TEST_F(AssetManagerTest, ManagerDestroyedDuringALoadGetsNoCallbacks) {
    fx::writePng(path("x.png"), 4, 4, 0);
    int calls = 0;
    {
        // The inner scope gives up the manager while its job may still be waiting or running. The
        // counter lives outside the scope, so a late callback would be counted and not write to a
        // dead variable.
        auto m = AssetManager::create();
        m->enqueue("x.png");
        m->loadQueue([&] { ++calls; });
    }
    DecodeWorker::shared().waitIdle();
    for (int i = 0; i < 3; ++i)
        platform::core::MainThread::drain();
    EXPECT_EQ(calls, 0);
}

TEST(AssetPaths, NamesExtensionsAndResolution) {
    EXPECT_EQ(AssetPaths::nameOf("assets/4x/common/common.png"), "common");
    EXPECT_EQ(AssetPaths::nameOf("library.json"), "library");
    // The query and the fragment are cut off before the extension is removed.
    EXPECT_EQ(AssetPaths::nameOf("https://h/x/library.json?v=2#top"), "library");
    EXPECT_EQ(AssetPaths::nameOf("noext"), "noext");
    // A leading dot does not start an extension, or the name would be empty.
    EXPECT_EQ(AssetPaths::nameOf(".hidden"), ".hidden");
    EXPECT_EQ(AssetPaths::extensionOf("a/B.PNG"), "png");
    // Only a dot in the last part of the path counts; the one in the folder's name does not.
    EXPECT_EQ(AssetPaths::extensionOf("a.b/c"), "");
    EXPECT_TRUE(AssetPaths::isUrl("HTTPS://x"));
    // An address is recognised by the scheme at its start, in either case, not by "http" somewhere
    // inside the path.
    EXPECT_FALSE(AssetPaths::isUrl("assets/http.png"));
    AssetPaths::setApplicationDirectory("/app");
    AssetPaths::setStorageDirectory("/data");
    EXPECT_EQ(AssetPaths::resolve("assets/x.png"), std::filesystem::path("/app/assets/x.png"));
    EXPECT_EQ(AssetPaths::resolve("app:/assets/x.png"), std::filesystem::path("/app/assets/x.png"));
    EXPECT_EQ(AssetPaths::resolve("app-storage:/s.xml"), std::filesystem::path("/data/s.xml"));
    EXPECT_EQ(AssetPaths::resolve("/abs/y.json"), std::filesystem::path("/abs/y.json"));
    // This test does not use the fixture, so it clears the process-wide directories itself.
    AssetPaths::setApplicationDirectory({});
    AssetPaths::setStorageDirectory({});
}

TEST_F(AssetManagerTest, APrefetchedFileIsTakenByTheNextLoadOfItInsteadOfBeingReadAgain) {
    fx::writePng(path("assets/2x/common/common.png"), 16, 4, 0xff0000);
    fx::writeText(path("assets/2x/common/data.json"), R"({"v": 1})");
    fx::writeText(path("assets/game/library.json"), R"({"v": 1})");
    // Queued later with and without the folder's slash: the same files.
    AssetManager::prefetch({"assets/2x/common/", "assets/game/library.json", "assets/none.json"});
    // Everything must be decoded before the files are rewritten below; otherwise the old and the
    // new content could mix.
    DecodeWorker::shared().waitIdle();
    // What the files hold now is not what was decoded.
    fx::writePng(path("assets/2x/common/common.png"), 8, 2, 0x00ff00);
    fx::writeText(path("assets/2x/common/data.json"), R"({"v": 2})");
    fx::writeText(path("assets/game/library.json"), R"({"v": 2})");
    // This file appears only after the prefetch has failed to find it. The failure is kept like a
    // result: the first load receives it as an error although the file now exists.
    fx::writeText(path("assets/none.json"), R"({"v": 2})");

    auto first = AssetManager::create();
    // Without the slash that the prefetch used; the results are matched by file, not by the text
    // of the reference.
    first->enqueue("assets/2x/common");
    first->enqueue("assets/game/library.json");
    first->enqueue("assets/none.json");
    auto o = load(*first);
    ASSERT_EQ(o.errors.size(), 1u);
    EXPECT_EQ(o.errors[0].file, "assets/none.json") << "the prefetch found no file then";
    ASSERT_TRUE(first->getTexture("common"));
    EXPECT_DOUBLE_EQ(first->getTexture("common")->width(), 16);
    ASSERT_TRUE(first->getObject("data"));
    EXPECT_EQ((*first->getObject("data"))["v"], 1);
    ASSERT_TRUE(first->getObject("library"));
    EXPECT_EQ((*first->getObject("library"))["v"], 1);

    // Taken once: the next load reads the files.
    auto second = AssetManager::create();
    second->enqueue("assets/2x/common/");
    second->enqueue("assets/game/library.json");
    second->enqueue("assets/none.json");
    o = load(*second);
    EXPECT_TRUE(o.errors.empty());
    // The first load used up the prefetched results, so this one sees the rewritten picture, 8
    // wide and not 16.
    EXPECT_DOUBLE_EQ(second->getTexture("common")->width(), 8);
    EXPECT_EQ((*second->getObject("data"))["v"], 2);
    EXPECT_EQ((*second->getObject("library"))["v"], 2);
    EXPECT_EQ((*second->getObject("none"))["v"], 2);
}

// A prefetch made on a guess (the scale factor before the window is open) and the right one
// after: the files both ask for are decoded once, the guess's others are let go.
TEST_F(AssetManagerTest, APrefetchDecodesNoFileTwiceAndLetsGoOfTheFilesItNoLongerAsksFor) {
    // The widths tell the decodings apart: 32 and 16 are the pictures as prefetched, 8 and 4 the
    // ones written afterwards.
    fx::writePng(path("assets/4x/common/common.png"), 32, 8, 0xff0000);
    fx::writePng(path("assets/2x/common/common.png"), 16, 4, 0xff0000);
    fx::writeText(path("assets/game/library.json"), R"({"v": 1})");
    AssetManager::prefetch({"assets/4x/common/", "assets/game/library.json"});
    DecodeWorker::shared().waitIdle();
    // Decoding the library again would read this.
    fx::writeText(path("assets/game/library.json"), R"({"v": 2})");
    // The new list replaces the old one. The library is in both and keeps its first decoding,
    // while the 4x folder is missing here and its result is dropped.
    AssetManager::prefetch({"assets/2x/common/", "assets/game/library.json"});
    DecodeWorker::shared().waitIdle();
    fx::writePng(path("assets/4x/common/common.png"), 8, 2, 0x00ff00);
    fx::writePng(path("assets/2x/common/common.png"), 4, 1, 0x00ff00);

    auto m = AssetManager::create();
    m->enqueue("assets/2x/common/");
    m->enqueue("assets/game/library.json");
    auto o = load(*m);
    EXPECT_TRUE(o.errors.empty());
    ASSERT_TRUE(m->getTexture("common"));
    EXPECT_DOUBLE_EQ(m->getTexture("common")->width(), 16) << "prefetched by the second";
    ASSERT_TRUE(m->getObject("library"));
    EXPECT_EQ((*m->getObject("library"))["v"], 1) << "decoded once, by the first";

    auto guessed = AssetManager::create();
    guessed->enqueue("assets/4x/common/");
    o = load(*guessed);
    EXPECT_TRUE(o.errors.empty());
    ASSERT_TRUE(guessed->getTexture("common"));
    // A width of 32 would mean that the dropped result was still held.
    EXPECT_DOUBLE_EQ(guessed->getTexture("common")->width(), 8) << "let go: read again";
}

// The same while the guess's files are still being decoded: what is let go is not kept when
// its decoding ends.
TEST_F(AssetManagerTest, AFileLetGoWhileItIsDecodedIsNotKept) {
    fx::writePng(path("assets/4x/common/common.png"), 32, 8, 0xff0000);
    fx::writeText(path("assets/game/library.json"), R"({"v": 1})");
    // The worker is held until both prefetches are made.
    std::mutex hold;
    // Locked before the job is submitted, so the worker blocks in that job and the prefetches
    // queue up behind it.
    std::unique_lock held(hold);
    DecodeWorker::shared().submit([&] { std::lock_guard wait(hold); }, "holding the worker");
    AssetManager::prefetch({"assets/4x/common/", "assets/game/library.json"});
    // Leaves out the 4x folder while its decoding is still pending, so the result has nobody
    // waiting for it when it is finished.
    AssetManager::prefetch({"assets/game/library.json"});
    // Decoding can start only now, with both requests already made, which makes the order the same
    // on each run.
    held.unlock();
    DecodeWorker::shared().waitIdle();
    fx::writePng(path("assets/4x/common/common.png"), 8, 2, 0x00ff00);
    fx::writeText(path("assets/game/library.json"), R"({"v": 2})");

    auto m = AssetManager::create();
    m->enqueue("assets/4x/common/");
    m->enqueue("assets/game/library.json");
    auto o = load(*m);
    EXPECT_TRUE(o.errors.empty());
    ASSERT_TRUE(m->getTexture("common"));
    EXPECT_DOUBLE_EQ(m->getTexture("common")->width(), 8) << "let go: read again";
    ASSERT_TRUE(m->getObject("library"));
    EXPECT_EQ((*m->getObject("library"))["v"], 1) << "asked for by both: kept";
}

TEST_F(AssetManagerTest, PrefetchedFilesNoLoadTookGoWithTheServiceContext) {
    fx::writeText(path("assets/game/library.json"), R"({"v": 1})");
    AssetManager::prefetch({"assets/game/library.json"});
    DecodeWorker::shared().waitIdle();
    // The prefetched results go with the old context. The application directory has to be set
    // again before the file can be found.
    platform::core::ServiceContext::resetForTests();
    AssetPaths::setApplicationDirectory(_dir.path());
    fx::writeText(path("assets/game/library.json"), R"({"v": 2})");
    auto m = AssetManager::create();
    m->enqueue("assets/game/library.json");
    auto o = load(*m);
    EXPECT_TRUE(o.errors.empty());
    ASSERT_TRUE(m->getObject("library"));
    // A value of 1 would mean that the prefetch had survived the reset.
    EXPECT_EQ((*m->getObject("library"))["v"], 2);
}

// A test that ends (or a game that shuts down) while a load's jobs wait on the worker resets the
// service context under them: the jobs must keep to what they were given, never reach into the
// context from the worker thread.
TEST_F(AssetManagerTest, ALoadsJobsRunningAfterAResetOfTheContextLeaveTheNewContextAlone) {
    fx::writeText(path("assets/game/library.json"), R"({"v": 1})");
    AssetManager::prefetch({"assets/game/library.json"});
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The job holds its own copy of the future, and what is queued after it stays behind it until
    // the promise is fulfilled.
    DecodeWorker::shared().submit([released] { released.wait(); }, "holding the worker");
    auto m = AssetManager::create();
    m->enqueue("assets/game/library.json");
    // The callbacks are empty because the load is not followed to its end; only what its jobs do
    // on the worker matters here.
    m->loadQueue([] {}, [](const AssetLoadError&) {}, [](double) {});

    platform::core::ServiceContext::resetForTests();
    // Counted after the reset and before the worker is released. If a job asked the context for a
    // service, one would be created and the size would grow.
    const std::size_t slots = platform::core::ServiceContext::current().size();
    release.set_value();
    DecodeWorker::shared().waitIdle();
    EXPECT_EQ(platform::core::ServiceContext::current().size(), slots)
        << "a job on the worker made a service of the new context";
}

// A picture's runs are found on the decode worker with its pixels, for a load and for a
// prefetch that a load takes: its texture brings them along, the same runs its upload would
// find. Real pictures of the build: atlases with clear margins and holes, opaque backdrops.
TEST_F(AssetManagerTest, APicturesRunsComeFromTheDecodingAsItsUploadWouldFindThem) {
    const auto built = std::filesystem::path(GF_BINARY_DIR) / "assets";
    std::vector<std::string> files;
    // Paths are kept relative to the build's assets folder, so the copies get the same layout
    // below the test's own directory.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(built / "2x"))
        if (entry.path().extension() == ".png" || entry.path().extension() == ".jpg")
            files.push_back(std::filesystem::relative(entry.path(), built).string());
    files.push_back("notifications/largeIcon.png");
    // With no pictures found, the loops below would check nothing and the test would pass.
    ASSERT_GE(files.size(), 6u) << "the build's pictures are missing";
    for (const auto& f : files)
        std::filesystem::copy_file(built / f, path("assets/" + f));
    // The second pass uses a new manager, and its load takes the pictures decoded by the prefetch,
    // which must carry their runs through that way as well.
    for (const bool prefetched : {false, true}) {
        SCOPED_TRACE(prefetched ? "prefetched, then loaded" : "loaded");
        if (prefetched) {
            std::vector<std::string> references;
            for (const auto& f : files)
                references.push_back("assets/" + f);
            AssetManager::prefetch(references);
            DecodeWorker::shared().waitIdle();
        }
        auto m = AssetManager::create();
        // Only pictures are queued, without the atlas descriptions. A paired picture would belong
        // to its atlas and could not be fetched by its own name.
        for (const auto& f : files)
            m->enqueue("assets/" + f);
        ASSERT_TRUE(load(*m).errors.empty());
        for (const auto& f : files) {
            SCOPED_TRACE(f);
            auto texture = m->getTexture(AssetPaths::nameOf(f));
            ASSERT_TRUE(texture);
            // A reference into the texture, valid because the pointer above keeps the texture
            // alive for the whole pass.
            const auto& picture = *texture->root();
            ASSERT_TRUE(picture.hasPixels());
            const auto* runs = picture.knownRuns();
            ASSERT_NE(runs, nullptr) << "not found with the decoding";
            // A second copy of the same pixels goes through the upload step, which finds the runs
            // by itself. These are the measure for the runs that came with the decoding.
            platform::display::TextureData uploaded(picture.width(), picture.height(),
                                                    picture.pixels());
            uploaded.onUploaded();
            ASSERT_NE(uploaded.knownRuns(), nullptr);
            EXPECT_EQ(*runs, *uploaded.knownRuns());
            std::vector<std::pair<int, int>> spans;
            // Two empty results would compare equal, so this also asks for at least one visible
            // span over the whole picture.
            ASSERT_TRUE(picture.visibleSpans(0, 0, picture.width(), picture.height(), spans));
            EXPECT_FALSE(spans.empty()) << "a picture that shows nothing";
        }
    }
}
