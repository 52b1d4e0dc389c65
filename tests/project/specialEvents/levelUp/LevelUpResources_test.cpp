// The static loaders of the features' dialog art (level-up and competition share one loader):
// one waiting caller at a time, at once while loaded, the art released on dispose, a failed
// load that lets the next caller try again.
#include "project/specialEvents/levelUp/LevelUpResources.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/ServiceContext.h"
#include "platform/display/TextureAtlas.h"
#include "project/specialEvents/competition/CompetitionResources.h"
#include "support/app/TempDir.h"
#include "support/assets/AssetFixtures.h"
#include "zentrope/display/LibraryZentrope.h"

namespace {

using project::specialEvents::competition::CompetitionResources;
using project::specialEvents::levelUp::LevelUpResources;

// The tests run once for each loader type. A loader's state is static and outlasts any one test,
// so the fixture disposes and resets it on both sides to keep loaded art from leaking into the
// next case.
template <class Loader>
class FeatureLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        orrinFramework::util::DeviceAdapt::setScaleFactor(4);
        platform::assets::AssetPaths::setApplicationDirectory(GF_BINARY_DIR);
    }
    void TearDown() override {
        // Dispose leaves a pending load running, so a test that starts a load also has to pump it
        // to its end before returning.
        Loader::dispose();
        platform::core::ServiceContext::resetForTests();
        // Puts back the directory that the failed-load test points elsewhere.
        platform::assets::AssetPaths::setApplicationDirectory(GF_BINARY_DIR);
    }
    // Loads with a fresh caller and pumps until it is answered. The result is false when pumpUntil
    // gives up first, so the callers check it.
    static bool loadAndWait() {
        bool ready = false;
        Loader::load([&ready] { ready = true; });
        return support::assets::pumpUntil([&] { return ready; });
    }
};

using Loaders = ::testing::Types<LevelUpResources, CompetitionResources>;
TYPED_TEST_SUITE(FeatureLoaderTest, Loaders);

TYPED_TEST(FeatureLoaderTest, IsAStaticClass) {
    try {
        TypeParam loader;
        // Reached only if the constructor returns; an exception of another type is not caught here
        // and fails the test as well.
        FAIL() << "constructed";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Static class");
    }
}

