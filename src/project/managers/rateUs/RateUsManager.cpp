#include "project/managers/rateUs/RateUsManager.h"

#include "platform/device/PhoneServices.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/dialog/Dialog.h"
#include "project/dialog/rateUs/RateUsThanksDialog.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"

namespace project::managers::rateUs {

bool RateUsManager::accepts(const std::string& current, const std::string& next) {
    if (current == NATIVE_SHOW)
        return true;
    if (current == SELECT_LATER)
        return next == NATIVE_SHOW || next == SHOWED_SUPPORT_DIALOG || next == SELECT_LATER;
    if (current == READY_TO_SHOW)
        return next == SELECT_LATER;
    if (next == READY_TO_SHOW)
        return current == DIALOG_NOT_SHOWED || current == SELECT_LATER;
    // The answers that end the prompts for good are final.
    if (current == SHOWED_SUPPORT_DIALOG || current == SELECT_RATED || current == SELECT_DECLINE ||
        current == RATE_NOT_SUPPORT)
        return false;
    return true;
}

bool RateUsManager::setState(const std::string& next) {
    if (!accepts(_state, next))
        return false;
    _state = next;
    return true;
}

void RateUsManager::dialogShowed() {
    const auto& data = app::Application::instance().data;
    _lastShowAtLevel = data ? data->maxDoneLevel() : 0;
    // Whatever led here, a shown dialog counts as "later" until the player answers.
    _state = SELECT_LATER;
}

void RateUsManager::showNativeDialog(const NativeTexts&) {
    auto rating = platform::device::PhoneServices::rating();
    if (!rating || !rating->isSupported()) {
        onNativeOutcome(SELECT_LATER);
        return;
    }
    rating->show([this](bool rated) { onNativeOutcome(rated ? SELECT_RATED : SELECT_LATER); });
}

void RateUsManager::onNativeOutcome(const std::string& outcome) {
    setState(outcome);
    const auto& screens = app::Application::instance().screenManager;
    if (screens && screens->currentScreen)
        screens->currentScreen->addDialog(
            dialog::Dialog::create<dialog::rateUs::RateUsThanksDialog>());
}

}  // namespace project::managers::rateUs
