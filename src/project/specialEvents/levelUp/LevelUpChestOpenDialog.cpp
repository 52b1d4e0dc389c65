/*
 * Plays the opening of the chest and hands over its gift. onResourcesLoaded() builds the panel, a
 * stage-sized invisible button and the bonus animator; step() then sways chest and key until the
 * tap. open() moves the key in, onKeyInPlace() swaps the idle movies for the opening one, and its
 * "open" label is reported to the controller. From there the manager's state leads: one state
 * starts the boosters' flight, whose end is reported after a delay, and a later one removes the
 * dialog.
 */
#include "project/specialEvents/levelUp/LevelUpChestOpenDialog.h"

#include <cmath>
#include <numbers>

#include "Main.h"
#include "orrinFramework/display/Free.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/core/Clock.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/Transitions.h"
#include "project/app/Application.h"
#include "project/buttons/TouchButton.h"
#include "project/dialog/bonusAnimator/BonusAnimator.h"
#include "project/sound/SoundAssets.h"
#include "project/sound/SoundManager.h"
#include "project/specialEvents/levelUp/LevelUpData.h"
#include "project/specialEvents/levelUp/LevelUpEventController.h"
#include "project/specialEvents/levelUp/LevelUpManager.h"
#include "project/util/ImageUtil.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/Movie.h"

namespace project::specialEvents::levelUp {

using dialog::bonusAnimator::BonusAnimator;
using orrinFramework::motion::MainJuggler;
using platform::tween::Transitions;

namespace {
// Places in the panel and the idle group (design units).
constexpr double CHEST_Y = 660;
constexpr double KEY_X = 300;
constexpr double KEY_Y = -40;
constexpr double KEY_FINAL_X = 120;
constexpr double KEY_FINAL_Y = 60;
// Minus 17 degrees in radians, about -0.297.
constexpr double KEY_FINAL_TILT = -17 * std::numbers::pi / 180;
constexpr double DESCR_Y = 150;
constexpr double TAP_Y = 1290;
constexpr double TALL_TEXT_MOVE = 140;
constexpr double GLOW_SCALE = 1.5;
constexpr double FROM_BELOW = 200;
// The tap line under a finger, and the chest's squash at the tap.
constexpr double PRESSED_SCALE = 0.9;
constexpr double PRESS_TIME = 0.26;
constexpr double PRESSED_BRIGHTNESS = -0.2;
constexpr double TO_REST_TIME = 0.2;
constexpr double SQUASH_SCALE = 0.8;
constexpr double SQUASH_TIME = 0.1;
}  // namespace

// 1. Making ---------------------------------------------------------------------------------------
void LevelUpChestOpenDialog::onResourcesLoaded() {
    LevelUpBaseDialog::onResourcesLoaded();
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
    createBlackBack();
    createPanel();

    const auto& lib = libraryDefault();
    const double cx = _dWidth / 2.0;
    auto& clock = MainJuggler::get();
    _backGlow = util::ImageUtil::createLoopPlayMovie("effect", lib);
    if (_backGlow) {
        _backGlow->setPosition(cx, adapt(CHEST_Y));
        _backGlow->setScale(GLOW_SCALE);
        _panel->addChild(_backGlow);
        clock.add(_backGlow);
    }
    // Chest and key share this holder, so the entrance can scale them as one while step() moves
    // each of them inside it.
    _idleHolder = platform::display::Sprite::create();
    _idleHolder->setPosition(cx, adapt(CHEST_Y));
    _panel->addChild(_idleHolder);
    _chestIdle = util::ImageUtil::createLoopPlayMovie("chest_idle1", lib);
    if (_chestIdle) {
        _idleHolder->addChild(_chestIdle);
        clock.add(_chestIdle);
        listenWings(_chestIdle);
    }
    _keyIdle = util::ImageUtil::createLoopPlayMovie("key_animation_idle2", lib);
    if (_keyIdle) {
        _keyIdle->setPosition(adapt(KEY_X), adapt(KEY_Y));
        _keyIdle->setRotation(KEY_TILT);
        _idleHolder->addChild(_keyIdle);
        clock.add(_keyIdle);
    }
    // The rest position around which step() swings the key. It has to be kept apart, because the
    // movie's own y changes with every idle step.
    _keyBaseX = adapt(KEY_X);
    _keyBaseY = adapt(KEY_Y);
    if (lib && lib->containsAnimation("chest_open_animation")) {
        // Made ahead but stopped, hidden and not yet on the clock. It sits on the panel at the
        // chest's place, outside the idle holder, until onKeyInPlace() starts it.
        _chestOpen = lib->createMovie("chest_open_animation");
        _chestOpen->stop();
        _chestOpen->setVisible(false);
        _chestOpen->setPosition(cx, adapt(CHEST_Y));
        _panel->addChild(_chestOpen);
    }

    const double f = _longDevicesMultiplier;
    // On taller screens the two lines move apart: with a factor of 0.5 the description goes from
    // 150 up to 80 and the tap line from 1290 down to 1360.
    _textDescr = addLine("level_up_welcome_chest_is_open", DESCR_Y - TALL_TEXT_MOVE * f);
    _textTapToContinue = addLine("tap_to_continue", TAP_Y + TALL_TEXT_MOVE * f);

    const std::weak_ptr<LevelUpChestOpenDialog> weak = weakSelf<LevelUpChestOpenDialog>();
    // Wraps a method into a callback that holds the dialog weakly. The dialog owns the button and
    // the animator that keep these callbacks, so a strong pointer would be a cycle.
    const auto alive = [weak](void (LevelUpChestOpenDialog::*act)()) {
        return [weak, act] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                ((*self).*act)();
        };
    };
    _bigInvisibleBtn =
        buttons::TouchButton::create("blackBack", "", platform::display::Point{0, 0},
                                     alive(&LevelUpChestOpenDialog::open), app().commonAtlas);
    _bigInvisibleBtn->setWidth(Main::stageWidth);
    _bigInvisibleBtn->setHeight(Main::stageHeight);
    _bigInvisibleBtn->setAlpha(0);
    // Centred on the stage, whatever its pivot.
    const auto bounds = _bigInvisibleBtn->getBounds(content.get());
    _bigInvisibleBtn->setPosition(_bigInvisibleBtn->x() - bounds.x,
                                  _bigInvisibleBtn->y() - bounds.y);
    _bigInvisibleBtn->addTouchCallbacks(alive(&LevelUpChestOpenDialog::onTouchBegan),
                                        alive(&LevelUpChestOpenDialog::onTouchEnded));
    content->addChild(_bigInvisibleBtn);

