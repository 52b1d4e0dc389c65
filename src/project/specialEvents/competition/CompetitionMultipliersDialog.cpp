/*
 * Marks the player's progress in the constructor and lays out the dialog later in create(). The
 * progress is therefore recorded as soon as the object is built, whether or not it is ever shown.
 * The explanation joins localized texts with the multipliers from the settings, so the numbers
 * shown follow the configuration in code. Play passes through onPlayTouched() to the base class,
 * which starts the next level.
 */
#include "project/specialEvents/competition/CompetitionMultipliersDialog.h"

#include "orrinFramework/display/SmartTextField.h"
#include "platform/display/Sprite.h"
#include "project/buttons/LargeButton.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/specialEvents/competition/CompetitionCollectElement.h"
#include "project/specialEvents/competition/config/CompetitionSettings.h"
#include "project/specialEvents/competition/CompetitionIconManager.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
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
    // Replacing "{0}" by "50" in "{0} of {0}" gives "50 of {0}"; a text without the mark comes
    // back unchanged.
    if (const auto at = text.find(what); at != std::string::npos)
        text.replace(at, what.size(), with);
    return text;
}
}  // namespace

CompetitionMultipliersDialog::CompetitionMultipliersDialog() {
    _isUsingDefaultTweens = true;
    if (const auto c = competition()) {
        c->setWasWelcomeDialogShown(true);
        // The welcome is seen now: the map's icon may show.
        CompetitionIconManager::createIcon();
        // The progress record can be absent, in which case only this flag is skipped; activation
        // and saving still run.
        if (const auto progress = c->progressData())
            progress->multiplierDialogShown = true;
        // Activation comes before the save, so that what it changes in the record is saved
        // together with the flags set above.
        c->tryToActivateEvent();
        c->saveData();
    }
}

// The lines appear in the order txt1, txt5, txt2, txt4, which isn't the order of their ids. The
// last one has two marks and gets the same multiplier in both, so "{0}" is filled by the inner
// call and "{1}" by the outer one.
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
    createTitledPanel(WIDTH, HEIGHT, 1.0, "competition_dialog_bg5", getText("compet_multipl_title"),
                      TITLE_Y, TITLE_WIDTH);
    // Without a competition the collect element is still built, with tile kind 1, because the next
    // line uses it unconditionally.
    createCollectElement(c ? c->getElementId() : 1, false, nullptr);
    _collectElement->content->setPosition(adapt(COLLECT_X), adapt(COLLECT_Y));
    if (auto snail = createCharacter("snail_animation_happy", SNAIL_X, SNAIL_Y))
        snail->setScale(SNAIL_SCALE);

    _shownText = explanationText();
    addWrappedText(_shownText, 54, TEXT_WIDTH, TEXT_HEIGHT, adapt(TEXT_Y));

    createCloseButton(whileAlive(&CompetitionMultipliersDialog::closeDialog));
    _playBtn =
        addPlayButton(PLAY_WIDTH, PLAY_Y, whileAlive(&CompetitionMultipliersDialog::onPlayTouched));
    finishBuilding(false);
}

// The test sits here and not in the button, so direct callers are also ignored while the dialog
// isn't responsive or after it is disposed.
void CompetitionMultipliersDialog::onPlayTouched() {
    if (!_isResponsive || isDisposed)
        return;
    startNextLevel(true);
}

// The button is released before the base class takes down the rest of the dialog; the guard makes
// repeated calls harmless.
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
