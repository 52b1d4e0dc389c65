/*
 * Shows the Facebook friends' pictures and the player's own on the map's overlay, and redraws them
 * or has the map rebuilt when Facebook or cloud events arrive. attach supplies the overlay, which
 * is held weakly, and createFbElements or a finished login starts the waiting for data. Each event
 * handler first removes its own listener, so it answers once until it is armed again. The sync
 * indicator is raised when loading starts and lowered when the friends have arrived, or by the own
 * picture if no friends are awaited. destroy has to run before the object goes, because the events
 * hold listeners bound to it.
 */
#include "project/screen/levelPack/LevelPackFriends.h"

#include "DIZeroroRezor.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include "project/app/Application.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/FriendData.h"
#include "project/cloud/appleSignIn/AppleSignInManager.h"
#include "project/data/AppData.h"
#include "project/dialog/NoInternetDialog.h"
#include "project/facebook/FbManager.h"
#include "project/facebook/FbProfilePicture.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/sound/SoundAssets.h"
#include "project/sound/SoundManager.h"

namespace project::screen::levelPack {

using platform::display::Sprite;

void LevelPackFriends::attach(
    const std::shared_ptr<platform::display::DisplayObjectContainer>& overlay) {
    if (isDisposed)
        return;
    _overlay = overlay;
    // Friends come first on purpose. On a second attach the old own picture may still hang on the
    // former overlay, so displayFbFriends appends its container here, and the new picture then
    // lands above it.
    displayFbFriends();
    updateUserProfilePicture();
}

void LevelPackFriends::createFbElements() {
    const auto& data = appData();
    // Friends and pictures are requested only for a Facebook connection, and an Apple sign-in
    // turns the whole step off.
    if (isDisposed || !data || !data->isFacebookConnected)
        return;
    if (const auto& apple = app().appleSignIn; apple && apple->isSignedIn())
        return;
    // The own picture: drawn again when saved, else awaited.
    if (data->profilePictureBitmap) {
        updateUserProfilePicture();
    } else if (app().fbManager) {
        listenPicture(true);
        _isProfilePicLoading = true;
    }
    displayFbFriends();
    if (const auto& cloud = app().cloudManager) {
        // Listener and flag are set before the request, so an answer that arrives during the call
        // is still handled and the flag that onFriendsLoaded clears is not raised again
        // afterwards.
        listen(true);
        _isScoresLoading = true;
        cloud->getAllFriends();
    }
    if (!isDisposed && DIZeroroRezor::hasInternetConnection())
        raiseSync(true);
}

void LevelPackFriends::raiseSync(bool start) const {
    if (const auto& fb = app().fbManager)
        (start ? fb->startSyncEvent : fb->endSyncEvent)->dispatch();
}

void LevelPackFriends::onProfilePictureLoaded() {
    listenPicture(false);
    if (isDisposed)
        return;
    updateUserProfilePicture();
    listenCloudUpdates();
    _isProfilePicLoading = false;
    // While friends are still awaited the indicator stays, and onFriendsLoaded lowers it.
    if (!_isScoresLoading)
        raiseSync(false);
}

void LevelPackFriends::listenCloudUpdates() {
    if (isDisposed)
        return;
    // Each update of the highest level or the stars rebuilds the map once.
    listenMaxDone(true);
    listenStars(true);
}

// Stops listening before the rebuild, so another update dispatched meanwhile cannot start a second
// one. The listener returns only through listenCloudUpdates, after a picture has loaded.
void LevelPackFriends::onMaxDoneLevelUpdated() {
    listenMaxDone(false);
    if (isDisposed)
        return;
    // The rebuild attaches a new overlay, which draws the own picture and the friends again.
    if (rebuildMap)
        rebuildMap();
    // Checked again because the rebuild callback may have destroyed this controller.
    if (!isDisposed && afterHighestLevelRebuild)
        afterHighestLevelRebuild();
}

void LevelPackFriends::onScoresUpdated() {
    listenStars(false);
    if (isDisposed)
        return;
    if (rebuildMap)
        rebuildMap();
}

void LevelPackFriends::onFbConnectTouched() {
    if (isDisposed)
        return;
    if (const auto& sounds = app().snd)
        sounds->playSound(sound::assets::ClickS);
    if (!DIZeroroRezor::hasInternetConnection()) {
        if (const auto& screens = app().screenManager; screens && screens->currentScreen)
            screens->currentScreen->addDialog(dialog::Dialog::create<dialog::NoInternetDialog>());
        return;
    }
    if (const auto& fb = app().fbManager) {
        fb->connectFacebook();
        // Touching the button again before the login ends adds no second listener, since
        // listenConnection compares against its flag.
        listenConnection(true);
    }
}

void LevelPackFriends::onFbConnected() {
    listenConnection(false);
    if (isDisposed)
        return;
    if (DIZeroroRezor::hasInternetConnection())
        raiseSync(true);
    // Marks the friends as pending, so an own picture that arrives first does not end the
    // indicator early.
    _isScoresLoading = true;
    listenPicture(true);
    if (hideFbButton)
        hideFbButton();
    const auto& data = appData();
    // A player who was connected before gets only the message; the reward is for the other case,
    // so this test is what keeps it from being given on a reconnect.
    if (data && data->wasFBConnected) {
        if (queueConnectedMessage)
            queueConnectedMessage();
    } else {
        app().rewardUserForFacebook();
    }
    // The friends come with the Facebook manager's own friends request after the login.
    listen(true);
}

// The old sprite goes before the checks, so a failed check leaves no picture instead of an
// outdated one. The bitmap is not tested here: attach calls this even when none is saved, so
// addProfilePicture has to cope with an empty one.
void LevelPackFriends::updateUserProfilePicture() {
    if (_userImageSprite) {
        _userImageSprite->removeFromParent();
        _userImageSprite.reset();
    }
    const auto overlay = _overlay.lock();
    const auto& pictures = app().fbProfilePicture;
    const auto& data = appData();
    if (isDisposed || !overlay || !pictures || !data)
        return;
    cloud::FriendData own;
    own.id = "1";
    own.isYou = true;
    own.bitmap = data->profilePictureBitmap;
    own.maxDoneLevel = data->maxDoneLevel();
    _userImageSprite = Sprite::create();
    _userImageSprite->setTouchable(false);
    pictures->addProfilePicture(own, _userImageSprite, false);
    overlay->addChild(_userImageSprite);  // on top of the friends
}

void LevelPackFriends::removeFBFriends() {
    // The friend records belong to the cloud manager and outlive this overlay. Their images are
    // therefore detached before the container is disposed, and the frame references dropped so
    // that no record keeps an old frame.
    if (const auto& cloud = app().cloudManager)
        for (auto& friendData : cloud->fbFriendsData) {
            if (friendData.image)
                friendData.image->removeFromParent();
            friendData.frameSprite.reset();
        }
    if (_avatarsContainer) {
        _avatarsContainer->removeFromParent();
        _avatarsContainer->dispose();
        _avatarsContainer.reset();
    }
}

// Clears first, so the repeated calls from attach, createFbElements and onFriendsLoaded replace
// the avatars instead of stacking them. If a check then fails, the friends simply stay off the
// map.
void LevelPackFriends::displayFbFriends() {
    removeFBFriends();
    const auto overlay = _overlay.lock();
    const auto& cloud = app().cloudManager;
    const auto& pictures = app().fbProfilePicture;
    const auto& data = appData();
    if (isDisposed || !overlay || !cloud || !pictures || !data)
        return;
    _avatarsContainer = Sprite::create();
    _avatarsContainer->setTouchable(false);
    // Below the player's own picture when that is there already.
    if (_userImageSprite && _userImageSprite->parent() == overlay.get())
        overlay->addChildAt(_avatarsContainer, overlay->getChildIndex(_userImageSprite.get()));
    else
        overlay->addChild(_avatarsContainer);
    const std::int32_t own = data->maxDoneLevel();
    // Iterates by reference because the frame is stored in the cloud manager's own record, where
    // removeFBFriends later finds it. Friends level with the player are left out: with own = 12,
    // those at 11 and 13 are drawn and one at 12 is not, its frameSprite staying empty.
    for (auto& friendData : cloud->fbFriendsData) {
        if (friendData.maxDoneLevel == own)
            continue;
        auto frame = Sprite::create();
        frame->setTouchable(false);
        friendData.frameSprite = frame;
        _avatarsContainer->addChild(frame);
        pictures->addProfilePicture(friendData, frame, true);
    }
}

void LevelPackFriends::onFriendsLoaded() {
    listen(false);
    if (isDisposed)
        return;
    displayFbFriends();
    if (const auto& cloud = app().cloudManager; cloud && !cloud->friendsBeatenYouIds.empty())
        if (queueBeaten)
            queueBeaten();
    _isScoresLoading = false;
    // The indicator goes, whether or not the own picture has arrived.
    raiseSync(false);
}

// The flag mirrors whether the listener is registered, so repeated calls with the same value do
// nothing and adds and removes stay paired. Without a manager the flag is left unchanged, so a
// later call can still register. The other listen methods follow the same pattern.
void LevelPackFriends::listenPicture(bool on) {
    const auto& fb = app().fbManager;
    if (!fb || on == _listensPicture)
        return;
    _listensPicture = on;
    if (on)
        fb->profilePictureLoadedEvent->addListener(this, &LevelPackFriends::onProfilePictureLoaded);
    else
        fb->profilePictureLoadedEvent->removeListener(this,
                                                      &LevelPackFriends::onProfilePictureLoaded);
}

void LevelPackFriends::listenConnection(bool on) {
    const auto& fb = app().fbManager;
    if (!fb || on == _listensConnection)
        return;
    _listensConnection = on;
    if (on)
        fb->facebookConnectedEvent->addListener(this, &LevelPackFriends::onFbConnected);
    else
        fb->facebookConnectedEvent->removeListener(this, &LevelPackFriends::onFbConnected);
}

void LevelPackFriends::listenMaxDone(bool on) {
    const auto& cloud = app().cloudManager;
    if (!cloud || on == _listensMaxDone)
        return;
    _listensMaxDone = on;
    if (on)
        cloud->maxDoneLevelUpdatedEvent->addListener(this,
                                                     &LevelPackFriends::onMaxDoneLevelUpdated);
    else
        cloud->maxDoneLevelUpdatedEvent->removeListener(this,
                                                        &LevelPackFriends::onMaxDoneLevelUpdated);
}

void LevelPackFriends::listenStars(bool on) {
    const auto& cloud = app().cloudManager;
    if (!cloud || on == _listensStars)
        return;
    _listensStars = on;
    if (on)
        cloud->starsUpdatedEvent->addListener(this, &LevelPackFriends::onScoresUpdated);
    else
        cloud->starsUpdatedEvent->removeListener(this, &LevelPackFriends::onScoresUpdated);
}

void LevelPackFriends::listen(bool on) {
    const auto& cloud = app().cloudManager;
    if (!cloud || on == _listening)
        return;
    _listening = on;
    if (on)
        cloud->friendsAvatarsLoadedEvent->addListener(this, &LevelPackFriends::onFriendsLoaded);
    else
        cloud->friendsAvatarsLoadedEvent->removeListener(this, &LevelPackFriends::onFriendsLoaded);
}

void LevelPackFriends::destroy() {
    if (isDisposed)
        return;
    // Each call does nothing if its listener is not registered, so this works at whatever stage
    // loading has reached.
    listen(false);
    listenPicture(false);
    listenConnection(false);
    listenMaxDone(false);
    listenStars(false);
    // Dropping the callbacks also releases whatever they captured from the owner.
    queueBeaten = queueConnectedMessage = rebuildMap = hideFbButton = afterHighestLevelRebuild =
        nullptr;
    removeFBFriends();
    if (_userImageSprite) {
        _userImageSprite->removeFromParent();
        _userImageSprite.reset();
    }
    Controller::destroy();
}

}  // namespace project::screen::levelPack
