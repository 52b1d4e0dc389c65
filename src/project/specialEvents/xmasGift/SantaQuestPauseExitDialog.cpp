/*
 * Shows the leave question on its own panel and leaves the answering to an ExitQuestion, which
 * owns the two buttons' logic and calls back into this dialog. The "yes" path runs the handler
 * given to the constructor and the "no" path starts closing. onYesTouched and onNoTouched pass on
 * to the same question object, so they work only between build() and destroy().
 */
#include "project/specialEvents/xmasGift/SantaQuestPauseExitDialog.h"

#include "platform/display/Sprite.h"
#include "project/buttons/LargeButton.h"

namespace project::specialEvents::xmasGift {

namespace {
constexpr int TEXT_Y = 130;
constexpr int TEXT_HEIGHT = 240;
constexpr int TEXT_WIDTH = 768;
constexpr int BUTTON_Y = 500;
}  // namespace

SantaQuestPauseExitDialog::SantaQuestPauseExitDialog(std::function<void()> goToLevelScreenHandler)
    : _handler(std::move(goToLevelScreenHandler)) {}

void SantaQuestPauseExitDialog::build() {
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
    createBlackBack();
    createZentropeDialog("BgIventPopUpMC");
    addWrappedText("exit_event_level", TEXT_Y, TEXT_WIDTH, TEXT_HEIGHT);
    const std::weak_ptr<SantaQuestPauseExitDialog> weak = weakSelf<SantaQuestPauseExitDialog>();
    using dialog::pauseDialog::ExitQuestion;
    _question = ExitQuestion::create(
        {.leave =
             [weak] {
                 // Only the handler is called, with no closing here; without a handler, "yes" does
                 // nothing in this dialog.
                 if (auto self = weak.lock(); self && !self->isDisposed && self->_handler)
                     self->_handler();
             },
         .close =
             [weak] {
                 if (auto self = weak.lock(); self && !self->isDisposed)
                     self->startDestroy();
             },
         .canAnswer = nullptr},
        _dWidth, adapt(BUTTON_Y), [](buttons::LargeButton& b, double x) { b.setX(x); });
    for (const auto& b : {_question->yesButton(), _question->noButton()}) {
        _panel->addChild(b);
        tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(b));
    }
    tweenDialog();
}

std::shared_ptr<buttons::LargeButton> SantaQuestPauseExitDialog::yesButton() const {
    // Null before build() and after destroy(), so callers must check the result.
    return _question ? _question->yesButton() : nullptr;
}

std::shared_ptr<buttons::LargeButton> SantaQuestPauseExitDialog::noButton() const {
    return _question ? _question->noButton() : nullptr;
}

// (The question is held through the answer: leaving may destroy this dialog meanwhile.)
void SantaQuestPauseExitDialog::onYesTouched() {
    if (const auto question = _question; question && !isDisposed)
        question->onYesTouched();
}

void SantaQuestPauseExitDialog::onNoTouched() {
    if (const auto question = _question; question && !isDisposed)
        question->onNoTouched();
}

void SantaQuestPauseExitDialog::destroy() {
    if (isDisposed)
        return;
    // Dropped first, so whatever the handler captured is released even if something still holds
    // this dialog, and a late "yes" finds nothing to call.
    _handler = nullptr;
    if (_question) {
        _question->destroy();
        _question.reset();
    }
    BaseSantaEventDialog::destroy();
}

}  // namespace project::specialEvents::xmasGift
