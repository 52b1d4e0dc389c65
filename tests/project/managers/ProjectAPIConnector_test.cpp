/*
 * Checks a single access point that passes the application's state and actions on to other code.
 * Player, device and privacy facts are read from and written to the app data, while the other
 * calls go through a set of replaceable function links. The tests share one connector for the
 * whole process, and the fixture empties its links before and after each test.
 */
#include "project/managers/ProjectAPIConnector.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "project/config/GamePlayConfig.h"
#include "project/data/AppDataFixture.h"

namespace {

using project::managers::ProjectAPIConnector;

// One connector per process: the singleton rule outlives instances.
ProjectAPIConnector& connector() {
    static ProjectAPIConnector instance;
    return instance;
}

class ProjectAPIConnectorTest : public support::appdata::AppDataFixture {
protected:
    void SetUp() override {
        AppDataFixture::SetUp();
        data = start();
        connector().links() = {};
    }
    // The links must go before the next test: the lambdas set in a test capture its local
    // variables by reference, and the connector outlives them.
    void TearDown() override {
        connector().links() = {};
        data.reset();
        AppDataFixture::TearDown();
    }
    std::shared_ptr<project::data::AppData> data;
};

TEST_F(ProjectAPIConnectorTest, SecondInstanceBreaksTheSingletonRule) {
    // Makes sure a first instance exists, so the test also holds when it runs alone.
    connector();
    try {
        ProjectAPIConnector second;
        FAIL() << "a second connector";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(),
                     "orrin: Singleton rule breached: project.managers.ProjectAPIConnector");
    }
}

TEST_F(ProjectAPIConnectorTest, PlayerRegisteredNeedsBothIds) {
    struct Case {
        const char* playerId;
        const char* deviceId;
        bool registered;
    } cases[] = {{"", "", false}, {"p1", "", false}, {"", "d1", false}, {"p1", "d1", true}};
    // The player id is handed out even when the device id is missing; only the registered state
    // needs both.
    for (const auto& c : cases) {
        data->setPlayerId(c.playerId);
        data->deviceId = c.deviceId;
        EXPECT_EQ(connector().isPlayerRegistered(), c.registered)
            << c.playerId << "/" << c.deviceId;
        EXPECT_EQ(connector().playerId(), c.playerId);
    }
}

TEST_F(ProjectAPIConnectorTest, GdprFactsAreStoredAtOnceAttOnlyBySaveData) {
    const int before = flushes();
    connector().setCheckedForGDPR(true);
    EXPECT_EQ(flushes(), before + 1);
    EXPECT_TRUE(connector().checkedForGDPR());
    EXPECT_EQ(stored()["PRIVACY_wasCheckedForGDPRRegion"], true);

    connector().setIsInsideGDPR(false);
    EXPECT_EQ(flushes(), before + 2);
    EXPECT_FALSE(connector().isInsideGDPR());
    EXPECT_EQ(stored()["PRIVACY_isUserInsideGDPRRegion"], false);

    connector().setIsATTAsked(true);
    // This setter changes the value in memory only, so the flush count stays at two until
    // saveData() brings it to three.
    EXPECT_EQ(flushes(), before + 2);
    EXPECT_TRUE(connector().isATTAsked());
    // Compared as "not true" so that a key not yet in the record passes as well as a stored false.
    EXPECT_NE(stored()["PRIVACY_ATT_Asked"], true);
    connector().saveData();
    EXPECT_EQ(flushes(), before + 3);
    EXPECT_EQ(stored()["PRIVACY_ATT_Asked"], true);
}

TEST_F(ProjectAPIConnectorTest, ForwardsThroughTheApplicationsLinks) {
    // Before the application links its managers: not responsive, no calls, quiet events.
    EXPECT_FALSE(connector().isAppResponsive());
    EXPECT_EQ(connector().privacyManager(), nullptr);
    // With empty links these calls must do nothing; calling an empty std::function would throw.
    connector().updatePlayer();
    connector().updateDevice();

    bool responsive = false;
    int players = 0, devices = 0;
    orrinFramework::util::EventSender ids, screens;
    auto& l = connector().links();
    // The link is asked on every call and its answer is not kept, which is why changing the
    // variable alone changes the result below.
    l.isAppResponsive = [&] { return responsive; };
    l.updatePlayer = [&] { ++players; };
    l.updateDevice = [&] { ++devices; };
    l.onUserIDsGathered = [&] { return &ids; };
    l.screenChangedEvent = [&] { return &screens; };
    EXPECT_FALSE(connector().isAppResponsive());
    responsive = true;  // the first gate has gone
    EXPECT_TRUE(connector().isAppResponsive());
    connector().updatePlayer();
    connector().updateDevice();
    EXPECT_EQ(players, 1);
    EXPECT_EQ(devices, 1);
    // Addresses are compared because listeners must end up on the very sender the link returns,
    // not on another one.
    EXPECT_EQ(&connector().onUserIDsGathered(), &ids);
    EXPECT_EQ(&connector().screenChangedEvent(), &screens);
    // The connector accepts the handler without running it during the call.
    connector().handleAndroidBackButton([] { FAIL() << "the back key handler must not run"; });
}

TEST_F(ProjectAPIConnectorTest, ServerUrlIsTheBackEndsAddress) {
    EXPECT_EQ(connector().serverURL(), project::config::GamePlayConfig::API_STATIC_URL());
    EXPECT_FALSE(connector().serverURL().empty());
}

}  // namespace
