// The save synchronisation against the real local back end: identity scenarios, each a fresh
// install (its own installation id and device id) driving CloudManager, the rows read back with
// the master key.
#include <gtest/gtest.h>

#include <random>

#include "DIZeroroRezor.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/device/DeviceFacts.h"
#include "platform/net/HttpClient.h"
#include "project/app/Application.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/Parse.h"
#include "project/cloud/ParseDB.h"
#include "project/config/BackendSettings.h"
#include "project/data/AppData.h"
#include "support/device/FakeDeviceFacts.h"
#include "support/game/LocalBackend.h"
#include "support/game/LocalBackendTest.h"
#include "support/store/MemoryStore.h"
#include "platform/core/ServiceContext.h"

using nlohmann::json;
using platform::net::Method;
using project::cloud::CloudManager;
using project::cloud::Parse;
using project::cloud::ParseDB;
using support::game::LocalBackend;

namespace {

// Each test follows the same round: change the saved data or a row on the server, call sync(), let
// settle() wait for the requests, then compare the saved data with the rows. reinstall() in SetUp
// gives each test a new installation, and a test may call it again to lose the local save while
// the back end keeps its rows.
class SyncTest : public support::game::LocalBackendTest {
protected:
    void SetUp() override {
        LocalBackendTest::SetUp();
        if (!IsSkipped())
            reinstall();
    }
};

TEST_F(SyncTest, FirstLaunchOfflineThenOnlineMakesThePlayerTheDeviceAndOneRowPerScoredLevel) {
    // Levels 0 and 2 have scores and level 1 between them has none, so two LevelData rows are
    // expected although maxDoneLevel is 3.
    data->scores[0] = 120;
    data->stars[0] = 1;
    data->scores[2] = 480;
    data->stars[2] = 3;
    data->setMaxDoneLevel(3);
    // Offline: no HTTP client reaches anything.
    auto real = Parse::httpClient();
    Parse::setHttpClient(nullptr);
    cloud->sync(true);
    EXPECT_FALSE(cloud->isCloudCreated());
    // The real client is put back before the second sync, which has to do everything the first
    // could not.
    Parse::setHttpClient(real);

    cloud->sync(true);
    settle();
    ASSERT_TRUE(cloud->isCloudCreated());
    const std::string id = data->playerId();
    const json row = player(id);
    ASSERT_TRUE(row.is_object());
    EXPECT_EQ(row["maxDoneLevel"], 3);
    // sync(true) was called twice, and the one made offline counts as well.
    EXPECT_EQ(row["sessionsCount"], 2);
    const json devices = rows("Device", id);
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0]["uniqueId"], facts->device);
    EXPECT_EQ(devices[0]["objectId"], data->deviceId);
    const json scores = rows("LevelData", id);
    ASSERT_EQ(scores.size(), 2u);
    // A further sync with nothing new must not add the level rows a second time.
    cloud->sync();
    settle();
    EXPECT_EQ(rows("LevelData", id).size(), 2u);
}

TEST_F(SyncTest, AReinstallFindsTheDeviceAndRaisesTheLocalProgress) {
    data->scores[5] = 900;
    data->stars[5] = 2;
    data->setMaxDoneLevel(12);
    cloud->sync(true);
    settle();
    const std::string id = data->playerId();
    ASSERT_FALSE(id.empty());

    // The device id in facts is left alone, so the server can recognise the device. The progress
    // checked below is not set again after this point and has to come from the back end.
    reinstall();
    int levelEvents = 0, starEvents = 0;
    // The listeners are added after the reinstall and before the sync, so they count just what
    // this sync raises. Several restored values should still give one event of each kind.
    cloud->maxDoneLevelUpdatedEvent->addListener([&] { ++levelEvents; });
    cloud->starsUpdatedEvent->addListener([&] { ++starEvents; });
    cloud->sync(true);
    settle();
    EXPECT_EQ(data->playerId(), id);
    EXPECT_EQ(data->maxDoneLevel(), 12);
    EXPECT_EQ(data->scores[5], 900);
    EXPECT_EQ(data->stars[5], 2);
    EXPECT_EQ(levelEvents, 1);
    EXPECT_EQ(starEvents, 1);
    // The restored score must not be sent back as a second row.
    EXPECT_EQ(rows("LevelData", id).size(), 1u);
}

