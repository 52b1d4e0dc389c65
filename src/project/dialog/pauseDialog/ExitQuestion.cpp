/*
 * Builds a yes and a no button and lets just one answer through. Both touches run into answer,
 * which checks takesAnswer, marks the question answered, clicks and calls the chosen handler. The
 * caller places the buttons in its own panel and calls destroy when done.
 */
#include "project/dialog/pauseDialog/ExitQuestion.h"

#include "orrinFramework/util/DeviceAdapt.h"
#include "project/abstract/Controller.h"
#include "project/app/Application.h"
#include "project/buttons/LargeButton.h"
#include "project/sound/SoundAssets.h"
#include "project/sound/SoundManager.h"

namespace project::dialog::pauseDialog {

namespace {
void click() {
    if (const auto& sounds = app::Application::instance().snd)
        sounds->playSound(sound::assets::ClickS);
}
}  // namespace

std::shared_ptr<ExitQuestion> ExitQuestion::create(
    Answers answers, double width, double y,
    const std::function<void(buttons::LargeButton&, double)>& centre) {
    auto question = std::make_shared<ExitQuestion>(std::move(answers));
    // The question owns the buttons, so their callbacks hold it weakly to avoid a cycle.
    const std::weak_ptr<ExitQuestion> weak = question;
    const double spread = orrinFramework::util::DeviceAdapt::adaptSize(BUTTON_SPREAD);
    const auto make = [&](bool bright, double x, const char* caption, void (ExitQuestion::*act)()) {
        auto b = buttons::LargeButton::create(bright, BUTTON_WIDTH, platform::display::Point{x, y},
                                              abstract::Controller::getText(caption), [weak, act] {
                                                  if (auto self = weak.lock())
                                                      ((*self).*act)();
                                              });
        if (centre)
            centre(*b, x);
        return b;
    };
    // For a panel 1000 wide and a spread of 200 after adapting, yes is centred on 300 and no on
    // 700.
    question->_yesBtn = make(false, width / 2 - spread, "yes", &ExitQuestion::onYesTouched);
    question->_noBtn = make(true, width / 2 + spread, "no", &ExitQuestion::onNoTouched);
    return question;
}

ExitQuestion::ExitQuestion(Answers answers) : _answers(std::move(answers)) {}

bool ExitQuestion::takesAnswer() const {
    return !_destroyed && !_answered && (!_answers.canAnswer || _answers.canAnswer());
}

// The leaving handler may end this question's dialog: the handler is copied before it runs.
void ExitQuestion::onYesTouched() {
    answer(_answers.leave);
}

void ExitQuestion::onNoTouched() {
    answer(_answers.close);
}

void ExitQuestion::answer(std::function<void()> then) {
    // A refused touch does not count as the answer, so a later one can still get through.
    if (!takesAnswer())
        return;
    // Set before the handler runs, so a touch it causes is ignored.
    _answered = true;
    click();
    if (then)
        then();
}

void ExitQuestion::destroy() {
    if (_destroyed)
        return;
    _destroyed = true;
    // Dropping the handlers also frees whatever they captured.
    _answers = {};
    for (auto* b : {&_yesBtn, &_noBtn})
        if (*b) {
            (*b)->destroy();
            b->reset();
        }
}

}  // namespace project::dialog::pauseDialog
