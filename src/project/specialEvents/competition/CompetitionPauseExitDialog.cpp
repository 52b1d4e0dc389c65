#include "project/specialEvents/competition/CompetitionPauseExitDialog.h"

#include "platform/display/Sprite.h"
#include "project/buttons/LargeButton.h"
#include "project/sound/SoundAssets.h"

namespace project::specialEvents::competition {

namespace {
constexpr int TEXT_HEIGHT = 280;
constexpr int BUTTON_WIDTH = 294;
constexpr int BUTTON_Y = 540;
constexpr int BUTTON_SPREAD = 200;
}  // namespace

CompetitionPauseExitDialog::CompetitionPauseExitDialog(std::function<void()> goToLevelScreenHandler)
    : _handler(std::move(goToLevelScreenHandler)) {
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
}

void CompetitionPauseExitDialog::create() {
    createExitWarning(TEXT_HEIGHT);
    const std::weak_ptr<CompetitionPauseExitDialog> weak = weakSelf<CompetitionPauseExitDialog>();
    _yesBtn = buttons::LargeButton::create(
        false, BUTTON_WIDTH,
        platform::display::Point{_dWidth / 2.0 - adapt(BUTTON_SPREAD), adapt(BUTTON_Y)},
        getText("yes"), [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onYesTouched();
        });
    _noBtn = buttons::LargeButton::create(
        true, BUTTON_WIDTH,
        platform::display::Point{_dWidth / 2.0 + adapt(BUTTON_SPREAD), adapt(BUTTON_Y)},
        getText("no"), [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onNoTouched();
        });
    centreOn(*_yesBtn, _dWidth / 2.0 - adapt(BUTTON_SPREAD));
    centreOn(*_noBtn, _dWidth / 2.0 + adapt(BUTTON_SPREAD));
    for (const auto& b : {_yesBtn, _noBtn}) {
        _panel->addChild(b);
        tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(b));
    }
    tweenDialog();
}

void CompetitionPauseExitDialog::onYesTouched() {
    if (_answered || !_isResponsive)
        return;
    _answered = true;
    playSound(sound::assets::ClickS);
    // The dialog stays until the screen changes.
    if (_handler)
        _handler();
}

void CompetitionPauseExitDialog::onNoTouched() {
    if (_answered || !_isResponsive)
        return;
    _answered = true;
    playSound(sound::assets::ClickS);
    startDestroy();
}

void CompetitionPauseExitDialog::destroy() {
    if (isDisposed)
        return;
    _handler = nullptr;
    for (auto* b : {&_yesBtn, &_noBtn})
        if (*b) {
            (*b)->destroy();
            b->reset();
        }
    CompetitionDialogCommonsBase::destroy();
}

}  // namespace project::specialEvents::competition
