/*
 * Builds the welcome panel and routes its three taps to the multipliers dialog or the next level.
 * A tap that leads to the multipliers only sets _openMultipliers and closes; onRemove() later
 * reads the flag and adds that dialog to the current screen. The tap handlers do nothing while
 * _isResponsive is false, so a tap during a transition cannot start a second route.
 */
#include "project/specialEvents/competition/CompetitionWelcomeDialog.h"

#include "orrinFramework/display/SmartTextField.h"
#include "platform/display/Sprite.h"
#include "project/app/Application.h"
#include "project/buttons/LargeButton.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/specialEvents/competition/CompetitionCollectElement.h"
#include "project/specialEvents/competition/CompetitionLeagueDisplayElement.h"
#include "project/specialEvents/competition/CompetitionMultipliersDialog.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "project/specialEvents/competition/util/CompetitionLog.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/Movie.h"

namespace project::specialEvents::competition {

namespace {
constexpr int TITLE_Y = 120;
constexpr int TITLE_WIDTH = 708;
constexpr int CHARACTER_X = 330;
constexpr int CHARACTER_Y = 470;
constexpr int LEAGUE_Y = 640;
constexpr int COLLECT_X = 1020;
constexpr int COLLECT_Y = 470;
constexpr int DESCRIPTION_Y = 800;
constexpr int DESCRIPTION_W = 1280;
constexpr int DESCRIPTION_H = 180;
constexpr int PLAY_Y = 960;
constexpr int PLAY_WIDTH = 550;
}  // namespace

CompetitionWelcomeDialog::CompetitionWelcomeDialog() {
    // Chooses the default slide over the fade, and is set here so that it holds before the first
    // tween.
    _isUsingDefaultTweens = true;
}

void CompetitionWelcomeDialog::create() {
    const auto c = competition();
    // Logged once per progress record: the flag is saved at once, so reopening the dialog does not
    // log it again. A non-null progress also means c is not null.
    if (const auto progress = c ? c->progressData() : nullptr;
        progress && !progress->wasWelcomeDialogLogged) {
        util::CompetitionLog::logDialogShowing(c->currentEventId().c_str());
        progress->wasWelcomeDialogLogged = true;
        c->saveData();
    }
    createTitledPanel(WIDTH, HEIGHT, std::nullopt, "competition_dialog_bg1",
                      getText("competition_welcom_title"), TITLE_Y, TITLE_WIDTH);
    createTimer();

    const int element = c ? c->getElementId() : 0;
    createCollectElement(element, true, whileAlive(&CompetitionWelcomeDialog::onTileHelpTouched));
    _collectElement->content->setPosition(adapt(COLLECT_X), adapt(COLLECT_Y));

    if (auto around = createGraphics("tile_around_snail_bg1")) {
        // Added before the snail, so it lies behind it.
        around->alignPivot();
        around->setPosition(adapt(CHARACTER_X), adapt(CHARACTER_Y));
        _panel->addChild(around);
    }
    if (auto snail = createCharacter("snail_animation_idle1", CHARACTER_X, CHARACTER_Y))
        snail->setScale(1.1);
    createLeagueElement(LEAGUE_Y, false, nullptr);
    // Centres the element on the character, which needs its width and so must follow its creation:
    // with a centre of 330 and a width of 200, x is 130 less than that width's right edge, at 230.
    _leagueDisplayElement->content->setX(adapt(CHARACTER_X) -
                                         _leagueDisplayElement->content->width() / 2);

    // Element 2 reads "competition_welcom_goal_2", and that text is then filled into the
    // description. Without a manager the element is 0.
    const auto goal = getText("competition_welcom_goal_" + std::to_string(element));
    addWrappedText(getText("competition_welcom_descr", goal), 58, DESCRIPTION_W, DESCRIPTION_H,
                   adapt(DESCRIPTION_Y));

    createCloseButton(whileAlive(&CompetitionWelcomeDialog::onCloseTouched));
    _playBtn =
        addPlayButton(PLAY_WIDTH, PLAY_Y, whileAlive(&CompetitionWelcomeDialog::onPlayTouched));
    finishBuilding(true);
}

// A missing manager or progress counts as not shown, so the taps then lead to the multipliers.
bool CompetitionWelcomeDialog::multipliersShown() {
    const auto c = competition();
    const auto progress = c ? c->progressData() : nullptr;
    return progress && progress->multiplierDialogShown;
}

// Must run before closeDialog(), because onRemove() acts on the flag set here.
void CompetitionWelcomeDialog::goToMultipliers() {
    skipNextDialog();
    _openMultipliers = true;
}

void CompetitionWelcomeDialog::onPlayTouched() {
    if (!_isResponsive)
        return;
    if (!multipliersShown()) {
        goToMultipliers();
        closeDialog();
        return;
    }
    startNextLevel(false);
}

void CompetitionWelcomeDialog::onCloseTouched() {
    if (!_isResponsive)
        return;
    if (!multipliersShown())
        goToMultipliers();
    closeDialog();
}

void CompetitionWelcomeDialog::onTileHelpTouched() {
    if (!_isResponsive)
        return;
    // Unlike Play and close, help leads to the multipliers even when they have been shown before.
    goToMultipliers();
    closeDialog();
}

void CompetitionWelcomeDialog::onRemove() {
    // Copied and cleared before the base call, which may tear the dialog down. The rest uses only
    // the local copy, and a repeated call opens nothing.
    const bool open = _openMultipliers;
    _openMultipliers = false;
    CompetitionDialogCommonsBase::onRemove();
    if (!open)
        return;
    const auto& screens = app::Application::instance().screenManager;
    // During a screen change there may be no live screen, and the multipliers are then not opened.
    if (screens && screens->currentScreen && !screens->currentScreen->isDisposed)
        screens->currentScreen->addDialog(dialog::Dialog::create<CompetitionMultipliersDialog>());
}

void CompetitionWelcomeDialog::destroy() {
    if (isDisposed)
        return;
    if (_playBtn) {
        _playBtn->destroy();
        _playBtn.reset();
    }
    CompetitionDialogCommonsBase::destroy();
}

}  // namespace project::specialEvents::competition
