/*
 * Shows one of four save-progress buttons by the sign-in state and turns its tap into a Facebook
 * or Apple action. The owner calls create(), sets the connect action, then calls createButtons().
 * Facebook connect goes to the owner's callback, the two logouts and the Apple login go to the
 * model, and the save button opens a dialog whose last state picks the sign-in. The choice of
 * button is made again when the model raises its refresh event or the Facebook manager reports a
 * connect or a logout.
 */
#include "project/dialog/settings/SaveProgressElement.h"

#include <stdexcept>

#include "project/app/Application.h"
#include "project/buttons/AppleTextButton.h"
#include "project/buttons/FacebookButton.h"
#include "project/buttons/LargeButton.h"
#include "project/cloud/appleSignIn/AppleSignInManager.h"
#include "project/data/AppData.h"
#include "project/dialog/settings/SaveProgressDialog.h"
#include "project/dialog/settings/SaveProgressModel.h"
#include "project/facebook/FbManager.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/sound/SoundAssets.h"
#include "project/sound/SoundManager.h"

namespace project::dialog::settings {

// Elements must come from here: the constructor makes only the content, and the logout handlers
// count on the model that init() creates.
std::shared_ptr<SaveProgressElement> SaveProgressElement::create() {
    auto element = std::make_shared<SaveProgressElement>();
    element->init();
    return element;
}

SaveProgressElement::SaveProgressElement() {
    createContent();
}

void SaveProgressElement::init() {
    _model = SaveProgressModel::create();
    _model->refreshButtonsEvent()->addListener(this, &SaveProgressElement::refreshButtons);
}

void SaveProgressElement::createButtons() {
    if (!_connectCallback)
        throw std::logic_error(NO_CONNECT_ACTION);
    destroyButtons();
    // weak_from_this() gives a usable pointer only once a shared_ptr owns the element, so this
    // can't move into the constructor. The callbacks hold it weakly because the element owns the
    // buttons: a strong pointer would close a cycle and keep both alive.
    const std::weak_ptr<Controller> weak = weak_from_this();
    const auto call = [weak](void (SaveProgressElement::*member)()) {
        return [weak, member] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                (static_cast<SaveProgressElement&>(*self).*member)();
        };
    };
    const platform::display::Point origin{0, 0};
    _appleLogoutBtn = buttons::AppleTextButton::create(
        origin, getText("logout"), call(&SaveProgressElement::onAppleLogoutTouched));
    const auto& data = appData();
    // The logo is left out only for a player whose data says Facebook was connected before; with
    // no player data it is shown.
    const bool withLogo = !(data && data->wasFBConnected);
    _fbConnectBtn = buttons::FacebookButton::create(
        origin, getText("connect"), call(&SaveProgressElement::onConnectTouched), withLogo);
    _fbLogoutBtn = buttons::FacebookButton::create(
        origin, getText("logout"), call(&SaveProgressElement::onFbLogoutTouched), false);
    _saveProgressBtn = buttons::LargeButton::create(
        false, SAVE_BUTTON_WIDTH, origin, getText("sign_in_save_button"),
        call(&SaveProgressElement::onSaveProgressTouched), true);
    for (const auto& button : {_appleLogoutBtn, _fbConnectBtn, _fbLogoutBtn, _saveProgressBtn}) {
        content->addChild(button);
        // Every button of the block is centred on its origin, whatever its own pivot.
        const auto b = button->getBounds(content.get());
        // The bounds are read in the content's space while the button stands at the origin. A 576
        // wide button drawn from its left edge has b.x = 0 and moves to x = -288; one already
        // centred has b.x = -288 and stays at 0.
        button->setPosition(button->x() - (b.x + b.width / 2), button->y() - (b.y + b.height / 2));
        tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(button));
    }
    refreshButtons();
}

void SaveProgressElement::updateButtons() {
    createButtons();
}

void SaveProgressElement::refreshButtons() {
    // May run before createButtons(), since the model's event is connected in init(); hence the
    // null checks on the buttons.
    if (isDisposed)
        return;
    for (const auto& button : {_appleLogoutBtn, _fbConnectBtn, _fbLogoutBtn, _saveProgressBtn})
        if (button)
            button->setVisible(false);
    const auto& data = appData();
    const bool fbConnected = data && data->isFacebookConnected;
    const auto& apple = app().appleSignIn;
    std::shared_ptr<buttons::TouchButton> shown;
    if (apple && apple->isSupported()) {
        // An Apple sign-in outranks Facebook: with both active the Apple logout shows. With Apple
        // supported but signed out, a connected Facebook account still gets its logout, and only a
        // player with neither sees the save button.
        shown = apple->isSignedIn() ? _appleLogoutBtn
                : fbConnected       ? _fbLogoutBtn
                                    : _saveProgressBtn;
    } else {
        shown = fbConnected ? _fbLogoutBtn : _fbConnectBtn;
    }
    if (shown)
        shown->setVisible(true);
}

