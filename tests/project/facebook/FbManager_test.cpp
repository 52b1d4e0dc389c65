// Facebook sign-in over the scripted social sign-in: automatic login, login results, another
// account, the first name once, friends' names, unlinking by Graph error, logging out, sharing.
//
// Sections: fixture; start and login; profile and friends; unlinking and logging out.
#include "project/facebook/FbManager.h"

#include <gtest/gtest.h>

#include "platform/device/Lifecycle.h"
#include "project/cloud/CloudManager.h"
#include "project/config/GamePlayConfig.h"
#include "project/data/AppDataFixture.h"
#include "project/facebook/FbHelper.h"
#include "project/facebook/FbUserRemover.h"
#include "project/location/managers/ImageLoader.h"
#include "support/social/FakeSocialSignIn.h"
#include "platform/core/ServiceContext.h"

using nlohmann::json;
using platform::social::GraphReply;
using platform::social::LoginOutcome;
using project::facebook::FbHelper;
using project::facebook::FbManager;
using project::facebook::FbUserRemover;
using support::net::FakeHttpClient;
using support::social::FakeSocialSignIn;

namespace {

// ---- fixture ------------------------------------------------------------------------------
class FbManagerTest : public support::appdata::AppDataFixture {
protected:
    void SetUp() override {
        // Comes before the base set-up, so that whatever the base registers is not wiped again.
        platform::core::ServiceContext::resetForTests();
        AppDataFixture::SetUp();
        data = start();
        social = std::make_shared<FakeSocialSignIn>();
        auto& app = project::app::Application::instance();
        app.cloudManager = std::make_shared<project::cloud::CloudManager>();
        app.imageLoaderForMe = std::make_shared<project::location::managers::ImageLoader>();
        app.imageLoaderForFriends = std::make_shared<project::location::managers::ImageLoader>();
        // Created before the manager. The last test shows that the helper refuses to be built with
        // true.
        app.fbHelper = std::make_shared<FbHelper>(false);
        // The test keeps its own handle on the fake, so it can script replies and read counters
        // while the manager uses the same object.
        fb = std::make_shared<FbManager>(social);
        app.fbManager = fb;
        // The listeners only count. They capture the fixture, so the manager must be gone before
        // the fixture is.
        fb->facebookConnectedEvent->addListener([this] { ++connected; });
        fb->facebookLogoutEvent->addListener([this] { ++loggedOut; });
        fb->endSyncEvent->addListener([this] { ++endSync; });
        fb->profilePictureLoadedEvent->addListener([this] { ++pictures; });
    }
    void TearDown() override {
        auto& app = project::app::Application::instance();
        // The application object outlives the test and holds its own reference, so both it and the
        // fixture's pointer have to be released. The manager goes first, ahead of the helper,
        // cloud manager and image loaders it was set up with.
        app.fbManager.reset();
        fb.reset();
        app.fbHelper.reset();
        app.cloudManager.reset();
        app.imageLoaderForMe.reset();
        app.imageLoaderForFriends.reset();
        // The token is static and would otherwise be carried into the picture requests of the next
        // test.
        project::location::managers::ImageLoader::sessionToken = nullptr;
        AppDataFixture::TearDown();
    }
    static GraphReply ok(json data) {
        GraphReply r;
        r.ok = true;
        r.data = std::move(data);
        return r;
    }
    // Leaves the ok flag at its default and sets only the error details.
    static GraphReply failed(int code, std::optional<std::string> message) {
        GraphReply r;
        r.errorCode = code;
        r.errorMessage = std::move(message);
        return r;
    }
    // Looks in the address and the body of everything sent since the test began, so it cannot tell
    // which step caused a match.
    bool requested(const std::string& fragment) const {
        for (const auto& s : http->sent())
            if (s.request.url.find(fragment) != std::string::npos ||
                s.request.body.value_or("").find(fragment) != std::string::npos)
                return true;
        return false;
    }
    // Has three kinds of result: the header's value, an empty string when the picture was
    // requested without that header, and a fixed text when no picture was requested. Only the
    // first picture request is looked at.
    std::string authorizationOfPicture() const {
        for (const auto& s : http->sent())
            if (s.request.url.find("/picture?type=large") != std::string::npos) {
                for (const auto& [k, v] : s.request.headers)
                    if (k == "Authorization")
                        return v;
                return "";
            }
        return "no picture request";
    }

