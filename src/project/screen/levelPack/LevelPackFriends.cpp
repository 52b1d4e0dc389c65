#include "project/screen/levelPack/LevelPackFriends.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include "project/app/Application.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/FriendData.h"
#include "project/data/AppData.h"
#include "project/facebook/FbProfilePicture.h"
#include "project/managers/AppleSignInManager.h"

namespace project::screen::levelPack {

using platform::display::Sprite;

void LevelPackFriends::attach(
    const std::shared_ptr<platform::display::DisplayObjectContainer>& overlay) {
    if (isDisposed)
        return;
    _overlay = overlay;
    displayFbFriends();
    updateUserProfilePicture();
}

void LevelPackFriends::createFbElements() {
    const auto& data = appData();
    if (isDisposed || !data || !data->isFacebookConnected)
        return;
    if (const auto& apple = app().appleSignIn; apple && apple->isSignedIn())
        return;
    displayFbFriends();
    updateUserProfilePicture();
    if (const auto& cloud = app().cloudManager) {
        listen(true);
        cloud->getAllFriends();
    }
}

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
    listen(false);
    removeFBFriends();
    if (_userImageSprite) {
        _userImageSprite->removeFromParent();
        _userImageSprite.reset();
    }
    Controller::destroy();
}

}  // namespace project::screen::levelPack
