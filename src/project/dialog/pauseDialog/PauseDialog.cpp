/*
 * Lays out the pause window and carries out what its buttons ask. The setting controls change
 * their own values and replace their own display objects; this dialog only hears their events,
 * plays the click and starts the pulse on the new object. The exits share the _pressed flag, which
 * is raised just before the screen changes or the window closes, so a second tap finds it set.
 * Both ways of closing go through stopListening, which detaches the listeners before it destroys
 * the controls.
 */
#include "project/dialog/pauseDialog/PauseDialog.h"

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/managers/AdManager.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/app/Application.h"
#include "project/buttons/FacebookButton.h"
#include "project/buttons/LargeButton.h"
#include "project/buttons/SoundsIndicators.h"
#include "project/buttons/TouchButton.h"
#include "project/cloud/appleSignIn/AppleSignInManager.h"
#include "project/data/AppData.h"
#include "project/dialog/pauseDialog/HintButton.h"
#include "project/dialog/pauseDialog/TimeSideButton.h"
#include "project/location/FailuresDataCalculator.h"
#include "project/location/GameLocation.h"
#include "project/screen/LevelScreen.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/screen/levelPack/LevelPackInitData.h"
#include "project/sound/SoundAssets.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/CompetitionGameplayController.h"
#include "project/specialEvents/competition/CompetitionPauseExitDialog.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "project/specialEvents/xmasGift/SantaQuestPauseExitDialog.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"
#include "project/util/ButtonUtil.h"
#include "project/util/TextUtil.h"