TYPED_TEST(FeatureLoaderTest, OneCallerWaitsAndIsHandedTheArt) {
    EXPECT_FALSE(TypeParam::isLoaded());
    int calls = 0;
    // These copies are compared later with what the accessors return, so the callback must be
    // handed the very same objects.
    typename TypeParam::Atlas gotAtlas;
    typename TypeParam::Library gotLibrary;
    TypeParam::load([&](const typename TypeParam::Atlas& a, const typename TypeParam::Library& l) {
        ++calls;
        gotAtlas = a;
        gotLibrary = l;
    });
    EXPECT_EQ(calls, 0) << "not in memory yet: the callback waits";
    EXPECT_TRUE(TypeParam::isLoading());
    EXPECT_EQ(TypeParam::library(), nullptr);
    try {
        // The refusal must leave the first caller in place: its callback is still expected to run
        // exactly once below.
        TypeParam::load([] {});
        FAIL() << "a second caller while one waits";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Two callbacks at the same time");
    }
    ASSERT_TRUE(support::assets::pumpUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(TypeParam::isLoaded());
    EXPECT_FALSE(TypeParam::isLoading());
    ASSERT_NE(gotAtlas, nullptr);
    ASSERT_NE(gotLibrary, nullptr);
    EXPECT_EQ(gotAtlas, TypeParam::atlas());
    EXPECT_EQ(gotLibrary, TypeParam::library());

    // Loaded: every caller is answered inside its call, several in a row.
    int later = 0;
    // Nothing is pumped between these calls and the check, so both callbacks must have run inside
    // load itself.
    TypeParam::load([&] { ++later; });
    TypeParam::load([&] { ++later; });
    EXPECT_EQ(later, 2);
    // The condition never holds, so this pumps up to the helper's limit and gives a stray second
    // call to the first callback time to show itself.
    support::assets::pumpUntil([] { return false; });
    EXPECT_EQ(calls, 1) << "the first caller is answered once";
}

TYPED_TEST(FeatureLoaderTest, DisposeReleasesLoadedArtOnly) {
    // Pending: dispose leaves the load and its caller alone.
    bool ready = false;
    TypeParam::load([&] { ready = true; });
    TypeParam::dispose();
    EXPECT_TRUE(TypeParam::isLoading());
    ASSERT_TRUE(support::assets::pumpUntil([&] { return ready; }));

    // Kept across the dispose for two uses: to show that the old library refuses work, and to tell
    // the freshly loaded one from it.
    const auto library = TypeParam::library();
    ASSERT_NE(library, nullptr);
    TypeParam::dispose();
    EXPECT_FALSE(TypeParam::isLoaded());
    EXPECT_EQ(TypeParam::atlas(), nullptr);
    EXPECT_EQ(TypeParam::library(), nullptr);
    EXPECT_THROW(library->createImage("anything"), std::exception) << "the library was disposed";
    TypeParam::dispose();  // twice: nothing more
    EXPECT_FALSE(TypeParam::isLoaded());

    // The next caller loads it afresh.
    EXPECT_TRUE(this->loadAndWait());
    EXPECT_NE(TypeParam::library(), nullptr);
    EXPECT_NE(TypeParam::library(), library);
}

TYPED_TEST(FeatureLoaderTest, AGivenUpCallerIsNotCalledAndTheNextMayWait) {
    bool first = false;
    TypeParam::load([&] { first = true; });
    // Drops the waiting callback and ends the loading state; otherwise the load below would throw
    // for a second caller.
    TypeParam::cancelPending();
    EXPECT_FALSE(TypeParam::isLoading());
    bool second = false;
    TypeParam::load([&] { second = true; });  // no "Two callbacks": the first gave up
    ASSERT_TRUE(support::assets::pumpUntil([&] { return second; }));
    // Checked only after the second caller was answered, by which time a callback still registered
    // for the first would have had its chance.
    EXPECT_FALSE(first);
}

TYPED_TEST(FeatureLoaderTest, AFailedLoadTellsTheCallerAndTheNextTriesAgain) {
    support::app::TempDir empty;
    // Set before the load so that the art is looked for in an empty directory and cannot be found.
    platform::assets::AssetPaths::setApplicationDirectory(empty.path().string());
    bool ready = false;
    std::string error;
    // The second callback takes the failure text. The wait below ends only on a non-empty string,
    // so a failure has to carry a message.
    TypeParam::load([&] { ready = true; }, [&](const std::string& e) { error = e; });
    ASSERT_TRUE(support::assets::pumpUntil([&] { return !error.empty(); }));
    EXPECT_FALSE(ready);
    // A failure must clear the waiting caller too, or the retry below would be refused as a second
    // callback.
    EXPECT_FALSE(TypeParam::isLoading());
    EXPECT_FALSE(TypeParam::isLoaded());
    // The retry can succeed only with the real directory back in place. The failure itself must
    // not be remembered by the loader.
    platform::assets::AssetPaths::setApplicationDirectory(GF_BINARY_DIR);
    EXPECT_TRUE(this->loadAndWait());
    EXPECT_FALSE(ready) << "the failed caller stays out";
}

TEST(LevelUpResourcesDescriptor, NamesTheEventsArt) {
    // The descriptor is read without loading anything; its atlas path still holds the unfilled {0}
    // placeholder.
    const auto d = LevelUpResources::defaultResource();
    EXPECT_EQ(d.at("atlasPath"), "assets/{0}x/events/levelUp");
    EXPECT_EQ(d.at("objectName"), "levelUp");
    // Asserted, not just expected, because the lines below read element 0.
    ASSERT_EQ(d.at("zentropeLibraries").size(), 1u);
    const auto& lib = d.at("zentropeLibraries").at(0);
    EXPECT_EQ(lib.at("name"), "levelUp");
    EXPECT_EQ(lib.at("path"), "assets/events/levelUp/levelUp.json");
    EXPECT_EQ(lib.at("atlasName"), "levelUp");
}

}  // namespace
