// The account-deletion manager against the scripted HTTP client and a manual clock: when a
// request becomes due (calendar days of the device clock, in a table of times and zones),
// cancelling, a new request after a cancel, the request time by the server clock, and the
// complete deletion with and without a cloud row.
#include "project/common/accountDeletion/AccountDeletionManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/TimeZone.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/Parse.h"
#include "project/common/accountDeletion/data/AccountDeletionLocalData.h"
#include "project/data/AppDataFixture.h"
#include "project/managers/OnlineTimeManager.h"

using nlohmann::json;
using platform::net::Method;
using project::cloud::CloudManager;
using project::cloud::Parse;
using project::common::accountDeletion::AccountDeletionManager;
using support::net::FakeHttpClient;

namespace {

constexpr std::int64_t HOUR = 3600000;
constexpr std::int64_t MINUTE = 60000;

class AccountDeletionTest : public support::appdata::AppDataFixture {
protected:
    void SetUp() override {
        AppDataFixture::SetUp();
        platform::core::TimeZone::setFixed(0);
        data = start();
        data->setPlayerId("player-1");
        data->deviceId = "device-1";
        data->write();
    }
    void TearDown() override {
        platform::core::TimeZone::setFixed(std::nullopt);
        AppDataFixture::TearDown();
    }
    static AccountDeletionManager& manager() { return AccountDeletionManager::getInstance(); }
    // Local wall time of a day (month 1-12) in the zone in force.
    static std::int64_t local(int year, int month, int day, int hour = 0, int minute = 0) {
        return CloudManager::localMidnightMs(year, month - 1, day) + hour * HOUR + minute * MINUTE;
    }
    // The AccountDeletion requests sent: method and body, in order.
    std::vector<std::pair<Method, json>> rows() const {
        std::vector<std::pair<Method, json>> out;
        for (const auto& s : http->sent())
            if (s.request.url.find("classes/AccountDeletion") != std::string::npos)
                out.emplace_back(s.request.method, json::parse(s.request.body.value_or("null")));
        return out;
    }
    std::string lastRowUrl() const {
        std::string url;
        for (const auto& s : http->sent())
            if (s.request.url.find("classes/AccountDeletion") != std::string::npos)
                url = s.request.url;
        return url;
    }
    void answerRowsWith(const std::string& objectId) {
        http->respondOnce(Method::Post, Parse::baseUrl() + "classes/AccountDeletion",
                          FakeHttpClient::ok(json({{"objectId", objectId}}).dump(), 201));
    }
    void settle() {
        for (int i = 0; i < 50 && http->pending() > 0; ++i)
            http->poll();
    }
    std::shared_ptr<project::data::AppData> data;
};

TEST_F(AccountDeletionTest, ARequestIsDueFromTheFifteenthCalendarDayAtAnyHour) {
    struct Case {
        const char* name;
        std::int32_t zone;  // minutes behind universal time
        int month, day, hour, minute;
        bool due;
    };
    const Case cases[] = {
        {"14 days and 10 minutes", 0, 3, 15, 23, 59, false},
        {"the 16th just after midnight", 0, 3, 16, 0, 1, true},
        {"the 16th at noon", 0, 3, 16, 12, 0, true},
        {"a week", 0, 3, 8, 23, 50, false},
        {"UTC-5, the 15th late", 300, 3, 15, 23, 30, false},
        {"UTC-5, the 16th early", 300, 3, 16, 0, 10, true},
        {"UTC+9, the 15th late", -540, 3, 15, 23, 58, false},
        {"UTC+9, the 16th early", -540, 3, 16, 0, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::core::TimeZone::setFixed(c.zone);
        clock->setNowMs(local(2026, 3, 1, 23, 50));
        manager().sendDeletionRequest();
        clock->setNowMs(local(2026, 3, c.day, c.hour, c.minute));
        EXPECT_EQ(manager().completeDeletionAvailable(), c.due);
        EXPECT_TRUE(manager().restartDialogAvailable()) << "pending, and in the past";
    }
}

TEST_F(AccountDeletionTest, TheDeviceCalendarMovedAheadMakesAPendingRequestDueAtOnce) {
    clock->setNowMs(local(2026, 6, 10, 9, 0));
    manager().sendDeletionRequest();
    EXPECT_FALSE(manager().completeDeletionAvailable());
    clock->advanceMs(15 * 24 * HOUR);
    EXPECT_TRUE(manager().completeDeletionAvailable());
}

TEST_F(AccountDeletionTest, TheRequestTimeIsTheServerTimeOnceItHasArrived) {
    clock->setNowMs(local(2026, 2, 1, 10, 0));
    auto& application = project::app::Application::instance();
    // Before any measurement: the device time.
    manager().sendDeletionRequest();
    EXPECT_EQ(data->accountDeletionLocalData->requestTimestamp(), double(clock->nowMs()));

    const std::int64_t serverAhead = 2 * HOUR;
    http->respond(Method::Post, Parse::baseUrl() + "functions/timestamp",
                  FakeHttpClient::ok(json({{"result", clock->nowMs() + serverAhead}}).dump()));
    application.onlineTimeManager = std::make_shared<project::managers::OnlineTimeManager>(
        *application.onActivatedEvent, *application.onDeActivatedEvent);
    settle();
    ASSERT_TRUE(application.onlineTimeManager->isOnlineTimeReceived());
    manager().sendDeletionRequest();
    EXPECT_NEAR(data->accountDeletionLocalData->requestTimestamp(),
                double(clock->nowMs() + serverAhead), 1000);
    application.onlineTimeManager->destroy();
    application.onlineTimeManager.reset();
}

TEST_F(AccountDeletionTest, ARequestRecordsItsRowAndACancelUpdatesItAndKeepsItsId) {
    answerRowsWith("row-1");
    manager().sendDeletionRequest();
    settle();
    ASSERT_TRUE(data->accountDeletionLocalData);
    EXPECT_EQ(data->accountDeletionLocalData->parseObjectId(), "row-1");
    EXPECT_EQ(stored()["accountDeletionLocalData"].value("parseObjectId", ""), "row-1");
    auto sent = rows();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, Method::Post);
    EXPECT_EQ(sent[0].second.value("askedDeletion", false), true);
    EXPECT_EQ(sent[0].second.value("canceledDeletion", true), false);
    EXPECT_EQ(sent[0].second.value("deletedAccount", true), false);
    EXPECT_EQ(sent[0].second["playerId"].value("objectId", ""), "player-1");
    EXPECT_EQ(sent[0].second["deviceId"].value("objectId", ""), "device-1");

    manager().discardDeletionRequest();
    EXPECT_FALSE(manager().restartDialogAvailable());
    EXPECT_FALSE(manager().completeDeletionAvailable());
    clock->advanceMs(40 * 24 * HOUR);
    EXPECT_FALSE(manager().completeDeletionAvailable()) << "a cancelled request never falls due";
    ASSERT_TRUE(data->accountDeletionLocalData);
    EXPECT_TRUE(std::isnan(data->accountDeletionLocalData->requestTimestamp()));
    EXPECT_EQ(data->accountDeletionLocalData->parseObjectId(), "row-1");
    sent = rows();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].first, Method::Put);
    EXPECT_EQ(
        sent[1].second,
        json({{"askedDeletion", true}, {"canceledDeletion", true}, {"deletedAccount", false}}));
    EXPECT_NE(lastRowUrl().find("/row-1"), std::string::npos);
}