    std::shared_ptr<project::data::AppData> data;
    std::shared_ptr<FakeSocialSignIn> social;
    std::shared_ptr<FbManager> fb;
    // Counts of the events raised by the manager. They add up over a whole test, so table tests
    // set the ones they check back to 0 for each case.
    int connected = 0, loggedOut = 0, endSync = 0, pictures = 0;
};

// ---- start and login ----------------------------------------------------------------------
TEST_F(FbManagerTest, AStoredIdWithoutASessionStillAppliesTheProfileThenLeavingLogsOut) {
    data->facebookUserId = "100";
    data->isFacebookConnected = true;
    data->setPlayerId("pl000001");
    fb->init();
    EXPECT_EQ(social->serviceInits, 1);
    // The own profile is asked for before the friends, and both requests go out although no
    // session is open.
    EXPECT_EQ(social->graphPaths, (std::vector<std::string>{"/me", "/me/friends"}));
    EXPECT_EQ(authorizationOfPicture(), "");  // no session: no token
    EXPECT_TRUE(requested("getDeviceCountLinkedToFb"));  // the cloud is told
    // Each round fails whatever is waiting and then delivers it. Several rounds are run so that
    // requests made in response to a failure are failed as well.
    for (int i = 0; i < 5; ++i) {
        for (auto id : http->waiting())
            http->complete(id, FakeHttpClient::ioError());
        http->poll();
    }
    EXPECT_EQ(pictures, 1);  // reported though the picture failed
    EXPECT_FALSE(data->profilePictureBitmap);

    // A missing session counts as revoked permission, so a player linked only by a stored id is
    // logged out here.
    fb->check4RevokedPermissions();
    EXPECT_FALSE(data->isFacebookConnected);
    EXPECT_EQ(data->facebookUserId, "");
    EXPECT_EQ(loggedOut, 1);
}

TEST_F(FbManagerTest, LoginResults) {
    struct Case {
        LoginOutcome outcome;
        bool connectedAfter;
        int connectedEvents, logoutEvents, endSyncEvents;
        std::string idAfter;
    };
    // The events tell the outcomes apart: success raises only the connected event, cancelling only
    // the end of sync, and an error both the logout and the end of sync.
    for (const Case& c : {Case{LoginOutcome::Success, true, 1, 0, 0, "555"},
                          Case{LoginOutcome::Cancelled, false, 0, 0, 1, ""},
                          Case{LoginOutcome::Error, false, 0, 1, 1, ""}}) {
        // All cases share one manager and one store. A session or id left by the successful case
        // would send the next one down a different path than a fresh login.
        connected = loggedOut = endSync = 0;
        data->facebookUserId = "";
        data->isFacebookConnected = false;
        social->sessionOpen = false;
        social->loginToken.userId = "555";
        social->nextLogin = c.outcome;
        // The fake answers within this call, so the results can be checked without polling.
        fb->connectFacebook();
        EXPECT_TRUE(data->wasFbLoaded);
        // The fake keeps the permissions of every login, so the last entry belongs to this case.
        EXPECT_EQ(social->askedPermissions.back(), FbManager::READ_PERMISSIONS);
        EXPECT_EQ(data->isFacebookConnected, c.connectedAfter);
        EXPECT_EQ(connected, c.connectedEvents);
        EXPECT_EQ(loggedOut, c.logoutEvents);
        EXPECT_EQ(endSync, c.endSyncEvents);
        EXPECT_EQ(data->facebookUserId, c.idAfter);
        EXPECT_EQ(social->sessionOpen, c.outcome == LoginOutcome::Success);
    }
}

TEST_F(FbManagerTest, AnErrorKeepsTheStoredIdAndAnOpenSessionWithoutIdStartsAfresh) {
    data->facebookUserId = "100";
    social->nextLogin = LoginOutcome::Error;
    fb->connectFacebook();
    // A stored id and no session: a login was started; its error keeps the id.
    EXPECT_EQ(social->logIns, 1);
    EXPECT_EQ(data->facebookUserId, "100");

    // An open session with no stored id is not simply adopted, even though its token names a user.
    // It is ended and a new login begins.
    data->facebookUserId = "";
    social->sessionOpen = true;
    social->token = platform::social::AccessToken{"old", "7", {"public_profile"}};
    social->nextLogin = LoginOutcome::Cancelled;
    fb->connectFacebook();
    EXPECT_EQ(social->logOuts, 1);  // ended first; the cancellation found none open
    // One login from the first half of the test and one from this half.
    EXPECT_EQ(social->logIns, 2);
}

TEST_F(FbManagerTest, AnotherAccountThanTheStoredOneIsLoggedOutWithinTheGame) {
    data->facebookUserId = "100";
    data->isFacebookConnected = true;
    data->setPlayerId("pl000001");
    // The new token names 200 while the store holds 100. The login itself succeeds, so the
    // connected event is raised once; the mismatch then ends the session and clears the stored id.
    social->loginToken.userId = "200";
    social->nextLogin = LoginOutcome::Success;
    fb->connectFacebook();
    EXPECT_EQ(connected, 1);
    EXPECT_FALSE(social->sessionOpen);  // session ended
    EXPECT_EQ(data->facebookUserId, "");
    EXPECT_FALSE(data->isFacebookConnected);
    EXPECT_EQ(loggedOut, 1);
    EXPECT_TRUE(requested("getDeviceCountLinkedToFb"));  // the cloud unlink started
}

TEST_F(FbManagerTest, WithAnOpenSessionAndAStoredIdTheLoginIsAutomatic) {
    data->facebookUserId = "100";
    // A session together with a stored id of the same user is enough: no login is started and no
    // connected event is raised, but the profile is still requested.
    social->sessionOpen = true;
    social->token = platform::social::AccessToken{"tok-9", "100", {"public_profile"}};
    fb->connectFacebook();
    EXPECT_EQ(social->logIns, 0);
    EXPECT_EQ(connected, 0);
    // The token of the session already open is the one sent along with the picture request.
    EXPECT_EQ(authorizationOfPicture(), "Bearer tok-9");
}

// ---- profile and friends ------------------------------------------------------------------
TEST_F(FbManagerTest, TheFirstNameIsTakenOnceAndFriendsAreNamedWithoutTheOwnId) {
    data->setPlayerId("pl000001");
    social->graphReplies["/me"].push_back(ok({{"first_name", "Ann"}}));
    // The player's own entry sits between two friends, so leaving it out has to work by id and not
    // by position.
    social->graphReplies["/me/friends"].push_back(
        ok({{"data", json::array({{{"id", "201"}, {"first_name", "Bo"}},
                                  {{"id", "100"}, {"first_name", "Me"}},
                                  {{"id", "202"}, {"first_name", "Cy"}}})}}));
    // Must be set before the request, as this is the id by which the own entry is recognised.
    data->facebookUserId = "100";
    // Scripts the answer to the online save of the name. It is delivered only by the poll, which
    // is why the saved flag is false before it and true after.
    http->respond(platform::net::Method::Put, "", FakeHttpClient::ok("{}"));
    fb->requestUserProfileData("100");
    EXPECT_EQ(data->userName(), "Ann");
    EXPECT_TRUE(data->wasFbNameApplied);
    EXPECT_FALSE(data->wasUserNameSavedOnline);
    http->poll();
    EXPECT_TRUE(data->wasUserNameSavedOnline);
    EXPECT_EQ(fb->getFriendNameByID("201"), "Bo");
    EXPECT_EQ(fb->getFriendNameByID("100"), "...");  // the own entry is neither named nor sent
    EXPECT_EQ(fb->getFriendNameByID("999"), "...");
    // The friends' ids are passed on in the order of the reply, with 100 left out.
    ASSERT_EQ(project::app::Application::instance().cloudManager->friendshipsArray,
              (std::vector<std::string>{"201", "202"}));

    // A second login: no name request; a later friends reply renames 201.
    social->graphReplies["/me/friends"].push_back(ok({{"data", json::array({{{"id", "201"}, {"first_name", "Bob"}}})}}));
    // Forgets the paths of the first request, so that the check sees only what the second one asks
    // for.
    social->graphPaths.clear();
    // The name was marked as applied above, so the profile path is skipped this time and only the
    // friends are fetched.
    fb->requestUserProfileData("100");
    EXPECT_EQ(social->graphPaths, (std::vector<std::string>{"/me/friends"}));
    // A later reply replaces the name held for the same id.
    EXPECT_EQ(fb->getFriendNameByID("201"), "Bob");
}

// ---- unlinking and logging out ------------------------------------------------------------
TEST_F(FbManagerTest, GraphErrorsWithCodeEightUnlinkOnlyForTheMessagePairsInOrder) {
    // The kind is 1 for the app-removal pair, 2 for the deleted-account pair and -1 when neither
    // matches. The 0 marks a case whose code is not 8, for which the classifier is not consulted.
    struct Case {
        int code;
        std::optional<std::string> message;
        int kind;
    };
    // Taken from the class itself, so the messages built below keep matching if the patterns
    // change.
    const std::string a1 = FbUserRemover::removeAppPattern1, a2 = FbUserRemover::removeAppPattern2;
    const std::string d1 = FbUserRemover::deleteAccPattern1, d2 = FbUserRemover::deleteAccPattern2;
    // Both parts of a pair must occur, the first before the second. "Error a1: the a2." gives 1,
    // while "a2 then a1" holds the same parts and gives -1. The 190 case has the right message and
    // still must not unlink, because its code differs.
    for (const Case& c : {Case{8, "Error " + a1 + ": the " + a2 + ".", 1},
                          Case{8, a2 + " then " + a1, -1},
                          Case{8, d1 + " must be used to query information " + d2, 2},
                          Case{8, d2 + " " + d1, -1}, Case{8, std::nullopt, -1},
                          Case{190, a1 + " " + a2, 0}}) {
        // An unlinking case clears the id and the connected flag, so both are put back for each
        // case.
        data->facebookUserId = "100";
        data->isFacebookConnected = true;
        // With the name already applied the profile request would be skipped, and the scripted
        // failure would never be read.
        data->wasFbNameApplied = false;
        data->setPlayerId("pl000001");
        loggedOut = 0;
        // The classifier sees only the message and not the code, so for 190 its result would not
        // match the 0 in the table.
        if (c.code == 8) {
            EXPECT_EQ(FbUserRemover::classify(c.message), c.kind) << c.message.value_or("none");
        }
        social->graphReplies["/me"].push_back(failed(c.code, c.message));
        // The list of sent requests grows over all cases. Searching from this index keeps an
        // earlier unlink from counting for this case.
        const std::size_t before = http->sent().size();
        fb->requestUserProfileData("100");
        const bool unlinked = c.kind > 0;
        EXPECT_EQ(data->facebookUserId.empty(), unlinked) << c.message.value_or("none");
        EXPECT_EQ(loggedOut, unlinked ? 1 : 0);
        // A logout event alone is not enough: the cloud must also be sent a request that clears
        // the linked id, and only in the unlinking cases.
        bool unlinkSent = false;
        for (std::size_t i = before; i < http->sent().size(); ++i)
            if (http->sent()[i].request.body.value_or("").find("\"fbId\":\"\"") != std::string::npos)
                unlinkSent = true;
        EXPECT_EQ(unlinkSent, unlinked);
    }
}

TEST_F(FbManagerTest, LogOutWithoutASessionCallsOnlyTheFailHandler) {
    int ok = 0, failed = 0;
    // The fail handler is optional. Leaving it out without a session must neither crash nor run
    // the success handler.
    fb->logOut([&] { ++ok; });
    EXPECT_EQ(ok + failed, 0);
    fb->logOut([&] { ++ok; }, [&] { ++failed; });
    EXPECT_EQ(failed, 1);
    // The same call as before with a session open now takes the success path, and the session is
    // closed.
    social->sessionOpen = true;
    fb->logOut([&] { ++ok; }, [&] { ++failed; });
    EXPECT_EQ(ok, 1);
    EXPECT_FALSE(social->sessionOpen);
}

TEST_F(FbManagerTest, RevokedPermissionsLogOutWithinTheGame) {
    struct Case {
        bool session;
        std::vector<std::string> permissions;
        bool loggedOutAfter;
    };
    // Either lack is enough to log out: an open session without the permission, or no session at
    // all.
    for (const Case& c : {Case{true, {"public_profile"}, false}, Case{true, {}, true},
                          Case{false, {"public_profile"}, true}}) {
        data->facebookUserId = "100";
        data->isFacebookConnected = true;
        social->sessionOpen = c.session;
        // Set in the third case too, so there the closed session alone decides, although the token
        // still lists the permission.
        social->token = platform::social::AccessToken{"t", "100", c.permissions};
        fb->check4RevokedPermissions();
        EXPECT_EQ(data->facebookUserId.empty(), c.loggedOutAfter);
    }
}

TEST_F(FbManagerTest, UnsupportedOrFailedCoreOffersNoLogin) {
    social->coreOk = false;
    fb->init();
    EXPECT_TRUE(fb->wasFbLoginInitFailed);
    // A failed start is remembered by the manager, so the attempt ends without a login being
    // started.
    fb->connectFacebook();
    EXPECT_EQ(social->logIns, 0);
    auto unsupported = std::make_shared<FakeSocialSignIn>();
    unsupported->supported = false;
    auto none = std::make_shared<FbManager>(unsupported);
    // Replaces the registered manager, so that code looking it up through the application reaches
    // the unsupported one.
    project::app::Application::instance().fbManager = none;
    data->facebookUserId = "100";
    none->init();
    none->connectFacebook();
    EXPECT_EQ(unsupported->logIns, 0);
    none->check4RevokedPermissions();  // unsupported: a linked player is logged out
    EXPECT_EQ(data->facebookUserId, "");
}

TEST_F(FbManagerTest, TheHelperMustComeFirstAndSharesTheGamesLink) {
    EXPECT_THROW(FbHelper(true), std::logic_error);
    // The helper was built without being given a manager or a sign-in service, so the link reaches
    // the fake by way of the objects registered on the application.
    project::app::Application::instance().fbHelper->postToFacebookWall();
    ASSERT_EQ(social->shared.size(), 1u);
    EXPECT_EQ(social->shared[0], project::config::GamePlayConfig::FACEBOOK_POST_URL());
}

}  // namespace
