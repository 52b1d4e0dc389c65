/*
 * Asks the player to confirm using extra time and reports a yes through useTimeEvent; it does not
 * add the time itself, so a listener has to. The panel, question, use button and close button are
 * made in build(). A confirmed press is accepted once, dispatches the event and then starts the
 * closing, while the close button leaves without that event.
 */
#include "project/dialog/TimeConfirmDialog.h"

#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/buttons/timeActions/UseTimeButton.h"
#include "project/sound/SoundAssets.h"
#include "project/util/TextUtil.h"

namespace project::dialog {

namespace {
// The middle of the question, 10 below the middle of its background (190 + 260 / 2 = 320).
constexpr double QUESTION_Y = 330;
constexpr double BUTTON_Y = 560;
}  // namespace

TimeConfirmDialog::TimeConfirmDialog() {
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
}

TimeConfirmDialog::~TimeConfirmDialog() = default;

void TimeConfirmDialog::build() {
    createBlackBack();
    createPanel();
    createDialogNew();
    createDialogTextBg({50, 190}, {WIDTH - 100, 260});
    createTitle(getText("extra_time"));
    using util::TextUtil;
    // The width limit is 40 less than the background's, which leaves 20 free on each side.
    if (auto question = TextUtil::createTxt(WIDTH / 2, 0, getText("time_use_confirm"),
                                            TextUtil::ZA_DOD_MAIN, 60, "center", TextUtil::WHITE,
                                            WIDTH - 140)) {
        question->setY(adapt(QUESTION_Y) - question->height() / 2);
        _panel->addChild(question);
    }
    const std::weak_ptr<TimeConfirmDialog> weak = weakSelf<TimeConfirmDialog>();
    const double width = buttons::timeActions::UseTimeButton::WIDTH;
    _useBtn = buttons::timeActions::UseTimeButton::create(
        platform::display::Point{adapt((WIDTH - width) / 2), adapt(BUTTON_Y)}, getText("use_txt"),
        [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onUseTouched();
        });
    _panel->addChild(_useBtn);
    tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(_useBtn));
    createCloseButton();
}

void TimeConfirmDialog::onUseTouched() {
    // Like the close: once, and only after the slide-in.
    if (_pressed || !isResponsive())
        return;
    // Set before the dispatch, so a press that arrives while listeners run is ignored.
    _pressed = true;
    playSound(sound::assets::ClickS);
    useTimeEvent->dispatch();
    // A listener may have destroyed the dialog during the dispatch; the callback's own pointer
    // keeps the object valid for this check.
    if (!isDisposed)
        startDestroy();
}

void TimeConfirmDialog::startDestroy() {
    // Taps on the button are cut off as soon as closing begins.
    if (_useBtn)
        _useBtn->removeListener();
    Dialog::startDestroy();
}

void TimeConfirmDialog::destroy() {
    if (isDisposed)
        return;
    // The event ends with the dialog, so it must not be dispatched after this; the guard above
    // keeps it from being destroyed twice.
    useTimeEvent->destroy();
    _useBtn.reset();
    Dialog::destroy();
}

}  // namespace project::dialog
