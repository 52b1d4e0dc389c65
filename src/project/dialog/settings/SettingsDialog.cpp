/*
 * Builds the settings window on one panel and routes its taps to the sound toggles, support mail,
 * privacy options, save-progress block and account actions. build() lays everything out from the
 * design-unit constants and then starts listening for language changes, which set the title again
 * and rebuild the labels, the large buttons and the save-progress buttons. Tap handlers act only
 * while the window is responsive, checked either in the handler or in the wrapper around it.
 * Closing runs stopListening() first, from startDestroy() and again from destroy(), so each
 * teardown step must tolerate being repeated.
 */
#include "project/dialog/settings/SettingsDialog.h"

#include "DIZeroroRezor.h"
#include "orrinFramework/managers/PrivacyManager.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/app/Application.h"
#include "project/buttons/LanguageButton.h"
#include "project/buttons/LargeButton.h"
#include "project/buttons/SoundsIndicators.h"
#include "project/buttons/TouchButton.h"
#include "project/data/AppData.h"
#include "project/dialog/ClearProgressConfirmDialog.h"
#include "project/dialog/NoInternetDialogController.h"
#include "project/dialog/settings/SaveProgressElement.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/sound/SoundAssets.h"
#include "project/util/TextUtil.h"

namespace project::dialog::settings {

using platform::display::DisplayObject;
using platform::display::Point;

namespace {
// The round backs are 138 design units across; the toggles take their top-left corner.
constexpr double ROUND_HALF = 69;
}  // namespace

// The region flag counts only once the check has been made; until then, or with no player data,
// the plain policy text is used.
const char* SettingsDialog::privacyTextId() {
    const auto& data = appData();
    return data && data->PRIVACY_wasCheckedForGDPRRegion && data->PRIVACY_isUserInsideGDPRRegion
               ? "TXT_privacy_setings"
               : "privacy_policy";
}

// ---- making -----------------------------------------------------------------------------------
void SettingsDialog::build() {
    // The size is set before the back and the panel are made, and the panel before anything is
    // added to it.
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
    createBlackBack();
    createPanel();
    createDialogNew();
    createDialogTextBg({46, 194}, {1458, 838});
    createTitle(getText("settings"));
    createLabels();

    createSoundButtons();
    _mailBtn = addRoundButton("icon_mail", COL_1, ROW_2, &SettingsDialog::onMailTouched);
    createPrivacy();
    _languageBtn = buttons::LanguageButton::create(Point{adapt(LANGUAGE_X), adapt(ROW_3)});
    _panel->addChild(_languageBtn);
    tweenLive(std::static_pointer_cast<DisplayObject>(_languageBtn));

    _saveProgress = SaveProgressElement::create();
    const std::weak_ptr<SettingsDialog> weak = weakSelf<SettingsDialog>();
    // The window owns the block and the block keeps this callback, so a strong pointer here would
    // be a cycle that keeps the window alive.
    _saveProgress->setConnectCallback([weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onFbConnectTouched();
    });
    // The block centres its buttons on its own origin, so this point is the centre of the button:
    // 1126, 311 in design units.
    _saveProgress->content->setPosition(adapt(COL_3), adapt(SAVE_PROGRESS_Y));
    _panel->addChild(_saveProgress->content);
    // Must follow setConnectCallback(): without a connect action createButtons() throws.
    _saveProgress->createButtons();

    createLargeButtons();
    createCloseButton();

    if (const auto& data = appData()) {
        // Connected last, when everything that onLanguageChanged() rebuilds exists. The flag
        // records it, since player data may be missing here and present at closing.
        data->languageIsChangedEvent->addListener(this, &SettingsDialog::onLanguageChanged);
        _listensToLanguage = true;
    }
}

std::shared_ptr<platform::display::TextField> SettingsDialog::makeLabel(const std::string& text,
                                                                        double x, double y,
                                                                        int maxWidth) {
    // x is handed on in design units, while y starts at 0 and is set below, once the glyphs can be
    // measured.
    auto label =
        util::TextUtil::createTxt(static_cast<int>(x), 0, text, util::TextUtil::ZA_DOD_MAIN,
                                  LABEL_SIZE, "center", util::TextUtil::WHITE, maxWidth);
    if (!label)
        return nullptr;
    // The label's bottom centre stands LABEL_ABOVE over the button's centre.
    // (By the glyphs: the field's box is taller than its line.)
    const auto glyphs = label->textBounds();
    // For a button at y = 370 the text must end at 370 - 92 = 278 design units. With glyphs.y =
    // 10, a height of 50 and a scale of 0.5, the glyphs end 30 below the field's top, so the field
    // goes 30 above the adapted 278.
    label->setY(adapt(y - LABEL_ABOVE) - (glyphs.y + glyphs.height) * label->scaleY());
    _panel->addChild(label);
    return label;
}

void SettingsDialog::createLabels() {
    // Also runs after a language change, so the old fields are taken off the panel first, or the
    // new captions would be drawn over them.
    for (auto& label : _labels)
        if (label) {
            label->removeFromParent();
            label->dispose();
            label.reset();
        }
    // The slots are fixed: languageLabel() returns number 2. A slot is left null when no field
    // could be made, which the loop above allows for.
    _labels[0] = makeLabel(getText("sound"), COL_1, ROW_1);
    _labels[1] = makeLabel(getText("music"), COL_2, ROW_1);
    _labels[2] = makeLabel(getText("language"), LANGUAGE_X, ROW_3);
    // Narrower than the space between the columns, so that it never runs into the privacy label.
    _labels[3] = makeLabel(getText("contact_support"), COL_1, ROW_2, SUPPORT_LABEL_MAX_WIDTH);
}

void SettingsDialog::createSoundButtons() {
    // The toggles are placed by corner, not centre: the sound button's centre 248, 370 gives 179,
    // 301, and the music button's 600, 370 gives 531, 301.
    _sounds =
        buttons::SoundsIndicators::create(_panel, Point{COL_1 - ROUND_HALF, ROW_1 - ROUND_HALF},
                                          Point{COL_2 - ROUND_HALF, ROW_1 - ROUND_HALF});
    // The two buttons belong to _sounds; the window only registers them here and lets go of them
    // with _sounds in stopListening().
    for (const auto& b : {_sounds->soundBtn, _sounds->musicBtn})
        if (b)
            tweenLive(std::static_pointer_cast<DisplayObject>(b));
    // Heard only after the first builds, so that opening the window plays no click.
    _sounds->soundChangedEvent->addListener(this, &SettingsDialog::onSoundChanged);
    _sounds->musicChangedEvent->addListener(this, &SettingsDialog::onMusicChanged);
}

void SettingsDialog::createPrivacy() {
    if (_privacyLabel) {
        _privacyLabel->removeFromParent();
        _privacyLabel->dispose();
    }
    // At its full 350 units, centred on 600, the label spans 425 to 775. The support label beside
    // it, at most 320 wide around 248, ends at 408, which leaves 17 units between them.
    _privacyLabel = makeLabel(getText(privacyTextId()), COL_2, ROW_2, PRIVACY_LABEL_MAX_WIDTH);
    // The button carries an icon and no caption, so it is made once and outlives language changes,
    // while the label is made anew on each call.
    if (!_privacyBtn)
        _privacyBtn =
            addRoundButton("icon_policy", COL_2, ROW_2, &SettingsDialog::onPrivacyTouched);
}

void SettingsDialog::createLargeButtons() {
    // The captions are fixed at creation, so a language change replaces both buttons. Untweening
    // comes first, while the pointer still refers to a live button.
    for (auto* button : {&_clearProgressBtn, &_deleteAccountBtn})
        if (*button) {
            untweenLive(button->get());
            (*button)->removeFromParent();
            (*button)->destroy();
            button->reset();
        }
    const std::weak_ptr<SettingsDialog> weak = weakSelf<SettingsDialog>();
    const auto call = [weak](void (SettingsDialog::*member)()) {
        return [weak, member] {
            // The responsiveness check sits in this wrapper, so the clear and delete handlers
            // don't repeat it. A window that is gone, disposed or not responsive ignores the tap.
            if (auto self = weak.lock(); self && !self->isDisposed && self->isResponsive())
                ((*self).*member)();
        };
    };
    _clearProgressBtn = buttons::LargeButton::create(false, LARGE_BUTTON_WIDTH, Point{0, 0},
                                                     getText("clear_progress"),
                                                     call(&SettingsDialog::onClearProgressTouched));
    _clearProgressBtn->setPosition(adapt(COL_3), adapt(CLEAR_PROGRESS_Y));
    _deleteAccountBtn = buttons::LargeButton::create(false, LARGE_BUTTON_WIDTH, Point{0, 0},
                                                     getText("contact_support_problem5_mail"),
                                                     call(&SettingsDialog::onDeleteAccountTouched));
    _deleteAccountBtn->setPosition(adapt(COL_3), adapt(DELETE_ACCOUNT_Y));
    for (const auto& button : {_clearProgressBtn, _deleteAccountBtn}) {
        _panel->addChild(button);
        tweenLive(std::static_pointer_cast<DisplayObject>(button));
    }
}

// ---- controls ---------------------------------------------------------------------------------
void SettingsDialog::onSoundChanged() {
    // After the flip: heard only when sound is now on.
    playSound(sound::assets::ClickS);
    // Reads soundBtn from _sounds again instead of reusing the pointer seen when the window was
    // built.
    if (_sounds && _sounds->soundBtn)
        tweenLive(std::static_pointer_cast<DisplayObject>(_sounds->soundBtn));
}

void SettingsDialog::onMusicChanged() {
    playSound(sound::assets::ClickS);
    if (_sounds && _sounds->musicBtn)
        tweenLive(std::static_pointer_cast<DisplayObject>(_sounds->musicBtn));
}

void SettingsDialog::onMailTouched() {
    if (!isResponsive())
        return;
    playSound(sound::assets::ClickS);
    // ordered_json keeps insertion order, so the mail lists the id, the level and the highest
    // level done in that order. With no player data the object stays empty and the mail is still
    // requested.
    nlohmann::ordered_json lines = nlohmann::ordered_json::object();
    if (const auto& data = appData()) {
        lines["Player ID"] = data->playerId();
        lines["Level"] = data->levelNum;
        lines["MaxDoneLevel"] = data->maxDoneLevel();
    }
    DIZeroroRezor::sendSupportEmail(lines);
}

void SettingsDialog::onPrivacyTouched() {
    if (!isResponsive())
        return;
    playSound(sound::assets::ClickS);
    const auto& privacy = app().privacyManager;
    if (!privacy)
        return;
    // Attached before the options are requested, so a failure reported during the call is heard.
    // After a successful request the listener stays, and the flag keeps the next tap from adding a
    // second.
    if (!_listensToPrivacy) {
        privacy->noInternetConnection().addListener(this, &SettingsDialog::onPrivacyUnreachable);
        _listensToPrivacy = true;
    }
    privacy->showPrivacyOptionsToUser();
}

void SettingsDialog::onPrivacyUnreachable() {
    unlistenPrivacy();
    // Checked after unlistening: a repeated failure while the message is open must not start a
    // second one.
    if (isDisposed || _noInternet)
        return;
    // The member is filled and the listener attached before start(), so onNoInternetClosed() finds
    // the controller even if it completes at once.
    _noInternet = std::make_shared<NoInternetDialogController>();
    _noInternet->completed()->addListener(this, &SettingsDialog::onNoInternetClosed);
    _noInternet->start();
}

void SettingsDialog::onNoInternetClosed() {
    // The member is emptied first, so a second call does nothing; destroy() relies on this when no
    // message is open. The local pointer keeps the controller alive until dispose() has returned.
    if (auto controller = std::exchange(_noInternet, nullptr)) {
        controller->completed()->removeListener(this, &SettingsDialog::onNoInternetClosed);
        controller->dispose();
    }
}

void SettingsDialog::unlistenPrivacy() {
    if (!_listensToPrivacy)
        return;
    // Cleared even when the manager is gone, since there is then nothing left to detach from.
    _listensToPrivacy = false;
    if (const auto& privacy = app().privacyManager)
        privacy->noInternetConnection().removeListener(this, &SettingsDialog::onPrivacyUnreachable);
}

void SettingsDialog::onClearProgressTouched() {
    playSound(sound::assets::ClickS);
    const auto& manager = app().screenManager;
    if (manager && manager->currentScreen)
        manager->currentScreen->addDialog(Dialog::create<ClearProgressConfirmDialog>());
}

void SettingsDialog::onDeleteAccountTouched() {
    // The deletion flow's windows open over this one, which stays.
    deleteAccountEvent->dispatch();
}

// ---- language ---------------------------------------------------------------------------------
void SettingsDialog::onLanguageChanged() {
    if (isDisposed)
        return;
    // The title is the one text changed in place. The labels are made again because their vertical
    // position depends on the glyphs of the new text, and the privacy text id is chosen afresh at
    // the same time.
    if (_titleTxt)
        _titleTxt->setText(getText("settings"));
    createLabels();
    createPrivacy();
    createLargeButtons();
    if (_saveProgress)
        _saveProgress->updateButtons();
}

// ---- Facebook connect -------------------------------------------------------------------------
void SettingsDialog::onFbConnected() {
    Dialog::onFbConnected();
    // Checked after the base handler, which may itself have closed the window. Otherwise a
    // successful connection closes it, so the block's button change is not what the player sees
    // last.
    if (!isDisposed && isResponsive())
        startDestroy();
}

// ---- closing ----------------------------------------------------------------------------------
void SettingsDialog::stopListening() {
    if (_listensToLanguage)
        if (const auto& data = appData())
            data->languageIsChangedEvent->removeListener(this, &SettingsDialog::onLanguageChanged);
    // With the flag cleared and _sounds emptied below, a second call finds nothing to do.
    _listensToLanguage = false;
    if (_sounds) {
        _sounds->soundChangedEvent->removeListener(this, &SettingsDialog::onSoundChanged);
        _sounds->musicChangedEvent->removeListener(this, &SettingsDialog::onMusicChanged);
        _sounds->destroy();
        _sounds.reset();
    }
}

void SettingsDialog::startDestroy() {
    // Done before the closing starts, so a language change or a toggle during it no longer
    // rebuilds buttons or plays a click.
    stopListening();
    Dialog::startDestroy();
}

void SettingsDialog::destroy() {
    if (isDisposed)
        return;
    // Repeated here for a window destroyed without startDestroy().
    stopListening();
    unlistenPrivacy();
    // Used as plain cleanup: it detaches from and disposes of a message still open, and does
    // nothing otherwise.
    onNoInternetClosed();
    deleteAccountEvent->destroy();
    // The block and the buttons are destroyed while the window still exists, before the base class
    // tears down its own part.
    if (_saveProgress)
        _saveProgress->destroy();
    _saveProgress.reset();
    for (auto* button : {&_clearProgressBtn, &_deleteAccountBtn})
        if (*button) {
            (*button)->destroy();
            button->reset();
        }
    if (_languageBtn)
        _languageBtn->destroy();
    _languageBtn.reset();
    Dialog::destroy();
}

}  // namespace project::dialog::settings
