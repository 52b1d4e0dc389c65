// The cloud client and writer against the real local back end (parse-server on PostgreSQL):
// every ParseDB operation, the rows read back with the master key, the access rules for a
// second installation, the configuration retry and the error bodies.
//
// Sections: fixture; ParseDB operations; rows read back; functions; installation; the
// configuration request; error bodies; access table.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "orrinFramework/util/Internet.h"
#include "platform/core/TimeZone.h"
#include "platform/device/DeviceFacts.h"
#include "platform/net/HttpClient.h"
#include "project/app/Application.h"
#include "project/cloud/Parse.h"
#include "project/cloud/ParseDB.h"
#include "project/config/BackendSettings.h"
#include "project/data/AppData.h"
#include "project/externalConfig/ExternalConfigParser.h"
#include "platform/notifications/NotificationServices.h"
#include "support/game/PublisherRecord.h"
#include "support/notifications/FakeLocalNotifications.h"
#include "support/device/FakeDeviceFacts.h"
#include "support/game/LocalBackend.h"
#include "support/game/LocalBackendTest.h"
#include "support/net/TestHttpServer.h"
#include "support/store/MemoryStore.h"
#include "platform/core/ServiceContext.h"

using nlohmann::json;
using platform::net::Method;
using project::cloud::Parse;
using project::cloud::ParseDB;
using project::cloud::ParseFailure;
using support::game::LocalBackend;

