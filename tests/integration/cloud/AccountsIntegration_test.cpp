// Clearing the progress and erasing the player against the real local back end: a cleared
// progress stays cleared through later syncs (cleared online, and cleared offline then synced),
// and the account erase leaves no row of the player in any class.
#include <gtest/gtest.h>

#include "DIZeroroRezor.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/core/ServiceContext.h"
#include "platform/device/DeviceFacts.h"
#include "platform/net/HttpClient.h"
#include "project/app/Application.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/Parse.h"
#include "project/cloud/ParseDB.h"
#include "project/data/AppData.h"
#include "project/dialog/ClearProgressConfirmDialog.h"
#include "project/managers/PlayerEraseManager.h"
#include "support/device/FakeDeviceFacts.h"
#include "support/game/LocalBackend.h"
#include "support/game/LocalBackendTest.h"
#include "support/net/FakeHttpClient.h"
#include "support/store/MemoryStore.h"

using nlohmann::json;
using platform::net::Method;
using project::cloud::CloudManager;
using project::cloud::Parse;
using project::cloud::ParseDB;
using support::game::LocalBackend;

namespace {

// Each test seeds a player at level 40 through playerAtLevel40, clears or erases it, then compares
// two sides: the AppData on the device and the rows read back from the local back end. A started
// sync has to be followed by settle(), or by polling the client, before either side is checked.
class AccountsTest : public support::game::LocalBackendTest {
protected:
    void SetUp() override {
        LocalBackendTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check
        // reinstall() would still run for a skipped test.
        if (!IsSkipped())
            reinstall();
    }
    // A player at level 40 with three scored levels, in the cloud and on the device.
    std::string playerAtLevel40() {
        data->setMaxDoneLevel(40);
        // Gives scores 1000, 1004 and 1039 with two stars each, which become the three LevelData
        // rows expected below. The expectClearedLocally helper looks at the same three indices, so
        // change both together.
        for (int i : {0, 4, 39}) {
            data->scores[std::size_t(i)] = 1000 + i;
            data->stars[std::size_t(i)] = 2;
        }
        // One count below the start stock and one above it: a reset has to raise the hammers from
        // 1 to 3 but leave the 7 bombs alone.
        data->setHammerCount(1);
        data->setBomb3Count(7);
        cloud->sync(true);
        settle();
        const std::string id = data->playerId();
        // The checks here are EXPECT because gtest's ASSERT macros need a function returning void;
        // a failed seed is reported but the test goes on.
        EXPECT_FALSE(id.empty());
        EXPECT_EQ(player(id).value("maxDoneLevel", -1), 40);
        EXPECT_EQ(rows("LevelData", id).size(), 3u);
        return id;
    }
    void expectClearedLocally() {
        EXPECT_EQ(data->maxDoneLevel(), 0);
        for (int i : {0, 4, 39}) {
            EXPECT_EQ(data->scores[std::size_t(i)], 0) << i;
            EXPECT_EQ(data->stars[std::size_t(i)], 0) << i;
        }
    }
    void expectClearedInTheCloud(const std::string& id) {
        // The defaults are chosen to fail: a missing maxDoneLevel reads as -1, not as the cleared
        // 0, and a missing resetProgress reads as 0, not 1.
        EXPECT_EQ(player(id).value("maxDoneLevel", -1), 0);
        EXPECT_EQ(player(id).value("resetProgress", 0), 1);
        EXPECT_EQ(rows("LevelData", id).size(), 0u);
    }

};

TEST_F(AccountsTest, ProgressClearedOnlineStaysClearedThroughLaterSyncsAndAReinstall) {
    const std::string id = playerAtLevel40();
    project::dialog::ClearProgressConfirmDialog::resetProgress();
    settle();
    expectClearedLocally();
    EXPECT_EQ(data->hammerCount(), 3) << "raised to the start stock";
    EXPECT_EQ(data->bomb3Count(), 7) << "more than the start stock stays";
    EXPECT_EQ(data->pendingProgressReset, "") << "the cloud has applied it";
    expectClearedInTheCloud(id);
    const json logged = rows("ResetProgress", id);
    // Must stop the test on failure, since the next line indexes the first row. That row holds the
    // level from before the reset, 40 and not 0.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].value("maxDoneLevel", -1), 40);

    // Both sides stand at 0 now; an old 40 surviving on either one could come back through this
    // merge.
    cloud->sync();
    settle();
    expectClearedLocally();
    // A reinstall finds the device again and gets the cleared player.
    reinstall();
    cloud->sync(true);
    settle();
    // The same id shows that the old player was found again. A newly made player would have no
    // progress either and would pass the local check.
    EXPECT_EQ(data->playerId(), id);
    expectClearedLocally();
    expectClearedInTheCloud(id);
}

TEST_F(AccountsTest, ProgressClearedOfflineIsSentBeforeTheNextSyncMergesAnything) {
    const std::string id = playerAtLevel40();
    // Offline: every request fails.
    auto offline = support::net::FakeHttpClient::create();
    for (const auto method : {Method::Get, Method::Post, Method::Put, Method::Delete})
        offline->respond(method, "", support::net::FakeHttpClient::ioError());
    Parse::setHttpClient(offline);
    project::dialog::ClearProgressConfirmDialog::resetProgress();
    cloud->sync();
    // Runs until no request waits and the sync has given up. The limit of 20 rounds keeps endless
    // retries from hanging the test; the check after the loop then reports them.
    for (int i = 0; i < 20 && (offline->pending() > 0 || cloud->isBusy()); ++i)
        offline->poll();
    EXPECT_FALSE(cloud->isBusy());
    // The mark is the id of the player whose reset is still owed, not a plain flag.
    EXPECT_EQ(data->pendingProgressReset, id) << "nothing reached the cloud: the mark stays";
    expectClearedLocally();
    Parse::setHttpClient(nullptr);  // (the master-key reads go through the client too)
    EXPECT_EQ(player(id).value("maxDoneLevel", -1), 40) << "the cloud still has the old progress";
    EXPECT_EQ(rows("LevelData", id).size(), 3u);

    // The next start, online: the reset goes first, and nothing old comes back.
    reinstall(true);
    EXPECT_EQ(data->pendingProgressReset, id) << "the mark survives a restart";
    // The device has 0 and the cloud still has 40 with three level rows, so merging before the
    // reset was sent would bring the old progress back.
    cloud->sync(true);
    settle();
    expectClearedLocally();
    expectClearedInTheCloud(id);
    EXPECT_EQ(data->pendingProgressReset, "");
    // The mark is empty by now, so this sync runs without a reset to send and must still find
    // nothing old.
    cloud->sync();
    settle();
    expectClearedLocally();
}

TEST_F(AccountsTest, TheAccountEraseLeavesNoRowOfThePlayerInAnyClass) {
    const std::string id = playerAtLevel40();
    // Friendship rows refer to the player by this id and not by a pointer, so the schema loop
    // below cannot find them and they are checked separately at the end.
    const std::string fbId = freshId("fb");
    // Rows of every kind the player leaves behind, and its friendships.
    cloud->logVictory({{"levelNum", 3}, {"scores", 100}, {"stars", 1}});
    cloud->logFailure({{"levelNum", 4}, {"scores", 10}, {"stars", 0}});
    cloud->logResetProgress();
    settle();
    ASSERT_EQ(backend().master(Method::Put, "classes/Player/" + id, {{"fbId", fbId}}).status, 200);
    std::vector<json> friendships;
    // One row in each direction, so the erase has to match both columns.
    friendships.push_back({{"playerFbId", fbId}, {"friendId", "friend-a"}});
    friendships.push_back({{"playerFbId", "friend-b"}, {"friendId", fbId}});
    for (const auto& f : friendships)
        ASSERT_EQ(backend().master(Method::Post, "classes/Friendship", f).status, 201);
    // Another player's rows stay.
    const std::string other = backend()
                                  .master(Method::Post, "classes/Player", {{"maxDoneLevel", 5}})
                                  .body.value("objectId", "");
    ASSERT_FALSE(other.empty());
    ASSERT_EQ(backend()
                  .master(Method::Post, "classes/LevelData",
                          {{"playerId", ParseDB::pointer("Player", other)}, {"num", 1}})
                  .status,
              201);

    auto eraser = project::managers::PlayerEraseManager::create();
    bool done = false;
    eraser->completed->addListener([&done] { done = true; });
    eraser->deleteUserAccount();
    // Waits for the completed event and for an empty request queue, so that no request still under
    // way can change the rows while they are being checked.
    ASSERT_TRUE(
        LocalBackend::pumpUntil([&] { return done && Parse::httpClient()->pending() == 0; }));
    eraser->dispose();

    EXPECT_TRUE(player(id).is_null());
    // The classes come from the back end's own schema, so a class added later with a pointer to
    // Player is checked without a change here.
    const json schemas =
        backend().master(Method::Get, "schemas").body.value("results", json::array());
    ASSERT_FALSE(schemas.empty());
    int checked = 0;
    for (const auto& schema : schemas) {
        const std::string className = schema.value("className", "");
        // Names with a leading underscore are Parse's system classes; the Player row itself was
        // checked above.
        if (className.empty() || className[0] == '_' || className == "Player")
            continue;
        const json fields = schema.value("fields", json::object());
        for (const auto& [field, type] : fields.items()) {
            if (type.value("type", "") != "Pointer" || type.value("targetClass", "") != "Player")
                continue;
            const json left = backend().rows(className, {{field, ParseDB::pointer("Player", id)}});
            if (className == "AccountDeletion")
                continue;  // the record that the account was deleted
            EXPECT_TRUE(left.empty()) << className << "." << field << ": " << left.dump();
            // Counts pointer fields, not classes: a class with two pointers to Player adds two.
            // AccountDeletion is left out of the count.
            ++checked;
        }
    }
    EXPECT_GT(checked, 10) << "the player's classes were looked at";
    EXPECT_TRUE(backend().rows("Friendship", {{"playerFbId", fbId}}).empty());
    EXPECT_TRUE(backend().rows("Friendship", {{"friendId", fbId}}).empty());
    // Fails if the erase deletes level rows without filtering by player.
    EXPECT_EQ(rows("LevelData", other).size(), 1u) << "another player's rows stay";
    EXPECT_EQ(data->playerId(), "");
}

}  // namespace
