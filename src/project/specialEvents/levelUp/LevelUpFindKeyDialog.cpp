/*
 * Asks the player to find the key while its remaining time runs down beside a glowing chest.
 * Building reads that time once and starts the timer with it; the entrance and the exit then move
 * the same parts in and out. The timer can only ask for a close: the outcome is settled in
 * onRemove, where the controller checks the key's time afresh. The flag _decided keeps that report
 * to a single one, whichever way the dialog ends.
 */
#include "project/specialEvents/levelUp/LevelUpFindKeyDialog.h"

#include "orrinFramework/display/Free.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/tween/Transitions.h"
#include "project/buttons/LargeButton.h"
#include "project/specialEvents/general/TimerElement.h"
#include "project/specialEvents/levelUp/LevelUpData.h"
#include "project/specialEvents/levelUp/LevelUpEventController.h"
#include "project/util/ImageUtil.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/Movie.h"

namespace project::specialEvents::levelUp {

using orrinFramework::motion::MainJuggler;

namespace {
// Places in the panel (design units).
constexpr double CHEST_Y = 560;
constexpr double KEY_HOLDER_Y = 930;
// Counted from the holder's own origin, which stands on the panel's middle, so a negative value
// puts the key to the left.
constexpr double KEY_X = -260;
constexpr double KEY_SCALE = 0.66;
constexpr double TEXT1_Y = 1040;
constexpr double TEXT2_Y = 1140;
constexpr double BUTTON_Y = 1320;
constexpr int BUTTON_WIDTH = 600;
// Extra drop on long screens, scaled by _longDevicesMultiplier: at 0.5 the first line goes from
// 1040 to 1080 and the button from 1320 to 1390.
constexpr double TALL_TEXT_DOWN = 80;
constexpr double TALL_BUTTON_DOWN = 140;
// Used for the way in and the way out, so the texts leave to the place they came from.
constexpr double FROM_BELOW = 200;
constexpr double KEY_HOLDER_DELAY = 0.2;
constexpr double FADE_TIME = 0.4;
}  // namespace

void LevelUpFindKeyDialog::onResourcesLoaded() {
    LevelUpBaseDialog::onResourcesLoaded();
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
    const auto e = event();
    // No state record counts as no time left.
    _timeForKeyEnd = e ? e->getTimeTillKeyEnd() : 0;
    if (_timeForKeyEnd <= 0) {
        // Out of time already: nothing shows, the loss is told and the queue waits 1.2 s.
        onRemove();
        return;
    }
    createBlackBack();
    createPanel();

    const auto& lib = libraryDefault();
    const double cx = _dWidth / 2.0;
    const auto [glow, chest] = addGlowingChest("effect_blue", CHEST_Y, CHEST_GLOW_SCALE);
    _glow = glow;
    _chest = chest;

    // The bar, the timer and the key hang on this one sprite, so a single scale tween grows or
    // shrinks them together.
    _keyHolder = platform::display::Sprite::create();
    _keyHolder->setPosition(cx, adapt(KEY_HOLDER_Y));
    _panel->addChild(_keyHolder);
    if (lib && lib->containsStaticMovie("key_time_line_orange")) {
        _timeBar = lib->createDisplayObject("key_time_line_orange");
        _timeBar->alignPivot();
        _keyHolder->addChild(_timeBar);
    }
    _timer = general::TimerElement::create(TIMER_MAX_WIDTH, TIMER_FONT_SIZE, TIMER_COLOR);
    _keyHolder->addChild(_timer->content);
    _timer->StartTimer(_timeForKeyEnd);
    // The dialog owns the timer and the timer's event keeps the listener; a strong pointer in it
    // would close a ring and keep the dialog alive.
    const std::weak_ptr<LevelUpFindKeyDialog> weak = weakSelf<LevelUpFindKeyDialog>();
    _timer->TimerExpiredEvent->addListener([weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onTimerEnd();
    });
    _key = util::ImageUtil::createLoopPlayMovie("key_animation2", lib);
    if (_key) {
        _key->setScale(KEY_SCALE);
        _key->setX(adapt(KEY_X));
        _keyHolder->addChild(_key);
        MainJuggler::get().add(_key);
    }

    const double f = _longDevicesMultiplier;
    _text1 = addLine("level_up_info_search_key_1", TEXT1_Y + TALL_TEXT_DOWN * f);
    _text2 = addLine("level_up_info_search_key_2", TEXT2_Y + TALL_TEXT_DOWN * f);
    _button = addCloseButton("level_up_info_search_key_btn", BUTTON_WIDTH,
                             BUTTON_Y + TALL_BUTTON_DOWN * f);
    finishBuilding();
}

void LevelUpFindKeyDialog::tweenDialog() {
    // Nothing was built, so there is nothing to bring in; the dialog stays unresponsive.
    if (!_panel) {
        _isResponsive = false;
        return;
    }
    const double from = belowStageY(adapt(FROM_BELOW));
    enterWithChest(_glow, _chest, _button, from);
    growIn(_keyHolder, 1, KEY_HOLDER_DELAY);
    slideIn(_text1, from);
    slideIn(_text2, from);
}

// An end that falls in the entrance is not made up for later here: the dialog stays until the
// button closes it, and the controller then finds the time gone.
void LevelUpFindKeyDialog::onTimerEnd() {
    // Only while it can be closed; during the entrance or the exit the button decides.
    if (_isResponsive)
        onClose();
}

void LevelUpFindKeyDialog::tweenPanelOut() {
    // Switched off first, so a countdown that ends during the exit does not start a second close.
    _isResponsive = false;
    if (!_panel) {
        onRemove();
        return;
    }
    const double to = belowStageY(adapt(FROM_BELOW));
    slideOut(_text1, to);
    slideOut(_text2, to);
    slideOut(_button, to);
    auto& clock = MainJuggler::get();
    for (const auto& m : {_glow, _chest})
        if (m) {
            // Tweens left from the entrance would pull against the fade.
            clock.removeTweens(m);
            clock.tween(m, FADE_TIME, {{"alpha", 0.0}});
        }
    const std::weak_ptr<LevelUpFindKeyDialog> weak = weakSelf<LevelUpFindKeyDialog>();
    // The removal hangs on the holder's shrinking alone; the slides and fades beside it report
    // nothing.
    shrinkOut(_keyHolder, true, [weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onRemove();
    });
}

void LevelUpFindKeyDialog::onRemove() {
    if (_decided)
        return;
    // Set before the controller is called, so a call that comes back here meanwhile ends at once.
    // A second report could move the state again or ask for another key-gone dialog.
    _decided = true;
    // Taken now, at the end of the exit: time that ran out during it counts.
    if (const auto c = controller())
        c->keyFindDialogShowed();
    removeLater();
}

void LevelUpFindKeyDialog::destroy() {
    if (isDisposed)
        return;
    // Stopped while the parts still exist, so no tween goes on moving a freed one.
    stopTweens({_text1, _text2, _button, _keyHolder, _glow, _chest});
    if (_timer) {
        _timer->TimerExpiredEvent->removeAllListeners();
        _timer->destroy();
        _timer.reset();
    }
    if (_button) {
        _button->destroy();
        _button.reset();
    }
    _text1 = orrinFramework::display::free(_text1);
    _text2 = orrinFramework::display::free(_text2);
    // The holder's children are freed before the holder itself.
    _timeBar = orrinFramework::display::free(_timeBar);
    _key = orrinFramework::display::free(_key);
    _glow = orrinFramework::display::free(_glow);
    _chest = orrinFramework::display::free(_chest);
    _keyHolder = orrinFramework::display::free(_keyHolder);
    LevelUpBaseDialog::destroy();
}

}  // namespace project::specialEvents::levelUp