namespace {

// ---- fixture ------------------------------------------------------------------------------
class CloudTest : public support::game::LocalBackendTest {
protected:
    // Returns false when the condition has not come true by the time the wait ends, so tests that
    // need the result to go on wrap it in ASSERT_TRUE.
    static bool pump(const std::function<bool()>& done) { return LocalBackend::pumpUntil(done); }
    // Waits for a callback's value ("no answer" when none comes).
    template <typename F>
    static json await(F start) {
        // The base's optional becomes plain JSON so a test can compare it directly. With no
        // callback the value is a string, which differs from the expected objects. Reading a key
        // from it with value() or [] throws, so a lost answer still fails the test.
        return LocalBackendTest::await(start).value_or(json("no answer"));
    }
    // Waits until every request the client has in flight has been answered.
    static void settle() {
        // The outcome of the wait is dropped: the checks after a settle() are what notice work
        // that did not finish. Use it after calls that take no callback. It sees requests already
        // handed to the client, so it cannot wait for a step that has not been sent yet.
        pump([] { return Parse::httpClient()->pending() == 0; });
    }
    static ParseDB& db() { return ParseDB::instance(); }
    // Rows refer to their player by a pointer object, not by a plain id string, so the filter must
    // be built as a pointer too. The Player row itself is looked up by objectId instead.
    static json playerWhere(const std::string& id) {
        return {{"playerId", ParseDB::pointer("Player", id)}};
    }
};

// ---- ParseDB operations -------------------------------------------------------------------
TEST_F(CloudTest, APlayerIsCreatedFoundAndGoneWhenRemoved) {
    const std::string id = newPlayer();
    json found = await([&](auto cb) { db().findPlayer(id, cb); });
    EXPECT_EQ(found.value("objectId", ""), id);
    EXPECT_EQ(found.value("android", false), true);
    EXPECT_EQ(found.value("version", 0), 374);

    // The removal reports nothing back, so settle() has to come before the second lookup, or that
    // lookup could reach the server first.
    ParseDB::removePlayer(id, true);
    settle();
    // A failed lookup arrives through the same callback as a found row, as the object {"error":
    // true}. Callers tell the two apart by that key.
    EXPECT_EQ(await([&](auto cb) { db().findPlayer(id, cb); }), json({{"error", true}}));
}

TEST_F(CloudTest, AnUpdateWhoseReplyHoldsTheCounterSetsIt) {
    const std::string id = newPlayer();
    // The three offline sessions should travel with the first update and then be cleared. Four
    // updates follow, yet the row ends with sessionsCount 3, so the sessions are counted once and
    // the later updates leave them alone.
    data->offlineSessionsCount = 3;
    // Four purchases logged: the reply of the last increment carries IAPs 4.
    for (int i = 0; i < 3; ++i) {
        // Each increment is awaited before the next goes out, which fixes the order of the
        // replies: the counter reads 1, 2, 3 here and 4 after the call below. The callback
        // receives just a status; the counter itself lands in AppData.
        json r = await([&](auto cb) {
            db().updatePlayer({{"IAPs", ParseDB::increment(1)}}, cb);
        });
        EXPECT_EQ(r, json({{"status", true}}));
    }
    json r = await([&](auto cb) { db().updatePlayer({{"IAPs", ParseDB::increment(1)}}, cb); });
    EXPECT_EQ(r, json({{"status", true}}));
    EXPECT_EQ(data->iapsCounter, 4);
    EXPECT_EQ(data->offlineSessionsCount, 0);
    json row = backend().rows("Player", {{"objectId", id}})[0];
    EXPECT_EQ(row["sessionsCount"], 3);
    EXPECT_EQ(row["GDPR"], true);
}

TEST_F(CloudTest, TheDeviceRowIsCreatedThenFoundByItsIdentifier) {
    const std::string id = newPlayer();
    // Creating the device has no callback either; the id appearing in AppData is the sign that the
    // row exists. The lookup below needs that id for its comparison.
    db().createNewDevice();
    ASSERT_TRUE(pump([&] { return !data->deviceId.empty(); }));
    std::optional<json> found;
    // The lookup answers through an event whose payload is a JSON value inside std::any; any_cast
    // throws if the type held is another one. The listener stays attached for both lookups in this
    // test, so found must be reset between them.
    db().IFAInDBReceivedEvent->addListener(
        [&](const orrinFramework::util::EventSender::Sender&, const std::any& a) {
            found = std::any_cast<json>(a);
        });
    db().isDeviceIFAinDB();
    ASSERT_TRUE(pump([&] { return found.has_value(); }));
    EXPECT_EQ(found->value("objectId", ""), data->deviceId);
    EXPECT_EQ((*found)["playerId"]["objectId"], id);

    // With the stored id cleared and a device identifier no row has, the lookup must find nothing.
    // It still fires the event, with a JSON null: has_value() tells that an answer came, is_null()
    // that it was empty.
    data->deviceId = "";
    facts->device = freshId("dev-unknown");
    found.reset();
    db().isDeviceIFAinDB();
    ASSERT_TRUE(pump([&] { return found.has_value(); }));
    EXPECT_TRUE(found->is_null());
}

TEST_F(CloudTest, OneHundredTwentySubRequestsGoAsThreeBatchesWithOneCallback) {
    const std::string id = newPlayer();
    // Level number, score and stars are all derived from i, so a row can be checked by its own
    // number whatever order the server returns. Level 7, for example, has score 107 and 7 % 4 = 3
    // stars.
    json requests = json::array();
    for (int i = 0; i < 120; ++i)
        requests.push_back(ParseDB::createBatchRequestForLevelData("", i, 100 + i, i % 4));
    // Counting calls, rather than setting a flag, is what would reveal a callback fired per batch:
    // three batches would give 3.
    int calls = 0;
    json last;
    db().runBatchRequests(requests, [&](const json& reply) {
        ++calls;
        last = reply;
    });
    ASSERT_TRUE(pump([&] { return calls > 0; }));
    // The wait above ends at the first callback. Settling afterwards gives a surplus one the
    // chance to arrive before the count is checked.
    settle();
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(last.is_array());
    // The 120 sub-requests split into 50, 50 and 20, and each entry of a batch reply answers one
    // sub-request, so 20 entries identify the final batch.
    EXPECT_EQ(last.size(), 20u);  // the reply of the last chunk
    json scores = await([&](auto cb) { db().getAllCloudScoresByPlayerId(id, cb); });
    ASSERT_EQ(scores["results"].size(), 120u);
    for (const auto& row : scores["results"]) {
        const int num = row["num"].get<int>();
        EXPECT_EQ(row["score"], 100 + num);
        EXPECT_EQ(row["stars"], num % 4);
        EXPECT_TRUE(row["objectId"].is_string());
        // The four fields are num, score, stars and objectId. The objectId has to stay in the
        // selection, since the removal below works from these same rows.
        EXPECT_EQ(row.size(), 4u) << row.dump();  // dates and the player pointer are left out
    }

    // Gone again through the deletion batches.
    db().removeLevelDataObjects(scores);
    // The removal is given the whole reply of the score query and has no callback. The count is
    // then read with the master key, so it does not depend on what the client may see.
    settle();
    EXPECT_EQ(backend().rows("LevelData", playerWhere(id)).size(), 0u);
}

TEST_F(CloudTest, FriendsScoresComeWithTheirPlayerRows) {
    const std::string id = newPlayer();
    db().runBatchRequests(json::array({ParseDB::createBatchRequestForLevelData("", 4, 900, 3)}));
    settle();
    // The player's own id stands in for the friend list, which saves making a second player with a
    // score.
    json reply = await([&](auto cb) { db().getCloudScoresByLevelNumWithinFriends(4, {id}, cb); });
    ASSERT_EQ(reply["results"].size(), 1u);
    EXPECT_EQ(reply["results"][0]["playerId"]["objectId"], id);
    // A bare Parse pointer holds just a type, a class name and an objectId. Finding version inside
    // playerId shows that the query had the pointer replaced by the row it refers to.
    EXPECT_EQ(reply["results"][0]["playerId"]["version"], 374);  // the whole row
}

TEST_F(CloudTest, FriendshipsAreSavedAndFoundFromEitherSide) {
    newPlayer();
    // The friend ids f1 and f2 are the same on every run, so the fresh Facebook id is what keeps
    // rows left by earlier runs out of the count of two.
    data->facebookUserId = freshId("fb");
    json done = await([&](auto cb) { db().saveFriendships({"f1", "f2"}, cb); });
    EXPECT_TRUE(done.is_array());
    json rows = await([&](auto cb) { db().getAllFriendships(cb); });
    EXPECT_EQ(rows["results"].size(), 2u);
}

TEST_F(CloudTest, PlayersAreFoundByFacebookIdsOldestFirst) {
    const std::string fb = freshId("fb");
    // Other players' rows (a client puts a Facebook id only on a verified player).
    json first = backend().master(Method::Post, "classes/Player", {{"fbId", fb}}).body;
    // Sent after the first reply has come back, so the creation times have a definite order for
    // the oldest-first check to rely on.
    json second = backend().master(Method::Post, "classes/Player", {{"fbId", fb}}).body;
    json found = await([&](auto cb) { db().findPlayersByFbIds({fb, "nobody"}, cb); });
    // The list sits under "result", the key of a cloud function's reply, where the class queries
    // in the other tests use "results". The unknown id "nobody" adds no entry and causes no error.
    ASSERT_EQ(found["result"].size(), 2u);
    EXPECT_EQ(found["result"][0]["objectId"], first["objectId"]);
    EXPECT_EQ(found["result"][1]["objectId"], second["objectId"]);
}

// ---- rows read back -----------------------------------------------------------------------
TEST_F(CloudTest, EveryAnalyticsAndEventRowReachesTheBackEnd) {
    const std::string id = newPlayer();
    // These values are set before any row is written because the writers copy them from AppData:
    // the payloads below carry no install date, and most leave out the highest level, yet the rows
    // are expected to have them.
    data->installDateTime = "2026-01-02T03:04:05.678Z";
    data->setMaxDoneLevel(12);
    json victory = {{"levelNum", 5}, {"scores", 1200}, {"stars", 2}};
    db().saveVictoryData(victory);
    json failure = {{"levelNum", 6}, {"stars", 1}};
    db().saveFailureData(failure);
    // This payload has no levelMode and no counter, but the row is expected with 1 for both. The
    // economy payload further down names its own levelMode, 32, and that value must survive.
    json iap = {{"product", "gfl_bomb1"}, {"price", 0.99}, {"levelNum", nullptr},
                {"location", "levelMap"}, {"maxDoneLevel", 12}};
    db().saveIAPData(iap);
    json economy = {{"action", 3}, {"itemType", 31}, {"itemAmount", 1}, {"levelMode", 32}};
    db().saveGameEconomyData(economy);
    db().saveFbConnectData("fbDialog");
    db().saveResetProgressData();
    json segment = {{"segment", 2}, {"activeLevelUp", false}};
    // The reply is kept because the later update addresses the row by the objectId in it.
    std::optional<json> segmentReply;
    ParseDB::saveLevelUpData(segment, [&](const json& r) { segmentReply = r; }, {});
    json board = {{"eventNum", 3}, {"scores", 10}, {"name", "Ann"}};
    json boardReply = await([&](auto cb) { db().createEvent1Record(board, cb); });
    settle();

    struct Case {
        const char* className;
        json expect;
    };
    // The install date is text in AppData but a Parse date object in the rows, so the expectation
    // has to go through the same conversion.
    const json installDate = ParseDB::date("2026-01-02T03:04:05.678Z");
    // Each case lists a part of the row, and fields not named are not compared. To cover a new
    // column, add it to the expected object; the loop picks it up. Platform and version are absent
    // from the payloads, so finding them shows that the writer filled them in.
    for (const Case& c : {
             Case{"Victories", {{"levelNum", 5}, {"platform", 2}, {"version", 374}, {"isPaid", false}}},
             Case{"Failures", {{"levelNum", 6}, {"platform", 2}}},
             Case{"IAPs", {{"product", "gfl_bomb1"}, {"counter", 1}, {"levelMode", 1},
                           {"location", "levelMap"}, {"installDateTime", installDate}}},
             Case{"GameEconomy", {{"levelMode", 32}, {"maxDoneLevel", 12}, {"itemType", 31}}},
             Case{"FbUsers", {{"location", "fbDialog"}, {"maxDoneLevel", 12}}},
             Case{"ResetProgress", {{"maxDoneLevel", 12}, {"version", 374}}},
             Case{"LevelUpSegmentation", {{"segment", 2}, {"installDateTime", installDate}}},
             Case{"Event1Board", {{"eventNum", 3}, {"name", "Ann"}}},
         }) {
        json rows = backend().rows(c.className, playerWhere(id));
        // Exactly one row is required before rows[0] is read, which also catches a writer that
        // stores its row twice.
        ASSERT_EQ(rows.size(), 1u) << c.className;
        for (const auto& [k, v] : c.expect.items())
            EXPECT_EQ(rows[0][k], v) << c.className << "." << k;
    }
    ASSERT_TRUE(segmentReply.has_value());
    ParseDB::updateLevelUpData({{"activeLevelUp", true}}, segmentReply->value("objectId", ""));
    json updatedBoard = {{"scores", 25}};
    await([&](auto cb) { db().updateEvent1Record(updatedBoard, boardReply["objectId"], cb); });
    settle();
    EXPECT_EQ(backend().rows("LevelUpSegmentation", playerWhere(id))[0]["activeLevelUp"], true);
    EXPECT_EQ(backend().rows("Event1Board", playerWhere(id))[0]["scores"], 25);
    // The leaderboard is asked for by event number, not by player, so it may also contain rows of
    // other players. That is why at least one entry is expected rather than exactly one.
    json top = await([&](auto cb) { db().getTopXLeaderboardData(3, 10, cb); });
    EXPECT_GE(top["results"].size(), 1u);
}

TEST_F(CloudTest, ErrorConsentAndDeletionRowsReachTheBackEnd) {
    const std::string id = newPlayer();
    // The device row must exist first: the consent and deletion rows written below are checked for
    // a pointer to it.
    db().createNewDevice();
    ASSERT_TRUE(pump([&] { return !data->deviceId.empty(); }));
    // The error, crash and consent writes are in flight together and may be answered in any order,
    // so each has its own flag and one wait covers the three.
    bool sent = false;
    db().saveErrorData(374, "bad index", "sc=MainMenu", 7, "std::out_of_range", "at f",
                       [&] { sent = true; });
    bool crashSent = false;
    // The message NATIVE_CRASH sends the same call to another class. There the third argument is
    // stored as reason and the trace text as report, and no message column is written, as the
    // checks below confirm.
    db().saveErrorData(374, "NATIVE_CRASH", "SIGSEGV", 2147483647, "", "frame 0",
                       [&] { crashSent = true; });
    // An empty index is both the starting value and the result expected here, so it cannot show
    // that the callback ran. consentDone does that.
    std::optional<std::size_t> consentIndex;
    bool consentDone = false;
    db().sendConsent({{"type", "personalisedAds"}, {"playerId", ParseDB::playerPointer()},
                      {"accepted", true}, {"acceptionDateUTC", ParseDB::consentDateText(0)}},
                     [&](std::optional<std::size_t> i) {
                         consentIndex = i;
                         consentDone = true;
                     });
    json deletion = await([&](auto cb) {
        ParseDB::saveAccountDeletionRequest(
            {{"askedDeletion", true}, {"canceledDeletion", false}, {"deletedAccount", false}}, cb);
    });
    ASSERT_TRUE(pump([&] { return sent && crashSent && consentDone; }));
    // The row was created with canceledDeletion false; awaiting the change ensures that the read
    // below sees true.
    await([&](auto cb) {
        ParseDB::updateAccountDeletionRequest({{"canceledDeletion", true}},
                                              deletion.value("objectId", ""), cb);
    });

    json error = backend().rows("Errors", playerWhere(id))[0];
    EXPECT_EQ(error["message"], "bad index");
    EXPECT_EQ(error["errorId"], 7);
    EXPECT_EQ(error["description"], "sc=MainMenu");
    json crash = backend().rows("NativeCrashes", playerWhere(id))[0];
    EXPECT_EQ(crash["report"], "frame 0");
    EXPECT_EQ(crash["reason"], "SIGSEGV");
    EXPECT_FALSE(crash.contains("message"));
    json consent = backend().rows("Consent", playerWhere(id))[0];
    EXPECT_EQ(consent["deviceId"]["objectId"], data->deviceId);
    // Zero is the Unix epoch, and the date is stored as text in this exact layout rather than as a
    // Parse date object.
    EXPECT_EQ(consent["acceptionDateUTC"], "Thu Jan 1 00:00:00 1970 UTC");
    EXPECT_FALSE(consentIndex.has_value());
    json request = backend().rows("AccountDeletion", playerWhere(id))[0];
    EXPECT_EQ(request["canceledDeletion"], true);
    EXPECT_EQ(request["deviceId"]["objectId"], data->deviceId);
}

// ---- functions ----------------------------------------------------------------------------
TEST_F(CloudTest, TimestampAndRegionAnswerWithoutABody) {
    json t = await([&](auto cb) { db().getTimeStamp(cb); });
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // The type is asserted before the number is taken out, because get<std::int64_t>() throws on
    // an answer of another kind. Both clocks count milliseconds since the epoch, so 60000 allows a
    // minute's difference.
    ASSERT_TRUE(t["result"].is_number_integer()) << t;
    EXPECT_LT(std::abs(t["result"].get<std::int64_t>() - now), 60000);

    // Each call asks the server anew, so a configuration change made between two calls shows in
    // the next answer.
    auto region = [&] {
        return await([&](auto cb) { Parse::Code("isGDPR", nullptr, cb, {}); })["result"];
    };
    EXPECT_EQ(region(), false);
    // masterKeyOnly hides the parameter from client reads of the configuration, while the cloud
    // function can still use it. The plain client read below checks that.
    backend().master(Method::Put, "config",
                     {{"params", {{"isGDPR", true}}}, {"masterKeyOnly", {{"isGDPR", true}}}});
    EXPECT_EQ(region(), true);
    // Never visible to a client.
    json config = await([&](auto cb) { Parse::Call(Parse::baseUrl() + "config", Method::Get, nullptr, nullptr, cb, {}); });
    EXPECT_FALSE(config["params"].contains("isGDPR"));
    // The configuration belongs to the back end and not to the player of this test, so a true left
    // behind would change the region answer for later tests.
    backend().master(Method::Put, "config", {{"params", {{"isGDPR", false}}}});
    EXPECT_EQ(region(), false);
}

TEST_F(CloudTest, RemovingEntriesCountsThemAndAListedClassWithoutATableFindsNone) {
    const std::string id = newPlayer();
    json victory = {{"levelNum", 1}};
    db().saveVictoryData(victory);
    db().saveVictoryData(victory);
    settle();
    // Two identical victories are stored as two rows, hence found is 2: equal content does not
    // merge them.
    EXPECT_EQ(await([&](auto cb) { db().removeAllDataFromParseClass("Victories", id, cb); }),
              json({{"result", {{"found", 2}}}}));
    EXPECT_EQ(await([&](auto cb) { db().removeAllDataFromParseClass("Invites", id, cb); }),
              json({{"result", {{"found", 0}}}}));
}

// ---- installation -------------------------------------------------------------------------
TEST_F(CloudTest, TheInstallationIsWrittenOnceAndUpdatedInPlace) {
    const std::string id = newPlayer();
    // The expected zone name shows the sign: 300 minutes give 5 hours, and in the Etc zones a plus
    // means west of Greenwich, so the fixed value counts minutes behind UTC.
    platform::core::TimeZone::setFixed(300);
    // The notification service is replaced for the whole process with one that reports permission
    // as granted. It and the fixed time zone are undone before the rows are read.
    auto local = std::make_shared<support::notifications::FakeLocalNotifications>();
    local->status = platform::notifications::Authorisation::Authorised;
    platform::notifications::NotificationServices::setLocal(local);
    auto publisher = support::game::openPublisherRecord();
    publisher->set("deviceToken", "token-1");
    db().registerInstallation();
    ASSERT_TRUE(pump([&] { return data->deviceToken == "token-1"; }));
    db().registerInstallation();  // unchanged token: nothing is sent
    // Checked straight after the call with no pumping between, since a request that had been
    // started would still be pending at this point.
    EXPECT_EQ(Parse::httpClient()->pending(), 0u);
    publisher->set("deviceToken", "token-2");
    db().registerInstallation();
    ASSERT_TRUE(pump([&] { return data->deviceToken == "token-2"; }));
    platform::core::TimeZone::setFixed(std::nullopt);
    platform::core::ServiceContext::reset<platform::notifications::NotificationServices>();

    json rows = backend().rows("_Installation", {{"installationId", facts->installation}});
    // A single row holding token-2 proves that the second write changed the first row, because the
    // filter is the installation id and not the token.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["deviceToken"], "token-2");
    EXPECT_EQ(rows[0]["timeZone"], "Etc/GMT+5");
    EXPECT_EQ(rows[0]["pushType"], "gcm");
    EXPECT_EQ(rows[0]["playerId"]["objectId"], id);
}

// ---- the configuration request ------------------------------------------------------------
TEST_F(CloudTest, TheConfigurationArrivesFromTheServer) {
    // The receiver is the link from the configuration parser to the ad settings: without it the
    // section would not reach them and the wait below would fail. It is static, so the test clears
    // it at the end.
    project::externalConfig::ExternalConfigParser::setRemoteConfigReceiver(
        [](const json& section) { DIZeroroRezor::setRemoteConfig(section); });
    Parse::RequestConfig();
    ASSERT_TRUE(pump([] { return DIZeroroRezor::isAdConfigReady(); }));
    EXPECT_EQ(Parse::failedConfigRequests(), 0);
    EXPECT_TRUE(Main::REMOTE_CONFIG.is_object());
    project::externalConfig::ExternalConfigParser::setRemoteConfigReceiver(nullptr);
}

TEST_F(CloudTest, WithTheServerDownFiveConfigurationRequestsFailThenNoMore) {
    // The loaded settings point to the running back end. They are dropped so that load() takes the
    // address from the file written below.
    platform::core::ServiceContext::reset<project::config::BackendSettings>();
    // mkdtemp writes the generated name over the X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char dir[] = "/tmp/gf2-down-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::filesystem::create_directories(std::string(dir) + "/config");
    // The stream is a temporary: it is destroyed at the end of this statement, which flushes and
    // closes the file before load() reads it.
    std::ofstream(std::string(dir) + "/config/backend.json")
        << json{{"applicationId", backend().applicationId()},
                {"serverUrl", "http://127.0.0.1:" +
                                  std::to_string(support::net::TestHttpServer::closedPort())}}
               .dump();
    project::config::BackendSettings::load(dir);
    std::filesystem::remove_all(dir);
    Parse::RequestConfig();
    pump([] { return Parse::failedConfigRequests() >= 5; });
    // After the fifth failure, settling lets a possible sixth request finish, so the exact count
    // below would expose it.
    settle();
    EXPECT_EQ(Parse::configRequests(), 5);
    // Each failure opens the ads' gate and times the come-back reminders anew.
    EXPECT_EQ(DIZeroroRezor::comeBackReschedules, 5);
    // The gate opens on failure as well as on success, so ads do not wait for a configuration that
    // cannot arrive.
    EXPECT_TRUE(DIZeroroRezor::isAdConfigReady());
    // The total goes from 5 to 6: with the retries used up, a further call adds one request and
    // does not start another series of five.
    Parse::RequestConfig();  // a later one is sent once, not repeated
    settle();
    EXPECT_EQ(Parse::configRequests(), 6);
}

// ---- error bodies -------------------------------------------------------------------------
struct BodyCase {
    // Also used as the suffix of the generated test name, so it must be unique and made of
    // letters, digits and underscores.
    const char* name;
    int status;
    const char* contentType;  // "" for none
    const char* body;
    // -1 when the body carries no code.
    int code;
    // Taken from the body's "error" or "message" text; a body that is not JSON gives "HTTP " and
    // the status instead.
    const char* message;
    // GoogleTest finds this function by argument-dependent lookup and prints the case's name in
    // its output instead of the raw bytes of the struct.
    friend void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }
};

