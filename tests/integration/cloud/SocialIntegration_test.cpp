// Facebook sign-in against the real local back end and its sign-in service: the desktop
// stand-in's login through a scripted card, Graph answers and unlinking errors, the server's
// check of the session token before it hands over a player, and the switch of a second device.
#include <gtest/gtest.h>

#include <random>

#include "DIZeroroRezor.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/device/DeviceFacts.h"
#include "platform/net/HttpClient.h"
#include "platform/social/DesktopSocialSignIn.h"
#include "project/app/Application.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/Parse.h"
#include "project/cloud/ParseDB.h"
#include "project/config/BackendSettings.h"
#include "project/data/AppData.h"
#include "project/facebook/FbManager.h"
#include "project/location/managers/ImageLoader.h"
#include "support/device/FakeDeviceFacts.h"
#include "support/game/LocalBackend.h"
#include "support/game/LocalBackendTest.h"
#include "support/store/MemoryStore.h"
#include "platform/core/ServiceContext.h"

using nlohmann::json;
using platform::net::Method;
using platform::social::DesktopSocialSignIn;
using platform::social::LoginOutcome;
using project::cloud::CloudManager;
using project::cloud::Parse;
using project::cloud::ParseDB;
using support::game::LocalBackend;

namespace {

// Gives a random twelve-digit number as text, from 100000000000 (remainder 0) to 899999999999
// (remainder 799999999999). It serves for device ids and account ids alike. The generator is
// static and seeded once per process, so successive calls continue one sequence and repeated runs
// are very unlikely to meet ids already stored on the back end.
std::string digits() {
    static std::mt19937_64 rng{std::random_device{}()};
    return std::to_string(100000000000ULL + rng() % 800000000000ULL);
}

// Plays the part of one or more devices of a player. install() starts a device, account() creates
// a sign-in account on the service, and login() picks that account on the scripted card. The tests
// then set the Facebook fields in the saved data themselves and drive the cloud manager, so the
// sign-in and the player switch can be examined separately.
class SocialTest : public support::game::LocalBackendTest {
protected:
    void SetUp() override {
        LocalBackendTest::SetUp();
        if (!IsSkipped())
            install(digits());
    }
    void TearDown() override {
        // The token is static and would otherwise carry over into the next test.
        project::location::managers::ImageLoader::sessionToken = nullptr;
        LocalBackendTest::TearDown();
    }
    // A fresh install on that device, with the sign-in service and the Facebook manager.
    void install(const std::string& device) {
        // The device id has to be set before reinstall(), so that the new installation starts out
        // with it.
        facts->device = device;
        reinstall();
        auto& app = project::app::Application::instance();
        // A new sign-in object for each install means that the session of the previous device does
        // not come along.
        signIn = std::make_shared<DesktopSocialSignIn>(
            project::config::BackendSettings::socialUrl(), Parse::httpClient(),
            [this](std::vector<DesktopSocialSignIn::Account> accounts, auto answer) {
                offered = accounts;
                answer(choice);
            });
        fb = std::make_shared<project::facebook::FbManager>(signIn);
        app.fbManager = fb;
    }
    // A sign-in account of the service, made with a master-key call.
    std::string account(const std::string& name, std::vector<std::string> friends = {}) {
        const std::string id = digits();
        auto r = admin("accounts", {{"id", id}, {"first_name", name}, {"friends", friends}});
        // EXPECT and not ASSERT, because googletest's ASSERT macros return without a value and
        // cannot be used in a function that returns one.
        EXPECT_EQ(r.status, 200) << r.body;
        return id;
    }
    LocalBackend::Reply admin(const std::string& what, const json& body) {
        return backend().raw(Method::Post, "/social/admin/" + what, body);
    }
    LoginOutcome login(const std::string& id) {
        // Set before logIn(), since the card reads it when it opens.
        choice = {DesktopSocialSignIn::Choice::Kind::Account, id};
        std::optional<LoginOutcome> got;
        signIn->logIn(project::facebook::FbManager::READ_PERMISSIONS, [&](LoginOutcome o) { got = o; });
        EXPECT_TRUE(LocalBackend::pumpUntil([&] { return got.has_value(); }));
        // If no answer comes, the EXPECT above records the failure and Error is returned, so a
        // caller that expects Success fails as well instead of reading an empty optional.
        return got.value_or(LoginOutcome::Error);
    }
    platform::social::GraphReply graph(const std::string& path) {
        std::optional<platform::social::GraphReply> got;
        // Asks for first_name on whatever path is given. A request that is never answered yields a
        // default reply after the failed EXPECT.
        signIn->graphRequest(path, "first_name", [&](const auto& r) { got = r; });
        EXPECT_TRUE(LocalBackend::pumpUntil([&] { return got.has_value(); }));
        return got.value_or(platform::social::GraphReply{});
    }
    std::shared_ptr<DesktopSocialSignIn> signIn;
    std::shared_ptr<project::facebook::FbManager> fb;
    // What the card will answer next; it stays in force until a test changes it.
    DesktopSocialSignIn::Choice choice;
    // The accounts shown by the latest card.
    std::vector<DesktopSocialSignIn::Account> offered;
};

TEST_F(SocialTest, TheCardOffersTheAccountsAndTheLoginGivesATokenWithItsUser) {
    // The friend is created first because Ann's account needs the friend's id in its list.
    const std::string friendId = account("Bo");
    const std::string id = account("Ann", {friendId});
    EXPECT_EQ(login(id), LoginOutcome::Success);
    ASSERT_TRUE(signIn->currentToken());
    EXPECT_EQ(signIn->currentToken()->userId, id);
    EXPECT_EQ(signIn->currentToken()->permissions, project::facebook::FbManager::READ_PERMISSIONS);
    // Looks for Ann among the offered accounts and does not compare the whole list, as the service
    // may hold accounts from other tests.
    EXPECT_TRUE(std::any_of(offered.begin(), offered.end(), [&](const auto& a) { return a.id == id && a.firstName == "Ann"; }));
    auto me = graph("/me");
    ASSERT_TRUE(me.ok);
    EXPECT_EQ(me.data["first_name"], "Ann");
    auto friends = graph("/me/friends");
    ASSERT_TRUE(friends.ok);
    // The whole list is compared, so Bo must be the one friend returned, with exactly these two
    // fields.
    EXPECT_EQ(friends.data["data"], json::array({{{"id", friendId}, {"first_name", "Bo"}}}));

    choice = {DesktopSocialSignIn::Choice::Kind::Cancel, ""};
    std::optional<LoginOutcome> got;
    signIn->logIn({}, [&](LoginOutcome o) { got = o; });
    LocalBackend::pumpUntil([&] { return got.has_value(); });
    // An optional without a value differs from Cancelled, so a login that was never answered fails
    // here even though the result of the pump is not checked.
    EXPECT_EQ(got, LoginOutcome::Cancelled);
    choice = {DesktopSocialSignIn::Choice::Kind::Error, ""};
    // Without the reset the old Cancelled answer would end the next wait at once.
    got.reset();
    signIn->logIn({}, [&](LoginOutcome o) { got = o; });
    LocalBackend::pumpUntil([&] { return got.has_value(); });
    EXPECT_EQ(got, LoginOutcome::Error);
}

TEST_F(SocialTest, RevokedTokensAndRemovedAppsAnswerCodeEightWithTheirMessages) {
    struct Case {
        const char* admin;
        bool byToken;
        const char* expected;
    };
    // byToken chooses what the admin call names: revoke acts on one session and gets the token,
    // while the other two act on the account and get its id.
    for (const Case& c : {Case{"revoke", true, "user has not authorized application"},
                          Case{"removeApp", false, "user has not authorized application"},
                          Case{"deleteAccount", false, "about the current user"}}) {
        // Each case gets its own account, so what one case removes cannot affect the next.
        const std::string id = account("Cy");
        ASSERT_EQ(login(id), LoginOutcome::Success);
        // Shows that the token works before the admin call, so the failure afterwards can be put
        // down to that call.
        ASSERT_TRUE(graph("/me").ok);
        admin(c.admin, c.byToken ? json{{"token", signIn->currentToken()->token}} : json{{"id", id}});
        auto reply = graph("/me");
        EXPECT_FALSE(reply.ok) << c.admin;
        EXPECT_EQ(reply.errorCode, 8) << c.admin;
        // Only a part of the message is compared. A missing message becomes an empty string, in
        // which the expected text is not found, so that case fails too.
        EXPECT_NE(reply.errorMessage.value_or("").find(c.expected), std::string::npos) << c.admin;
    }
}

TEST_F(SocialTest, ASecondDeviceOfAVerifiedAccountSwitchesToItsPlayer) {
    const std::string id = account("Dagny");
    // Device one: signed in, its player carries the id.
    ASSERT_EQ(login(id), LoginOutcome::Success);
    data->isFacebookConnected = true;
    data->facebookUserId = id;
    data->setMaxDoneLevel(33);
    cloud->sync();
    settle();
    const std::string owner = data->playerId();
    // The rest of the test relies on this: the second device can be led to the first player only
    // if the server has accepted the id and stored it in that player's row.
    ASSERT_EQ(player(owner).value("fbId", ""), id);

    // Device two: a player of its own, then the same account.
    install(digits());
    // 2 against 33 on the first device, so the level checked at the end tells whose progress is in
    // use.
    data->setMaxDoneLevel(2);
    cloud->sync();
    settle();
    const std::string mine = data->playerId();
    // Confirms that there really are two players before the switch.
    ASSERT_NE(mine, owner);
    ASSERT_EQ(login(id), LoginOutcome::Success);
    data->isFacebookConnected = true;
    data->facebookUserId = id;
    // This call starts the switch; the sign-in itself left the player unchanged. It has to follow
    // login(), as the server checks the session token.
    cloud->fbConnected({{"fbId", id}, {"fbActive", true}});
    settle();
    EXPECT_EQ(data->playerId(), owner);
    EXPECT_EQ(data->maxDoneLevel(), 33);
    EXPECT_TRUE(player(mine).is_null());  // the old player is removed
    json devices = backend().rows("Device", {{"objectId", data->deviceId}});
    // The device keeps a single row, which now points to the first player.
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0]["playerId"]["objectId"], owner);
}

TEST_F(SocialTest, ATokenThatFailsTheServerCheckFindsNoPlayer) {
    const std::string id = account("Eve");
    ASSERT_EQ(login(id), LoginOutcome::Success);
    data->isFacebookConnected = true;
    data->facebookUserId = id;
    cloud->sync();
    settle();
    const std::string owner = data->playerId();

    install(digits());
    cloud->sync();
    settle();
    const std::string mine = data->playerId();
    ASSERT_EQ(login(id), LoginOutcome::Success);
    // The token is revoked after a successful login, so the game still holds it and looks signed
    // in, and the fault comes to light only when the server checks it.
    admin("revoke", {{"token", signIn->currentToken()->token}});
    data->isFacebookConnected = true;
    data->facebookUserId = id;
    cloud->fbConnected({{"fbId", id}, {"fbActive", true}});
    settle();
    EXPECT_EQ(data->playerId(), mine);  // no switch without a valid token
    // The refused switch must leave the account's first player in place as well.
    EXPECT_TRUE(player(owner).is_object());
}

}  // namespace
