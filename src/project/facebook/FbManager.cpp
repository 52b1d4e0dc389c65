/*
 * Runs the Facebook session: login, profile, name, friends, sharing and logout. Both init() and
 * connectFacebook() lead to requestUserProfileData(), which passes the id to FbHelper and asks the
 * sign-in service for the name and the friends. The results go into the shared save data and the
 * cloud, and listeners learn of them through the events. Callbacks given to the service check
 * _alive before using the manager, and _loginAttempt separates the current login from outdated
 * ones. init() has to run before connectFacebook(), since it prepares the service and records a
 * failed start.
 */
#include "project/facebook/FbManager.h"

#include "platform/core/Log.h"
#include "platform/device/Lifecycle.h"
#include "platform/device/SdlAlertService.h"
#include "platform/social/DesktopSocialSignIn.h"
#include "platform/social/SocialSignIn.h"
#include "project/app/Application.h"
#include "project/app/GameBlocker.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/ParseDB.h"
#include "project/config/BackendSettings.h"
#include "project/data/AppData.h"
#include "project/facebook/FbHelper.h"
#include "project/facebook/FbUserRemover.h"
#include "project/location/managers/ImageLoader.h"

namespace project::facebook {

namespace {
using orrinFramework::util::EventSender;
using platform::social::GraphReply;
using platform::social::LoginOutcome;

std::shared_ptr<data::AppData> appData() {
    return app::Application::instance().data;
}
// Counted in bytes, so names in non-Latin scripts reach the limit with fewer characters.
constexpr std::size_t MAX_NAME_BYTES = 256;
constexpr std::size_t MAX_FRIENDS = 5000;
}  // namespace

FbManager::FbManager(std::shared_ptr<platform::social::SocialSignIn> service)
    : startSyncEvent(EventSender::create(this)),
      endSyncEvent(EventSender::create(this)),
      facebookConnectedEvent(EventSender::create(this)),
      profilePictureLoadedEvent(EventSender::create(this)),
      facebookLogoutEvent(EventSender::create(this)),
      friendPicturesURLLoadedEvent(EventSender::create(this)),
      _service(service ? std::move(service) : platform::social::SocialSignIn::shared()) {
    // The desktop stand-in of the sign-in service when the platform gave none; its card is a
    // native action sheet (scripted in headless runs).
    if (!_service)
        _service = std::make_shared<platform::social::DesktopSocialSignIn>(
            config::BackendSettings::socialUrl(), nullptr,
            platform::social::DesktopSocialSignIn::alertCard(
                platform::device::SdlAlertService::sharedPointer()));
    // The picture loaders send the session's token to the sign-in host.
    std::weak_ptr<bool> alive = _alive;
    // This hook is static and outlives the manager. After destruction it returns an empty token
    // and does not touch this.
    location::managers::ImageLoader::sessionToken = [this, alive] {
        return alive.expired() ? std::string() : sessionToken();
    };
}

FbManager::~FbManager() {
    *_alive = false;
}

bool FbManager::supported() const {
    return _service && _service->isSupported();
}

void FbManager::raiseOnceActive(const Event& event) {
    // Held weakly, so an event destroyed before the application becomes active again is skipped.
    std::weak_ptr<EventSender> weak = event;
    platform::device::Lifecycle::shared().callWhenActive([weak] {
        if (auto e = weak.lock())
            e->dispatch();
    });
}

bool FbManager::isFacebookConnected() const {
    auto d = appData();
    return d && d->isFacebookConnected;
}

std::string FbManager::sessionToken() const {
    // An empty string stands for "no session", both for a closed session and for one without a
    // token.
    if (!_service || !_service->isSessionOpen())
        return {};
    auto token = _service->currentToken();
    return token ? token->token : std::string();
}

// 1.
void FbManager::init() {
    _inited = true;
    if (!supported())
        return;
    // The failure is remembered: connectFacebook() then refuses to start, and
    // check4RevokedPermissions() clears the connection within the game.
    if (!_service->initCore()) {
        wasFbLoginInitFailed = true;
        return;
    }
    if (!_service->hasService())
        return;
    _service->initService();
    auto d = appData();
    // A stored id means the player connected earlier, so the profile is refreshed without a login
    // dialog.
    if (d && !d->facebookUserId.empty())
        requestUserProfileData(d->facebookUserId);
}

// 2.
void FbManager::connectFacebook() {
    if (!supported() || wasFbLoginInitFailed)
        return;
    auto d = appData();
    if (!d)
        return;
    d->wasFbLoaded = true;
    if (const auto& blocker = app::Application::instance().gameBlocker)
        blocker->createBlock();
    // Each login carries its own number. If two are started as 5 and 6, a result for 5 no longer
    // matches and is ignored; the result for 6 is accepted and moves the counter to 7, so a second
    // result for 6 is ignored too.
    const std::uint64_t attempt = ++_loginAttempt;
    // A session without a stored id belongs to no known account in this save, so it is closed and
    // the login below starts afresh.
    if (_service->isSessionOpen() && d->facebookUserId.empty())
        _service->logOut();
    if (!_service->isSessionOpen()) {
        std::weak_ptr<bool> alive = _alive;
        _service->logIn(READ_PERMISSIONS, [this, alive, attempt](LoginOutcome outcome) {
            if (!alive.expired())
                onLoginResult(attempt, int(outcome));
        });
        return;
    }
    // A session and a stored id: the automatic login, without listening for a result.
    ++_loginAttempt;
    requestUserProfileData(d->facebookUserId);
}

// 3.
void FbManager::onLoginResult(std::uint64_t attempt, int outcome) {
    // Drops results of replaced logins and repeated results before any state changes.
    if (attempt != _loginAttempt)
        return;
    ++_loginAttempt;  // the three results are listened to once
    auto d = appData();
    if (!d)
        return;
    const auto& blocker = app::Application::instance().gameBlocker;
    switch (LoginOutcome(outcome)) {
        case LoginOutcome::Success: {
            // The connection is saved before the profile is requested, so it holds even if the
            // token has no user id and no request follows.
            d->isFacebookConnected = true;
            d->write();
            raiseOnceActive(facebookConnectedEvent);
            auto token = _service->currentToken();
            if (token && !token->userId.empty())
                requestUserProfileData(token->userId);
            break;
        }
        case LoginOutcome::Cancelled:
            d->isFacebookConnected = false;
            d->write();
            if (blocker)
                blocker->destroyBlock();
            // A cancelled login can still leave a session open. Closing it keeps the service in
            // step with the flag just saved.
            if (_service->isSessionOpen())
                _service->logOut();
            endSyncEvent->dispatch();
            break;
        case LoginOutcome::Error:
            d->isFacebookConnected = false;
            d->write();
            if (_service->isSessionOpen())
                _service->logOut();
            raiseOnceActive(facebookLogoutEvent);
            endSyncEvent->dispatch();
            break;
    }
}

// 4.
void FbManager::requestUserProfileData(const std::string& userID) {
    std::weak_ptr<bool> alive = _alive;
    // The id is wrapped as data.id because operateProfileData() reads exactly that shape. The name
    // and friends requests below do not wait for the picture.
    if (const auto& helper = app::Application::instance().fbHelper)
        helper->operateProfileData(
            [this, alive](std::vector<cloud::FriendData> loaded) {
                if (!alive.expired())
                    profilePictureLoaded(loaded);
            },
            {{"data", {{"id", userID}}}});
    requestName();
    requestFriendsData();
}

void FbManager::profilePictureLoaded(const std::vector<cloud::FriendData>& loaded) {
    // An empty list keeps the previous picture, but the event is still raised so that listeners
    // can finish.
    if (!loaded.empty())
        if (auto d = appData())
            d->profilePictureBitmap = loaded.front().bitmap;
    profilePictureLoadedEvent->dispatch();
}

// 6.
void FbManager::requestName() {
    auto d = appData();
    // The Facebook name is applied once per save. After that, wasFbNameApplied keeps a later login
    // from overwriting a name the player has since changed.
    if (!d || d->wasFbNameApplied || !_service || !_service->isGraphSupported())
        return;
    std::weak_ptr<bool> alive = _alive;
    _service->graphRequest("/me", "first_name", [this, alive](const GraphReply& reply) {
        if (!alive.expired())
            onNameReply(reply);
    });
}

void FbManager::onNameReply(const GraphReply& reply) {
    if (!reply.ok) {
        FbUserRemover::tryToRemoveUserDataFomParseByError(&reply);
        return;
    }
    auto d = appData();
    if (!d || !reply.data.is_object())
        return;
    auto it = reply.data.find("first_name");
    if (it == reply.data.end() || !it->is_string())
        return;
    const std::string name = it->get<std::string>();
    // A name equal to the current one changes nothing, not even wasFbNameApplied, so the next
    // profile request asks again.
    if (name.empty() || name.size() > MAX_NAME_BYTES || name == d->userName())
        return;
    d->setUserName(name);
    // Cleared and saved before the cloud call, so if the reply never comes the store still shows
    // the name as not saved online.
    d->wasUserNameSavedOnline = false;
    d->wasFbNameApplied = true;
    d->write();
    cloud::ParseDB::instance().updatePlayer({{"nickname", name}}, [](const nlohmann::json& status) {
        // The store is fetched afresh and this is not captured, so the reply may arrive after the
        // manager is gone.
        auto data = appData();
        if (data && status.value("status", false)) {
            data->wasUserNameSavedOnline = true;
            data->write();
        }
    });
}

void FbManager::requestFriendsData() {
    if (!_service || !supported() || !_service->isGraphSupported())
        return;
    std::weak_ptr<bool> alive = _alive;
    _service->graphRequest("/me/friends", "first_name", [this, alive](const GraphReply& reply) {
        if (!alive.expired())
            onFriendsReply(reply);
    });
}

void FbManager::onFriendsReply(const GraphReply& reply) {
    auto d = appData();
    if (!reply.ok || !d || !reply.data.is_object())
        return;  // errors of the friends request are ignored
    auto list = reply.data.find("data");
    if (list == reply.data.end() || !list->is_array() || list->empty())
        return;
    std::vector<std::string> ids;
    // The cap counts the entries looked at, including skipped ones, which bounds the work for an
    // oversized reply.
    for (std::size_t i = 0; i < list->size() && i < MAX_FRIENDS; ++i) {
        const auto& f = (*list)[i];
        if (!f.is_object() || !f.contains("id") || !f["id"].is_string())
            continue;
        const std::string id = f["id"].get<std::string>();
        if (id.empty() || id.size() > 64 || id == d->facebookUserId)
            continue;
        // A friend whose name is missing or too long is kept with an empty name, because the
        // friendship itself needs only the id.
        std::string name;
        if (f.contains("first_name") && f["first_name"].is_string() &&
            f["first_name"].get_ref<const std::string&>().size() <= MAX_NAME_BYTES)
            name = f["first_name"].get<std::string>();
        ids.push_back(id);
        // Appends without removing entries from earlier replies, so one id can occur several
        // times; getFriendNameByID() relies on the newest being last.
        d->friendsNames.push_back({id, name});
    }
    if (!ids.empty())
        if (const auto& cloud = app::Application::instance().cloudManager)
            cloud->saveFriendships(ids);
}

void FbManager::shareLink(const std::string& url) {
    if (!supported())
        return;
    platform::core::Log::info("FbManager", "share dialog: " + url);
    _service->shareLink(url);
}

// 7.
std::string FbManager::getFriendNameByID(const std::string& id) const {
    // Searched from the end so that the latest name for an id wins. A friend stored without a name
    // gives an empty string; "..." is returned only for an unknown id.
    auto d = appData();
    if (d)
        for (auto it = d->friendsNames.rbegin(); it != d->friendsNames.rend(); ++it)
            if (it->id == id)
                return it->name;
    return "...";
}

// 8.
void FbManager::check4RevokedPermissions() {
    auto d = appData();
    // Nothing to revoke when there is neither a connection flag nor a stored id.
    if (!d || (!d->isFacebookConnected && d->facebookUserId.empty()))
        return;
    if (supported() && _service->hasService() && !wasFbLoginInitFailed) {
        if (!_service->isSessionOpen())
            return logOutWithinGame();
        auto token = _service->currentToken();
        // An open session whose token is missing or carries no permissions is closed at the
        // service first, and the game state is cleared in the success handler.
        if (!token || token->permissions.empty()) {
            std::weak_ptr<bool> alive = _alive;
            logOut([this, alive] {
                if (!alive.expired())
                    logOutWithinGame();
            });
        }
        return;
    }
    // Reached when the service is unsupported, absent or failed to start: the connection cannot be
    // confirmed, so it is dropped within the game.
    logOutWithinGame();
}

// 9.
void FbManager::logOut(std::function<void()> successHandler, std::function<void()> failHandler) {
    // Exactly one of the two handlers runs, before this method returns. Having no open session
    // counts as failure, so a caller that must clean up in that case has to pass failHandler.
    if (supported() && _service->hasService() && _service->isSessionOpen()) {
        _service->logOut();
        if (successHandler)
            successHandler();
        return;
    }
    if (failHandler)
        failHandler();
}

void FbManager::logOutWithinGame() {
    // The cloud is told first, while the stored Facebook id is still in place; the next call
    // erases it.
    if (const auto& cloud = app::Application::instance().cloudManager)
        cloud->disconnectFb();
    logOutWithinFacebook();
}

void FbManager::logOutWithinFacebook() {
    auto d = appData();
    if (d) {
        d->isFacebookConnected = false;
        d->facebookUserId = "";
        d->profilePictureBitmap = nullptr;
        d->write();
    }
    // Raised even without save data, so listeners hear of the logout in either case.
    raiseOnceActive(facebookLogoutEvent);
}

}  // namespace project::facebook
