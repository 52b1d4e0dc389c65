/*
 * Builds and runs a dialog that stacks a title, a column of wrapped texts and two buttons, and
 * turns a tap into one event. build() lays everything out and then sets _isResponsive; the button
 * callbacks and onClose() all end in answer(), which clears that flag, dispatches the chosen event
 * and removes the window. destroy() releases the events, the buttons and the texts before the base
 * class cleans up.
 */
#include "project/common/accountDeletion/dialogs/AccountDeletionInfoDialog.h"

#include "orrinFramework/display/SmartTextField.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/buttons/LargeButton.h"
#include "project/sound/SoundAssets.h"
#include "project/util/TextUtil.h"

namespace project::common::accountDeletion::dialogs {

namespace {
// The two buttons side by side at the bottom (design units).
constexpr double BUTTONS_Y = 930;
constexpr double BUTTON_GAP = 40;
}  // namespace

AccountDeletionInfoDialog::AccountDeletionInfoDialog(std::string title,
                                                     std::vector<std::string> descriptions,
                                                     std::string actionButtonLabel, bool needClose)
    : _title(std::move(title)),
      _descriptions(std::move(descriptions)),
      _actionLabel(std::move(actionButtonLabel)),
      _needClose(needClose) {
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
}

void AccountDeletionInfoDialog::build() {
    createBlackBack();
    createZentropeDialog("notification_account_d_bg1");
    createTitle(_title, static_cast<int>(TITLE_Y));

    using util::TextUtil;
    double y = adapt(TEXT_TOP);
    for (const auto& description : _descriptions) {
        auto text = TextUtil::newTextWithWordWrap(description, TEXT_SIZE, TEXT_BOX_WIDTH,
                                                  TEXT_BOX_HEIGHT, TextUtil::WHITE, "center");
        // A text that could not be made is skipped before y moves, so it leaves no gap in the
        // column.
        if (!text)
            continue;
        text->setTouchable(false);
        // The house's tight leading suits titles; lines this small would run into each other.
        text->setLeading(-adapt(TEXT_SIZE) * 0.6);
        text->applyWordWrap(adapt(TEXT_BOX_WIDTH), adapt(TEXT_BOX_HEIGHT));
        text->setPosition((_dWidth - adapt(TEXT_BOX_WIDTH)) / 2, y);
        _panel->addChild(text);
        // Stacked by the lines they hold, not by their boxes.
        const auto lines = text->front() ? text->front()->getTextBounds(_panel.get())
                                         : text->getBounds(_panel.get());
        // Shifts the box so that its measured lines, not its top edge, start at y. With y at 210
        // and the lines measured at 450, the box moves up by 240; the next text then starts below
        // these lines plus TEXT_GAP.
        text->setY(text->y() + (y - lines.y));
        y += lines.height + adapt(TEXT_GAP);
        _texts.push_back(text);
    }

    // The dialog holds the buttons, so a strong pointer in their callbacks would form a cycle and
    // keep it alive.
    const std::weak_ptr<AccountDeletionInfoDialog> weak = weakSelf<AccountDeletionInfoDialog>();
    // Half the distance between the buttons: 560 / 2 + 40 / 2 = 300 units. The two positions lie
    // 600 apart, one button width plus the gap.
    const double half = adapt(BUTTON_WIDTH) / 2 + adapt(BUTTON_GAP) / 2;
    _actionBtn = buttons::LargeButton::create(true, BUTTON_WIDTH, platform::display::Point{0, 0},
                                              _actionLabel, [weak] {
                                                  if (auto self = weak.lock())
                                                      self->answer(self->actionButtonClicked);
                                              });
    _actionBtn->setPosition(_dWidth / 2.0 - half, adapt(BUTTONS_Y));
    _panel->addChild(_actionBtn);
    _cancelBtn = buttons::LargeButton::create(
        false, BUTTON_WIDTH, platform::display::Point{0, 0}, getText("account_deletion_btn_cancel"),
        [weak] {
            if (auto self = weak.lock())
                self->answer(self->cancelButtonClicked);
        },
        true);
    _cancelBtn->setPosition(_dWidth / 2.0 + half, adapt(BUTTONS_Y));
    _panel->addChild(_cancelBtn);
    tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(_actionBtn));
    tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(_cancelBtn));

    if (_needClose)
        createCloseButton();
    // No slide-in: the window answers from its first frame.
    _isResponsive = true;
}

void AccountDeletionInfoDialog::onClose() {
    answer(cancelButtonClicked);
}

// The flag falls before the dispatch, so a second answer, even one raised from inside a listener,
// stops at the first test.
void AccountDeletionInfoDialog::answer(
    const std::shared_ptr<orrinFramework::util::EventSender>& event) {
    if (!_isResponsive || isDisposed)
        return;
    _isResponsive = false;
    playSound(sound::assets::ClickS);
    for (auto* button : {&_actionBtn, &_cancelBtn, &_closeBtn})
        if (*button)
            (*button)->removeListener();
    event->dispatch();
    // A listener may have destroyed the dialog during the dispatch; onRemove() must not run after
    // that.
    if (isDisposed)
        return;
    onRemove();
}

void AccountDeletionInfoDialog::destroy() {
    if (isDisposed)
        return;
    actionButtonClicked->destroy();
    cancelButtonClicked->destroy();
    for (auto* button : {&_actionBtn, &_cancelBtn})
        if (*button)
            (*button)->destroy();
    _actionBtn.reset();
    _cancelBtn.reset();
    _texts.clear();
    ZentropeDialog::destroy();
}

}  // namespace project::common::accountDeletion::dialogs
