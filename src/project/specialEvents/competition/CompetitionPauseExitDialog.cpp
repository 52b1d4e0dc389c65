/*
 * Shows a warning with a yes and a no button and leaves the answering to an ExitQuestion. create()
 * gives the question three callbacks: one runs the stored handler, one starts this dialog's
 * closing, and one allows an answer only while the dialog is responsive. Taps made through
 * onYesTouched() and onNoTouched() go to the same question, so they follow the same path.
 */
#include "project/specialEvents/competition/CompetitionPauseExitDialog.h"

#include "platform/display/Sprite.h"
#include "project/buttons/LargeButton.h"

namespace project::specialEvents::competition {

namespace {
constexpr int TEXT_HEIGHT = 280;
constexpr int BUTTON_Y = 540;
}  // namespace

CompetitionPauseExitDialog::CompetitionPauseExitDialog(std::function<void()> goToLevelScreenHandler)
    : _handler(std::move(goToLevelScreenHandler)) {
    // The size is fixed here because create() passes the width on to lay out the two buttons.
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
}

void CompetitionPauseExitDialog::create() {
    createExitWarning(TEXT_HEIGHT);
    // The dialog owns the question and the question keeps these callbacks, so a strong pointer
    // would form a cycle. The pointer returned by live() holds the dialog for the length of one
    // callback, and is null once the dialog is disposed.
    const std::weak_ptr<CompetitionPauseExitDialog> weak = weakSelf<CompetitionPauseExitDialog>();
    const auto live = [weak] {
        auto self = weak.lock();
        return self && !self->isDisposed ? self : nullptr;
    };
    using dialog::pauseDialog::ExitQuestion;
    _question = ExitQuestion::create({.leave =
                                          [live] {
                                              if (auto self = live(); self && self->_handler)
                                                  self->_handler();
                                          },
                                      .close =
                                          [live] {
                                              if (auto self = live())
                                                  self->startDestroy();
                                          },
                                      .canAnswer =
                                          [live] {
                                              const auto self = live();
                                              return self && self->_isResponsive;
                                          }},
                                     _dWidth, adapt(BUTTON_Y),
                                     [](buttons::LargeButton& b, double x) { centreOn(b, x); });
    // The question builds the buttons, but this dialog puts them on its panel, before the opening
    // tween starts below.
    for (const auto& b : {_question->yesButton(), _question->noButton()}) {
        _panel->addChild(b);
        tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(b));
    }
    tweenDialog();
}

// Null before create() and after destroy(), as is noButton().
std::shared_ptr<buttons::TouchButton> CompetitionPauseExitDialog::yesButton() const {
    return _question ? _question->yesButton() : nullptr;
}

std::shared_ptr<buttons::TouchButton> CompetitionPauseExitDialog::noButton() const {
    return _question ? _question->noButton() : nullptr;
}

// (The question is held through the answer: leaving may destroy this dialog meanwhile.)
void CompetitionPauseExitDialog::onYesTouched() {
    if (const auto question = _question)
        question->onYesTouched();
}

void CompetitionPauseExitDialog::onNoTouched() {
    if (const auto question = _question)
        question->onNoTouched();
}

void CompetitionPauseExitDialog::destroy() {
    if (isDisposed)
        return;
    // Clearing the handler releases what it captured, even if someone still holds the disposed
    // dialog.
    _handler = nullptr;
    if (_question) {
        _question->destroy();
        _question.reset();
    }
    CompetitionDialogCommonsBase::destroy();
}

}  // namespace project::specialEvents::competition
