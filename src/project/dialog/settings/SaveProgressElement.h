#pragma once
// The save-progress block of the settings window: one button at a time, by the sign-in state.
// Without Apple sign-in (this platform): Facebook connect while not connected, Facebook logout
// while connected. With it: save progress (the choice between Facebook and Apple), or the
// logout of the account signed in.
#include <functional>
#include <memory>

#include "project/abstract/View.h"

namespace project::buttons {
class TouchButton;
}

namespace project::dialog::settings {

class SaveProgressModel;
class SaveProgressDialog;

class SaveProgressElement : public abstract::View {
public:
    static constexpr int SAVE_BUTTON_WIDTH = 576;
    static constexpr const char* NO_CONNECT_ACTION = "_connectCallback = null; set it first";

    static std::shared_ptr<SaveProgressElement> create();
    SaveProgressElement();

    // The Facebook connect action (the settings window's own); set before createButtons().
    void setConnectCallback(std::function<void()> callback) {
        _connectCallback = std::move(callback);
    }
    // Builds the four buttons, then shows the one the state asks for. Fails with
    // NO_CONNECT_ACTION when no connect action is set.
    void createButtons();
    // Discards the buttons and builds them again (captions in the current language).
    void updateButtons();
    // The visibility rule.
    void refreshButtons();

    const std::shared_ptr<buttons::TouchButton>& fbConnectButton() const { return _fbConnectBtn; }
    const std::shared_ptr<buttons::TouchButton>& fbLogoutButton() const { return _fbLogoutBtn; }
    const std::shared_ptr<buttons::TouchButton>& appleLogoutButton() const {
        return _appleLogoutBtn;
    }
    const std::shared_ptr<buttons::TouchButton>& saveProgressButton() const {
        return _saveProgressBtn;
    }
    const std::shared_ptr<SaveProgressModel>& model() const { return _model; }
    const std::shared_ptr<SaveProgressDialog>& saveProgressDialog() const { return _dialog; }
    void destroy() override;

private:
    void init();
    void destroyButtons();
    void onConnectTouched();
    void onFbLogoutTouched();
    void onAppleLogoutTouched();
    void onSaveProgressTouched();
    void onSaveProgressDialogRemoved();
    void onFacebookChanged();
    void unlistenFacebook();

    std::function<void()> _connectCallback;
    std::shared_ptr<SaveProgressModel> _model;
    std::shared_ptr<SaveProgressDialog> _dialog;
    std::shared_ptr<buttons::TouchButton> _fbConnectBtn, _fbLogoutBtn, _appleLogoutBtn,
        _saveProgressBtn;
    bool _listensToConnect = false;
    bool _listensToLogout = false;
};

}  // namespace project::dialog::settings
