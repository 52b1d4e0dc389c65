#pragma once
// The settings window of the main menu: sound and music, the interface language, the support
// mail, the privacy options, the save-progress block (Facebook sign-in), clear progress and the
// request to delete the account. A language change re-reads every caption.
//
// Sections: layout; making; controls; language; Facebook connect; closing.
#include <memory>

#include "project/dialog/Dialog.h"

namespace platform::display {
class TextField;
}
namespace project::buttons {
class SoundsIndicators;
class LanguageButton;
}  // namespace project::buttons
namespace project::dialog {
class NoInternetDialogController;
}

namespace project::dialog::settings {

class SaveProgressElement;

class SettingsDialog : public Dialog {
public:
    // ---- layout (design units) ------------------------------------------------------------
    static constexpr double WIDTH = 1542;
    static constexpr double HEIGHT = 1084;
    static constexpr double COL_1 = 248;
    static constexpr double COL_2 = 600;
    static constexpr double COL_3 = 1126;
    static constexpr double ROW_1 = 370;
    static constexpr double ROW_2 = 670;
    static constexpr double ROW_3 = 920;
    static constexpr double LANGUAGE_X = 422;
    static constexpr double SAVE_PROGRESS_Y = 311;
    static constexpr double CLEAR_PROGRESS_Y = 475;
    static constexpr double DELETE_ACCOUNT_Y = 636;
    static constexpr double LABEL_ABOVE = 92;
    static constexpr double LABEL_SIZE = 56;
    static constexpr int PRIVACY_LABEL_MAX_WIDTH = 350;
    static constexpr int SUPPORT_LABEL_MAX_WIDTH = 320;
    static constexpr int LARGE_BUTTON_WIDTH = 576;

    // Raised when the player asks to delete the account (sender the dialog).
    const std::shared_ptr<orrinFramework::util::EventSender> deleteAccountEvent =
        orrinFramework::util::EventSender::create(this);

    // What tests and the screenshots look at.
    const std::shared_ptr<buttons::SoundsIndicators>& sounds() const { return _sounds; }
    const std::shared_ptr<buttons::TouchButton>& mailButton() const { return _mailBtn; }
    const std::shared_ptr<buttons::TouchButton>& privacyButton() const { return _privacyBtn; }
    const std::shared_ptr<buttons::LanguageButton>& languageButton() const { return _languageBtn; }
    const std::shared_ptr<buttons::TouchButton>& clearProgressButton() const {
        return _clearProgressBtn;
    }
    const std::shared_ptr<buttons::TouchButton>& deleteAccountButton() const {
        return _deleteAccountBtn;
    }
    const std::shared_ptr<SaveProgressElement>& saveProgress() const { return _saveProgress; }
    const std::shared_ptr<platform::display::TextField>& privacyLabel() const {
        return _privacyLabel;
    }
    const std::shared_ptr<platform::display::TextField>& languageLabel() const {
        return _labels[2];
    }
    // The text id the privacy label shows now.
    static const char* privacyTextId();

    void destroy() override;

protected:
    void build() override;
    void onFbConnected() override;
    void startDestroy() override;

private:
    void createLabels();
    std::shared_ptr<platform::display::TextField> makeLabel(const std::string& text, double x,
                                                            double y, int maxWidth = -1);
    void createSoundButtons();
    void createPrivacy();
    void createLargeButtons();
    void onSoundChanged();
    void onMusicChanged();
    void onMailTouched();
    void onPrivacyTouched();
    void onPrivacyUnreachable();
    void onNoInternetClosed();
    void unlistenPrivacy();
    void onClearProgressTouched();
    void onDeleteAccountTouched();
    void onLanguageChanged();
    void stopListening();

    std::shared_ptr<buttons::SoundsIndicators> _sounds;
    std::shared_ptr<buttons::TouchButton> _mailBtn, _privacyBtn, _clearProgressBtn,
        _deleteAccountBtn;
    std::shared_ptr<buttons::LanguageButton> _languageBtn;
    std::shared_ptr<SaveProgressElement> _saveProgress;
    // Sound, music, language and support, in that order.
    std::shared_ptr<platform::display::TextField> _labels[4];
    std::shared_ptr<platform::display::TextField> _privacyLabel;
    std::shared_ptr<NoInternetDialogController> _noInternet;
    bool _listensToPrivacy = false;
    bool _listensToLanguage = false;
};

}  // namespace project::dialog::settings
