// The local back end serves what the publisher utility downloads from its statics endpoint:
// the newer level file and the promotion pictures of the build, and a 404 for anything else.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "DIZeroroRezor.h"
#include "orrinFramework/device/NativeDisplayService.h"
#include "platform/core/ServiceContext.h"
#include "platform/device/DataFolder.h"
#include "platform/display/Texture.h"
#include "platform/net/HttpClient.h"
#include "project/app/Application.h"
#include "project/config/BackendSettings.h"
#include "project/data/AppData.h"
#include "support/device/TempFolder.h"
#include "support/game/LocalBackend.h"
#include "support/store/MemoryStore.h"

namespace {

using support::game::LocalBackend;

// Runs the publisher utility on an empty memory store and a temporary folder, with the local back
// end as its server. The test hands over a remote configuration, lets the transfers finish through
// settle(), and then checks the saved version, the pictures and the files on disk.
class StaticFiles : public ::testing::Test {
protected:
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        // An empty reason means the back end can be used. GTEST_SKIP leaves SetUp at once, but
        // TearDown still runs, so it has to cope with a setup that stopped here.
        if (const auto why = LocalBackend::shared().useForGameOrWhyNot(); !why.empty())
            GTEST_SKIP() << why;
        // Folder and store are set before init(), so the utility starts with them and not with the
        // real ones of the machine.
        platform::device::DataFolder::set(storage.path());
        project::app::Application::instance().data = std::make_shared<project::data::AppData>();
        DIZeroroRezor::setStore(support::store::MemoryStore::create());
        orrinFramework::device::NativeScreen screen{1080, 1920};
        DIZeroroRezor::init(&screen, &config);
        // Set after init(), so these values hold whatever init() left there.
        DIZeroroRezor::TABLET = false;
        DIZeroroRezor::ORIENTATION = DIZeroroRezor::PORTRAIT;
    }
    void TearDown() override {
        project::app::Application::instance().data.reset();
        platform::core::ServiceContext::resetForTests();
    }
    static void settle() {
        auto http = platform::net::HttpClient::device();
        // At most 3000 rounds with a pause of 10 ms, about 30 seconds. pending() is read again
        // each round, so requests started by an earlier answer are waited for too. Running out of
        // rounds is not reported here; the checks in the test would show it.
        for (int i = 0; i < 3000 && http->pending() > 0; ++i) {
            http->poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        http->poll();
    }

    support::device::TempFolder storage;
    nlohmann::ordered_json config = {{"gameid", "glimmerfall2"}, {"version", 374}};
};

TEST_F(StaticFiles, TheBackEndServesTheLevelFileAndThePromotionPictures) {
    EXPECT_EQ(DIZeroroRezor::staticsURL(), project::config::BackendSettings::serverUrl());
    const auto saved = DIZeroroRezor::saveRecord()->value("levelsversion").get<std::int64_t>();
    // One above the saved version is the smallest step that counts as newer. Of the two promoted
    // games one has no pictures on the server, which makes the utility deal with a failed
    // download.
    DIZeroroRezor::setRemoteConfig({{"levelsVersion", saved + 1},
                                    {"promoGames", {"frostpeak", "nosuchgame"}},
                                    {"promoIDs", {"com.orrinstudio.frostpeak", "x"}}});
    settle();
    EXPECT_TRUE(DIZeroroRezor::updatedLevelsAvailable()) << "the served level file is taken";
    // The saved version moves along with the file, from saved to saved + 1.
    EXPECT_EQ(DIZeroroRezor::saveRecord()->value("levelsversion").get<std::int64_t>(), saved + 1);
    const auto taken = DIZeroroRezor::getLevelsXML();
    ASSERT_TRUE(taken);
    EXPECT_TRUE(DIZeroroRezor::isUsableLevelsFile(*taken));
    // Whichever entry is drawn, the walk ends on the one game that has pictures.
    const auto picture = DIZeroroRezor::getPromoImage();
    ASSERT_TRUE(picture);
    EXPECT_EQ(DIZeroroRezor::promoGame(), "frostpeak");
    EXPECT_EQ(picture->width(), 400);
    const auto full = DIZeroroRezor::getPromoInterstitial();
    ASSERT_TRUE(full);
    EXPECT_EQ(full->width(), 1876);
    EXPECT_TRUE(std::filesystem::exists(storage.path() / "promo_frostpeak.png"));
    EXPECT_TRUE(std::filesystem::exists(storage.path() / "promo_frostpeak_fs.png"));
    // A failed download must not leave a file behind under the picture's name.
    EXPECT_FALSE(std::filesystem::exists(storage.path() / "promo_nosuchgame.png"));
    // Lets transfers still under way end before TearDown drops the saved data and the services.
    settle();
}

}  // namespace
