/*
 * Offers the ways on after the time has run out, and applies the chosen one mostly while closing.
 * The content is built after a delay; then a booster, a watched ad or giving up leads to
 * startDestroy, and onRemove acts on the flags _timeIsSelected and _giveUpIsSelected. Closing may
 * first open an exit confirmation, during which the use and free buttons move to an overlay.
 * _isUILocked blocks the buttons' actions while an ad or a closing is under way, and
 * _isCloseButtonLocked blocks only the close button.
 */
#include "project/dialog/levelEnd/PreDefeatDialog.h"

#include <ctime>

#include <nlohmann/json.hpp>

#include "Main.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/core/Clock.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/app/AppLayers.h"
#include "project/app/Application.h"
#include "project/buttons/TouchButton.h"
#include "project/buttons/timeActions/TimeRewardButton.h"
#include "project/buttons/timeActions/UseTimeButton.h"
#include "project/cloud/CloudManager.h"
#include "project/data/ActionGE.h"
#include "project/data/AppData.h"
#include "project/data/RewardedAdsSaveData.h"
#include "project/location/GameLocation.h"
#include "project/location/menu/StarProgress.h"
#include "project/managers/rewardedAds/RewardedAdsManager.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/screen/levelPack/LevelPackInitData.h"
#include "project/sound/SoundAssets.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/CompetitionGameplayController.h"
#include "project/specialEvents/competition/CompetitionPreDefeatExitDialog.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "project/specialEvents/xmasGift/SantaQuestPreDefeatExitDialog.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"
#include "project/util/LogHelper.h"
#include "project/util/TextUtil.h"

