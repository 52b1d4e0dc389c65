/*
 * Builds the yes/no window on top of the Dialog base and carries out the reset behind "yes". "No"
 * and the close button end in the base's slide-out, while "yes" clears the saved data and then
 * replaces the whole screen, so no slide-out runs. The handlers check _isResponsive, which the
 * base sets once the panel has arrived, and lock the buttons so that one window gives one answer.
 * resetProgress is static and needs no window.
 */
#include "project/dialog/ClearProgressConfirmDialog.h"

#include <algorithm>

#include "orrinFramework/display/SmartTextField.h"
#include "platform/display/Sprite.h"
#include "project/app/Application.h"
#include "project/buttons/LargeButton.h"
#include "project/cloud/CloudManager.h"
#include "project/data/AppData.h"
#include "project/screen/mainMenu/MainMenu.h"
#include "project/sound/SoundAssets.h"
#include "project/util/TextUtil.h"

namespace project::dialog {

namespace {
constexpr int TEXT_BOX_WIDTH = 800;
constexpr int TEXT_BOX_HEIGHT = 420;
constexpr double TEXT_CENTRE_Y = 420;
constexpr double BUTTONS_Y = 700;
constexpr double BUTTON_GAP = 60;
}  // namespace

// The two sizes must be set first, because the frame, the title and the panel's placement are
// computed from them. The text and buttons follow the frame so that they lie above it.
void ClearProgressConfirmDialog::build() {
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
    createBlackBack();
    createPanel();
    createDialogNew();
    createTitle(getText("clear_progress"));

    using util::TextUtil;
    // In design units the box starts at (950 - 800) / 2 = 75 from the left and at 420 - 420 / 2 =
    // 210 from the top.
    if (auto text =
            TextUtil::newTextWithWordWrap(getText("clear_progress_desc"), TEXT_SIZE, TEXT_BOX_WIDTH,
                                          TEXT_BOX_HEIGHT, TextUtil::WHITE, "center")) {
        text->setTouchable(false);
        text->setPosition((_dWidth - adapt(TEXT_BOX_WIDTH)) / 2,
                          adapt(TEXT_CENTRE_Y) - adapt(TEXT_BOX_HEIGHT) / 2);
        _panel->addChild(text);
    }

    // The dialog owns the buttons and they hold these callbacks, so a strong handle here would
    // form a cycle and keep the dialog alive.
    const std::weak_ptr<ClearProgressConfirmDialog> weak = weakSelf<ClearProgressConfirmDialog>();
    // Half a button plus half the gap: 172 + 30 = 202 units either side of the middle. The two
    // positions are thus 404 apart, which leaves 60 between buttons 344 wide.
    const double half = adapt(BUTTON_WIDTH) / 2 + adapt(BUTTON_GAP) / 2;
    _yesBtn = buttons::LargeButton::create(
        false, BUTTON_WIDTH, platform::display::Point{0, 0}, getText("yes"), [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onYes();
        });
    _yesBtn->setPosition(_dWidth / 2.0 - half, adapt(BUTTONS_Y));
    _noBtn = buttons::LargeButton::create(
        true, BUTTON_WIDTH, platform::display::Point{0, 0}, getText("no"), [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onNo();
        });
    _noBtn->setPosition(_dWidth / 2.0 + half, adapt(BUTTONS_Y));
    for (const auto& button : {_yesBtn, _noBtn}) {
        _panel->addChild(button);
        tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(button));
    }
    createCloseButton();
}

// Loops over pointers to the members, so no handle is copied; a button that was not made is
// skipped.
void ClearProgressConfirmDialog::lockButtons() {
    for (auto* button : {&_yesBtn, &_noBtn, &_closeBtn})
        if (*button)
            (*button)->removeListener();
}

void ClearProgressConfirmDialog::onNo() {
    if (!_isResponsive)
        return;
    playSound(sound::assets::ClickS);
    lockButtons();
    startDestroy();
}

// The base's check is repeated here because locking during the slide-in would leave the window
// with dead buttons. _isResponsive stays true, as the base ignores the request otherwise.
void ClearProgressConfirmDialog::onClose() {
    if (!_isResponsive || isDisposed)
        return;
    lockButtons();
    Dialog::onClose();
}

// Clears _isResponsive itself, since startDestroy, which does so for the other answers, is not
// called.
void ClearProgressConfirmDialog::onYes() {
    if (!_isResponsive)
        return;
    _isResponsive = false;
    playSound(sound::assets::ClickS);
    lockButtons();
    resetProgress();
    // This window and the settings go with the old screen.
    app().changeScreen(screen::mainMenu::MainMenu::create());
}

void ClearProgressConfirmDialog::resetProgress() {
    auto& application = app::Application::instance();
    const auto data = application.data;
    if (!data)
        return;
    const auto& cloud = application.cloudManager;
    // The row still carries the highest level from before the reset.
    if (cloud)
        cloud->logResetProgress();
    // Owed to the cloud until it has applied it (the marked player's level rows and row).
    if (!data->playerId().empty())
        data->pendingProgressReset = data->playerId();
    // A merge already under way must not bring the old progress back.
    ++data->clearCount;

    data->setMaxDoneLevel(0);
    data->friendsBehindYouIds.clear();
    using project::data::AppData;
    // Boosters are only raised to the start stock; a larger count is kept.
    if (data->hammerCount() < AppData::START_HAMMER_COUNT)
        data->setHammerCount(AppData::START_HAMMER_COUNT);
    if (data->bomb1Count() < AppData::START_BOMB_COUNT)
        data->setBomb1Count(AppData::START_BOMB_COUNT);
    if (data->bomb2Count() < AppData::START_BOMB_COUNT)
        data->setBomb2Count(AppData::START_BOMB_COUNT);
    if (data->bomb3Count() < AppData::START_BOMB_COUNT)
        data->setBomb3Count(AppData::START_BOMB_COUNT);
    if (data->timeCount() < AppData::START_TIME_COUNT)
        data->setTimeCount(AppData::START_TIME_COUNT);
    // A negative count would turn into a huge unsigned number, hence the clamp to 0. Each list is
    // checked separately, as either may be shorter than the level count.
    const auto count = static_cast<std::size_t>(std::max(0, data->maxLevelCount()));
    for (std::size_t i = 0; i < count; ++i) {
        if (i < data->scores.size())
            data->scores[i] = 0;
        if (i < data->stars.size())
            data->stars[i] = 0;
    }
    // Written once, after the owed mark and the zeroed values are in place and before the cloud is
    // asked, so the local reset does not wait for a reply.
    data->write();

    if (cloud)
        cloud->applyProgressReset();
}

// Frees this class's own two buttons before the base takes the panel down; the close button
// belongs to the base.
void ClearProgressConfirmDialog::destroy() {
    if (isDisposed)
        return;
    for (auto* button : {&_yesBtn, &_noBtn})
        if (*button) {
            (*button)->destroy();
            button->reset();
        }
    Dialog::destroy();
}

}  // namespace project::dialog
