/*
 * Runs the loading of feature art end to end on files written into temporary folders. Descriptors
 * are read into a manager, which loads the files they name, raises the assets event, builds the
 * libraries from the loaded atlases and documents, and then raises the resources event. The
 * fixture's listeners record events and errors in order, so a test can tell a file that failed to
 * load from a library that could not be built. Later tests cover teardown and the shared holder
 * that features use on top of the manager.
 */
#include "orrinFramework/managers/resources/SpecialResourceManager.h"

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <string>
#include <vector>

#include "FeatureFiles.h"
#include "orrinFramework/managers/resources/FeatureArt.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/MainThread.h"
#include "platform/display/Image.h"
#include "platform/display/TextureAtlas.h"
#include "project/specialEvents/competition/CompetitionArt.h"
#include "project/specialEvents/levelUp/LevelUpArt.h"
#include "zentrope/display/LibraryLoaderSeparetly.h"
#include "zentrope/display/LibraryZentrope.h"

using nlohmann::json;
using orrinFramework::managers::resources::FeatureArt;
using orrinFramework::managers::resources::ResourceLoadLibrary;
using orrinFramework::managers::resources::SpecialResourceManager;
using orrinFramework::util::EventSender;
namespace fs = std::filesystem;

namespace {

// Listeners made in make() write into this fixture's fields. A load's outcome is read from three
// places: events, errors, and the uncaught list inherited from FeatureFiles.
class SpecialResourceManagerTest : public ::testing::Test, protected feature_test::FeatureFiles {
protected:
    std::shared_ptr<SpecialResourceManager> make(std::vector<json> descriptors) {
        auto m =
            SpecialResourceManager::create(&zentrope::display::LibraryLoaderSeparetly::build);
        std::vector<ResourceLoadLibrary> list;
        for (const auto& d : descriptors)
            list.push_back(ResourceLoadLibrary::fromJSON(d));
        // The descriptors are set before any load starts, and the listeners are attached before
        // the manager is returned, so no event can be missed.
        m->setResourceLibrary(std::move(list));
        m->completeAssetsLoadEvent->addListener([this] { events.push_back("assets"); });
        // The listener holds a raw pointer because the manager holds the event; a shared pointer
        // here would form a cycle and keep the manager alive.
        m->completeResourcesLoadEvent->addListener([this, m = m.get()] {
            events.push_back("resources");
            // Both libraries exist by the time the completion is raised.
            librariesAtCompletion = 0;
            // Counts whichever of these names resolve: a test with libraries one and two gets 2,
            // one with only competition gets 1.
            for (const char* n : {"one", "two", "competition"})
                librariesAtCompletion += m->getZentropeLibraryByName(n) != nullptr;
        });
        m->errorLoadingEvent->addListener(
            [this](const EventSender::Sender&, const EventSender::Argument& a) {
                // The error argument must hold exactly a json value; with another type the cast
                // throws.
                errors.push_back(std::any_cast<json>(a));
            });
        return m;
    }
    // Loads and pumps until the load has settled (complete, or nothing more comes).
    void load(SpecialResourceManager& m) {
        m.loadResources();
        // A missing asset manager also ends the wait, since then there is nothing to wait for.
        support::assets::pumpUntil(
            [&] { return !m.assetManager() || !m.assetManager()->isLoading(); });
        // Work may still be queued for the main thread when the loader goes idle; it is run here
        // so the recorded events are settled before the checks.
        platform::core::MainThread::drain();
    }
    // Fills all three keys, since reading an entry that lacks one fails.
    static json library(const std::string& name, const std::string& path,
                        const std::string& atlas) {
        return {{"name", name}, {"path", path}, {"atlasName", atlas}};
    }

    std::vector<std::string> events;
    std::vector<json> errors;
    // Stays at -1 until the resources event is raised, which keeps "never completed" apart from
    // "completed with no library".
    int librariesAtCompletion = -1;
};

}  // namespace

TEST_F(SpecialResourceManagerTest, CompetitionArtLoadsFromTheScaleFactorFolder) {
    writeFeature("competition", 2);
    auto m = make({project::specialEvents::competition::CompetitionArt::descriptor()});
    load(*m);
    EXPECT_EQ(events, (std::vector<std::string>{"assets", "resources"}));
    EXPECT_TRUE(errors.empty()) << errors.front().dump();
    auto atlas = m->assetManager()->getTextureAtlas("competition");
    ASSERT_NE(atlas, nullptr) << "assets/2x/events/competition at scale factor 2";
    auto lib = m->getZentropeLibraryByName("competition");
    ASSERT_NE(lib, nullptr);
    auto image = lib->createImage("b");
    ASSERT_NE(image, nullptr);
    // Region b is 20 wide in the test atlas, while a is 10 and c is 8, so the width shows that the
    // right region was used.
    EXPECT_DOUBLE_EQ(image->width(), 20);
    // An unknown name gives null, not an exception.
    EXPECT_EQ(m->getZentropeLibraryByName("levelUp"), nullptr);
}