    adaptDialogSize();
    // The lift comes after adaptDialogSize(), which sets the panel's place, and before
    // tweenDialog(), whose start position for the tap line depends on where the panel lies.
    _panel->setY(_panel->y() - adapt(PANEL_LIFT));
    tweenDialog();

    if (const auto m = manager()) {
        // This listener is bound to the bare this pointer, so destroy() has to remove it; the flag
        // remembers that there is one to remove.
        m->stateChangedEvent->addListener(this, &LevelUpChestOpenDialog::onStateChanged);
        _listensToEvent = true;
    }

    // Both layers are added after the tap button and so lie above it.
    _fakePanelSprite = platform::display::Sprite::create();
    content->addChild(_fakePanelSprite);
    _bonusAnimatorContent = platform::display::Sprite::create();
    content->addChild(_bonusAnimatorContent);
    _bonusAnimator = BonusAnimator::create(_bonusAnimatorContent, _fakePanelSprite);
    _bonusAnimator->setGrantSource(LevelUpManager::GRANT_SOURCE);
    _bonusAnimator->EventBonusesEndFly->addListener(
        alive(&LevelUpChestOpenDialog::onBonusesEndFly));
}

void LevelUpChestOpenDialog::tweenDialog() {
    _isResponsive = false;
    growIn(_backGlow, GLOW_SCALE);
    growIn(_idleHolder, 1);
    if (_textDescr) {
        // Read before slideIn() moves the line. The entrance starts at the mirrored y, so a line
        // resting at 150 comes from -150, and onKeyInPlace() sends it back there.
        _descrY = _textDescr->y();
        slideIn(_textDescr, -_descrY);
    }
    const std::weak_ptr<LevelUpChestOpenDialog> weak = weakSelf<LevelUpChestOpenDialog>();
    if (_textTapToContinue) {
        _tapY = _textTapToContinue->y();
        // The tap line's arrival ends the entrance. If there is no such line, the entrance is
        // ended at once below, since nothing else would do it.
        slideIn(_textTapToContinue, belowStageY(adapt(FROM_BELOW)), [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onDialogShowEnd();
        });
    } else {
        onDialogShowEnd();
    }
}

