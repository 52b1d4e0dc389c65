#pragma once
// The title screen ("mainMenu"): the animated winter scene of the "menu" atlas and the main-menu
// animation library, the game's title, the play button, the settings button and snow. On entry
// it refreshes the special events, starts the menu music, and may open the update notice or,
// every third visit of a player not connected to Facebook, the Facebook invitation.
//
// The play button leads to the level map; the settings button opens the settings window, whose
// delete-account button starts the deletion request flow. Every show starts the flow of a
// pending deletion request.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/Point.h"
#include "project/screen/Screen.h"

namespace platform::display {
class DisplayObject;
}
namespace project::buttons {
class TouchButton;
}
namespace project::dialog::settings {
class SettingsDialog;
}
namespace project::common::accountDeletion::controllers {
class AccountDeletionFlowController;
class AccountDeletionRestartFlowController;
}  // namespace project::common::accountDeletion::controllers
namespace project::dialog {
class FacebookDialog;
class UpdatesDialog;
}  // namespace project::dialog

namespace project::screen::mainMenu {

class MainMenu : public Screen {
public:
    static constexpr const char* NAME = "mainMenu";
    // The places of the four sparkles, design units.
    static inline const platform::display::Point BLICK_POS[4] = {
        {1324, 242}, {728, 450}, {1048, 694}, {350, 1386}};
    static constexpr double LIGHT_TURN_SECONDS = 16;
    // The rays of the turning light's picture ("m_rays" of the menu atlas), drawn as such.
    static constexpr int LIGHT_RAYS = 20;

    static std::shared_ptr<MainMenu> create() { return std::make_shared<MainMenu>(); }
    MainMenu() : Screen(NAME) {}

    void add() override;
    void destroy() override;

    // The scene's pieces in drawing order (tests look at them).
    const std::vector<std::shared_ptr<platform::display::DisplayObject>>& scene() const {
        return _scene;
    }
    const std::shared_ptr<buttons::TouchButton>& playButton() const { return _playBtn; }
    const std::shared_ptr<buttons::TouchButton>& settingsButton() const { return _settingsBtn; }
    const std::shared_ptr<dialog::settings::SettingsDialog>& settingsDialog() const {
        return _settingsDialog;
    }
    // The update notice and the Facebook invitation this visit opened (none when it did not).
    const std::shared_ptr<dialog::UpdatesDialog>& updateDialog() const { return _updateDialog; }
    const std::shared_ptr<dialog::FacebookDialog>& fbDialog() const { return _fbDialog; }
    // The deletion flows running now (none when not).
    const std::shared_ptr<common::accountDeletion::controllers::AccountDeletionFlowController>&
    deletionFlow() const {
        return _deletionFlow;
    }
    const std::shared_ptr<
        common::accountDeletion::controllers::AccountDeletionRestartFlowController>&
    restartFlow() const {
        return _restartFlow;
    }
    // The invitation's counter starts here and opens it when it has come down to this.
    static constexpr std::int32_t FB_COUNTER_START = 3;

private:
    std::shared_ptr<platform::display::DisplayObject> addPiece(
        std::shared_ptr<platform::display::DisplayObject> piece, double x, double y,
        double scale = 1);
    void createButtons();
    void turnLight();
    void onSettingsTouched();
    void onSettingsRemoved();
    void onPlayTouched();
    double bottomBanner() const;
    // The update notice when due, then the Facebook invitation every third visit.
    void openStartDialogs();
    void onFacebookConnected();
    void startRestartFlow();
    void endRestartFlow();
    void onDeleteAccount();
    void endDeletionFlow();

    std::vector<std::shared_ptr<platform::display::DisplayObject>> _scene;
    std::shared_ptr<platform::display::DisplayObject> _circleLightMovie;
    std::shared_ptr<buttons::TouchButton> _playBtn;
    std::shared_ptr<buttons::TouchButton> _settingsBtn;
    std::shared_ptr<dialog::settings::SettingsDialog> _settingsDialog;
    std::shared_ptr<dialog::UpdatesDialog> _updateDialog;
    std::shared_ptr<dialog::FacebookDialog> _fbDialog;
    bool _listensToFb = false;
    std::shared_ptr<common::accountDeletion::controllers::AccountDeletionFlowController>
        _deletionFlow;
    std::shared_ptr<common::accountDeletion::controllers::AccountDeletionRestartFlowController>
        _restartFlow;
};

}  // namespace project::screen::mainMenu