TEST_F(SpecialResourceManagerTest, DescriptorWithoutLibrariesCompletesRightAfterTheFiles) {
    writeAtlas(app.path() / "assets" / "2x" / "feature", "feature");
    support::assets::writeText(app.path() / "assets" / "extra.json", R"({"k": 1})");
    auto m =
        make({{{"atlasPath", "assets/{0}x/feature"}, {"otherResources", {"assets/extra.json"}}}});
    EXPECT_EQ(m->assetManager(), nullptr) << "none before the load";
    load(*m);
    EXPECT_EQ(events, (std::vector<std::string>{"assets", "resources"}));
    EXPECT_NE(m->assetManager()->getTextureAtlas("feature"), nullptr);
    ASSERT_NE(m->assetManager()->getObject("extra"), nullptr);
    EXPECT_EQ((*m->assetManager()->getObject("extra"))["k"], 1);
}

TEST_F(SpecialResourceManagerTest, TwoLibrariesCompleteOnlyWhenBothAreBuilt) {
    writeAtlas(app.path() / "assets" / "2x" / "feat", "atlasOne");
    writeAtlas(app.path() / "assets" / "2x" / "feat", "atlasTwo");
    writeLibrary(app.path() / "assets" / "libs" / "one.json");
    writeLibrary(app.path() / "assets" / "libs" / "two.json");
    auto m = make({{{"atlasPath", "assets/{0}x/feat"},
                    {"zentropeLibraries",
                     {library("one", "assets/libs/one.json", "atlasOne"),
                      library("two", "assets/libs/two.json", "atlasTwo")}}}});
    // Libraries do not exist until a load has built them, even though the descriptor already names
    // them.
    EXPECT_EQ(m->getZentropeLibraryByName("one"), nullptr);
    load(*m);
    EXPECT_EQ(events, (std::vector<std::string>{"assets", "resources"}));
    // Taken inside the completion listener, so it proves both were there when the event was raised
    // and not merely after load() returned.
    EXPECT_EQ(librariesAtCompletion, 2);
    EXPECT_NE(m->getZentropeLibraryByName("one"), m->getZentropeLibraryByName("two"));
    EXPECT_EQ(m->getZentropeLibraryByName("three"), nullptr);
}

TEST_F(SpecialResourceManagerTest, TheLastEntryIsBuiltFirst) {
    // The first entry's atlas is missing: its build, which runs last, fails after the second
    // entry's library was built, and the load never completes.
    writeAtlas(app.path() / "assets" / "2x" / "feat", "atlasTwo");
    writeLibrary(app.path() / "assets" / "libs" / "one.json");
    writeLibrary(app.path() / "assets" / "libs" / "two.json");
    auto m = make({{{"atlasPath", "assets/{0}x/feat"},
                    {"zentropeLibraries",
                     {library("one", "assets/libs/one.json", "atlasOne"),
                      library("two", "assets/libs/two.json", "atlasTwo")}}}});
    load(*m);
    EXPECT_EQ(events, (std::vector<std::string>{"assets"}));
    // A failed build surfaces through the uncaught-error handler, and the resources event is then
    // never raised.
    EXPECT_EQ(uncaught, (std::vector<std::string>{"RM: No atlas with name atlasOne"}));
    EXPECT_NE(m->getZentropeLibraryByName("two"), nullptr);
    EXPECT_EQ(m->getZentropeLibraryByName("one"), nullptr);
}

TEST_F(SpecialResourceManagerTest, EmptyDescriptorListIsAnErrorAndNeverCompletes) {
    auto m = make({});
    load(*m);
    // The error is raised by the load itself; setting an empty list is accepted.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              (json{{"error", "_resourceLibrary, must contain some values"}, {"asset", nullptr}}));
    EXPECT_TRUE(events.empty());
    EXPECT_NE(m->assetManager(), nullptr);
}

