/*
 * Builds the welcome panel with a glowing chest, a title and a closing button, and runs its
 * entrance and exit. Once the resources are loaded the parts are created and kept as members,
 * which the tweens then move. The exit ends in the chest's shrink callback, which calls
 * onRemove(); that tells the event controller and schedules the removal. destroy() may cut this
 * short at any point, so the callback checks that the dialog is still alive.
 */
#include "project/specialEvents/levelUp/LevelUpWelcomeDialog.h"

#include "orrinFramework/display/Free.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/buttons/LargeButton.h"
#include "project/specialEvents/levelUp/LevelUpEventController.h"
#include "project/util/ImageUtil.h"
#include "zentrope/display/Movie.h"

namespace project::specialEvents::levelUp {

using orrinFramework::motion::MainJuggler;

namespace {
// Places in the panel (design units).
constexpr double CHEST_Y = 660;
constexpr double TITLE_Y = 150;
constexpr double BUTTON_Y = 1290;
constexpr int BUTTON_WIDTH = 880;
constexpr double TALL_TITLE_UP = 140;
constexpr double TALL_BUTTON_DOWN = 140;
constexpr double BUTTON_FROM_BELOW = 200;
}  // namespace

void LevelUpWelcomeDialog::onResourcesLoaded() {
    LevelUpBaseDialog::onResourcesLoaded();
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
    createBlackBack();
    createPanel();

    const auto [glow, chest] = addGlowingChest("effect", CHEST_Y, CHEST_GLOW_SCALE);
    _glow = glow;
    _chest = chest;

    // The long-device multiplier moves title and button apart: at 0.5 the title goes from 150 to
    // 80 and the button from 1290 to 1360.
    _title = addLine("level_up_welcome_text", TITLE_Y - TALL_TITLE_UP * _longDevicesMultiplier);
    _button = addCloseButton("level_up_welcome_btn", BUTTON_WIDTH,
                             BUTTON_Y + TALL_BUTTON_DOWN * _longDevicesMultiplier);
    finishBuilding();
}

void LevelUpWelcomeDialog::tweenDialog() {
    if (_title) {
        // The resting place is remembered because the exit uses the same offset, -_titleY, to send
        // the title back.
        _titleY = _title->y();
        slideIn(_title, -_titleY);
    }
    _buttonY = _button->y();
    enterWithChest(_glow, _chest, _button, belowStageY(adapt(BUTTON_FROM_BELOW)));
}

void LevelUpWelcomeDialog::tweenPanelOut() {
    _isResponsive = false;
    if (_title)
        slideOut(_title, -_titleY);
    if (_button)
        slideOut(_button, belowStageY(adapt(BUTTON_FROM_BELOW)));
    shrinkOut(_glow);
    const std::weak_ptr<LevelUpWelcomeDialog> weak = weakSelf<LevelUpWelcomeDialog>();
    // The chest's shrink is the one that carries the end of the exit. The weak pointer keeps a
    // pending tween from prolonging the dialog's life.
    shrinkOut(_chest, false, [weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onRemove();
    });
}

void LevelUpWelcomeDialog::onRemove() {
    // A second call while the removal is pending must not report the welcome again.
    if (isRemovalPending())
        return;
    if (const auto c = controller())
        c->welcomeDialogShowed();
    removeLater();
}

void LevelUpWelcomeDialog::destroy() {
    if (isDisposed)
        return;
    // Tweens are stopped while the members still point at their targets; after the resets below
    // there would be nothing left to name them by.
    stopTweens({_title, _button, _glow, _chest});
    if (_button) {
        _button->destroy();
        _button.reset();
    }
    _title = orrinFramework::display::free(_title);
    _glow = orrinFramework::display::free(_glow);
    _chest = orrinFramework::display::free(_chest);
    LevelUpBaseDialog::destroy();
}

}  // namespace project::specialEvents::levelUp
