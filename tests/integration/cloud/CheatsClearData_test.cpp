// The cheat panel's "clear data" against the real local back end: the player's level rows, the
// player and the device row are gone from the cloud, another player's rows stay, and the device
// is back at a first launch.
#include <gtest/gtest.h>

#include <string>

#include "platform/net/HttpClient.h"
#include "project/cheats/Cheats.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/Parse.h"
#include "project/cloud/ParseDB.h"
#include "project/data/AppData.h"
#include "support/game/LocalBackend.h"
#include "support/game/LocalBackendTest.h"

using nlohmann::json;
using platform::net::Method;
using project::cloud::Parse;
using project::cloud::ParseDB;
using support::game::LocalBackend;

namespace {

class CheatsClearDataTest : public support::game::LocalBackendTest {
protected:
    void SetUp() override {
        LocalBackendTest::SetUp();
        if (!IsSkipped())
            reinstall();
    }
};

TEST_F(CheatsClearDataTest, ThePlayersRowsThePlayerAndTheDeviceLeaveTheCloud) {
    data->setMaxDoneLevel(30);
    for (int i : {0, 7, 29}) {
        data->scores[std::size_t(i)] = 900 + i;
        data->stars[std::size_t(i)] = 3;
    }
    cloud->sync(true);
    settle();
    const std::string id = data->playerId();
    ASSERT_FALSE(id.empty());
    ASSERT_EQ(rows("LevelData", id).size(), 3u);
    if (data->deviceId.empty()) {
        ParseDB::instance().createNewDevice();
        ASSERT_TRUE(LocalBackend::pumpUntil([&] { return !data->deviceId.empty(); }));
    }
    const std::string device = data->deviceId;
    ASSERT_EQ(backend().rows("Device", {{"objectId", device}}).size(), 1u);
    // Another player's row and level row stay.
    const std::string other = backend()
                                  .master(Method::Post, "classes/Player", {{"maxDoneLevel", 5}})
                                  .body.value("objectId", "");
    ASSERT_FALSE(other.empty());
    ASSERT_EQ(backend()
                  .master(Method::Post, "classes/LevelData",
                          {{"playerId", ParseDB::pointer("Player", other)}, {"num", 1}})
                  .status,
              201);

    auto cheats = project::cheats::Cheats::create();
    cheats->clearData();
    // The cheat sends its removals without awaiting their answers, and some of them go out only
    // after others have come back: wait for what they do, not for a moment with nothing in flight.
    LocalBackend::pumpUntil([&] {
        return Parse::httpClient()->pending() == 0 && rows("LevelData", id).empty() &&
               player(id).is_null() && backend().rows("Device", {{"objectId", device}}).empty();
    });
    settle();

    EXPECT_EQ(rows("LevelData", id).size(), 0u);
    EXPECT_TRUE(player(id).is_null());
    EXPECT_TRUE(backend().rows("Device", {{"objectId", device}}).empty());
    EXPECT_FALSE(player(other).is_null());
    EXPECT_EQ(rows("LevelData", other).size(), 1u);
    // The device: a first launch.
    EXPECT_EQ(data->maxDoneLevel(), 0);
    EXPECT_EQ(data->scores[7], 0);
    cheats->destroy();
}

}  // namespace