// 2. Idle motion ----------------------------------------------------------------------------------
void LevelUpChestOpenDialog::step() {
    if (isDisposed)
        return;
    // Once the opening has begun this must stay off, because it writes y and rotation directly and
    // would override the tweens of open().
    if (_isIdleAnim && _chestIdle && _keyIdle) {
        const double t = static_cast<double>(platform::core::Clock::device().nowMs());
        // Milliseconds divided by the period give radians, so a full swing lasts 2π times the
        // constant: a period of 100 would take about 628 ms. The offset stays within plus or minus
        // CHEST_BOB.
        _chestIdle->setY(_chestBaseY + adapt(CHEST_BOB) * std::sin(t / CHEST_BOB_PERIOD));
        _chestIdle->setRotation(CHEST_SWAY * std::sin(t / CHEST_SWAY_PERIOD));
        // The phase shifts the key's time against the chest's, so the two need not swing in step.
        const double k = t + KEY_PHASE;
        _keyIdle->setY(_keyBaseY + adapt(KEY_BOB) * std::sin(k / KEY_BOB_PERIOD));
        _keyIdle->setRotation(KEY_TILT + CHEST_SWAY * std::sin(k / KEY_SWAY_PERIOD));
    }
    LevelUpBaseDialog::step();
}

// 3. The opening ----------------------------------------------------------------------------------
void LevelUpChestOpenDialog::onTouchBegan() {
    // After the opening has begun the line is on its way out, so a new touch must not press it
    // again.
    if (!_textTapToContinue || _opening)
        return;
    MainJuggler::get().tween(_textTapToContinue, PRESS_TIME, {{"scale", PRESSED_SCALE}},
                             {.transition = std::string(Transitions::EASE_OUT_BACK)});
    auto darker = platform::display::ColorMatrixFilter::create();
    darker->adjustBrightness(PRESSED_BRIGHTNESS);
    _textTapToContinue->setFilter(darker);
}

void LevelUpChestOpenDialog::onTouchEnded() {
    // Unlike the press, the release is handled during the opening too, so a line pressed before it
    // still gets its scale and colour back.
    if (!_textTapToContinue)
        return;
    MainJuggler::get().tween(_textTapToContinue, PRESS_TIME, {{"scale", 1.0}},
                             {.transition = std::string(Transitions::EASE_OUT_BACK)});
    _textTapToContinue->setFilter(nullptr);
}

void LevelUpChestOpenDialog::open() {
    // Further taps are ignored, as are calls before the build is complete or after disposal.
    // _opening is never cleared, so a dialog opens once.
    if (_opening || isDisposed || !isBuilt())
        return;
    _opening = true;
    stopWingsSound();
    // The main clock's, so it sounds even when the dialog is gone by then.
    MainJuggler::get().delayCall(
        [] {
            if (const auto& sounds = app::Application::instance().snd)
                sounds->playSound(sound::assets::LUOpenS);
        },
        OPEN_SOUND_DELAY);
    if (const auto c = controller())
        c->chestStartOpen();
    // Checked again because the controller's call may change the state, and the answer to that can
    // be the removal of this dialog.
    if (isDisposed)
        return;
    // Ends the sway before the tweens start; otherwise step() would write over them.
    _isIdleAnim = false;
    auto& clock = MainJuggler::get();
    const std::weak_ptr<LevelUpChestOpenDialog> weak = weakSelf<LevelUpChestOpenDialog>();
    if (_chestIdle) {
        clock.removeTweens(_chestIdle);
        // Two tweens share the chest: this one brings it to rest in 0.2 s, while the other
        // squashes it to 0.8 in 0.1 s and returns it to 1 in another 0.1 s, so both finish at
        // about the same time.
        clock.tween(_chestIdle, TO_REST_TIME,
                    {{"x", _chestBaseX}, {"y", _chestBaseY}, {"rotation", 0.0}},
                    {.transition = std::string(Transitions::EASE_OUT)});
        // Held weakly, so the callback does not keep the movie alive and the second half of the
        // squash is skipped if the movie has gone.
        const std::weak_ptr<zentrope::display::Movie> chest = _chestIdle;
        clock.tween(_chestIdle, SQUASH_TIME, {{"scale", SQUASH_SCALE}}, {.onComplete = [chest] {
                        auto c = chest.lock();
                        if (!c)
                            return;
                        // The idle loop is frozen on its first frame.
                        c->goTo(0);
                        c->stop();
                        MainJuggler::get().tween(c, SQUASH_TIME, {{"scale", 1.0}});
                    }});
    }
    if (_keyIdle) {
        clock.removeTweens(_keyIdle);
        // The key's arrival carries the sequence on. Without a key the next step follows at once,
        // so the opening cannot stall on a missing movie.
        clock.tween(
            _keyIdle, TO_REST_TIME,
            {{"x", adapt(KEY_FINAL_X)}, {"y", adapt(KEY_FINAL_Y)}, {"rotation", KEY_FINAL_TILT}},
            {.transition = std::string(Transitions::EASE_OUT), .onComplete = [weak] {
                 if (auto self = weak.lock(); self && !self->isDisposed)
                     self->onKeyInPlace();
             }});
    } else {
        onKeyInPlace();
    }
}

