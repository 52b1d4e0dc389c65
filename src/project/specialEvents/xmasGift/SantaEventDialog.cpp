/*
 * Runs the quest's main window: a countdown, one event level icon, up to three chests, and the
 * purchase that flies a chest's boosters out. build refreshes the event first, because the timer,
 * icon and texts are made from it. A purchase locks the window from onBuyChest until
 * onBonusesEndFly, with onChestStartPrize starting the flight in between; if the window is
 * destroyed before the end, destroy pays what is still owed. Closing is refused until the window
 * has slid in and while the lock is on.
 */
#include "project/specialEvents/xmasGift/SantaEventDialog.h"

#include <algorithm>

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/managers/AdManager.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/dialog/bonusAnimator/BonusAnimator.h"
#include "project/dialog/bonusAnimator/PendingGrants.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/CompetitionMultiplierElement.h"
#include "project/specialEvents/competition/config/CompetitionSettings.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "project/specialEvents/xmasGift/ChestIcon.h"
#include "project/specialEvents/xmasGift/EventLevelIcon.h"
#include "project/specialEvents/xmasGift/KeysCounter.h"
#include "project/specialEvents/xmasGift/SantaQuestEventManager.h"
#include "project/specialEvents/xmasGift/SantaTimerBlock.h"
#include "project/specialEvents/xmasGift/data/SantaEventData.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"
#include "project/util/TextUtil.h"