TEST_F(SpecialResourceManagerTest, AFailedFileIsReportedAndTheRestLoads) {
    writeFeature("competition", 2);
    auto d = project::specialEvents::competition::CompetitionArt::descriptor();
    // Adds a file that was never written to an otherwise complete descriptor.
    d["otherResources"] = {"assets/missing.json"};
    auto m = make({d});
    load(*m);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0]["error"].get<std::string>().find("missing.json"), std::string::npos)
        << errors[0].dump();
    EXPECT_TRUE(errors[0]["asset"].is_string());
    // A file that fails to load does not hold back completion: both events still come, and the
    // library builds because its own atlas and document loaded.
    EXPECT_EQ(events, (std::vector<std::string>{"assets", "resources"}));
    EXPECT_NE(m->getZentropeLibraryByName("competition"), nullptr);
}

TEST_F(SpecialResourceManagerTest, AMissingAtlasFailsTheCompletion) {
    // The library document is there, its atlas is not.
    writeLibrary(app.path() / "assets" / "events" / "levelUp" / "levelUp.json");
    // The atlas folder for scale factor 2 does not exist either, so two separate failures follow:
    // the folder is reported as a load error, then the library build finds no atlas.
    auto m = make({project::specialEvents::levelUp::LevelUpArt::descriptor()});
    load(*m);
    EXPECT_FALSE(errors.empty()) << "the atlas folder failed to load";
    EXPECT_EQ(events, (std::vector<std::string>{"assets"}));
    EXPECT_EQ(uncaught, (std::vector<std::string>{"RM: No atlas with name levelUp"}));
}

TEST_F(SpecialResourceManagerTest, PathsOutsideTheFoldersAreRefusedAndTheRestLoads) {
    writeFeature("competition", 2);
    support::assets::writeText(outside.path() / "secret.json", "{}");
    // This link lies inside the atlas folder, so it is met only when the folder is expanded; the
    // atlas files beside it must still load.
    fs::create_symlink(outside.path() / "secret.json",
                       app.path() / "assets" / "2x" / "events" / "competition" / "leak.json");
    auto d = project::specialEvents::competition::CompetitionArt::descriptor();
    const std::string absolute = (outside.path() / "secret.json").string();
    d["otherResources"] = {"../escape.json", absolute};
    // A server resource whose url is a local path falls under the same folder rule.
    d["serverResources"] = {{{"url", "/etc/hostname"}, {"name", "host"}}};
    auto m = make({d});
    load(*m);
    std::vector<std::string> refused;
    for (const auto& e : errors)
        refused.push_back(e["asset"].get<std::string>());
    const std::string leak =
        (app.path() / "assets" / "2x" / "events" / "competition" / "leak.json").string();
    // Refusals come in reading order: the atlas folder's entries, then the other resources as
    // listed, then the server resources.
    EXPECT_EQ(refused,
              (std::vector<std::string>{leak, "../escape.json", absolute, "/etc/hostname"}));
    for (const auto& e : errors)
        EXPECT_EQ(e["error"], "RM: path outside the application and storage folders: " +
                                  e["asset"].get<std::string>());
    // Beyond the error reports, nothing from the refused files may have been stored.
    EXPECT_EQ(m->assetManager()->getObject("secret"), nullptr);
    EXPECT_EQ(m->assetManager()->getObject("leak"), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"assets", "resources"}));
    EXPECT_NE(m->getZentropeLibraryByName("competition"), nullptr);
}

TEST_F(SpecialResourceManagerTest, FilesInStorageLoad) {
    writeAtlas(storage.path() / "feat", "stored");
    // An absolute path without a placeholder is used as it is. The atlas is then found by its own
    // name, stored, and not by the folder's name, feat.
    auto m = make({{{"atlasPath", (storage.path() / "feat").string()}}});
    load(*m);
    EXPECT_TRUE(errors.empty());
    EXPECT_NE(m->assetManager()->getTextureAtlas("stored"), nullptr);
}

TEST_F(SpecialResourceManagerTest, DestroyFreesEverythingAndSilencesTheEvents) {
    writeFeature("competition", 2);
    auto m = make({project::specialEvents::competition::CompetitionArt::descriptor()});
    load(*m);
    // Holding the asset manager here keeps it alive after destroy(), so its disposal can be
    // observed once the manager has let go of it.
    auto assets = m->assetManager();
    auto atlas = assets->getTextureAtlas("competition");
    m->destroy();
    // A second destroy must do nothing.
    m->destroy();
    EXPECT_EQ(m->assetManager(), nullptr);
    EXPECT_TRUE(assets->isDisposed());
    EXPECT_EQ(assets->getTextureAtlas("competition"), nullptr);
    EXPECT_EQ(m->getZentropeLibraryByName("competition"), nullptr);
    EXPECT_TRUE(m->completeResourcesLoadEvent->isDestroyed());
    // Neither dispatching the destroyed event nor loading again may reach the listeners, so events
    // still holds just the two entries from the first load.
    m->completeResourcesLoadEvent->dispatch();
    m->loadResources();
    EXPECT_EQ(events, (std::vector<std::string>{"assets", "resources"}));
}

