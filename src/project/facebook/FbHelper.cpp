/*
 * Takes a Facebook user id, stores it in the save data, reports it to the cloud and loads the
 * player's own picture, whose result goes to the caller's callback. An id that conflicts with the
 * stored account ends in a logout instead.
 */
#include "project/facebook/FbHelper.h"

#include <stdexcept>

#include "project/app/Application.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/facebook/friends/FbAvatarUrlFactory.h"
#include "project/config/GamePlayConfig.h"
#include "project/data/AppData.h"
#include "project/facebook/FbManager.h"
#include "project/location/managers/ImageLoader.h"

namespace project::facebook {

FbHelper::FbHelper(bool fbManagerExists) {
    if (fbManagerExists)
        throw std::logic_error(CREATED_AFTER_MANAGER);
}

void FbHelper::operateProfileData(Callback callback, const nlohmann::json& data) {
    auto& app = app::Application::instance();
    auto d = app.data;
    std::string id;
    // Each level is checked before it is indexed, because reading a missing key of a const JSON
    // object is undefined.
    if (data.is_object() && data.contains("data") && data["data"].is_object() &&
        data["data"].contains("id") && data["data"]["id"].is_string())
        id = data["data"]["id"].get<std::string>();
    // The callback is not called on this path, nor on the logout path below.
    if (!d || id.empty() || id.size() > 64)
        return;
    // 1. Another account than the stored one: log out within the game.
    if (d->facebookUserId != id) {
        // With "111" stored, an incoming "222" logs out and stops here; with nothing stored, "222"
        // is saved and the steps below go on.
        if (!d->facebookUserId.empty()) {
            if (const auto& fb = app.fbManager) {
                std::weak_ptr<FbManager> weak = fb;
                fb->logOut([weak] {
                    if (auto m = weak.lock())
                        m->logOutWithinGame();
                });
            }
            return;
        }
        d->facebookUserId = id;
        d->write();
    }
    // 2. The cloud joins this install to the player of the id, or records it.
    if (app.cloudManager)
        app.cloudManager->fbConnected({{"fbId", id}, {"fbActive", true}});
    // 3. The own picture.
    cloud::FriendData me;
    const std::string url = cloud::facebook::friends::FbAvatarUrlFactory::getAvatarURL(id);
    if (!url.empty())
        me.pictureURL = url;
    me.maxDoneLevel = d->maxDoneLevel();
    // Without a loader the callback still runs, with an empty list, so the caller is not left
    // waiting.
    if (app.imageLoaderForMe)
        app.imageLoaderForMe->loadImages({me}, std::move(callback));
    else if (callback)
        callback({});
}

void FbHelper::postToFacebookWall() {
    if (const auto& fb = app::Application::instance().fbManager)
        fb->shareLink(config::GamePlayConfig::FACEBOOK_POST_URL());
}

}  // namespace project::facebook
