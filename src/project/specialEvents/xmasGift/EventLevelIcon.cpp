/*
 * Shows one event level as a tappable picture whose look and action depend on the level's state.
 * recompute reads the state and the wait from the saved event data, and buildContent turns them
 * into a button, plus a plate with a countdown when the level is waiting. When the countdown ends,
 * UpdateContent runs both again and tells listeners. onTap opens a dialog that explains why the
 * level cannot be played or, for an active level, calls startLevel, which records the launch and
 * changes the screen.
 */
#include "project/specialEvents/xmasGift/EventLevelIcon.h"

#include <stdexcept>

#include "orrinFramework/display/Free.h"
#include "platform/display/TextField.h"
#include "project/app/Application.h"
#include "project/buttons/TwoDisplaysButton.h"
#include "project/data/AppData.h"
#include "project/dialog/InfoDialogWithoutTitle.h"
#include "project/screen/LevelScreen.h"
#include "project/screen/ScreenManager.h"
#include "project/sound/SoundAssets.h"
#include "project/sound/SoundManager.h"
#include "project/specialEvents/xmasGift/GiftQuestDialogs.h"
#include "project/specialEvents/xmasGift/SantaQuestEventManager.h"
#include "project/specialEvents/xmasGift/data/SantaEventData.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"
#include "project/util/ImageUtil.h"
#include "project/util/TextUtil.h"

