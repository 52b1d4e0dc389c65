#pragma once
// Applies a Facebook profile to the save store and the cloud, and shows the share dialog. Must
// exist before FbManager: the automatic login of FbManager::init goes through it.
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "project/cloud/FriendData.h"

namespace project::facebook {

class FbHelper {
public:
    static constexpr const char* CREATED_AFTER_MANAGER =
        "m: please create FbHelper before FbManager for facebook AutoLogin to work";
    using Callback = std::function<void(std::vector<cloud::FriendData>)>;

    // fbManagerExists: whether app.fbManager is already there (then construction fails).
    explicit FbHelper(bool fbManagerExists);

    // data["data"]["id"] is the Facebook user id.
    void operateProfileData(Callback callback, const nlohmann::json& data);
    // The share-link dialog with the game's share link; callers check the connection first.
    void postToFacebookWall();
};

}  // namespace project::facebook
