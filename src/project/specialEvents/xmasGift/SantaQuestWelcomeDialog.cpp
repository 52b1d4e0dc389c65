/*
 * Marks the tips as shown in the saved data, then lays out title, text, play button and close
 * cross on a panel. Play makes the main event dialog through the StartUpDialogs hook, so its class
 * is not named here, and adds it to the current screen before this dialog starts to close. The
 * saved flag outlasts the run, while _played only guards this one instance.
 */
#include "project/specialEvents/xmasGift/SantaQuestWelcomeDialog.h"

#include "platform/display/Sprite.h"
#include "project/app/Application.h"
#include "project/buttons/LargeButton.h"
#include "project/data/AppData.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/StartUpDialogs.h"
#include "project/sound/SoundAssets.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"

namespace project::specialEvents::xmasGift {

namespace {
constexpr int TITLE_Y = 24;
constexpr int TITLE_WIDTH = 571;
constexpr int TEXT_Y = 220;
constexpr int TEXT_HEIGHT = 520;
constexpr int TEXT_WIDTH = 768;
constexpr int BUTTON_WIDTH = 390;
constexpr int BUTTON_Y = 940;
}  // namespace

void SantaQuestWelcomeDialog::build() {
    // Without saved data the dialog is still built, but nothing remembers that it was shown.
    if (const auto& data = appData(); data && data->santaQuestEventData) {
        data->santaQuestEventData->isTipsShowed = true;
        data->write();
    }
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
    createBlackBack();
    createZentropeDialog("BgDailyQuestMC");
    createTitle(getText("name_santa_quest"), TITLE_Y, TITLE_WIDTH);
    addWrappedText("welcome_event_desc", TEXT_Y, TEXT_WIDTH, TEXT_HEIGHT);
    const std::weak_ptr<SantaQuestWelcomeDialog> weak = weakSelf<SantaQuestWelcomeDialog>();
    _playBtn = buttons::LargeButton::create(
        true, BUTTON_WIDTH, platform::display::Point{_dWidth / 2.0, adapt(BUTTON_Y)},
        getText("button_play"), [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onPlayTouched();
        });
    _playBtn->setX(_dWidth / 2.0);
    _panel->addChild(_playBtn);
    tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(_playBtn));
    createCloseButton();
    tweenDialog();
}

// Not held back by the slide-in: the player may go on at once.
void SantaQuestWelcomeDialog::onPlayTouched() {
    if (_played || isDisposed)
        return;
    // Set before the work below, so a second touch while the dialog is closing cannot add a second
    // main dialog.
    _played = true;
    playSound(sound::assets::ClickS);
    const auto& screens = app().screenManager;
    const auto& make = screen::levelPack::StartUpDialogs::current().make;
    // The screen manager, its current screen, the hook and the dialog it returns may each be
    // missing. In all these cases the welcome still closes, just without a successor.
    if (screens && screens->currentScreen && make)
        if (auto main = make(screen::levelPack::StartUpDialogs::Kind::SantaEvent, nullptr))
            screens->currentScreen->addDialog(main);
    startDestroy();
}

void SantaQuestWelcomeDialog::destroy() {
    if (isDisposed)
        return;
    if (_playBtn)
        _playBtn->destroy();
    _playBtn.reset();
    BaseSantaEventDialog::destroy();
}

}  // namespace project::specialEvents::xmasGift
