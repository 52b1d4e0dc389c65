// The social services that stay empty on this platform: friends, the Facebook manager's events,
// Apple sign-in.
#include <gtest/gtest.h>

#include "project/cloud/CloudManager.h"
#include "project/data/AppDataFixture.h"
#include "project/facebook/FbManager.h"
#include "project/managers/AppleSignInManager.h"

using nlohmann::json;

namespace {

class SocialStandIns : public support::appdata::AppDataFixture {};

TEST_F(SocialStandIns, FriendsAreEmptyAndUnknownIdsGiveNothing) {
    start();
    project::cloud::CloudManager cloud;
    EXPECT_TRUE(cloud.fbFriendsData.empty());
    EXPECT_TRUE(cloud.friendsBeatenYouIds.empty());
    EXPECT_FALSE(cloud.getFriendDataById("123").has_value());
    project::cloud::FriendData ann;
    ann.id = "123";
    ann.playerId = "p1";
    ann.name = "Ann";
    cloud.fbFriendsData.push_back(ann);
    ASSERT_TRUE(cloud.getFriendDataById("123").has_value());
    EXPECT_EQ(cloud.getFriendDataById("123")->playerId, "p1");

    project::facebook::FbManager fb;
    EXPECT_EQ(fb.getFriendNameByID("123"), "...");
    fb.friendNames["123"] = "Ann";
    EXPECT_EQ(fb.getFriendNameByID("123"), "Ann");
    EXPECT_FALSE(fb.isFacebookConnected());
}

TEST(AppleSignIn, IsNeverSupportedNorSignedIn) {
    project::managers::AppleSignInManager apple;
    EXPECT_FALSE(apple.isSupported());
    EXPECT_FALSE(apple.isSignedIn());
    EXPECT_NE(apple.successLoginEvent, nullptr);
}

}  // namespace