namespace project::specialEvents::xmasGift {

using data::IconStates;

namespace {
// The wait plate's gap under the picture (design units).
constexpr double PLATE_GAP = 6;

// Does nothing without a dialog or a current screen, so callers need not check either.
void openOnCurrentScreen(const std::shared_ptr<dialog::Dialog>& dialog) {
    const auto& screens = app::Application::instance().screenManager;
    if (dialog && screens && screens->currentScreen)
        screens->currentScreen->addDialog(dialog);
}
}  // namespace

std::shared_ptr<EventLevelIcon> EventLevelIcon::create(std::int32_t levelEventIndx,
                                                       std::int32_t levelNum, LockQuery isUILock,
                                                       std::int32_t /*state*/) {
    auto icon = std::make_shared<EventLevelIcon>(levelEventIndx, levelNum, std::move(isUILock));
    // The state argument is ignored; it is always worked out from the saved data. recompute must
    // come first because buildContent depends on its results, and buildContent needs the
    // shared_ptr made above for shared_from_this.
    icon->recompute();
    icon->buildContent();
    return icon;
}

EventLevelIcon::EventLevelIcon(std::int32_t levelEventIndx, std::int32_t levelNum,
                               LockQuery isUILock)
    : _index(levelEventIndx), _levelNum(levelNum), _isUILock(std::move(isUILock)) {
    createContent(nullptr);
}

void EventLevelIcon::recompute() {
    _event = SantaQuestEventManager::currentOfApp();
    auto* slot = _event ? data::SantaEventData::GetEventLevelDataByIndex(_index) : nullptr;
    // Reached both when no event is current and when the event has no slot for this index; either
    // way the icon cannot exist.
    if (!slot)
        throw std::runtime_error("No have EventLevelData with index: " + std::to_string(_index));
    _state = data::EventLevelData::GetLevelIconState(_index);
    // The state's computation may refresh the record: look the slot up again.
    slot = data::SantaEventData::GetEventLevelDataByIndex(_index);
    // If the slot is gone after the refresh, the wait falls back to 0.
    _wait = slot ? slot->GetTimeForStartLevel() : 0;
}

std::string EventLevelIcon::getTextByButtonState() const {
    switch (_state) {
        case IconStates::Disable:
            return getText("over_levelblock_txt2");
        case IconStates::Done:
            return getText("over_levelblock_txt3");
        // Covers both Active and DisableAndTimer, so a waiting level has the same text as a
        // playable one.
        default:
            return getText("over_levelblock_txt1");
    }
}

void EventLevelIcon::buildContent() {
    const bool done = _state == IconStates::Done;
    // The picture is what the button's touches land on.
    if (done) {
        _picture = util::ImageUtil::createGraphics(DONE_PICTURE, true);
    } else {
        _picture = util::ImageUtil::createGraphics(PICTURE, true);
        // Every unfinished state but Active is greyed, the waiting one included. The done picture
        // keeps its colours.
        if (_picture && _state != IconStates::Active)
            util::ImageUtil::setGreyColor(_picture);
    }
    // Weak because the icon owns the button that stores this callback; a strong pointer would form
    // a cycle.
    const std::weak_ptr<EventLevelIcon> weak =
        std::static_pointer_cast<EventLevelIcon>(shared_from_this());
    _button = buttons::TwoDisplaysButton::create(
        _picture, nullptr, std::nullopt,
        [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onTap();
        },
        nullptr, 0xFFFFFF, false);
    // The picture centred on the icon's origin; the done movie sits a little up and left of it.
    const double half = adaptSize(PICTURE_SIZE) / 2;
    const double h = 2 * half;
    _button->setPosition(-half + (done ? adaptSize(DONE_SHIFT_X) : 0),
                         -half + (done ? adaptSize(DONE_SHIFT_Y) : 0));
    content->addChild(_button);

    // Only a waiting level needs the plate, the text and the timer; the other states are complete
    // here.
    if (_state != IconStates::DisableAndTimer)
        return;
    _plate = util::ImageUtil::createGraphics(WAIT_PLATE);
    // Measured down from the icon's origin: an adapted size of 200 and a gap of 6 give y 106.
    const double plateY = h / 2 + adaptSize(PLATE_GAP);
    if (_plate) {
        _plate->setPosition(-_plate->width() / 2, plateY);
        content->addChild(_plate);
    }
    _waitText = util::TextUtil::createTxt(0, 0, "00:00:00", util::TextUtil::ZA_DOD_MAIN,
                                          WAIT_TEXT_SIZE, "center", util::TextUtil::WHITE);
    if (_waitText)
        content->addChild(_waitText);
    // Places the placeholder on the plate before the timer starts. The plate must already be
    // positioned, because updateTimerText reads its y and height.
    updateTimerText("00:00:00");
    TimerExpired->addListener(this, &EventLevelIcon::onWaitOver);
    createTimer(_wait);
}

void EventLevelIcon::updateTimerText(const std::string& timeText) {
    if (!_waitText)
        return;
    // The scale is reset so that the width is measured at full size. If the limit were 150, a text
    // 200 wide would be scaled to 0.75; a narrower text than the limit is never enlarged.
    _waitText->setScale(1);
    _waitText->setText(timeText);
    const double limit = adaptSize(WAIT_TEXT_MAX_WIDTH);
    if (_waitText->width() > limit)
        _waitText->setScale(limit / _waitText->width());
    _waitText->alignPivot("center", "center");
    const double plateH = _plate ? _plate->height() : 0;
    const double plateY = _plate ? _plate->y() : 0;
    // The middle of the plate: at y 106 and 40 high, the text's centre lands at 126. Without a
    // plate the text sits at the icon's origin.
    _waitText->setPosition(0, plateY + plateH / 2);
}

void EventLevelIcon::onWaitOver() {
    // The rebuild adds this listener again if the level is still waiting, and it must not be
    // registered twice.
    if (TimerExpired)
        TimerExpired->removeListener(this, &EventLevelIcon::onWaitOver);
    UpdateContent();
}

// Empties the icon but keeps content itself, so the icon stays in its place on the display while
// buildContent fills it again.
void EventLevelIcon::clearContent() {
    if (_button) {
        _button->removeFromParent();
        _button->destroy();
        _button.reset();
    }
    _picture.reset();
    _plate = orrinFramework::display::free(_plate);
    if (_waitText) {
        _waitText->removeFromParent(true);
        _waitText.reset();
    }
}

void EventLevelIcon::UpdateContent() {
    if (isDisposed)
        return;
    // recompute can throw, so it runs before the old content is cleared; on failure the icon keeps
    // what it was showing.
    recompute();
    clearContent();
    buildContent();
    // Sent after the rebuild, so listeners find the new content already in place.
    if (onUpdated)
        onUpdated->dispatch(Updated{content, _index});
}

void EventLevelIcon::onTap() {
    // While the interface is locked a tap is dropped before the click sound, so the player hears
    // nothing either.
    if (isDisposed || (_isUILock && _isUILock()))
        return;
    if (const auto& snd = app().snd)
        snd->playSound(sound::assets::ClickS);
    switch (_state) {
        case IconStates::Disable:
            openOnCurrentScreen(
                dialog::Dialog::create<dialog::InfoDialogWithoutTitle>("info_lose_event"));
            break;
        case IconStates::Done:
            openOnCurrentScreen(
                dialog::Dialog::create<dialog::InfoDialogWithoutTitle>("info_win_event"));
            break;
        // The index is passed along so that the dialog is made for this particular level.
        case IconStates::DisableAndTimer:
            openOnCurrentScreen(GiftQuestDialogs::current().make(
                GiftQuestDialogs::Kind::LevelNotAvailable, _index));
            break;
        case IconStates::Active:
            startLevel();
            break;
        default:
            break;
    }
}

void EventLevelIcon::startLevel() {
    const auto data = appData();
    if (!data)
        return;
    // All the launch data is set before the level screen is created at the end, so the screen can
    // find it there.
    data->levelNum = _levelNum;
    data->arePlayableLevel = true;
    data->editingLevelData.reset();
    if (auto* slot = data::SantaEventData::GetEventLevelDataByIndex(_index))
        slot->SetLevelStartTime();
    // The record notes which level and which iteration of the event is being played; without an
    // event the iteration is stored as 0.
    if (const auto& record = data->santaQuestEventData) {
        record->isSantaQuestLevelLaunched = true;
        record->lastIterationPlay = _event ? _event->CurrentIteration() : 0;
        record->lastPlayedEventLevelIndex = _index;
    }
    app().changeScreen(screen::LevelScreen::create());
}

void EventLevelIcon::destroy() {
    if (isDisposed)
        return;
    // The sender is released before the content, so nothing in the rest of the teardown can
    // announce an update.
    onUpdated = freeEventSender(onUpdated);
    clearContent();
    _event.reset();
    EventTimerView::destroy();
}

}  // namespace project::specialEvents::xmasGift
