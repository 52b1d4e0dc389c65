#pragma once
// The avatar with a photo: the record's picture, else the profile picture on the player's own
// row or the loaded picture of the Facebook friend with the row's player id; without any, the
// generated face.
#include "project/specialEvents/competition/UserIconNonFriend.h"

namespace project::specialEvents::competition {

class UserIconFriend : public UserIconNonFriend {
protected:
    void createFriendImage() override;
};

}  // namespace project::specialEvents::competition