namespace project::specialEvents::xmasGift {

using dialog::bonusAnimator::BonusAnimator;
using dialog::bonusAnimator::PendingGrants;
using platform::display::Point;

namespace {
// Places on the panel (design units).
constexpr double TIMER_Y = -50;
constexpr int TITLE_Y = 60;
constexpr double LEVEL_Y = 330;
constexpr double LEVEL_SCALE = 1.6;
constexpr double DESCRIPTION_Y = 500;
constexpr double CHEST_TEXT_Y = 600;
constexpr int TEXT_MAX_WIDTH = 820;
constexpr double CHESTS_Y = 860;
constexpr double CHEST_STEP = 290;
constexpr double CHEST_SCALE = 1.3;
// The badge beside the level icon (from its centre).
constexpr double BADGE_X = 150;
constexpr double BADGE_Y = -120;
// Stands in for the level's description when there is no level icon.
constexpr const char* DEFAULT_TEXT = "Event default text";
}  // namespace

// 1. Making ---------------------------------------------------------------------------------------
void SantaEventDialog::build() {
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
    createBlackBack();
    createZentropeDialog(BACK);
    createTitle(getText("name_santa_quest"), TITLE_Y, TITLE_MAX_WIDTH);

    // Must come before createTimer, which reads _event and _eventValid.
    updateEvent();
    createTimer();

    const std::weak_ptr<SantaEventDialog> weak = weakSelf<SantaEventDialog>();
    // The conditional yields a temporary vector whose life this reference extends, so levels stays
    // valid through build.
    const auto& levels = _event ? _event->Levels() : std::vector<std::int32_t>{};
    if (_event && !levels.empty()) {
        try {
            // Only the first level is shown, in slot 0. The query answers "locked" once the dialog
            // is gone, so a late tap does nothing.
            auto icon = EventLevelIcon::create(0, levels.front(), [weak] {
                auto self = weak.lock();
                return !self || self->isDisposed || self->isUserInterfaceLocked();
            });
            icon->content->setPosition(_dWidth / 2.0, adapt(LEVEL_Y));
            icon->content->setScale(LEVEL_SCALE);
            _panel->addChild(icon->content);
            icon->onUpdated->addListener(this, &SantaEventDialog::onLevelIconUpdated);
            _levelIcons.push_back(icon);
        } catch (const std::runtime_error&) {
            // No slot for the level: the window shows without it.
        }
    }
    // Called directly because the icon's listener was added after its creation; it needs the icon
    // already placed, as the badge takes its position from it.
    createBadge();

    for (std::int32_t id = 0; id < 3; ++id) {
        std::shared_ptr<ChestIcon> chest;
        try {
            // Here a vanished dialog answers false: no dialog, no purchase.
            chest = ChestIcon::create(id, [weak] {
                auto self = weak.lock();
                return self && !self->isDisposed && self->isCanBuyChest();
            });
        } catch (const std::runtime_error&) {
            // The chest is left out, but the others keep their places, since a place depends on
            // the id and not on how many were made.
            continue;
        }
        // Ids 0, 1 and 2 stand 290 units left of the centre, on it and 290 units right of it.
        chest->content->setPosition(_dWidth / 2.0 + adapt(CHEST_STEP) * (id - 1), adapt(CHESTS_Y));
        chest->content->setScale(CHEST_SCALE);
        _panel->addChild(chest->content);
        chest->EventBuyChest->addListener(this, &SantaEventDialog::onBuyChest);
        chest->EventChestStartPrize->addListener(this, &SantaEventDialog::onChestStartPrize);
        _chests.push_back(chest);
    }

    createTexts(_levelIcons.empty() ? std::string(DEFAULT_TEXT)
                                    : _levelIcons.front()->getTextByButtonState());
    createCloseButton();
    updateDialogPositionAfterCreation();
    tweenDialog();
    // Buying opens only now, when everything the window shows has been made.
    _canBuy = true;
    _bonusAnimator = BonusAnimator::create(content, _panel);
    // The same source name is used in onBonusesEndFly to clear the owed record, so the two must
    // stay equal.
    _bonusAnimator->setGrantSource(ChestIcon::GRANT_SOURCE);
    _bonusAnimator->EventBonusesEndFly->addListener(this, &SantaEventDialog::onBonusesEndFly);
}

void SantaEventDialog::updateEvent() {
    _event = SantaQuestEventManager::currentOfApp();
    if (!_event)
        return;
    _event->updateData();
    // Read after updateData and before CheckIteration, so _eventValid tells how the event stood
    // before the iteration check. Without an event the function has already returned and the flag
    // keeps its former value.
    _eventValid = _event->IsEventValid();
    _event->CheckIteration();
}

void SantaEventDialog::updateDialogPositionAfterCreation() {
    if (!_panel)
        return;
    double banner = 0;
    // Dividing by the stage scale turns the banner's height into stage units; the check on scaleY
    // also keeps the division from a zero.
    if (app().ads && app().ads->isBottomAds && Main::scaleY > 0)
        banner = DIZeroroRezor::BANNERAD_HEIGHT / Main::scaleY;
    double scale = 1;
    if (banner > 0) {
        const double room = Main::stageHeight - adapt(SCREEN_MARGIN) - banner;
        // Shrinks but never enlarges: with room for 900 and a height of 1200 the scale is 0.75,
        // with room for 1500 it stays 1.
        if (_dHeight > 0)
            scale = std::min(1.0, room / _dHeight);
    }
    // Centres the panel in the space above the banner: a stage of 2000, a banner of 100 and a
    // scaled height of 1500 give y = 200.
    double y = (Main::stageHeight - banner - _dHeight * scale) / 2;
    if (orrinFramework::device::DeviceInfo::isPhoneLong) {
        const double before = _dHeight * scale;
        scale *= LONG_PHONE_SCALE;
        // Moves down by half the height lost, so the extra shrink keeps the centre in place. Were
        // the factor 0.9, a height of 1500 would become 1350 and y would grow by 75.
        y += (before - _dHeight * scale) / 2;
    }
    iphoneScale = scale;
    _panel->setScale(scale);
    _panel->setX((Main::stageWidth - _dWidth * scale) / 2);
    _panel->setY(y);
}

void SantaEventDialog::onDialogShowEnd() {
    // From here on onClose can take effect.
    _slidIn = true;
    BaseSantaEventDialog::onDialogShowEnd();
    // Checked again because the base call may have ended in the dialog's disposal.
    if (!isDisposed)
        createKeysCounter(COUNTER_X, COUNTER_Y);
}

// 2. Countdown, texts and badge -------------------------------------------------------------------
void SantaEventDialog::createTimer() {
    // Stays Disable when the state lookup throws, so a missing slot leads to the wait for the next
    // iteration.
    std::int32_t state = data::IconStates::Disable;
    try {
        state = data::EventLevelData::GetLevelIconState(0);
    } catch (const std::runtime_error&) {
    }
    const bool running =
        state == data::IconStates::Active || state == data::IconStates::DisableAndTimer;
    _timer = SantaTimerBlock::create(running);
    _timer->content->setPosition((_dWidth - _timer->content->width()) / 2, adapt(TIMER_Y));
    _panel->addChild(_timer->content);
    // A playable level counts the window down; otherwise the wait for the next iteration.
    double left = 0;
    // A running level state is not enough: the window's remaining time also needs _eventValid.
    // Without an event the countdown starts from 0.
    if (_event)
        left = running && _eventValid ? _event->TimeLeftMs() : _event->TimeForNewMs();
    _timer->StartTimer(left);
    _timer->TimerExpired->addListener(this, &SantaEventDialog::onTimerExpired);
}

void SantaEventDialog::destroyTimer() {
    if (!_timer)
        return;
    _timer->content->removeFromParent();
    _timer->destroy();
    _timer.reset();
}

void SantaEventDialog::onTimerExpired() {
    if (isDisposed)
        return;
    // Refreshed first, so the icons below recompute from current event data.
    updateEvent();
    const std::string description = _levelIcons.empty()
                                        ? std::string(DEFAULT_TEXT)
                                        : _levelIcons.front()->getTextByButtonState();
    destroyTexts();
    createTexts(description);
    // Loops over a copy because UpdateContent calls back into this dialog through onUpdated; a
    // change to _levelIcons made there would not break the loop.
    for (const auto& icon : std::vector(_levelIcons)) {
        try {
            icon->UpdateContent();
        } catch (const std::runtime_error&) {
            // The slot went with a new iteration's record: the icon keeps its last look.
        }
    }
    // Goes through the usual checks, so during a purchase, or before the window has slid in, it
    // stays open.
    onClose();
}

void SantaEventDialog::createTexts(const std::string& description) {
    using util::TextUtil;
    _description = TextUtil::createTxt(0, 0, description, TextUtil::ZA_DOD_MAIN, TEXT_SIZE,
                                       "center", TextUtil::WHITE, TEXT_MAX_WIDTH);
    if (_description) {
        _description->setPosition(_dWidth / 2.0, adapt(DESCRIPTION_Y));
        _panel->addChild(_description);
    }
    _chestText = TextUtil::createTxt(0, 0, getText("over_chestblock_txt1"), TextUtil::ZA_DOD_MAIN,
                                     TEXT_SIZE, "center", TextUtil::WHITE, TEXT_MAX_WIDTH);
    if (_chestText) {
        _chestText->setPosition(_dWidth / 2.0, adapt(CHEST_TEXT_Y));
        _panel->addChild(_chestText);
    }
}

void SantaEventDialog::destroyTexts() {
    // Goes over the members' addresses, so reset empties the fields themselves and not copies of
    // them.
    for (auto* text : {&_description, &_chestText})
        if (*text) {
            (*text)->removeFromParent(true);
            text->reset();
        }
}

void SantaEventDialog::createBadge() {
    // The old badge goes before any check, so a level that is no longer active loses it and a
    // repeated call cannot leave two.
    destroyBadge();
    if (_levelIcons.empty())
        return;
    const auto& events = app().eventsManager;
    const auto manager = events ? events->competitions : nullptr;
    // Needs a competition that is available, or an existing one with an offline config, and in
    // both cases time left before its end.
    if (!manager || !(manager->isEventAvailable() || manager->isOfflineConfigAndEventExist()) ||
        manager->getTimeBeforeEnd() <= 0)
        return;
    const auto& icon = _levelIcons.front();
    if (icon->state() != data::IconStates::Active)
        return;
    _badge = competition::CompetitionMultiplierElement::create(
        competition::config::CompetitionSettings::getMultiplierForEvent(1));
    _badge->setScale(BADGE_SCALE);
    // The badge's parent is the panel, not the icon, so the icon's position is added by hand and
    // LEVEL_SCALE does not enlarge the offset.
    _badge->content->setPosition(icon->content->x() + adapt(BADGE_X),
                                 icon->content->y() + adapt(BADGE_Y));
    _panel->addChild(_badge->content);
    _badge->appear();
}

void SantaEventDialog::destroyBadge() {
    if (!_badge)
        return;
    _badge->content->removeFromParent();
    _badge->destroy();
    _badge.reset();
}

void SantaEventDialog::onLevelIconUpdated() {
    if (!isDisposed)
        createBadge();
}

// 3. Purchase -------------------------------------------------------------------------------------
void SantaEventDialog::onBuyChest() {
    // The chest has written the keys, its opening and the owed boosters.
    _canBuy = false;
    // Blocks onClose and the level icon's tap until the boosters have landed; _purchaseRunning
    // tells destroy that a gift may still be owed.
    _isUILocked = true;
    _purchaseRunning = true;
    if (_bonusAnimator)
        _bonusAnimator->showBoosters();
}

void SantaEventDialog::onChestStartPrize(const orrinFramework::util::EventSender::Sender& sender) {
    auto* chest = sender.as<ChestIcon>();
    if (isDisposed || !chest || !_bonusAnimator)
        return;
    _bonusAnimator->onSelectedPanel();
    const Point onPanel{chest->content->x(), chest->content->y()};
    // The panel is scaled and shifted inside the content, so the chest's place goes through global
    // coordinates to reach the content's own.
    const Point inDialog = content->globalToLocal(_panel->localToGlobal(onPanel));
    auto gifts = chest->BoostersGiftData();
    for (auto& gift : gifts) {
        // Each booster's offset from the chest is added to the chest's place, and the fraction is
        // cut: 20 + 400.6 gives 420.
        gift.openBoosterPosX = static_cast<std::int32_t>(adapt(gift.startPosX) + inDialog.x);
        gift.openBoosterPosY = static_cast<std::int32_t>(adapt(gift.startPosY) + inDialog.y);
    }
    _bonusAnimator->startBoostersAnimation(std::move(gifts), onPanel);
}

void SantaEventDialog::onBonusesEndFly() {
    // Cleared so that a later destroy does not pay again for boosters that have landed.
    _purchaseRunning = false;
    _canBuy = true;
    _isUILocked = false;
    if (const auto data = appData()) {
        // The owed record is dropped and saved only after the flight, so a gift cut off earlier
        // still has its record to be paid from.
        PendingGrants::clear(*data, ChestIcon::GRANT_SOURCE);
        data->write();
    }
}

void SantaEventDialog::payCutShortGift() {
    // Units that never landed are paid now, once: the owed record goes with them.
    SantaQuestEventManager::payOwedChestGifts();
}

// 4. Closing and teardown -------------------------------------------------------------------------
void SantaEventDialog::onClose() {
    if (isDisposed || !_slidIn || _isUILocked || !_isResponsive)
        return;
    // Taking the lock makes a second close request return at the check above.
    _isUILocked = true;
    _canBuy = false;
    BaseSantaEventDialog::onClose();
}

void SantaEventDialog::startDestroy() {
    // Set again here for a teardown that does not pass through onClose.
    _isUILocked = true;
    _canBuy = false;
    if (_bonusAnimator)
        _bonusAnimator->hideBoosters();
    BaseSantaEventDialog::startDestroy();
}

void SantaEventDialog::onRemove() {
    if (_bonusAnimator)
        _bonusAnimator->hideBoosters();
    BaseSantaEventDialog::onRemove();
}

void SantaEventDialog::destroy() {
    if (isDisposed)
        return;
    destroyBadge();
    destroyTimer();
    // The animator goes before the owed gift is paid, so its flight and the payment do not run
    // side by side.
    if (_bonusAnimator) {
        _bonusAnimator->destroy();
        _bonusAnimator.reset();
    }
    // True only between onBuyChest and onBonusesEndFly, so a finished purchase pays nothing here.
    if (_purchaseRunning)
        payCutShortGift();
    destroyTexts();
    for (const auto& chest : _chests)
        chest->destroy();
    _chests.clear();
    for (const auto& icon : _levelIcons)
        icon->destroy();
    _levelIcons.clear();
    _event.reset();
    // Comes last, after the parts this class made have been released.
    BaseSantaEventDialog::destroy();
}

}  // namespace project::specialEvents::xmasGift