class ErrorBodyTest : public CloudTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(ErrorBodyTest, ReachesTheErrorCallback) {
    const BodyCase& c = GetParam();
    support::net::TestHttpServer server([&](httplib::Server& s, support::net::TestHttpServer&) {
        s.Get(".*", [&](const httplib::Request&, httplib::Response& res) {
            res.status = c.status;
            // The body is assigned directly because set_content() would also set a Content-Type,
            // and the NoContentType case needs a reply without one.
            res.body = c.body;
            if (*c.contentType)
                res.set_header("Content-Type", c.contentType);
        });
    });
    std::optional<ParseFailure> failure;
    bool called = false, succeeded = false;
    Parse::Call(server.url("/parse/classes/X"), Method::Get, nullptr, nullptr,
                [&](const json&) { succeeded = true; },
                [&](const std::optional<ParseFailure>& f) {
                    failure = f;
                    called = true;
                });
    // Waiting for either callback makes an unexpected success fail at the next check instead of
    // using up the whole wait.
    ASSERT_TRUE(pump([&] { return called || succeeded; }));
    EXPECT_FALSE(succeeded);
    // The error callback takes an optional, so having been called does not yet mean that there are
    // details to read.
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->status, c.status);
    EXPECT_EQ(failure->code, c.code);
    EXPECT_EQ(failure->message, c.message);
}

