#include "project/specialEvents/competition/CompetitionMultipliersDialog.h"

#include "orrinFramework/display/SmartTextField.h"
#include "platform/display/Sprite.h"
#include "project/buttons/LargeButton.h"
#include "project/data/AppData.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/specialEvents/competition/CompetitionCollectElement.h"
#include "project/specialEvents/competition/config/CompetitionSettings.h"
#include "project/specialEvents/competition/CompetitionIconManager.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "project/util/TextFieldWithShadow.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/Movie.h"

namespace project::specialEvents::competition {

namespace {
constexpr int TITLE_Y = 110;
constexpr int SNAIL_X = 400;
constexpr int SNAIL_Y = 500;
constexpr int COLLECT_X = 1020;
constexpr int COLLECT_Y = 500;
constexpr int TEXT_Y = 640;
constexpr int PLAY_Y = 990;
constexpr int PLAY_WIDTH = 550;

// The texts mark their numbers "{0}" and "{1}"; only the first of each is filled.
std::string replaceFirst(std::string text, const std::string& what, const std::string& with) {
    if (const auto at = text.find(what); at != std::string::npos)
        text.replace(at, what.size(), with);
    return text;
}
}  // namespace

CompetitionMultipliersDialog::CompetitionMultipliersDialog() {
    _isUsingDefaultTweens = true;
    if (const auto c = competition()) {
        c->setWasWelcomeDialogShown(true);
        if (createIconOnMap)
            createIconOnMap();
        if (const auto progress = c->progressData())
            progress->multiplierDialogShown = true;
        c->tryToActivateEvent();
        c->saveData();
        // The welcome is seen now: the map's icon may show.
        CompetitionIconManager::createIcon();
    }
}

std::string CompetitionMultipliersDialog::explanationText() {
    using config::CompetitionSettings;
    const auto n = [](int v) { return std::to_string(v); };
    const std::string santa = n(CompetitionSettings::MULTIPLIER_SANTA_QUEST);
    return getText("compet_multipl_txt1") + "\n" +
           replaceFirst(getText("compet_multipl_txt5"), "{0}",
                        n(CompetitionSettings::MULTIPLIER_FIRST_TRY)) +
           "\n" +
           replaceFirst(getText("compet_multipl_txt2"), "{0}",
                        n(CompetitionSettings::MULTIPLIER_OTHER_TRY)) +
           "\n" +
           replaceFirst(replaceFirst(getText("compet_multipl_txt4"), "{0}", santa), "{1}", santa);
}

void CompetitionMultipliersDialog::create() {
    const auto c = competition();
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
    createBlackBack(1.0);
    createZentropeDialog("competition_dialog_bg5");
    if (auto title = project::util::TextUtil::createTextWithShadow(
            WIDTH / 2, TITLE_Y, getText("compet_multipl_title"),
            project::util::TextUtil::ZA_DOD_MAIN, 78, "center", project::util::TextUtil::WHITE,
            project::util::TextUtil::BLACK, 0, 6, 1, 0.3, TITLE_WIDTH))
        _panel->addChild(title);
    createCollectElement(c ? c->getElementId() : 1, false, nullptr);
    _collectElement->content->setPosition(adapt(COLLECT_X), adapt(COLLECT_Y));
    if (auto snail = createCharacter("snail_animation_happy", SNAIL_X, SNAIL_Y))
        snail->setScale(SNAIL_SCALE);

    _shownText = explanationText();
    if (auto text = project::util::TextUtil::newTextWithWordWrap(
            _shownText, 54, TEXT_WIDTH, TEXT_HEIGHT, project::util::TextUtil::WHITE, "center")) {
        text->setPosition((_dWidth - adapt(TEXT_WIDTH)) / 2, adapt(TEXT_Y));
        _panel->addChild(text);
    }

    const std::weak_ptr<CompetitionMultipliersDialog> weak =
        weakSelf<CompetitionMultipliersDialog>();
    createCloseButton([weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->closeDialog();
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
    tweenDialog();
    closeOnForeground();
}

void CompetitionMultipliersDialog::onPlayTouched() {
    if (!_isResponsive || isDisposed)
        return;
    const auto& data = appData();
    const int next = data ? data->maxDoneLevel() + 1 : 1;
    auto map = levelPack();
    if (!data || next > data->maxLevelCount() || !map) {
        closeDialog();
        return;
    }
    map->dialogsQueue().clear();
    map->dialogsQueue().skipNext();
    map->startLevel(next);
    closeDialog();
}

void CompetitionMultipliersDialog::destroy() {
    if (isDisposed)
        return;
    if (_playBtn) {
        _playBtn->destroy();
        _playBtn.reset();
    }
    CompetitionDialogCommonsBase::destroy();
}

}  // namespace project::specialEvents::competition