void LevelUpChestOpenDialog::onKeyInPlace() {
    // No tap is needed from here on. The pointer is cleared so that destroy() does not destroy the
    // button a second time.
    if (_bigInvisibleBtn) {
        _bigInvisibleBtn->removeFromParent();
        _bigInvisibleBtn->destroy();
        _bigInvisibleBtn.reset();
    }
    if (_textDescr)
        slideOut(_textDescr, -_descrY);
    if (_textTapToContinue) {
        _textTapToContinue->setFilter(nullptr);
        slideOut(_textTapToContinue, belowStageY(adapt(FROM_BELOW)));
    }
    auto& clock = MainJuggler::get();
    for (const auto& m : {_chestIdle, _keyIdle})
        if (m) {
            // The chest's return from the squash may still be running here, most clearly when
            // there was no key to wait for.
            clock.removeTweens(m);
            m->stop();
            m->setVisible(false);
        }
    // With no opening movie there is no label to wait for, so it is reported by hand and the gift
    // is still given.
    if (!_chestOpen) {
        onOpenLabel("open");
        return;
    }
    const std::weak_ptr<LevelUpChestOpenDialog> weak = weakSelf<LevelUpChestOpenDialog>();
    // Attached before playback starts, so that a label near the beginning is not missed.
    _chestOpen->labelPassed()->addListener(
        [weak](const orrinFramework::util::EventSender::Sender&,
               const orrinFramework::util::EventSender::Argument& a) {
            auto self = weak.lock();
            if (!self || self->isDisposed)
                return;
            // The pointer form of any_cast gives null for another type instead of throwing, so an
            // argument that is not a string is ignored.
            if (const auto* label = std::any_cast<std::string>(&a))
                self->onOpenLabel(*label);
        });
    _chestOpen->setVisible(true);
    _chestOpen->goTo(0);
    _chestOpen->playOnce();
    clock.add(_chestOpen);
}

void LevelUpChestOpenDialog::onOpenLabel(const std::string& label) {
    if (label != "open")
        return;
    // With the listeners gone, a further "open" label is not reported again.
    if (const auto labels = _chestOpen ? _chestOpen->labelPassed() : nullptr)
        labels->removeAllListeners();
    // The backdrop and the glow start to go before the controller is told, because its state
    // change may start the gift within that same call.
    removeBlackBack();
    shrinkOut(_backGlow);
    if (const auto c = controller())
        c->chestReadyGaveBoosters();
}

// 4. The gift -------------------------------------------------------------------------------------
void LevelUpChestOpenDialog::onStateChanged() {
    if (isDisposed)
        return;
    const auto m = manager();
    // Without a manager the state counts as none and neither branch runs.
    const auto s = m ? m->chestState() : LevelUpData::STATE_NONE;
    // The gift needs this dialog's own tap and is given once, however often the state is
    // announced.
    if (s == LevelUpData::STATE_CHEST_READY_GAVE_BOOSTERS && _opening && !_giftGiven)
        giveGift();
    else if (s == LevelUpData::STATE_GIFT_TOOK)
        removeNow();
}