namespace project::dialog::pauseDialog {

using platform::display::DisplayObject;
using platform::display::Point;
namespace snd = sound::assets;

namespace {
// Columns and rows of the window, design units from the panel's top-left corner.
constexpr double LEFT_X = 236;
constexpr double RIGHT_X = 622;
constexpr double SWITCH_LABEL_Y = 236;
constexpr double SWITCH_Y = 300;  // the switches' top edge
constexpr double BUTTON_LABEL_Y = 480;
constexpr double BUTTON_Y = 670;  // the hint and side buttons' centre
constexpr double ROUND_Y = 900;   // the menu, retry and resume buttons' centre
constexpr double FB_Y = 1060;     // the Facebook connect button's centre, on the lower edge
// The distance of the cross-promo image from the left and bottom of the stage, not of the panel.
constexpr double CROSS_PROMO_INSET = 240;
}  // namespace

void PauseDialog::build() {
    // The panel's size in stage units, whole numbers; the Facebook button below is centred with
    // it.
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
    createBlackBack();
    createPanel();
    createDialogNew();
    createDialogTextBg({50, 190}, {WIDTH - 100, 580});
    createTitle(getText("paused"));

    addLabel("music", LEFT_X, SWITCH_LABEL_Y);
    addLabel("sound", RIGHT_X, SWITCH_LABEL_Y);
    addLabel("hints", LEFT_X, BUTTON_LABEL_Y);
    addLabel("time_progress", RIGHT_X, BUTTON_LABEL_Y);

    // The switches take their top-left corner: centre them (round backs of 138) under their
    // labels.
    constexpr double half = 69;
    // The sound switch's point comes first although music is the left column: the left edges are
    // 622 - 69 = 553 for sound and 236 - 69 = 167 for music.
    _sounds = buttons::SoundsIndicators::create(_panel, Point{RIGHT_X - half, SWITCH_Y},
                                                Point{LEFT_X - half, SWITCH_Y});
    for (const auto& b : {_sounds->soundBtn, _sounds->musicBtn})
        if (b)
            tweenLive(std::static_pointer_cast<DisplayObject>(b));
    // The hint and side buttons take design units and adapt the point themselves, so adapting it
    // here as well would scale it twice.
    _hintButton = HintButton::create(_panel, Point{LEFT_X, BUTTON_Y});
    _sideButton = TimeSideButton::create(_panel, Point{RIGHT_X, BUTTON_Y});
    // The builds inside create() were dispatched before there was a listener, so the first buttons
    // get their pulse here; later ones get it through onRebuilt.
    tweenLive(std::static_pointer_cast<DisplayObject>(_hintButton->hintBtn));
    tweenLive(std::static_pointer_cast<DisplayObject>(_sideButton->btn));
    // Heard only after the first builds, so that opening the window plays no click.
    _sounds->soundChangedEvent->addListener(this, &PauseDialog::onSoundChanged);
    _sounds->musicChangedEvent->addListener(this, &PauseDialog::onMusicChanged);
    _hintButton->hintChangedEvent->addListener(this, &PauseDialog::onHintChanged);
    _sideButton->sideChangedEvent->addListener(this, &PauseDialog::onSideChanged);

    const auto& appleSignIn = app().appleSignIn;
    // Missing save data counts as not connected to Facebook, and a missing sign-in manager as not
    // signed in, so the button shows in both cases unless the other account is connected.
    if (!(appData() && appData()->isFacebookConnected) &&
        !(appleSignIn && appleSignIn->isSignedIn())) {
        const std::weak_ptr<PauseDialog> weak = weakSelf<PauseDialog>();
        // This point is given in stage units: _dWidth is already adapted, and only FB_Y still has
        // to be.
        _fbConnectBtn = buttons::FacebookButton::create(
            Point{_dWidth / 2.0, adapt(FB_Y)}, getText("connect"), [weak] {
                if (auto self = weak.lock(); self && !self->isDisposed)
                    self->onFbConnectTouched();
            });
        _panel->addChild(_fbConnectBtn);
        tweenLive(std::static_pointer_cast<DisplayObject>(_fbConnectBtn));
    }

    const auto& data = appData();
    // A gift-quest level has no retry, so its two remaining buttons stand at 280 and 858 - 280 =
    // 578. Otherwise the three stand 240 apart, at 189, 429 and 669.
    const bool giftQuestLevel =
        data && data->santaQuestEventData && data->santaQuestEventData->isSantaQuestLevelLaunched;
    _menuBtn = addRoundButton("menuSign", giftQuestLevel ? 280 : WIDTH / 2.0 - 240, ROUND_Y,
                              &PauseDialog::onMenuTouched);
    // On a gift-quest level _retryBtn stays null, so a user of retryButton() has to check it.
    if (!giftQuestLevel)
        _retryBtn =
            addRoundButton("restartSign", WIDTH / 2.0, ROUND_Y, &PauseDialog::onRetryTouched);
    _resumeBtn = addRoundButton("gamePlay2Btn", giftQuestLevel ? WIDTH - 280 : WIDTH / 2.0 + 240,
                                ROUND_Y, &PauseDialog::onResumeTouched);
    createCloseButton();

    double banner = 0;
    // A banner at the bottom pushes the promo image up by its height, divided by the stage scale:
    // a height of 100 at a scale of 2 takes 50 stage units.
    if (app().ads && app().ads->isBottomAds)
        banner = static_cast<int>(DIZeroroRezor::BANNERAD_HEIGHT / Main::scaleY);
    createCrossPromoImage({adapt(CROSS_PROMO_INSET), Main::stageHeight - adapt(CROSS_PROMO_INSET) -
                                                         banner - Main::iOSBottomOffset()});
}

// Takes design units and a text id. The 360 limit keeps a long translation inside its column, as
// the columns are 622 - 236 = 386 apart.
void PauseDialog::addLabel(const char* id, double x, double y) {
    auto label = util::TextUtil::createTxt(static_cast<int>(x), static_cast<int>(y), getText(id),
                                           util::TextUtil::ZA_DOD_MAIN, 60, "center",
                                           util::TextUtil::WHITE, 360);
    if (label)
        _panel->addChild(label);
}

// Buttons -----------------------------------------------------------------------------------------
void PauseDialog::onMenuTouched() {
    // Only tested here, not raised: when a question opens first, the flag must stay down so that
    // the buttons still work after a "no".
    if (_pressed)
        return;
    playSound(snd::ClickS);
    const auto& data = appData();
    const bool giftQuestLevel =
        data && data->santaQuestEventData && data->santaQuestEventData->isSantaQuestLevelLaunched;
    // A level that counts for the competition asks first whether to leave; its "yes" is the
    // exit taken here, its "no" comes back to this dialog.
    const auto& events = app().eventsManager;
    const auto competition = events ? events->competitions : nullptr;
    const auto* level = loc();
    // This test comes before the gift-quest one, so a level that meets both gets the competition's
    // question. The level's own controller must also confirm that the event it was started for is
    // still running.
    if (competition &&
        (competition->isEventAvailable() || competition->isOfflineConfigAndEventExist()) && level &&
        level->competitionController && level->competitionController->isSameEventStillHappening()) {
        const std::weak_ptr<PauseDialog> weak = weakSelf<PauseDialog>();
        const auto& screens = app().screenManager;
        if (screens && screens->currentScreen)
            screens->currentScreen->addDialog(
                Dialog::create<specialEvents::competition::CompetitionPauseExitDialog>(
                    std::function<void()>([weak, giftQuestLevel] {
                        auto self = weak.lock();
                        // The answer arrives later, so everything is tested again: the dialog may
                        // have gone, or another button may have taken the exit in the meantime.
                        if (!self || self->isDisposed || self->_pressed)
                            return;
                        self->_pressed = true;
                        // The kind of level was copied when the question opened, so the answer
                        // does not depend on save data that may have changed since.
                        self->exitToMap(!giftQuestLevel);
                    })));
        return;
    }
    if (giftQuestLevel) {
        // A gift-quest level asks first; its "yes" leaves from here, its "no" comes back.
        const std::weak_ptr<PauseDialog> weak = weakSelf<PauseDialog>();
        const auto& screens = app().screenManager;
        // With no current screen to ask on, control falls through to the direct exit below.
        if (screens && screens->currentScreen) {
            screens->currentScreen->addDialog(
                Dialog::create<specialEvents::xmasGift::SantaQuestPauseExitDialog>(
                    std::function<void()>([weak] {
                        auto self = weak.lock();
                        if (!self || self->isDisposed || self->_pressed)
                            return;
                        self->_pressed = true;
                        // The answer can only come from a gift-quest level here, so the map is not
                        // told this level's number.
                        self->exitToMap(false);
                    })));
            return;
        }
    }
    _pressed = true;
    exitToMap(!giftQuestLevel);
}

void PauseDialog::exitToMap(bool atThisLevel) {
    // The failure is worked out first, ahead of the changeScreen call that leaves the level.
    std::make_shared<location::FailuresDataCalculator>()->calculateFailure();
    const auto& data = appData();
    auto init = screen::levelPack::LevelPackInitData::create().setWithAds();
    // Without save data there is no level number to pass, so the map then opens with its default
    // position, as it does when atThisLevel is false.
    if (data && atThisLevel)
        init.setFromLevelNum(data->levelNum);
    app().changeScreen(screen::levelPack::LevelPack::create(init));
}

void PauseDialog::onRetryTouched() {
    if (_pressed)
        return;
    // Raised before the change of screen, so that no other exit can start while it is under way.
    _pressed = true;
    playSound(snd::ClickS);
    app().changeScreen(screen::LevelScreen::create());
}

void PauseDialog::onResumeTouched() {
    if (_pressed)
        return;
    _pressed = true;
    playSound(snd::ClickS);
    // No change of screen here: resuming is nothing more than closing this window.
    startDestroy();
}

// Rebuilt buttons ------------------------------------------------------------------------------
void PauseDialog::onRebuilt(const std::shared_ptr<DisplayObject>& button) {
    // The click belongs to the change itself, so it sounds even when there is no button to pulse.
    // The pulse has to be started anew because the one on the replaced button does not carry over.
    playSound(snd::ClickS);
    if (button)
        tweenLive(button);
}

void PauseDialog::onSoundChanged() {
    // The control is asked for its button at this moment, because a pointer kept from build()
    // would name the replaced one.
    onRebuilt(_sounds ? _sounds->soundBtn : nullptr);
}

void PauseDialog::onMusicChanged() {
    onRebuilt(_sounds ? _sounds->musicBtn : nullptr);
}

void PauseDialog::onHintChanged() {
    onRebuilt(_hintButton ? _hintButton->hintBtn : nullptr);
}

void PauseDialog::onSideChanged() {
    onRebuilt(_sideButton ? _sideButton->btn : nullptr);
}

// Closing ----------------------------------------------------------------------------------------
void PauseDialog::stopListening() {
    // Runs from startDestroy and again from destroy. Each control is reset after its teardown, so
    // the second run finds null and does nothing. Listeners go first, so that a control being
    // destroyed can no longer call back into this dialog.
    if (_sounds) {
        _sounds->soundChangedEvent->removeListener(this, &PauseDialog::onSoundChanged);
        _sounds->musicChangedEvent->removeListener(this, &PauseDialog::onMusicChanged);
        _sounds->destroy();
        _sounds.reset();
    }
    if (_hintButton) {
        _hintButton->hintChangedEvent->removeListener(this, &PauseDialog::onHintChanged);
        _hintButton->destroy();
        _hintButton.reset();
    }
    if (_sideButton) {
        _sideButton->sideChangedEvent->removeListener(this, &PauseDialog::onSideChanged);
        _sideButton->destroy();
        _sideButton.reset();
    }
}

void PauseDialog::startDestroy() {
    // Done before the base closing starts, so the setting controls are already gone while the
    // window closes.
    stopListening();
    Dialog::startDestroy();
}

void PauseDialog::destroy() {
    if (isDisposed)
        return;
    // Needed here too, for a dialog that is destroyed without startDestroy having run.
    stopListening();
    // The loop takes the members' addresses, because a loop over the pointers by value would reset
    // copies and leave the members holding their buttons.
    for (auto* b : {&_menuBtn, &_retryBtn, &_resumeBtn})
        b->reset();
    Dialog::destroy();
}

}  // namespace project::dialog::pauseDialog