// To trace one case: status 403 with {"error":"unauthorized"} has a text but no code, so the
// callback gets code -1 and "unauthorized". The HTML page with status 404 has neither, so its
// message becomes "HTTP 404".
INSTANTIATE_TEST_SUITE_P(
    Bodies, ErrorBodyTest,
    ::testing::Values(
        BodyCase{"CodeAndError", 400, "application/json", R"({"code":119,"error":"no"})", 119, "no"},
        BodyCase{"ErrorOnly", 403, "application/json", R"({"error":"unauthorized"})", -1,
                 "unauthorized"},
        BodyCase{"CodeAndMessage", 500, "application/json", R"({"code":1,"message":"boom"})", 1,
                 "boom"},
        BodyCase{"HtmlPage", 404, "text/html", "<!DOCTYPE html><html>Cannot GET</html>", -1,
                 "HTTP 404"},
        BodyCase{"NoContentType", 502, "", "bad gateway", -1, "HTTP 502"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CloudTest, TheRealServersErrorBodiesReachTheErrorCallback) {
    struct Case {
        std::string url;
        int status;
    };
    for (const Case& c : {Case{backend().serverUrl() + "/no/such/page", 404},
                          Case{Parse::baseUrl() + "classes/NoSuchClass", 400}}) {
        std::optional<ParseFailure> failure;
        bool called = false;
        // No success callback is passed, so an accepted request would leave called false and fail
        // the wait below.
        Parse::Call(c.url, Method::Post, {{"a", 1}}, nullptr, {},
                    [&](const std::optional<ParseFailure>& f) {
                        failure = f;
                        called = true;
                    });
        ASSERT_TRUE(pump([&] { return called; })) << c.url;
        ASSERT_TRUE(failure.has_value()) << c.url;
        EXPECT_GE(failure->status, 400) << c.url;
        EXPECT_FALSE(failure->message.empty()) << c.url;
    }
}

// ---- access table -------------------------------------------------------------------------
TEST_F(CloudTest, ASecondInstallationCannotWriteOrRemoveAnotherPlayersRows) {
    const std::string id = newPlayer();
    db().createNewDevice();
    ASSERT_TRUE(pump([&] { return !data->deviceId.empty(); }));
    const std::string deviceId = data->deviceId;
    const std::string owner = facts->installation;
    // The client takes its identity from this value, so the requests that follow come from another
    // installation that nevertheless knows the owner's player and device ids. The old value is
    // kept because the final checks run as the owner.
    facts->installation = freshId("inst-intruder");

    // Runs one request and expects a refusal. Both callbacks set called, so an accepted request is
    // reported under its label at once. A failed ASSERT leaves just this lambda, so the remaining
    // entries of the table still run.
    auto refused = [&](const char* what, const std::function<void(Parse::Success, Parse::Error)>& call) {
        std::optional<ParseFailure> failure;
        bool ok = false, called = false;
        call([&](const json&) { ok = called = true; },
             [&](const std::optional<ParseFailure>& f) {
                 failure = f;
                 called = true;
             });
        ASSERT_TRUE(pump([&] { return called; })) << what;
        EXPECT_FALSE(ok) << what << " was allowed";
        if (failure) {
            // 119 is Parse's code for a forbidden operation and 142 the one for failed validation.
            // Another code, such as 101 for an object not found, does not count as a refusal.
            EXPECT_TRUE(failure->code == 119 || failure->code == 142)
                << what << ": " << failure->code;
        }
    };
    const json player = ParseDB::pointer("Player", id);
    refused("player update", [&](auto s, auto e) { Parse::Put("Player", id, {{"maxDoneLevel", 99}}, s, e); });
    refused("player delete", [&](auto s, auto e) { Parse::Delete("Player", id, s, e); });
    refused("player scan", [&](auto s, auto e) { Parse::Get("Player", nullptr, {{"maxDoneLevel", 0}}, s, e); });
    refused("device row", [&](auto s, auto e) { Parse::Post("Device", {{"playerId", player}}, s, e); });
    refused("device update", [&](auto s, auto e) { Parse::Put("Device", deviceId, {{"adId", "x"}}, s, e); });
    refused("level row", [&](auto s, auto e) { Parse::Post("LevelData", {{"playerId", player}, {"num", 1}}, s, e); });
    refused("deletion row", [&](auto s, auto e) { Parse::Post("AccountDeletion", {{"playerId", player}}, s, e); });
    // Installations have their own endpoint outside classes/, so this entry builds the address
    // itself instead of using Parse::Post.
    refused("installation", [&](auto s, auto e) {
        Parse::Call(Parse::baseUrl() + "installations", Method::Post,
                    {{"deviceType", "android"}, {"deviceToken", "t"}, {"playerId", player}}, nullptr, s, e);
    });
    refused("analytics read", [&](auto s, auto e) { Parse::Get("Victories", nullptr, nullptr, s, e); });
    refused("removePlayer", [&](auto s, auto e) {
        Parse::Code("removePlayer", {{"playerId", id}, {"newId", id}}, s, e);
    });
    refused("removeDevice", [&](auto s, auto e) { Parse::Code("removeDevice", {{"deviceId", deviceId}}, s, e); });
    for (const char* className : {"LevelData", "_User", "Player", "CompetitionConfig", "Unlisted"})
        refused(className, [&](auto s, auto e) {
            Parse::Code("removeClassEntries", {{"className", className}, {"playerId", id}, {"limit", 0}}, s, e);
        });
    refused("a bad limit", [&](auto s, auto e) {
        Parse::Code("removeClassEntries", {{"className", "Errors"}, {"playerId", id}, {"limit", 1.5}}, s, e);
    });

    // The owner still can, and the rows are untouched.
    facts->installation = owner;
    // The refused update tried to write 99, so 0 shows that it left no trace. The default -1 keeps
    // a row without the field from passing as 0.
    EXPECT_EQ(await([&](auto cb) { db().findPlayer(id, cb); }).value("maxDoneLevel", -1), 0);
    // One row rules out two things together: the refused creation added no second device, and the
    // refused removal did not take the first away.
    EXPECT_EQ(backend().rows("Device", playerWhere(id)).size(), 1u);
}

TEST_F(CloudTest, RemovingAnOldPlayerMovesItsDevicesToTheNewOne) {
    const std::string oldId = newPlayer();
    // The device is created while the old player is current, so its row starts out pointing to
    // oldId.
    db().createNewDevice();
    ASSERT_TRUE(pump([&] { return !data->deviceId.empty(); }));
    const std::string newId = newPlayer();  // the same installation made both
    // The call names just the old player; the devices are expected to go to the player created
    // last.
    ParseDB::removePlayer(oldId);
    settle();
    EXPECT_EQ(await([&](auto cb) { db().findPlayer(oldId, cb); }), json({{"error", true}}));
    json devices = backend().rows("Device", playerWhere(newId));
    ASSERT_EQ(devices.size(), 1u);
    // The same objectId as before means that the existing row was given a new player, not that a
    // fresh device row was made.
    EXPECT_EQ(devices[0]["objectId"], data->deviceId);
}

}  // namespace
