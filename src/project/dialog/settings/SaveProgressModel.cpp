/*
 * Runs the Facebook logout, the Apple sign-out and the Apple login as chains of events under the
 * game blocker. Both logouts pass through checkConnection(), which stores the action and waits for
 * the cloud; onCloudReached() then starts the stored action, while onCloudFailed() drops it and
 * reports no internet. The Apple login starts directly, without the cloud check. The handlers that
 * end a flow detach their listeners, lift the block and show a dialog, and the Apple ones also
 * raise the refresh event. One flag per service records whether listeners are attached.
 */
#include "project/dialog/settings/SaveProgressModel.h"

#include "project/app/Application.h"
#include "project/app/GameBlocker.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/appleSignIn/AppleSignInManager.h"
#include "project/dialog/InfoDialog.h"
#include "project/dialog/NoInternetDialog.h"
#include "project/dialog/apple/AppleConnectErrorDialog.h"
#include "project/dialog/apple/AppleSuccessConnectDialog.h"
#include "project/dialog/apple/AppleSuccessDisconnectDialog.h"
#include "project/facebook/FbManager.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"

namespace project::dialog::settings {

// ---- shared steps -----------------------------------------------------------------------------
void SaveProgressModel::block() {
    // A path that ends a flow must call unblock(), early returns included, or the player stays
    // blocked.
    if (const auto& blocker = app().gameBlocker)
        blocker->createBlock();
}

void SaveProgressModel::unblock() {
    if (const auto& blocker = app().gameBlocker)
        blocker->destroyBlock();
}

void SaveProgressModel::show(const std::shared_ptr<Dialog>& dialog) {
    const auto& manager = app().screenManager;
    // With no current screen the message is dropped and the flow still ends normally.
    if (manager && manager->currentScreen)
        manager->currentScreen->addDialog(dialog);
}

void SaveProgressModel::checkConnection(const char* action) {
    block();
    // One action is pending at a time: a new request replaces the stored one, and its old
    // listeners are removed first so that one answer isn't handled twice.
    _actionId = action;
    unlistenCloud();
    const auto& cloud = app().cloudManager;
    if (!cloud) {
        // A missing cloud manager counts as a failed check, which also lifts the block made above.
        onCloudFailed();
        return;
    }
    cloud->playerSyncedSuccessEvent->addListener(this, &SaveProgressModel::onCloudReached);
    cloud->playerSyncFailedEvent->addListener(this, &SaveProgressModel::onCloudFailed);
    // Set before the check starts: if the answer came during the call, unlistenCloud() would need
    // the flag to remove the listeners.
    _listensToCloud = true;
    cloud->checkConnection();
}

void SaveProgressModel::unlistenCloud() {
    if (!_listensToCloud)
        return;
    _listensToCloud = false;
    if (const auto& cloud = app().cloudManager) {
        cloud->playerSyncedSuccessEvent->removeListener(this, &SaveProgressModel::onCloudReached);
        cloud->playerSyncFailedEvent->removeListener(this, &SaveProgressModel::onCloudFailed);
    }
}

void SaveProgressModel::onCloudFailed() {
    unlistenCloud();
    unblock();
    show(Dialog::create<NoInternetDialog>());
    _actionId = NONE;
}

void SaveProgressModel::onCloudReached() {
    unlistenCloud();
    // The blocker's time-out starts afresh for the step that follows.
    unblock();
    block();
    // Copied and cleared before the step starts, so actionId() reads NONE from here on and a new
    // request can store its own action.
    const std::string action = _actionId;
    _actionId = NONE;
    if (action == FB_DISCONNECT) {
        const auto& fb = app().fbManager;
        if (!fb) {
            unblock();
            return;
        }
        // The logout may finish after the model is gone, so its callback holds the model weakly
        // and stops if it has been disposed.
        std::weak_ptr<Controller> weak = weak_from_this();
        const auto next = [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                static_cast<SaveProgressModel&>(*self).onFacebookLoggedOut();
        };
        // A session that ended behind the game's back still ends the in-game connection, so
        // the player is never left with a logout button that does nothing.
        fb->logOut(next, next);
    } else if (action == APPLE_DISCONNECT) {
        const auto& apple = app().appleSignIn;
        if (!apple) {
            // The block made again above has no flow left to lift it, so it is lifted here.
            unblock();
            return;
        }
        unlistenApple();
        apple->successDisconnectEvent()->addListener(this, &SaveProgressModel::onAppleDisconnected);
        _listensToApple = true;
        apple->startDisconnect();
    }
}

// ---- Facebook ---------------------------------------------------------------------------------
void SaveProgressModel::facebookLogOut() {
    checkConnection(FB_DISCONNECT);
}

void SaveProgressModel::onFacebookLoggedOut() {
    unblock();
    // The manager's logout has already ended; this step ends the connection inside the game. No
    // refresh event is raised here, so an owner that shows the login state has to follow the
    // Facebook manager.
    if (const auto& fb = app().fbManager)
        fb->logOutWithinGame();
    show(Dialog::create<InfoDialog>("facebook_logout", "facebook_logout_desc"));
}

// ---- Apple ------------------------------------------------------------------------------------
void SaveProgressModel::appleDisconnectHandler() {
    checkConnection(APPLE_DISCONNECT);
}

void SaveProgressModel::onAppleDisconnected() {
    unlistenApple();
    unblock();
    show(Dialog::create<apple::AppleSuccessDisconnectDialog>(getText("apple_sign_in_logout")));
    _refreshButtonsEvent->dispatch();
}

void SaveProgressModel::appleLoginHandler() {
    const auto& apple = app().appleSignIn;
    // Returns before block(), so there is nothing to undo.
    if (!apple)
        return;
    block();
    unlistenApple();
    apple->successLoginEvent()->addListener(this, &SaveProgressModel::onAppleLoggedIn);
    apple->errorLoginEvent()->addListener(this, &SaveProgressModel::onAppleLoginFailed);
    // As with the cloud, the listeners and the flag are in place before the call that may answer.
    _listensToApple = true;
    apple->startAppleSingIn();
}

void SaveProgressModel::onAppleLoggedIn() {
    unlistenApple();
    unblock();
    show(Dialog::create<apple::AppleSuccessConnectDialog>(getText("apple_sign_in_login")));
    _refreshButtonsEvent->dispatch();
}

void SaveProgressModel::onAppleLoginFailed() {
    unlistenApple();
    unblock();
    show(Dialog::create<apple::AppleConnectErrorDialog>(getText("apple_sign_in_not_connected")));
    // Raised after a failure too, so the buttons are chosen again from the state the sign-in
    // manager then reports.
    _refreshButtonsEvent->dispatch();
}

void SaveProgressModel::unlistenApple() {
    if (!_listensToApple)
        return;
    _listensToApple = false;
    // One flag covers login and sign-out, so all three handlers are removed whichever flow added
    // them.
    if (const auto& apple = app().appleSignIn) {
        apple->successLoginEvent()->removeListener(this, &SaveProgressModel::onAppleLoggedIn);
        apple->errorLoginEvent()->removeListener(this, &SaveProgressModel::onAppleLoginFailed);
        apple->successDisconnectEvent()->removeListener(this,
                                                        &SaveProgressModel::onAppleDisconnected);
    }
}

void SaveProgressModel::destroy() {
    if (isDisposed)
        return;
    // Listeners are detached before the event and the base are destroyed, so a late cloud or Apple
    // answer no longer reaches this model. A late Facebook callback is stopped by its own check in
    // onCloudReached().
    _actionId = NONE;
    unlistenCloud();
    unlistenApple();
    _refreshButtonsEvent->destroy();
    Controller::destroy();
}

}  // namespace project::dialog::settings