namespace project::dialog::levelEnd {

using buttons::timeActions::TimeRewardButton;
using buttons::timeActions::UseTimeButton;
using orrinFramework::motion::MainJuggler;
using platform::display::DisplayObject;
using platform::display::Point;
namespace snd = sound::assets;

namespace {
constexpr double BUTTONS_Y = 720;
constexpr double BUTTONS_APART = 300;
constexpr double CENTRE_X = 628;
constexpr double MOVE_TIME = 0.3;

// Local year, month and day of a moment (ms since the epoch).
int localDay(std::int64_t ms) {
    const std::time_t t = static_cast<std::time_t>(ms / 1000);
    std::tm parts{};
    localtime_r(&t, &parts);
    return (parts.tm_year + 1900) * 10000 + (parts.tm_mon + 1) * 100 + parts.tm_mday;
}
}  // namespace

std::shared_ptr<Dialog> PreDefeatDialog::exitConfirmation() const {
    if (_santaQuestPreDefeatExitDialog)
        return _santaQuestPreDefeatExitDialog;
    return _competitionPreDefeatExitDialog;
}

// 1. Building ------------------------------------------------------------------------------------
void PreDefeatDialog::build() {
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
    const std::weak_ptr<PreDefeatDialog> weak = weakSelf<PreDefeatDialog>();
    // The handle is kept so that startDestroy can cancel the build when the dialog closes within
    // the delay.
    _buildCall = addDelayedCall(MainJuggler::shared(), BUILD_DELAY, [weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->buildContent();
    });
}

void PreDefeatDialog::buildContent() {
    // The call has fired, so startDestroy has nothing left to cancel.
    _buildCall.reset();
    _built = true;
    createBlackBack();
    createZentropeDialog(BACK);
    _isResponsive = true;  // no slide-in: it stands where it was made
    createTitle(getText("time_is_out"), 42);
    if (auto text = util::TextUtil::createTxt(
            static_cast<int>(CENTRE_X), 0, getText("predefeat_desc"), util::TextUtil::ZA_DOD_MAIN,
            56, "center", util::TextUtil::WHITE, 768)) {
        text->setY(adapt(392) - text->height() / 2);
        _panel->addChild(text);
    }

    const auto& ads = app().rewardedAdsManager;
    const bool free = ads && ads->isAvailablePreDefeatRewardedAds();
    const std::weak_ptr<PreDefeatDialog> weak = weakSelf<PreDefeatDialog>();
    // With the free button the two stand at 628 - 300 = 328 and 628 + 300 = 928; without it the
    // use button takes the centre, 628.
    const double useX = free ? CENTRE_X - BUTTONS_APART : CENTRE_X;
    _useBtn =
        UseTimeButton::create(Point{adapt(useX), adapt(BUTTONS_Y)}, getText("use_txt"), [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onUseTouched();
        });
    _panel->addChild(_useBtn);
    tweenLive(std::static_pointer_cast<DisplayObject>(_useBtn));
    createCloseButton();
    if (free) {
        _rewardTimeBtn = TimeRewardButton::create(
            Point{adapt(CENTRE_X + BUTTONS_APART), adapt(BUTTONS_Y)}, getText("btn_free"), [weak] {
                if (auto self = weak.lock(); self && !self->isDisposed)
                    self->onWatchTap();
            });
        _panel->addChild(_rewardTimeBtn);
    }
}

// 2. Use -----------------------------------------------------------------------------------------
void PreDefeatDialog::onUseTouched() {
    if (_isUILocked || isDisposed)
        return;
    // onClose sets this lock before it opens a confirmation. Lifting it lets the player press
    // close again when there is no booster to spend and the dialog stays.
    _isCloseButtonLocked = false;
    playSound(snd::ClickS);
    const auto& data = appData();
    auto* level = loc();
    if (data && data->timeCount() > 0) {
        _isUILocked = true;
        // Must come before startDestroy, so that the buttons are back on the panel when the
        // closing begins.
        buttonsBackOnPanel();
        if (level) {
            level->isPreDefeated = false;
            level->continuesUsed += 1;
        }
        // The time icon redraws its counter on the store's change event.
        data->setTimeCount(data->timeCount() - 1);
        data->write();
        destroyExitConfirmation();
        startDestroy();
    } else if (level && level->shopEvent) {
        // Without a booster the shop is asked for instead; the UI stays unlocked, so use can be
        // touched again afterwards.
        level->shopEvent->dispatch(5);
    }
    _timeIsSelected = true;
}

// 3. Free ----------------------------------------------------------------------------------------
void PreDefeatDialog::onWatchTap() {
    if (_isUILocked || isDisposed)
        return;
    // The lock holds for the whole ad. It is released at once without an ads manager, or in
    // onAdsInfoDialogRemoved after a failure; after a watched ad it stays, as the dialog closes.
    _isUILocked = true;
    playSound(snd::ClickS);
    const auto& ads = app().rewardedAdsManager;
    if (!ads) {
        _isUILocked = false;
        return;
    }
    // The listeners go on before the ad is asked for, so an outcome reported within that very call
    // is heard too.
    ads->adsWatchedEvent->addListener(this, &PreDefeatDialog::onAdsWatched);
    ads->adsWatchFailedEvent->addListener(this, &PreDefeatDialog::onAdsWatchFailed);
    ads->tryToShowRewardedAd(managers::rewardedAds::RewardedAdsManager::Ad_Placement_PreDefeat);
}

// The listeners are registered with a plain this, so they have to be off before the dialog goes;
// destroy calls this as well.
void PreDefeatDialog::stopListeningToAds() {
    if (const auto& ads = app().rewardedAdsManager) {
        ads->adsWatchedEvent->removeListener(this, &PreDefeatDialog::onAdsWatched);
        ads->adsWatchFailedEvent->removeListener(this, &PreDefeatDialog::onAdsWatchFailed);
        ads->adsInfoDialogRemoved->removeListener(this, &PreDefeatDialog::onAdsInfoDialogRemoved);
    }
}

void PreDefeatDialog::onAdsWatched() {
    stopListeningToAds();
    if (isDisposed)
        return;
    _isUILocked = true;
    _isCloseButtonLocked = true;
    const auto& data = appData();
    auto* level = loc();
    if (data) {
        // The first ad ever watched creates the record.
        if (!data->rewardedAdsData)
            data->rewardedAdsData = std::make_shared<data::RewardedAdsSaveData>();
        auto& record = *data->rewardedAdsData;
        record.rvPreDefeatCount += 1;
        const std::int64_t now = platform::core::Clock::device().nowMs();
        // The date moves only when the local day changes: after ads at 09:00 and 18:00 of one day
        // it still holds 09:00, and the first ad of the next day replaces it.
        if (localDay(now) != localDay(record.lastWatchRewardedAdDate1))
            record.lastWatchRewardedAdDate1 = now;
    }
    if (level) {
        // The same release as for a booster, but an ad raises the second counter too.
        level->isPreDefeated = false;
        level->continuesUsed += 1;
        level->continuesSecondUsed += 1;
    }
    // One write, after the ad record has been changed.
    if (data)
        data->write();
    destroyExitConfirmation();
    if (const auto& cloud = app().cloudManager) {
        const auto& log = app().logHelper;
        cloud->logGameEconomy({{"action", data::ActionGE::Got},
                               {"itemType", ITEM_TYPE_REWARDED_TIME},
                               {"itemAmount", 1},
                               {"location", "preDefeat"},
                               {"levelNum", log ? log->lastPlayedLevel : 0}});
    }
    buttonsBackOnPanel();
    startDestroy();
    const auto& ads = app().rewardedAdsManager;
    // The ad refills only the manager's percentage, so it is applied here; the refill in onRemove
    // belongs to the use button.
    if (level && level->starProgress && ads)
        level->starProgress->recastTimePercent(ads->rwRecastPercent);
}

// A failed ad swaps the two outcome listeners for one on the info dialog's removal. The UI stays
// locked until then, and the next tap on free registers the outcome listeners anew.
void PreDefeatDialog::onAdsWatchFailed() {
    if (const auto& ads = app().rewardedAdsManager) {
        ads->adsWatchedEvent->removeListener(this, &PreDefeatDialog::onAdsWatched);
        ads->adsWatchFailedEvent->removeListener(this, &PreDefeatDialog::onAdsWatchFailed);
        ads->adsInfoDialogRemoved->addListener(this, &PreDefeatDialog::onAdsInfoDialogRemoved);
    }
}

void PreDefeatDialog::onAdsInfoDialogRemoved() {
    if (const auto& ads = app().rewardedAdsManager)
        ads->adsInfoDialogRemoved->removeListener(this, &PreDefeatDialog::onAdsInfoDialogRemoved);
    if (!isDisposed)
        _isUILocked = false;
}

// 4. Close, give up, exit ------------------------------------------------------------------------
void PreDefeatDialog::onClose() {
    // The click comes before the guard, so a press on a locked close button is still heard.
    playSound(snd::ClickS);
    // _built is false during the opening delay, when there is no panel to close yet.
    if (_isUILocked || _isCloseButtonLocked || isDisposed || !_built)
        return;
    _isCloseButtonLocked = true;
    const auto& data = appData();
    const std::weak_ptr<PreDefeatDialog> weak = weakSelf<PreDefeatDialog>();
    // The gift quest is checked first and returns, so a level that also counts for the competition
    // shows only the quest's question. Its confirmation leads to onExitLevel, which leaves the
    // level; the competition's leads to the defeat.
    if (data && data->santaQuestEventData && data->santaQuestEventData->isSantaQuestLevelLaunched) {
        _santaQuestPreDefeatExitDialog =
            Dialog::create<specialEvents::xmasGift::SantaQuestPreDefeatExitDialog>();
        _santaQuestPreDefeatExitDialog->ExitLevelConfirm->addListener([weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onExitLevel();
        });
        useExitConfirmDialog(_santaQuestPreDefeatExitDialog);
        return;
    }
    const auto& events = app().eventsManager;
    const auto competition = events ? events->competitions : nullptr;
    auto* level = loc();
    // The competition asks only if its event is available, or exists with an offline config, and
    // this level's controller still belongs to that same event. Otherwise closing gives up at
    // once.
    if (competition &&
        (competition->isEventAvailable() || competition->isOfflineConfigAndEventExist()) && level &&
        level->competitionController && level->competitionController->isSameEventStillHappening()) {
        _competitionPreDefeatExitDialog =
            Dialog::create<specialEvents::competition::CompetitionPreDefeatExitDialog>();
        _competitionPreDefeatExitDialog->ExitLevelConfirm->addListener(
            this, &PreDefeatDialog::proceedToDefeatDialog);
        useExitConfirmDialog(_competitionPreDefeatExitDialog);
        return;
    }
    proceedToDefeatDialog();
}

void PreDefeatDialog::useExitConfirmDialog(const std::shared_ptr<Dialog>& dialog) {
    const auto& screens = app().screenManager;
    if (screens && screens->currentScreen)
        screens->currentScreen->addDialog(dialog);
    auto layers = appLayers();
    _overlay = platform::display::Sprite::create();
    // With the panel's scale and position copied, the buttons keep their own coordinates when they
    // change parent.
    if (_panel) {
        _overlay->setScaleX(_panel->scaleX());
        _overlay->setScaleY(_panel->scaleY());
        _overlay->setPosition(_panel->x(), _panel->y());
    }
    if (layers && layers->dialog)
        layers->dialog->addChild(_overlay);
    // The free button is null when no ad was on offer, hence the check. Each button found slides
    // down by OFFSET: with an adapt factor of 1, from 720 to 760.
    for (const auto& b : {std::static_pointer_cast<DisplayObject>(_useBtn),
                          std::static_pointer_cast<DisplayObject>(_rewardTimeBtn)}) {
        if (!b)
            continue;
        b->removeFromParent();
        _overlay->addChild(b);
        MainJuggler::get().tween(b, MOVE_TIME, {{"y", b->y() + adapt(OFFSET)}});
    }
}

void PreDefeatDialog::buttonsBackOnPanel() {
    if (!_overlay || !_panel)
        return;
    for (const auto& b : {std::static_pointer_cast<DisplayObject>(_useBtn),
                          std::static_pointer_cast<DisplayObject>(_rewardTimeBtn)}) {
        // Only buttons that are on the overlay now are moved; without this check one already on
        // the panel would be taken off and added again.
        if (!b || b->parent() != _overlay.get())
            continue;
        b->removeFromParent();
        _panel->addChild(b);
    }
}

void PreDefeatDialog::destroyExitConfirmation() {
    // The members are emptied before any notice goes out, so a listener that asks for
    // exitConfirmation finds none, while these copies keep the dialogs alive through the loop.
    std::shared_ptr<Dialog> confirmations[] = {_santaQuestPreDefeatExitDialog,
                                               _competitionPreDefeatExitDialog};
    _santaQuestPreDefeatExitDialog.reset();
    _competitionPreDefeatExitDialog.reset();
    for (const auto& confirmation : confirmations) {
        if (!confirmation)
            continue;
        // Its screen takes it off and destroys it on its removal notice.
        if (!confirmation->isDisposed)
            confirmation->removeEvent->dispatch();
        confirmation->destroy();
    }
}

void PreDefeatDialog::proceedToDefeatDialog() {
    if (isDisposed)
        return;
    // Taken off so that a second confirmation cannot start the closing again.
    if (_competitionPreDefeatExitDialog)
        _competitionPreDefeatExitDialog->ExitLevelConfirm->removeListener(
            this, &PreDefeatDialog::proceedToDefeatDialog);
    _isUILocked = true;
    _giveUpIsSelected = true;
    // A touch on use without a booster leaves this flag set; uncleared, it would make onRemove
    // refill the time of a level that is being lost.
    _timeIsSelected = false;
    startDestroy();
}

void PreDefeatDialog::onExitLevel() {
    if (_isUILocked || isDisposed)
        return;
    _isUILocked = true;
    if (_santaQuestPreDefeatExitDialog)
        _santaQuestPreDefeatExitDialog->ExitLevelConfirm->removeAllListeners();
    playSound(snd::ClickS);
    // Leaving goes straight to the level pack: no defeat is announced here, and the dialog does
    // not start its own closing.
    app().changeScreen(screen::levelPack::LevelPack::create(
        screen::levelPack::LevelPackInitData::create().setWithAds()));
}

// 5. Removal -------------------------------------------------------------------------------------
void PreDefeatDialog::startDestroy() {
    // No button may act while the dialog closes. Any of the three can be null, for instance when
    // the closing comes before the content was built.
    for (const auto& b :
         {std::static_pointer_cast<buttons::TouchButton>(_useBtn),
          std::static_pointer_cast<buttons::TouchButton>(_rewardTimeBtn), _closeBtn})
        if (b)
            b->removeListener();
    // Without this the content could still be built on a dialog that is closing.
    _buildCall = destroyOneDCObject(_buildCall);
    BaseSantaEventDialog::startDestroy();
}

void PreDefeatDialog::onRemove() {
    auto* level = loc();
    if (_timeIsSelected && level && level->starProgress)
        level->starProgress->recastTime();
    if (_giveUpIsSelected && level) {
        // Set before the event goes out, so its listeners already see the level as defeated.
        level->isDefeated = true;
        if (level->defeatEvent)
            level->defeatEvent->dispatch();
    }
    Dialog::onRemove();
}

void PreDefeatDialog::destroy() {
    if (isDisposed)
        return;
    stopListeningToAds();
    // The buttons may be on the panel or on the overlay, so each is taken from whatever parent it
    // has. Their slide may still be running, so its tweens go first.
    for (const auto& b : {std::static_pointer_cast<buttons::TouchButton>(_useBtn),
                          std::static_pointer_cast<buttons::TouchButton>(_rewardTimeBtn)}) {
        if (!b)
            continue;
        MainJuggler::get().removeTweens(b);
        b->removeFromParent();
        b->destroy();
    }
    _useBtn.reset();
    _rewardTimeBtn.reset();
    if (_overlay) {
        _overlay->removeFromParent();
        _overlay->dispose();
        _overlay.reset();
    }
    // Only the references are dropped; destroyExitConfirmation is the method that ends a
    // confirmation.
    _santaQuestPreDefeatExitDialog.reset();
    _competitionPreDefeatExitDialog.reset();
    BaseSantaEventDialog::destroy();
}

}  // namespace project::dialog::levelEnd
