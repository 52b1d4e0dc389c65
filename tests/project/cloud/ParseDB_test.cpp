/*
 * Drives ParseDB against a fake HTTP client and checks the requests it builds, the state it stores
 * and what its callbacks receive. The player id, device id and token held in the app data decide
 * whether several of these calls send anything, so tests set them step by step. A request shows up
 * in sent() as soon as the call is made, whereas a prepared reply takes effect at poll(). Bodies
 * can therefore be checked before polling, but callbacks and stored ids only after it.
 */
#include "project/cloud/ParseDB.h"

#include <gtest/gtest.h>

#include "DIZeroroRezor.h"
#include "platform/device/DeviceFacts.h"
#include "project/data/AppDataFixture.h"
#include "platform/notifications/NotificationServices.h"
#include "support/game/PublisherRecord.h"
#include "support/notifications/FakeLocalNotifications.h"
#include "support/device/FakeDeviceFacts.h"
#include "platform/core/ServiceContext.h"

using nlohmann::json;
using platform::net::Method;
using project::cloud::Parse;
using project::cloud::ParseDB;
using support::net::FakeHttpClient;

namespace {

// Adds fake device facts and started app data to the base fixture, which also supplies the http
// client used below.
class ParseDBTest : public support::appdata::AppDataFixture {
protected:
    void SetUp() override {
        // The reset comes before anything is installed, so it cannot discard the fakes set up
        // after it. The device facts in turn are in place before start() creates the app data.
        platform::core::ServiceContext::resetForTests();
        AppDataFixture::SetUp();
        facts = std::make_shared<support::device::FakeDeviceFacts>();
        platform::device::DeviceFacts::setShared(facts);
        data = start();
    }
    void TearDown() override {
        platform::device::DeviceFacts::setShared(nullptr);
        platform::core::ServiceContext::resetForTests();
        AppDataFixture::TearDown();
    }
    static ParseDB& db() { return ParseDB::instance(); }
    // A request without a body parses as JSON null instead of failing, so a missing body shows up
    // as a mismatch in the comparison.
    json body(std::size_t i) const { return json::parse(http->sent().at(i).request.body.value_or("null")); }
    // Needs at least one sent request: with none, the index wraps round to a huge value and at()
    // throws.
    json lastBody() const { return body(http->sent().size() - 1); }
    // Builds n sub-requests that differ in their two index arguments; the batch tests depend only
    // on how many there are.
    static json subRequests(int n) {
        json list = json::array();
        for (int i = 0; i < n; ++i)
            list.push_back(ParseDB::createBatchRequestForLevelData("", i, i, 1));
        return list;
    }