// ---- actions ----------------------------------------------------------------------------------
void SaveProgressElement::onConnectTouched() {
    // The listener goes in before the callback runs, so a connection reported during the call is
    // still heard. The flag keeps repeated taps from adding a second one.
    if (const auto& fb = app().fbManager; fb && !_listensToConnect) {
        fb->facebookConnectedEvent->listenOnce(this, &SaveProgressElement::onFacebookChanged);
        _listensToConnect = true;
    }
    if (_connectCallback)
        _connectCallback();
}

void SaveProgressElement::onFbLogoutTouched() {
    if (const auto& sounds = app().snd)
        sounds->playSound(sound::assets::ClickS);
    // The model raises no refresh event after a Facebook logout, so the button changes through the
    // manager's own event. If the cloud check fails, this listener stays attached and the flag
    // stops the next tap from adding another.
    if (const auto& fb = app().fbManager; fb && !_listensToLogout) {
        fb->facebookLogoutEvent->addListener(this, &SaveProgressElement::onFacebookChanged);
        _listensToLogout = true;
    }
    _model->facebookLogOut();
}

void SaveProgressElement::onFacebookChanged() {
    // Either event ends both waits, so the next tap on connect or logout attaches its listener
    // anew.
    unlistenFacebook();
    refreshButtons();
}

void SaveProgressElement::unlistenFacebook() {
    if (const auto& fb = app().fbManager) {
        if (_listensToConnect)
            fb->facebookConnectedEvent->removeListener(this,
                                                       &SaveProgressElement::onFacebookChanged);
        if (_listensToLogout)
            fb->facebookLogoutEvent->removeListener(this, &SaveProgressElement::onFacebookChanged);
    }
    _listensToConnect = false;
    _listensToLogout = false;
}

void SaveProgressElement::onAppleLogoutTouched() {
    _model->appleDisconnectHandler();
}

void SaveProgressElement::onSaveProgressTouched() {
    // A dialog still held means the choice is already open; a second tap must not stack another.
    if (_dialog)
        return;
    _dialog = Dialog::create<SaveProgressDialog>();
    _dialog->removeEvent->addListener(this, &SaveProgressElement::onSaveProgressDialogRemoved);
    const auto& manager = app().screenManager;
    if (manager && manager->currentScreen)
        manager->currentScreen->addDialog(_dialog);
}

void SaveProgressElement::onSaveProgressDialogRemoved() {
    if (!_dialog)
        return;
    _dialog->removeEvent->removeListener(this, &SaveProgressElement::onSaveProgressDialogRemoved);
    // The state is copied before reset(), which may free the dialog that owns the string. The
    // member is emptied before the action starts, so the save button can open a new choice
    // afterwards. CLOSE matches neither branch and does nothing.
    const std::string state = _dialog->lastState();
    _dialog.reset();
    if (state == SaveProgressDialog::FACEBOOK)
        onConnectTouched();
    else if (state == SaveProgressDialog::APPLE)
        _model->appleLoginHandler();
}

// ---- teardown ---------------------------------------------------------------------------------
void SaveProgressElement::destroyButtons() {
    // Pointers to the members, not copies of them, so that reset() empties the fields themselves
    // and refreshButtons() finds null instead of a destroyed button.
    for (auto* button : {&_appleLogoutBtn, &_fbConnectBtn, &_fbLogoutBtn, &_saveProgressBtn})
        if (*button) {
            untweenLive(button->get());
            (*button)->removeFromParent();
            (*button)->destroy();
            button->reset();
        }
}

void SaveProgressElement::destroy() {
    if (isDisposed)
        return;
    unlistenFacebook();
    // Dropping the action also means that a later createButtons() throws.
    _connectCallback = nullptr;
    // The dialog is not closed here: the element stops listening and gives up its own reference.
    if (_dialog)
        _dialog->removeEvent->removeListener(this,
                                             &SaveProgressElement::onSaveProgressDialogRemoved);
    _dialog.reset();
    if (_model) {
        // The listener goes before the model, whose destroy() also destroys the event it is
        // attached to.
        _model->refreshButtonsEvent()->removeListener(this, &SaveProgressElement::refreshButtons);
        _model->destroy();
    }
    _model.reset();
    destroyButtons();
    View::destroy();
}

}  // namespace project::dialog::settings