TEST_F(SpecialResourceManagerTest, DestroyDuringTheLoadStopsIt) {
    writeFeature("competition", 2);
    auto m = make({project::specialEvents::competition::CompetitionArt::descriptor()});
    // Called directly instead of through load(), which would wait for the end; here destroy() has
    // to arrive while files are still loading.
    m->loadResources();
    auto assets = m->assetManager();
    m->destroy();
    EXPECT_TRUE(assets->isDisposed());
    EXPECT_FALSE(assets->isLoading()) << "the running load is abandoned";
    // Give any late callback the chance to come.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    // Draining for 100 ms lets callbacks from background work surface; a single drain could finish
    // before they are queued.
    while (std::chrono::steady_clock::now() < until)
        platform::core::MainThread::drain();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(errors.empty());
}

// --- the features' holders ---------------------------------------------------------------------

TEST_F(SpecialResourceManagerTest, FeatureHolderLoadsOnceAndReleasesEverything) {
    writeFeature("levelUp", 2);
    using project::specialEvents::levelUp::LevelUpArt;
    // The holder is shared: get() returns the same one until release() drops it.
    auto art = LevelUpArt::get();
    EXPECT_EQ(LevelUpArt::get(), art) << "one holder";
    int ready = 0;
    art->request([&] { ++ready; });
    art->request([&] { ++ready; });  // while loading: waits for the same load
    EXPECT_TRUE(art->isLoading());
    ASSERT_TRUE(support::assets::pumpUntil([&] { return art->isReady(); }));
    // Both requests are answered by the one load, once each.
    EXPECT_EQ(ready, 2);
    ASSERT_NE(art->atlas(), nullptr);
    ASSERT_NE(art->library(), nullptr);
    EXPECT_NE(art->library()->createImage("a"), nullptr);
    art->request([&] { ++ready; });
    // No pumping happens between the request and this check, so the callback must have run inside
    // request().
    EXPECT_EQ(ready, 3) << "ready art answers at once";
    // Kept past the release to show that release() disposes the library even while someone still
    // holds a pointer to it.
    auto library = art->library();
    LevelUpArt::release();
    EXPECT_FALSE(art->isReady());
    EXPECT_THROW(library->createImage("a"), std::exception) << "the library was disposed";
    // The old holder is still held by art, so its address cannot be reused and the comparison is
    // reliable.
    EXPECT_NE(LevelUpArt::get(), art) << "the next request starts afresh";
    // Drops the holder that the line above created, so it does not carry over into another test.
    LevelUpArt::release();
}

TEST_F(SpecialResourceManagerTest, FeatureDescriptorsAreTheEventsOwn) {
    using project::specialEvents::competition::CompetitionArt;
    using project::specialEvents::levelUp::LevelUpArt;
    // The descriptors pass through the same reader the manager uses, so a missing inner key would
    // fail here without loading any art.
    auto c = ResourceLoadLibrary::fromJSON(CompetitionArt::descriptor());
    EXPECT_EQ(c.atlasPath, "assets/{0}x/events/competition");
    EXPECT_EQ(c.objectName, "competition");
    ASSERT_EQ(c.zentropeLibraries->size(), 1u);
    EXPECT_EQ(c.zentropeLibraries->at(0).path, "assets/events/competition/competition.json");
    EXPECT_EQ(c.zentropeLibraries->at(0).atlasName, "competition");
    auto l = ResourceLoadLibrary::fromJSON(LevelUpArt::descriptor());
    EXPECT_EQ(l.atlasPath, "assets/{0}x/events/levelUp");
    EXPECT_EQ(l.objectName, "levelUp");
    EXPECT_EQ(l.zentropeLibraries->at(0).name, "levelUp");
    EXPECT_EQ(l.zentropeLibraries->at(0).path, "assets/events/levelUp/levelUp.json");
}

// The library entry lacks atlasName, so create() throws while reading the descriptor, before any
// load is requested; that is why no fixture or files are needed.
TEST(FeatureArtTest, ABadDescriptorFailsWhenTheHolderIsMade) {
    EXPECT_THROW(FeatureArt::create({{"zentropeLibraries", {{{"name", "x"}, {"path", "p"}}}}}, "x",
                                    &zentrope::display::LibraryLoaderSeparetly::build),
                 std::exception);
}