void LevelUpChestOpenDialog::giveGift() {
    // Set before the controller is called, so a state change announced during startTakeGift()
    // cannot start a second gift.
    _giftGiven = true;
    const auto c = controller();
    auto gifts = c ? c->startTakeGift() : std::vector<project::data::GiftBoosterData>{};
    if (isDisposed)
        return;
    if (gifts.empty()) {
        // Nothing to fly: the gift counts as taken as it would after a flight.
        tookLater();
        return;
    }
    const auto& layouts = BonusAnimator::REWARD_ELEMENTS_POSITIONS;
    // Row n - 1 holds the places for n gifts, so three gifts use layouts[2]. The empty case has
    // already returned, so the index cannot wrap below zero. With more gifts than rows, the start
    // positions stay as the controller gave them.
    if (gifts.size() <= layouts.size()) {
        const auto& row = layouts[gifts.size() - 1];
        for (std::size_t i = 0; i < gifts.size(); ++i) {
            gifts[i].startPosX = row[i].x;
            gifts[i].startPosY = row[i].y;
        }
    }
    // Has to follow the loop, so that it works on the positions just written.
    BonusAnimator::adaptBonusesPositions(gifts);
    _bonusAnimator->onSelectedPanel();
    _bonusAnimator->showBoosters();
    _bonusAnimator->startBoostersAnimation(
        std::move(gifts), platform::display::Point{Main::stageWidth / 2, Main::stageHeight / 2});
}

void LevelUpChestOpenDialog::onBonusesEndFly() {
    if (_bonusAnimator)
        _bonusAnimator->hideBoosters();
    tookLater();
}

void LevelUpChestOpenDialog::tookLater() {
    // The handle stays set after the call has fired, so one dialog schedules a single report,
    // whether the gifts flew or there were none.
    if (_took)
        return;
    const std::weak_ptr<LevelUpChestOpenDialog> weak = weakSelf<LevelUpChestOpenDialog>();
    _took = MainJuggler::get().delayCall(
        [weak] {
            auto self = weak.lock();
            if (!self || self->isDisposed)
                return;
            // The dialog does not close itself here; it goes when onStateChanged() sees
            // STATE_GIFT_TOOK.
            if (const auto c = controller())
                c->boostersTook();
        },
        TOOK_DELAY);
}

// 5. Teardown -------------------------------------------------------------------------------------
void LevelUpChestOpenDialog::destroy() {
    if (isDisposed)
        return;
    if (_listensToEvent)
        if (const auto m = manager())
            m->stateChangedEvent->removeListener(this, &LevelUpChestOpenDialog::onStateChanged);
    _listensToEvent = false;
    if (_took) {
        // Teardown uses shared() and tests the result, so a missing clock is tolerated here.
        if (const auto clock = MainJuggler::shared())
            clock->remove(_took.get());
        _took.reset();
    }
    // Tweens are stopped while their targets still exist, before anything below is freed.
    stopTweens(
        {_backGlow, _idleHolder, _chestIdle, _chestOpen, _keyIdle, _textDescr, _textTapToContinue});
    if (_bonusAnimator) {
        // The listener goes before the animator, so that destroying it cannot report the end of a
        // flight to a dialog being torn down.
        _bonusAnimator->EventBonusesEndFly->removeAllListeners();
        _bonusAnimator->destroy();
        _bonusAnimator.reset();
    }
    if (const auto labels = _chestOpen ? _chestOpen->labelPassed() : nullptr)
        labels->removeAllListeners();
    if (_bigInvisibleBtn) {
        _bigInvisibleBtn->destroy();
        _bigInvisibleBtn.reset();
    }
    // The chest and the key are freed before the holder that contains them, and the bonus layers
    // after the animator that used them. The base's teardown comes last, once nothing here needs
    // the panel any more.
    _textDescr = orrinFramework::display::free(_textDescr);
    _textTapToContinue = orrinFramework::display::free(_textTapToContinue);
    _chestIdle = orrinFramework::display::free(_chestIdle);
    _keyIdle = orrinFramework::display::free(_keyIdle);
    _chestOpen = orrinFramework::display::free(_chestOpen);
    _backGlow = orrinFramework::display::free(_backGlow);
    _idleHolder = orrinFramework::display::free(_idleHolder);
    _fakePanelSprite = orrinFramework::display::free(_fakePanelSprite);
    _bonusAnimatorContent = orrinFramework::display::free(_bonusAnimatorContent);
    LevelUpBaseDialog::destroy();
}

}  // namespace project::specialEvents::levelUp