    std::shared_ptr<support::device::FakeDeviceFacts> facts;
    std::shared_ptr<project::data::AppData> data;
};

// Each list is cut into chunks of at most 50, and all chunks are sent before any is answered: 120
// gives 50, 50 and 20, while exactly 50 leaves no empty chunk behind.
TEST_F(ParseDBTest, BatchesOfFiftyGoAtOnceAndTheLastOneAnswers) {
    struct Case {
        int requests;
        std::vector<std::size_t> chunks;
    };
    for (const Case& c : {Case{120, {50, 50, 20}}, Case{50, {50}}, Case{51, {50, 1}}, Case{1, {1}}}) {
        http->clearRules();
        // The sent list keeps growing over the cases, so chunk i of this case is found at before +
        // i.
        const std::size_t before = http->sent().size();
        std::vector<json> replies;
        db().runBatchRequests(subRequests(c.requests), [&](const json& r) { replies.push_back(r); });
        ASSERT_EQ(http->sent().size() - before, c.chunks.size()) << c.requests;
        for (std::size_t i = 0; i < c.chunks.size(); ++i)
            EXPECT_EQ(body(before + i)["requests"].size(), c.chunks[i]) << c.requests;
        // The chunks answer in reverse order; only the last chunk's reply is handed on.
        auto ids = http->waiting();
        // Completing the ids backwards lets the last chunk answer first. The callback must pick
        // its reply by position in the list, not by time of arrival, and must still run just once.
        for (auto it = ids.rbegin(); it != ids.rend(); ++it)
            http->complete(*it, FakeHttpClient::ok(it == ids.rbegin() ? R"(["last"])" : R"(["other"])"));
        http->poll();
        ASSERT_EQ(replies.size(), 1u) << c.requests;
        EXPECT_EQ(replies[0], json::array({"last"}));
    }
    // An empty list sends no chunk that could answer, so the callback gets null during the call
    // itself, without a poll.
    int called = 0;
    db().runBatchRequests(json::array(), [&](const json& r) {
        ++called;
        EXPECT_TRUE(r.is_null());
    });
    EXPECT_EQ(called, 1);
}

TEST_F(ParseDBTest, AFailedLastChunkAnswersNull) {
    http->respond(Method::Post, "", FakeHttpClient::ioError());
    // The optional tells a callback that never ran from one that ran with null.
    std::optional<json> reply;
    db().runBatchRequests(subRequests(3), [&](const json& r) { reply = r; });
    http->poll();
    ASSERT_TRUE(reply.has_value());
    EXPECT_TRUE(reply->is_null());
}

// Without a player id the update is dropped entirely, callback included. With one, even an empty
// set of fields sends the session increment and the GDPR flag.
TEST_F(ParseDBTest, ThePlayerUpdateWaitsForACloudPlayerAndAlwaysCountsSessions) {
    int calls = 0;
    db().updatePlayer({{"nickname", "A"}}, [&](const json&) { ++calls; });
    EXPECT_TRUE(http->sent().empty());
    EXPECT_EQ(calls, 0);

    data->setPlayerId("p1");
    data->PRIVACY_isUserInsideGDPRRegion = false;
    http->respond(Method::Put, "", FakeHttpClient::ok(R"({"updatedAt":"x"})"));
    json status;
    db().updatePlayer(json::object(), [&](const json& s) { status = s; });
    EXPECT_EQ(http->sent().back().request.url, "http://127.0.0.1:1337/parse/classes/Player/p1");
    EXPECT_EQ(lastBody(), json({{"sessionsCount", {{"__op", "Increment"}, {"amount", 0}}},
                                {"GDPR", false}}));
    http->poll();
    EXPECT_EQ(status, json({{"status", true}}));

    // Sessions counted offline must survive a failed update, or they would be lost from the cloud
    // total.
    data->offlineSessionsCount = 2;
    http->clearRules();
    http->respond(Method::Put, "", FakeHttpClient::ioError());
    db().updatePlayer(json::object(), [&](const json& s) { status = s; });
    http->poll();
    EXPECT_EQ(status, json({{"status", false}}));
    EXPECT_EQ(data->offlineSessionsCount, 2);  // kept for the next update
}

// Removing the current player without force sends nothing, while another id needs no force. In
// both requests newId is the current player's id.
TEST_F(ParseDBTest, TheCurrentPlayerIsRemovedOnlyWhenForced) {
    data->setPlayerId("p1");
    ParseDB::removePlayer("p1");
    EXPECT_TRUE(http->sent().empty());
    ParseDB::removePlayer("p1", true);
    ParseDB::removePlayer("old");
    ASSERT_EQ(http->sent().size(), 2u);
    EXPECT_EQ(body(0), json({{"playerId", "p1"}, {"newId", "p1"}}));
    EXPECT_EQ(body(1), json({{"playerId", "old"}, {"newId", "p1"}}));
}

// A device row can be updated only once its id is known. That id comes from the reply to
// createNewDevice, so the final update works only after the poll has stored d9.
TEST_F(ParseDBTest, TheDeviceRowCarriesTheDeviceFacts) {
    db().updateDevice();
    EXPECT_TRUE(http->sent().empty());  // no device id yet
    data->setPlayerId("p1");
    facts->advertising = "";
    http->respond(Method::Post, "", FakeHttpClient::ok(R"({"objectId":"d9"})", 201));
    db().createNewDevice();
    // An empty advertising id is sent as an empty string; a left-out field would read as null here
    // and fail.
    EXPECT_EQ(lastBody()["adId"], "");
    EXPECT_EQ(lastBody()["uniqueId"], facts->device);
    EXPECT_EQ(lastBody()["platform"], "Android");
    EXPECT_EQ(lastBody()["playerId"]["objectId"], "p1");
    http->poll();
    EXPECT_EQ(data->deviceId, "d9");
    db().updateDevice();
    EXPECT_EQ(http->sent().back().request.url, "http://127.0.0.1:1337/parse/classes/Device/d9");
}

// Comparing the whole body also proves that no further field, such as a player id, slips into the
// new row.
TEST_F(ParseDBTest, ANewPlayerFromAProfileKeepsItsSocialFields) {
    data->setMaxDoneLevel(7);
    db().createNewPlayer({}, {{"fbId", "fb1"}, {"fbActive", true}});
    EXPECT_EQ(lastBody(), json({{"fbId", "fb1"}, {"fbActive", true}, {"maxDoneLevel", 7},
                                {"isPaid", false}, {"version", 374}, {"iOS", false},
                                {"android", true}}));
}

// An empty result list means the player is gone and gives an error object. A reply without
// results, or no reply, gives null, so callers must not take null as proof that the player was
// deleted.
TEST_F(ParseDBTest, FindPlayerTellsFoundGoneAndNoAnswerApart) {
    struct Case {
        platform::net::HttpResponse reply;
        json expect;
    };
    for (const Case& c : {Case{FakeHttpClient::ok(R"({"results":[{"objectId":"p1"}]})"), {{"objectId", "p1"}}},
                          Case{FakeHttpClient::ok(R"({"results":[]})"), {{"error", true}}},
                          Case{FakeHttpClient::ok(R"({"other":1})"), nullptr},
                          Case{FakeHttpClient::ioError(), nullptr}}) {
        http->clearRules();
        http->respond(Method::Get, "", c.reply);
        // The start value matches no expected result, so a callback that never runs fails the
        // case.
        json got = "untouched";
        db().findPlayer("p1", [&](const json& r) { got = r; });
        http->poll();
        EXPECT_EQ(got, c.expect);
    }
}

// The save calls write their extra fields into the JSON object passed in, so a caller's row is
// changed afterwards and should not be reused as if it were still bare.
TEST_F(ParseDBTest, WritersAddTheirFieldsIntoTheCallersRow) {
    json victory = {{"levelNum", 4}};
    db().saveVictoryData(victory);  // no cloud player yet
    EXPECT_EQ(victory, json({{"levelNum", 4}, {"isPaid", false}, {"platform", 2}, {"version", 374}}));
    EXPECT_EQ(lastBody(), victory);

    data->setPlayerId("p1");
    json economy = {{"action", 3}, {"levelMode", 32}};
    db().saveGameEconomyData(economy);
    EXPECT_EQ(economy["levelMode"], 32);
    EXPECT_FALSE(economy.contains("installDateTime"));
    // The default levelMode of 1 depends on the key being absent, not on its value: 32 is kept, a
    // missing key becomes 1, and an explicit null stays null.
    json plain = {{"action", 2}};
    db().saveGameEconomyData(plain);
    EXPECT_EQ(plain["levelMode"], 1);
    json nulled = {{"action", 2}, {"levelMode", nullptr}};
    db().saveGameEconomyData(nulled);
    EXPECT_TRUE(nulled["levelMode"].is_null());

    data->installDateTime = "2026-02-03T04:05:06.789Z";
    // The row carries the number of the purchase being saved, one above the stored counter: 2
    // gives 3.
    data->iapsCounter = 2;
    json iap = {{"levelNum", nullptr}, {"location", "levelMap"}};
    db().saveIAPData(iap);
    EXPECT_EQ(iap["counter"], 3);
    EXPECT_EQ(iap["installDateTime"], ParseDB::date("2026-02-03T04:05:06.789Z"));
    EXPECT_TRUE(iap["levelNum"].is_null());
    EXPECT_EQ(iap["playerId"], ParseDB::pointer("Player", "p1"));

    json record;
    // An empty record id is a caller's mistake here and throws, unlike the calls above that
    // quietly send nothing.
    EXPECT_THROW(db().updateEvent1Record(record, "", {}), std::logic_error);
}

TEST_F(ParseDBTest, ErrorIdsAreLeftOutOnlyForNone) {
    // 2147483647, the largest 32-bit int, stands for no error id; 1 is a real id and is kept.
    auto none = ParseDB::buildErrorRow(374, "m", "d", 2147483647, "", "");
    EXPECT_FALSE(none.fields.contains("errorId"));
    auto one = ParseDB::buildErrorRow(374, "m", "d", 1, "", "");
    EXPECT_EQ(one.fields["errorId"], 1);
    // The message NATIVE_CRASH selects another class, where the description is stored as the
    // reason and the message itself is dropped.
    auto crash = ParseDB::buildErrorRow(374, "NATIVE_CRASH", "SIGSEGV", 1, "", "report");
    EXPECT_EQ(crash.className, "NativeCrashes");
    EXPECT_FALSE(crash.fields.contains("message"));
    EXPECT_EQ(crash.fields["reason"], "SIGSEGV");
}

// A consent that cannot be sent is queued with its device pointer already added, so it can be
// resent as it stands.
TEST_F(ParseDBTest, AnOfflineConsentIsQueuedOnceAndAFailedResendStaysQueued) {
    data->deviceId = "d1";
    http->respond(Method::Post, "", FakeHttpClient::ioError());
    db().sendConsent({{"type", "personalisedAds"}, {"accepted", true}});
    http->poll();
    ASSERT_TRUE(data->consentDataRecordedOffline.has_value());
    ASSERT_EQ(data->consentDataRecordedOffline->size(), 1u);
    EXPECT_EQ((*data->consentDataRecordedOffline)[0]["deviceId"], ParseDB::pointer("Device", "d1"));
    // The index 0 marks this as a resend of a queued entry. When it fails, the entry must not be
    // appended again, so the size stays 1.
    db().sendConsent((*data->consentDataRecordedOffline)[0], {}, 0);
    http->poll();
    EXPECT_EQ(data->consentDataRecordedOffline->size(), 1u);

    http->clearRules();
    http->respond(Method::Post, "", FakeHttpClient::ok(R"({"objectId":"c"})", 201));
    std::optional<std::size_t> index;
    // On success the callback receives the index it was sent with, which tells the caller which
    // queued entry got through.
    db().sendConsent((*data->consentDataRecordedOffline)[0], [&](auto i) { index = i; }, 0);
    http->poll();
    EXPECT_EQ(index, std::optional<std::size_t>(0));
}

TEST_F(ParseDBTest, TimeZonesAndConsentDates) {
    // Offsets are in minutes and keep their sign: 300 / 60 gives +5. Halves round towards positive
    // infinity, so -5.5 becomes -5 while 4.5 becomes 5, and zero has no sign.
    EXPECT_EQ(ParseDB::timeZoneText(300), "Etc/GMT+5");
    EXPECT_EQ(ParseDB::timeZoneText(-120), "Etc/GMT-2");
    EXPECT_EQ(ParseDB::timeZoneText(0), "Etc/GMT0");
    EXPECT_EQ(ParseDB::timeZoneText(-330), "Etc/GMT-5");
    EXPECT_EQ(ParseDB::timeZoneText(270), "Etc/GMT+5");  // 4.5 rounds up
    // The input is in milliseconds, and a one-digit day is written without the extra padding space
    // that ctime would add.
    EXPECT_EQ(ParseDB::consentDateText(1107216000000), "Tue Feb 1 00:00:00 2005 UTC");
}

// Sending needs a player, a token and notification permission, and the token must differ from the
// one stored after the last successful write. Each step below adds one condition.
TEST_F(ParseDBTest, TheInstallationIsWrittenOnlyForANewToken) {
    data->setPlayerId("p1");
    db().registerInstallation();
    EXPECT_TRUE(http->sent().empty());  // not registered for notifications
    support::game::openPublisherRecord()->set("deviceToken", "t1");
    db().registerInstallation();
    EXPECT_TRUE(http->sent().empty());  // a token, but notifications are not authorised
    auto local = std::make_shared<support::notifications::FakeLocalNotifications>();
    local->status = platform::notifications::Authorisation::Authorised;
    platform::notifications::NotificationServices::setLocal(local);
    http->respond(Method::Post, "", FakeHttpClient::ok(R"({"objectId":"i1"})", 201));
    db().registerInstallation();
    ASSERT_EQ(http->sent().size(), 1u);
    EXPECT_EQ(http->sent()[0].request.url, "http://127.0.0.1:1337/parse/installations");
    EXPECT_EQ(body(0)["channels"], json::array({""}));
    // The version is text in this row, unlike the number 374 in the player and victory rows.
    EXPECT_EQ(body(0)["appVersion"], "374");
    http->poll();
    EXPECT_EQ(data->deviceToken, std::optional<std::string>("t1"));
    db().registerInstallation();
    EXPECT_EQ(http->sent().size(), 1u);
    // Clearing the stored token makes the same t1 count as new, so the installation is written
    // again.
    data->deviceToken.reset();  // a player switch
    db().registerInstallation();
    EXPECT_EQ(http->sent().size(), 2u);
    platform::core::ServiceContext::reset<platform::notifications::NotificationServices>();
}

}  // namespace
