#pragma once
// Facebook sign-in: the login state, the Graph requests (the first name once, the friends) and
// the sign-in events, over the platform's social sign-in service.
//
// Sections: constants and fields; events; operations; internals.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orrinFramework/util/EventSender.h"
#include "project/cloud/FriendData.h"

namespace platform::social {
class SocialSignIn;
struct GraphReply;
}  // namespace platform::social

namespace project::facebook {

class FbManager {
public:
    using Event = std::shared_ptr<orrinFramework::util::EventSender>;
    static inline const std::vector<std::string> READ_PERMISSIONS = {"public_profile",
                                                                     "user_friends"};

    // The platform's service (SocialSignIn::shared() when none is given).
    explicit FbManager(std::shared_ptr<platform::social::SocialSignIn> service = nullptr);
    ~FbManager();
    FbManager(const FbManager&) = delete;
    FbManager& operator=(const FbManager&) = delete;

    bool wasFbLoginInitFailed = false;
    // Read by the level map; no operation sets it (a failed own picture is reported through
    // profilePictureLoadedEvent with no picture stored).
    bool isProfilePictureLoadingFailed = false;

    // ---- events (no argument) -----------------------------------------------------------
    const Event startSyncEvent;
    const Event endSyncEvent;
    const Event facebookConnectedEvent;  // once active
    const Event profilePictureLoadedEvent;
    const Event facebookLogoutEvent;  // once active
    const Event friendPicturesURLLoadedEvent;

    // ---- operations ---------------------------------------------------------------------
    void init();
    // init has been called.
    bool isInited() const { return _inited; }
    void connectFacebook();
    void requestUserProfileData(const std::string& userID);
    void requestFriendsData();
    void check4RevokedPermissions();
    void logOut(std::function<void()> successHandler, std::function<void()> failHandler = {});
    void logOutWithinGame();
    void logOutWithinFacebook();
    // The most recently received first name of that friend, or "...".
    std::string getFriendNameByID(const std::string& id) const;
    // Whether the save store says the player is connected.
    bool isFacebookConnected() const;
    // The open session's token ("" without one); the picture loader sends it.
    std::string sessionToken() const;
    void profilePictureLoaded(const std::vector<cloud::FriendData>& loaded);
    // The platform's share-link dialog (logged); nothing without the service.
    void shareLink(const std::string& url);

private:
    bool supported() const;
    void onLoginResult(std::uint64_t attempt, int outcome);
    void requestName();
    void onNameReply(const platform::social::GraphReply& reply);
    void onFriendsReply(const platform::social::GraphReply& reply);
    void raiseOnceActive(const Event& event);

    std::shared_ptr<platform::social::SocialSignIn> _service;
    std::uint64_t _loginAttempt = 0;
    bool _inited = false;  // a result of an older attempt is not listened to
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace project::facebook
