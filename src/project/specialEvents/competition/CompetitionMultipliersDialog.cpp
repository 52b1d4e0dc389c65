#include "project/specialEvents/competition/CompetitionMultipliersDialog.h"

#include "platform/display/Sprite.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "project/util/TextFieldWithShadow.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/Movie.h"

namespace project::specialEvents::competition {

CompetitionMultipliersDialog::CompetitionMultipliersDialog() {
    _isUsingDefaultTweens = true;
    if (const auto c = competition()) {
        c->setWasWelcomeDialogShown(true);
        if (const auto progress = c->progressData())
            progress->multiplierDialogShown = true;
        c->tryToActivateEvent();
        c->saveData();
    }
}

void CompetitionMultipliersDialog::create() {
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
    createBlackBack();
    createZentropeDialog("competition_dialog_bg5");
    if (auto title = project::util::TextUtil::createTextWithShadow(
            WIDTH / 2, 120, getText("competition_welcom_title"),
            project::util::TextUtil::ZA_DOD_MAIN, 78, "center", project::util::TextUtil::WHITE,
            project::util::TextUtil::BLACK, 0, 6, 1, 0.3, 708))
        _panel->addChild(title);
    createTimer();
    if (auto snail = createCharacter("snail_animation_happy", WIDTH / 2, 600))
        snail->setScale(1.1);
    createCloseButton();
    adaptDialogSize();
    adaptToLongPhones();
    tweenDialog();
    closeOnForeground();
}

}  // namespace project::specialEvents::competition
