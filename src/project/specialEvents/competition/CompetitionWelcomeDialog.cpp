#include "project/specialEvents/competition/CompetitionWelcomeDialog.h"

#include "orrinFramework/display/SmartTextField.h"
#include "platform/display/Sprite.h"
#include "project/app/Application.h"
#include "project/buttons/LargeButton.h"
#include "project/data/AppData.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/specialEvents/competition/CompetitionCollectElement.h"
#include "project/specialEvents/competition/CompetitionLeagueDisplayElement.h"
#include "project/specialEvents/competition/CompetitionMultipliersDialog.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "project/specialEvents/competition/util/CompetitionLog.h"
#include "project/util/TextFieldWithShadow.h"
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
    _isUsingDefaultTweens = true;
}

void CompetitionWelcomeDialog::create() {
    const auto c = competition();
    if (const auto progress = c ? c->progressData() : nullptr;
        progress && !progress->wasWelcomeDialogLogged) {
        util::CompetitionLog::logDialogShowing(c->currentEventId().c_str());
        progress->wasWelcomeDialogLogged = true;
        c->saveData();
    }
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
    createBlackBack();
    createZentropeDialog("competition_dialog_bg1");

    if (auto title = project::util::TextUtil::createTextWithShadow(
            WIDTH / 2, TITLE_Y, getText("competition_welcom_title"),
            project::util::TextUtil::ZA_DOD_MAIN, 78, "center", project::util::TextUtil::WHITE,
            project::util::TextUtil::BLACK, 0, 6, 1, 0.3, TITLE_WIDTH))
        _panel->addChild(title);
    createTimer();

    const int element = c ? c->getElementId() : 0;
    const std::weak_ptr<CompetitionWelcomeDialog> weak = weakSelf<CompetitionWelcomeDialog>();
    createCollectElement(element, true, [weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onTileHelpTouched();
    });
    _collectElement->content->setPosition(adapt(COLLECT_X), adapt(COLLECT_Y));

    if (auto around = createGraphics("tile_around_snail_bg1")) {
        around->alignPivot();
        around->setPosition(adapt(CHARACTER_X), adapt(CHARACTER_Y));
        _panel->addChild(around);
    }
    if (auto snail = createCharacter("snail_animation_idle1", CHARACTER_X, CHARACTER_Y))
        snail->setScale(1.1);
    createLeagueElement(LEAGUE_Y, false, nullptr);
    _leagueDisplayElement->content->setX(adapt(CHARACTER_X) -
                                         _leagueDisplayElement->content->width() / 2);

    const auto goal = getText("competition_welcom_goal_" + std::to_string(element));
    if (auto description = project::util::TextUtil::newTextWithWordWrap(
            getText("competition_welcom_descr", goal), 58, DESCRIPTION_W, DESCRIPTION_H,
            project::util::TextUtil::WHITE, "center")) {
        description->setPosition((_dWidth - adapt(DESCRIPTION_W)) / 2, adapt(DESCRIPTION_Y));
        _panel->addChild(description);
    }

    createCloseButton([weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onCloseTouched();
    });
    _playBtn = buttons::LargeButton::create(
        true, PLAY_WIDTH, platform::display::Point{_dWidth / 2.0, adapt(PLAY_Y)},
        getText("play_on_for"),
        [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onPlayTouched();
        },
        true);
    centreOn(*_playBtn, _dWidth / 2.0);
    _panel->addChild(_playBtn);
    tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(_playBtn));

    adaptDialogSize();
    adaptToLongPhones();
    tweenDialog();
    closeOnForeground();
}

bool CompetitionWelcomeDialog::multipliersShown() {
    const auto c = competition();
    const auto progress = c ? c->progressData() : nullptr;
    return progress && progress->multiplierDialogShown;
}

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
    const auto& data = appData();
    const int next = data ? data->maxDoneLevel() + 1 : 1;
    auto map = levelPack();
    if (!data || next > data->maxLevelCount() || !map) {
        closeDialog();
        return;
    }
    map->dialogsQueue().clear();
    map->startLevel(next);
    closeDialog();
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
    goToMultipliers();
    closeDialog();
}

void CompetitionWelcomeDialog::onRemove() {
    const bool open = _openMultipliers;
    _openMultipliers = false;
    CompetitionDialogCommonsBase::onRemove();
    if (!open)
        return;
    const auto& screens = app::Application::instance().screenManager;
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
