/*
 * Picks a photo for the row, stores it in the record and draws it, or falls back to the inherited
 * generated face. Because the found bitmap stays in friendData, a later icon for the same record
 * skips the search.
 */
#include "project/specialEvents/competition/UserIconFriend.h"

#include "platform/display/Image.h"
#include "project/app/Application.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/FriendData.h"
#include "project/data/AppData.h"

namespace project::specialEvents::competition {

void UserIconFriend::createFriendImage() {
    if (!friendData)
        return;
    if (!friendData->bitmap) {
        if (friendData->isYou) {
            if (const auto& data = app().data)
                friendData->bitmap = data->profilePictureBitmap;
        } else if (const auto& cloud = app().cloudManager; cloud && !friendData->playerId.empty()) {
            // A matching friend whose picture has not loaded does not end the search.
            for (const auto& fbFriend : cloud->fbFriendsData)
                if (fbFriend.playerId == friendData->playerId && fbFriend.bitmap) {
                    friendData->bitmap = fbFriend.bitmap;
                    break;
                }
        }
    }
    if (!friendData->bitmap) {
        createNonFriendImage();
        return;
    }
    auto photo = platform::display::Image::create(friendData->bitmap);
    // The base class's destroy() finds the photo to detach through this field.
    friendData->image = photo;
    adaptImageSize(photo);
}

}  // namespace project::specialEvents::competition
