/*
 * Spends one time booster on a full refill of the countdown. A click that is not refused leads to
 * the shop tab when the stock is empty, otherwise to a confirm dialog whose event runs useBonus().
 * That method repeats the checks, because the level can change while the dialog is open, and only
 * then takes the booster and starts the refill.
 */
#include "project/location/menu/TimeIcon.h"

#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/dialog/Dialog.h"
#include "project/dialog/TimeConfirmDialog.h"
#include "project/location/GameLocation.h"
#include "project/location/menu/StarProgress.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"

namespace project::location::menu {

std::int32_t TimeIcon::stock() const {
    const auto& data = appData();
    // Missing app data counts as an empty stock, so nothing can be spent.
    return data ? data->timeCount() : 0;
}

std::shared_ptr<orrinFramework::util::EventSender> TimeIcon::changeEvent() const {
    const auto& data = appData();
    return data ? data->timerChanged : nullptr;
}

// A missing level or bar also refuses, so callers may use both without a test once this returns
// false.
bool TimeIcon::refused() const {
    const auto* level = loc();
    if (!level || level->isTakenHammer || level->takenBombNum > 0 || !_isAvailable)
        return true;
    const auto& bar = level->starProgress;
    // While an overlay comes or goes the countdown ignores a refill: a booster spent then
    // would be lost, so the whole refill counts as running.
    return !bar || bar->_isRecastingProcess || bar->hasTimeEffect() || bar->index < MIN_FRAMES;
}

void TimeIcon::onBtnClick() {
    if (!touchable())
        return;
    playClick();
    if (refused())
        return;
    // Like the other icons: the tip goes before the count is looked at.
    closeOwnTip();
    auto* level = loc();
    if (stock() <= 0) {
        if (level->shopEvent)
            level->shopEvent->dispatch(SHOP_TAB);
        return;
    }
    const auto& screens = app().screenManager;
    const auto screen = screens ? screens->currentScreen : nullptr;
    if (!screen)
        return;
    auto confirm = dialog::Dialog::create<dialog::TimeConfirmDialog>();
    // The dialog's listener holds the icon weakly, as the icon may be gone before the player
    // confirms.
    std::weak_ptr<abstract::Controller> self = weak_from_this();
    confirm->useTimeEvent->addListener([self] {
        auto me = std::dynamic_pointer_cast<TimeIcon>(self.lock());
        if (me && !me->isDisposed)
            me->useBonus();
    });
    screen->addDialog(confirm);
}

void TimeIcon::useBonus() {
    if (refused())
        return;
    closeOwnTip();
    auto* level = loc();
    const auto& data = appData();
    if (!data)
        return;
    if (stock() <= 0) {
        if (level->shopEvent)
            level->shopEvent->dispatch(SHOP_TAB);
        return;
    }
    // A stock of 3 becomes 2 and is written before the refill starts. recastTime() ignores calls
    // while an overlay is present, which refused() has already ruled out.
    data->setTimeCount(stock() - 1);
    ++level->continuesUsed;
    updateTextField();
    data->write();
    level->starProgress->recastTime();
}

}  // namespace project::location::menu
