/*
 * Fills the shared thank-you layout with the apology's texts and replaces the button's action: it
 * takes the dialog out of use, passes the player's details to the mail call and starts the closing
 * itself.
 */
#include "project/dialog/rateUs/RateUsLowRateDialog.h"

#include <nlohmann/json.hpp>

#include "DIZeroroRezor.h"
#include "project/app/Application.h"
#include "project/buttons/LargeButton.h"
#include "project/buttons/TouchButton.h"
#include "project/data/AppData.h"
#include "project/managers/rateUs/RateUsManager.h"
#include "project/sound/SoundAssets.h"

namespace project::dialog::rateUs {

void RateUsLowRateDialog::build() {
    buildWith("bg_dialog_rate_us_mc2", "rate_sorry_title", "rate_sorry_descr", "BTN_SUPPORT", 520);
    // Changed while building, so closing the dialog without sending a mail leaves the state
    // changed too.
    if (const auto& manager = app().rateUsManager)
        manager->changeState(managers::rateUs::RateUsManager::SHOWED_SUPPORT_DIALOG);
}

void RateUsLowRateDialog::onButton() {
    if (!isResponsive() || isDisposed)
        return;
    _isResponsive = false;
    playSound(sound::assets::ClickS);
    if (_button)
        _button->removeListener();
    if (_closeBtn)
        _closeBtn->removeListener();
    // The ordered type keeps the lines as inserted; without app data it stays an empty object and
    // the mail is still requested.
    nlohmann::ordered_json lines = nlohmann::ordered_json::object();
    if (const auto& data = appData()) {
        lines["Player ID"] = data->playerId();
        lines["Level"] = data->levelNum;
        lines["MaxDoneLevel"] = data->maxDoneLevel();
    }
    DIZeroroRezor::sendSupportEmail(lines);
    if (!isDisposed)
        startDestroy();
}

}  // namespace project::dialog::rateUs
