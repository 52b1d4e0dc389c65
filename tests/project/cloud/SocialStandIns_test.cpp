// Friends known to the cloud manager by id.
#include <gtest/gtest.h>

#include "project/cloud/CloudManager.h"
#include "project/data/AppDataFixture.h"

using nlohmann::json;

namespace {

class SocialStandIns : public support::appdata::AppDataFixture {};

TEST_F(SocialStandIns, FriendsStartEmptyAndAreFoundById) {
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

}

}  // namespace
