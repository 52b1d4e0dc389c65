/*
 * Builds the panel, text and "ok" button first and adds the countdown last, so each early return
 * in build() leaves a complete dialog that merely lacks the timer. The countdown starts from the
 * time the tapped slot reports, after the event has refreshed its data. The button and the timer's
 * expiry both end in onClose(), and destroy() detaches the timer before the base class finishes.
 */
#include "project/specialEvents/xmasGift/SantaQuestLevelNotAvailableDialog.h"

#include <cmath>
#include <limits>

#include "platform/display/Sprite.h"
#include "project/buttons/LargeButton.h"
#include "project/dialog/specialEvents/general/TimerElement.h"
#include "project/specialEvents/xmasGift/SantaQuestEventManager.h"
#include "project/specialEvents/xmasGift/data/SantaEventData.h"

namespace project::specialEvents::xmasGift {

namespace {
constexpr int TEXT_Y = 70;
constexpr int TEXT_HEIGHT = 150;
constexpr int TEXT_WIDTH = 900;
constexpr int TIMER_Y = 290;
constexpr int BUTTON_WIDTH = 390;
constexpr int BUTTON_Y = 430;
}  // namespace

// The start value is not a number until a countdown really starts, so startedWithMs() tells "no
// countdown" apart from a wait of 0.
SantaQuestLevelNotAvailableDialog::SantaQuestLevelNotAvailableDialog(std::int32_t eventLevelIndex)
    : _eventLevelIndex(eventLevelIndex), _startedWith(std::numeric_limits<double>::quiet_NaN()) {}

void SantaQuestLevelNotAvailableDialog::build() {
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
    createBlackBack();
    createZentropeDialog("BgIventPopUp3MC");
    addWrappedText("info_restore_attempt", TEXT_Y, TEXT_WIDTH, TEXT_HEIGHT);
    const std::weak_ptr<SantaQuestLevelNotAvailableDialog> weak =
        weakSelf<SantaQuestLevelNotAvailableDialog>();
    _okBtn = buttons::LargeButton::create(
        true, BUTTON_WIDTH, platform::display::Point{_dWidth / 2.0, adapt(BUTTON_Y)},
        getText("ok_txt"), [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onClose();
        });
    _okBtn->setX(_dWidth / 2.0);
    _panel->addChild(_okBtn);
    tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(_okBtn));
    tweenDialog();

    const auto event = SantaQuestEventManager::currentOfApp();
    if (!event)
        return;
    // Comes before the slot is read, so that the wait is taken from refreshed data.
    event->updateData();
    const auto* slot = data::SantaEventData::GetEventLevelDataByIndex(_eventLevelIndex);
    if (!slot)
        return;
    const double left = slot->GetTimeForStartLevel();
    // Rejects both infinity and not-a-number, so the timer is never started with a wait that
    // cannot be counted down.
    if (!std::isfinite(left))
        return;
    _startedWith = left;
    _timer = dialog::specialEvents::general::TimerElement::create(TIMER_WIDTH, TIMER_FONT_SIZE,
                                                                  0xFFFFFF);
    _timer->content->setPosition(_dWidth / 2.0, adapt(TIMER_Y));
    _panel->addChild(_timer->content);
    _timer->StartTimer(left);
    _timer->TimerExpired->addListener(this, &SantaQuestLevelNotAvailableDialog::onTimerExpired);
}

// An expiry during the slide-in is ignored by onClose itself.
void SantaQuestLevelNotAvailableDialog::onTimerExpired() {
    onClose();
}

void SantaQuestLevelNotAvailableDialog::destroy() {
    if (isDisposed)
        return;
    if (_timer) {
        // The listener was added with a plain this pointer, so it is taken off before the timer
        // and the dialog go.
        _timer->TimerExpired->removeListener(this,
                                             &SantaQuestLevelNotAvailableDialog::onTimerExpired);
        _timer->destroy();
        _timer.reset();
    }
    if (_okBtn)
        _okBtn->destroy();
    _okBtn.reset();
    BaseSantaEventDialog::destroy();
}

}  // namespace project::specialEvents::xmasGift