TEST_F(AccountDeletionTest, ANewRequestAfterACancelGetsARowOfItsOwn) {
    answerRowsWith("row-1");
    manager().sendDeletionRequest();
    settle();
    manager().discardDeletionRequest();
    settle();
    // The new row's creation fails: the old, cancelled row must not receive the completion.
    http->respondOnce(Method::Post, Parse::baseUrl() + "classes/AccountDeletion",
                      FakeHttpClient::ioError());
    manager().sendDeletionRequest();
    settle();
    EXPECT_EQ(data->accountDeletionLocalData->parseObjectId(), "");
    clock->advanceMs(1000);
    EXPECT_TRUE(manager().restartDialogAvailable()) << "the request stands on the device";

    answerRowsWith("row-2");
    manager().sendDeletionRequest();
    settle();
    EXPECT_EQ(data->accountDeletionLocalData->parseObjectId(), "row-2");
}

TEST_F(AccountDeletionTest, TheCompleteDeletionFlagsTheRowErasesThePlayerAndClearsTheRecord) {
    answerRowsWith("row-1");
    manager().sendDeletionRequest();
    settle();
    http->respond(Method::Post, Parse::baseUrl() + "functions/",
                  FakeHttpClient::ok(R"({"result":{"found":0}})"));
    http->respond(Method::Put, Parse::baseUrl() + "classes/AccountDeletion/",
                  FakeHttpClient::ok(R"({"updatedAt":"2026-03-16T00:00:00.000Z"})"));
    int completed = 0;
    manager().playerDeletionCompleted->addListener([&completed] { ++completed; });

    manager().deleteAccountCompletely();
    EXPECT_TRUE(manager().accountDeleted) << "set at once";
    EXPECT_EQ(completed, 0);
    settle();
    const auto sent = rows();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].first, Method::Put);
    EXPECT_EQ(sent[1].second.value("deletedAccount", false), true);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(data->accountDeletionLocalData, nullptr) << "the store was cleared";
    EXPECT_TRUE(stored()["accountDeletionLocalData"].is_null());
    EXPECT_EQ(data->playerId(), "");
    EXPECT_TRUE(manager().accountDeleted) << "until the process ends";
}

TEST_F(AccountDeletionTest, ACompletionWhoseRowWasNeverMadeMakesItFlaggedBeforeTheErase) {
    http->respondOnce(Method::Post, Parse::baseUrl() + "classes/AccountDeletion",
                      FakeHttpClient::ioError());
    manager().sendDeletionRequest();
    settle();
    ASSERT_EQ(data->accountDeletionLocalData->parseObjectId(), "");

    manager().deleteAccountCompletely();
    // Nothing of the erase goes before the row's answer.
    const auto before = http->sent().size();
    EXPECT_EQ(rows().size(), 2u);
    EXPECT_EQ(rows()[1].first, Method::Post);
    EXPECT_EQ(rows()[1].second.value("deletedAccount", false), true);
    for (const auto& s : http->sent())
        EXPECT_EQ(s.request.url.find("functions/remove"), std::string::npos);
    http->respond(Method::Post, Parse::baseUrl() + "functions/",
                  FakeHttpClient::ok(R"({"result":{"found":0}})"));
    int completed = 0;
    manager().playerDeletionCompleted->addListener([&completed] { ++completed; });
    for (const auto id : http->waiting())
        http->complete(id, FakeHttpClient::ok(R"({"objectId":"row-9"})", 201));
    settle();
    EXPECT_GT(http->sent().size(), before);
    EXPECT_EQ(completed, 1);
}

}  // namespace
