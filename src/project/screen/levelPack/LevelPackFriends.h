#pragma once
// The people on the level map: the player's own picture beside the next level to play (every
// player, connected or not) and, for a Facebook player, each friend's picture beside the
// friend's next level. The pictures lie in the map's scroll overlay, the player's on top;
// friends at the player's own level are not drawn. Friends known already are drawn at once and
// again whenever the cloud manager reports a refresh of the friends list.
//
// While the map waits for the friends and the own picture it raises the Facebook manager's sync
// start and end (the map's spinning indicator follows them). Friends who passed the player have
// their dialog queued; a cloud update of the highest level or the stars rebuilds the map once
// per picture load. The map's Facebook button logs in here; the first connection is rewarded.
#include <functional>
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
    // The map's Facebook button: offline the no-internet message, else the login.
    void onFbConnectTouched();
    // Listens (again) to the cloud's next update of the highest level and of the stars: after a
    // picture load and on each return to the foreground.
    void listenCloudUpdates();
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
    bool isProfilePicLoading() const { return _isProfilePicLoading; }
    bool isScoresLoading() const { return _isScoresLoading; }

    // What the map does for this part: queue the dialog of the friends who passed the player,
    // queue (or show) the message of a repeated connection, rebuild its scrolled content, hide
    // its Facebook button.
    std::function<void()> queueBeaten;
    std::function<void()> queueConnectedMessage;
    std::function<void()> rebuildMap;
    // After the rebuild for a new highest level (the level-up event's hide animations).
    std::function<void()> afterHighestLevelRebuild;
    std::function<void()> hideFbButton;

private:
    void onFriendsLoaded();
    void onProfilePictureLoaded();
    void onMaxDoneLevelUpdated();
    void onScoresUpdated();
    void onFbConnected();
    void listen(bool on);
    void listenPicture(bool on);
    void listenConnection(bool on);
    void listenMaxDone(bool on);
    void listenStars(bool on);
    void raiseSync(bool start) const;

    std::weak_ptr<platform::display::DisplayObjectContainer> _overlay;
    std::shared_ptr<platform::display::Sprite> _userImageSprite;
    std::shared_ptr<platform::display::Sprite> _avatarsContainer;
    bool _listening = false;
    bool _listensPicture = false;
    bool _listensConnection = false;
    bool _listensMaxDone = false;
    bool _listensStars = false;
    bool _isProfilePicLoading = false;
    bool _isScoresLoading = false;
};

}  // namespace project::screen::levelPack