TEST_F(SyncTest, APlayerRowDeletedOnTheBackEndIsRecovered) {
    data->scores[1] = 50;
    cloud->sync();
    settle();
    const std::string old = data->playerId();
    const std::string oldDevice = data->deviceId;
    ASSERT_FALSE(old.empty());
    // The row is deleted behind the game's back: the saved data still holds the old player and
    // device ids when the next sync starts.
    ASSERT_EQ(backend().master(Method::Delete, "classes/Player/" + old).status, 200);

    cloud->sync();
    settle();
    EXPECT_FALSE(data->playerId().empty());
    // Recovery means a new player and a new device row, not the old ids revived.
    EXPECT_NE(data->playerId(), old);
    EXPECT_NE(data->deviceId, oldDevice);
    EXPECT_EQ(rows("LevelData", old).size(), 0u);
    EXPECT_TRUE(backend().rows("Device", {{"objectId", oldDevice}}).empty());
    // The score of level 1 is still in the local save and is stored again, now under the new
    // player.
    EXPECT_EQ(rows("LevelData", data->playerId()).size(), 1u);
    EXPECT_EQ(rows("Device", data->playerId()).size(), 1u);
}

TEST_F(SyncTest, NoDeviceIdMakesANewPlayerWithoutALookup) {
    // With an empty device id there is nothing to look a device up by, so the sync has to go
    // straight to making a player.
    facts->device = "";
    cloud->sync();
    settle();
    EXPECT_TRUE(cloud->isCloudCreated());
    EXPECT_TRUE(player(data->playerId()).is_object());
}

TEST_F(SyncTest, ServerGiftsAreCreditedOnceAndTheRowKeepsGiftsAddedLater) {
    cloud->sync();
    settle();
    const std::string id = data->playerId();
    // The gift is placed in the player row from the server side, as support would do it, while the
    // game is between two syncs.
    ASSERT_EQ(backend().master(Method::Put, "classes/Player/" + id, {{"extraB3", 4}}).status, 200);
    const auto before = data->bomb3Count();
    cloud->sync();
    settle();
    EXPECT_EQ(data->bomb3Count(), before + 4);
    // The row is set back to 0 after crediting, which leaves the next sync nothing to add: the
    // count stays at before + 4 and does not reach before + 8.
    EXPECT_EQ(player(id)["extraB3"], 0);
    cloud->sync();
    settle();
    EXPECT_EQ(data->bomb3Count(), before + 4);
}

TEST_F(SyncTest, AnUnverifiedFacebookIdNeverReachesThePlayerRowAndDisconnectMarksItInactive) {
    data->isFacebookConnected = true;
    // A random id from 1000 to 1000000999, so that a player of an earlier run is unlikely to carry
    // it.
    data->facebookUserId = std::to_string(std::random_device{}() % 1000000000u + 1000);
    cloud->sync();
    settle();
    const std::string id = data->playerId();
    ASSERT_FALSE(id.empty());
    // No sign-in session: the row was written without the id.
    EXPECT_EQ(player(id)["fbId"], "");
    // Sends the id straight to the player row, past the sync, to show that this path does not let
    // it through either.
    ParseDB::instance().updatePlayer({{"fbId", data->facebookUserId}, {"fbActive", true}});
    settle();
    EXPECT_EQ(player(id)["fbId"], "");
    cloud->disconnectFb();
    settle();
    // Disconnecting keeps the player and changes the flag in its row.
    EXPECT_EQ(data->playerId(), id);
    EXPECT_EQ(player(id)["fbActive"], false);
}

}  // namespace
