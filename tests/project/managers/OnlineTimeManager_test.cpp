/*
 * Checks a clock that asks the back end for its time and then answers with the device time plus
 * the measured difference. The fixture gives the manager one sender for activation and one for
 * deactivation, a juggler that drives the retry delay, and a scripted HTTP client. A test sets the
 * reply first, then builds the manager, which sends its request at once, and then calls deliver()
 * to let the reply in. Until that point, and again after a deactivation, the device time stands.
 */
#include "project/managers/OnlineTimeManager.h"

#include <gtest/gtest.h>

#include "orrinFramework/motion/MainJuggler.h"
#include "platform/tween/Juggler.h"
#include "project/cloud/Parse.h"
#include "project/data/AppDataFixture.h"
#include "platform/core/ServiceContext.h"

using platform::net::Method;
using project::managers::OnlineTimeManager;
using support::net::FakeHttpClient;

namespace {

class OnlineTimeManagerTest : public support::appdata::AppDataFixture {
protected:
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        AppDataFixture::SetUp();
        juggler = std::make_shared<platform::tween::Juggler>();
        orrinFramework::motion::MainJuggler::install(juggler);
        data = start();
    }
    void TearDown() override {
        manager.reset();
        platform::core::ServiceContext::resetForTests();
        AppDataFixture::TearDown();
    }
    // The listener is added after the constructor has already sent the request. No reception is
    // missed, because the reply waits for deliver().
    void make() {
        manager = std::make_shared<OnlineTimeManager>(*activated, *deactivated);
        manager->onTimeReceivedEvent->addListener([this] { ++received; });
    }
    // Counts every timestamp request sent since the test began, answered or not; each match adds
    // the bool as 1.
    std::size_t timestampRequests() const {
        std::size_t n = 0;
        for (const auto& s : http->sent())
            n += s.request.url.find("functions/timestamp") != std::string::npos;
        return n;
    }
    // The reply is an absolute time fixed at this call: the clock's present value plus ms. Old
    // rules are cleared first so that only this reply is in force, and it also serves later
    // requests.
    std::int64_t serverAhead(std::int64_t ms) {
        http->clearRules();
        http->respond(Method::Post, "",
                      FakeHttpClient::ok("{\"result\":" + std::to_string(clock->nowMs() + ms) + "}"));
        return ms;
    }

    std::shared_ptr<platform::tween::Juggler> juggler;
    std::shared_ptr<project::data::AppData> data;
    std::shared_ptr<orrinFramework::util::EventSender> activated =
        orrinFramework::util::EventSender::create();
    std::shared_ptr<orrinFramework::util::EventSender> deactivated =
        orrinFramework::util::EventSender::create();
    std::shared_ptr<OnlineTimeManager> manager;
    int received = 0;
};

TEST_F(OnlineTimeManagerTest, TheDeviceTimeStandsUntilTheFirstReply) {
    serverAhead(60000);
    make();
    EXPECT_EQ(timestampRequests(), 1u);
    EXPECT_EQ(manager->getTimeNow(), clock->nowMs());
    EXPECT_FALSE(manager->isOnlineTimeReceived());
    deliver();
    EXPECT_TRUE(manager->isOnlineTimeReceived());
    EXPECT_EQ(manager->getTimeNow(), clock->nowMs() + 60000);
    EXPECT_EQ(received, 1);
}

TEST_F(OnlineTimeManagerTest, AFailedOrEmptyReplyIsAskedAgainInThreeSeconds) {
    // Zero, a missing result and an empty body all count as failures, and an error field outweighs
    // the usable result 5 beside it.
    for (const char* body : {R"({"result":0})", R"({"error":"x","result":5})", "{}", ""}) {
        http->clearRules();
        http->respond(Method::Post, "", FakeHttpClient::ok(body));
        make();
        deliver();
        const auto before = timestampRequests();
        // The steps of 2.9 and 0.2 seconds bracket the three-second delay: nothing is sent at 2.9,
        // and one request has gone out by 3.1.
        juggler->advanceTime(2.9);
        EXPECT_EQ(timestampRequests(), before) << body;
        juggler->advanceTime(0.2);
        EXPECT_EQ(timestampRequests(), before + 1) << body;
        EXPECT_FALSE(manager->isOnlineTimeReceived()) << body;
        manager.reset();
    }
}

TEST_F(OnlineTimeManagerTest, GoingAwayForgetsTheMeasurementAndComingBackMeasuresAgain) {
    serverAhead(5000);
    make();
    deliver();
    deactivated->dispatch();
    EXPECT_FALSE(manager->isOnlineTimeReceived());
    EXPECT_EQ(manager->getTimeNow(), clock->nowMs());
    activated->dispatch();
    // One request came from construction and one from the activation; going away sends none.
    EXPECT_EQ(timestampRequests(), 2u);
    deliver();
    EXPECT_TRUE(manager->isOnlineTimeReceived());
}

TEST_F(OnlineTimeManagerTest, AReplyInTheBackgroundIsDropped) {
    serverAhead(5000);
    make();
    deactivated->dispatch();
    deliver();
    EXPECT_FALSE(manager->isOnlineTimeReceived());
    EXPECT_EQ(received, 0);
    // Ten seconds would cover three retry delays, so the unchanged count shows that a dropped
    // reply starts no retry.
    juggler->advanceTime(10);
    EXPECT_EQ(timestampRequests(), 1u);  // only the next activation asks again
}

TEST_F(OnlineTimeManagerTest, WithServerTimeSwitchedOffTheDeviceTimeStands) {
    // The switch is set before the manager is built. The reply still counts as received and raises
    // the event, but its 5000 ms are not applied.
    data->isServerTimeEnabled = false;
    serverAhead(5000);
    make();
    deliver();
    EXPECT_TRUE(manager->isOnlineTimeReceived());
    EXPECT_EQ(received, 1);
    EXPECT_EQ(manager->getTimeNow(), clock->nowMs());
}

TEST_F(OnlineTimeManagerTest, DeveloperShiftsMoveTheServerClockAndMeasureAgain) {
    serverAhead(0 + 1000);
    make();
    deliver();
    // A shift discards the current measurement and asks again, so the new time holds only after
    // the next deliver().
    manager->cheatsAddDay(1);
    EXPECT_FALSE(manager->isOnlineTimeReceived());
    deliver();
    EXPECT_EQ(manager->getTimeNow(), clock->nowMs() + 1000 + 86400000);
    manager->cheatsAddHour(-2);
    manager->cheatsAddMinute(3);
    deliver();
    // Shifts add up, even two made before one delivery: 86400000 - 7200000 + 180000 = 79380000 ms
    // on top of the server's 1000.
    EXPECT_EQ(manager->getTimeNow(), clock->nowMs() + 1000 + 86400000 - 7200000 + 180000);
    // The reset removes the shifts only; the measured 1000 ms remain after the new reply.
    manager->cheatsReset();
    deliver();
    EXPECT_EQ(manager->getTimeNow(), clock->nowMs() + 1000);
}

}  // namespace
