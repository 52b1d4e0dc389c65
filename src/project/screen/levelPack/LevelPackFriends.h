#pragma once
// The people on the level map: the player's own picture beside the next level to play (every
// player, connected or not) and, for a Facebook player, each friend's picture beside the
// friend's next level. The pictures lie in the map's scroll overlay, the player's on top;
// friends at the player's own level are not drawn. Friends known already are drawn at once and
// again whenever the cloud manager reports a refresh of the friends list.
#include <memory>

#include "project/abstract/Controller.h"

namespace platform::display {
class DisplayObjectContainer;
class Sprite;
}  // namespace platform::display

namespace project::screen::levelPack {

class LevelPackFriends : public abstract::Controller {
public:
    static std::shared_ptr<LevelPackFriends> create(
        const std::shared_ptr<platform::display::DisplayObjectContainer>& overlay) {
        auto friends = std::make_shared<LevelPackFriends>();
        friends->attach(overlay);
        return friends;
    }
    // Draws everything into a (new) overlay: the map rebuilds its scrolled content whole.
    void attach(const std::shared_ptr<platform::display::DisplayObjectContainer>& overlay);
    // Only for a player connected to Facebook and not signed in with Apple: the known friends
    // drawn, then a refresh of the friends list asked for; its end draws them again.
    void createFbElements();
    void updateUserProfilePicture();
    void displayFbFriends();
    void removeFBFriends();
    void destroy() override;

    // For tests: the own picture's container and the friends' container (null when none).
    const std::shared_ptr<platform::display::Sprite>& userImageSprite() const {
        return _userImageSprite;
    }
    const std::shared_ptr<platform::display::Sprite>& avatarsContainer() const {
        return _avatarsContainer;
    }

private:
    void onFriendsLoaded();
    void listen(bool on);

    std::weak_ptr<platform::display::DisplayObjectContainer> _overlay;
    std::shared_ptr<platform::display::Sprite> _userImageSprite;
    std::shared_ptr<platform::display::Sprite> _avatarsContainer;
    bool _listening = false;
};

}  // namespace project::screen::levelPack
