/*
 * Turns what the level map, the event's views and its dialogs report into moves of the event's
 * state. Plain moves go through moveTo, which changes the record and then has the manager save it;
 * steps with more to do, such as handing out boosters, are passed to the manager whole. Calls that
 * need the manager ask for it afresh and do nothing, or give an empty answer, when it is gone. The
 * loss of a key is the one case with a choice to make here: which state follows, and where its
 * dialog is shown.
 */
#include "project/specialEvents/levelUp/LevelUpEventController.h"

#include "project/app/Application.h"
#include "project/dialog/Dialog.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/screen/levelPack/StartUpDialogs.h"
#include "project/specialEvents/levelUp/LevelUpData.h"
#include "project/specialEvents/levelUp/LevelUpManager.h"

namespace project::specialEvents::levelUp {

using D = LevelUpData;

std::shared_ptr<LevelUpEventController> LevelUpEventController::create(
    std::weak_ptr<LevelUpManager> manager) {
    return std::make_shared<LevelUpEventController>(std::move(manager));
}

void LevelUpEventController::moveTo(int state) {
    const auto manager = this->manager();
    const auto record = event();
    if (!manager || !record)
        return;
    // Before the save, because saveData copies the manager's record as it stands; the other order
    // would store the previous state.
    record->changeState(state);
    manager->saveData();
}

void LevelUpEventController::welcomeDialogShowed() {
    if (const auto manager = this->manager())
        manager->welcomeDialogShowed();
}

bool LevelUpEventController::canShowWelcomeDialog() const {
    const auto manager = this->manager();
    return manager && manager->canShowWelcomeDialog();
}

void LevelUpEventController::chestOnStage() { moveTo(D::STATE_CHEST_ON_STAGE); }

void LevelUpEventController::nextLevelReached() {
    if (const auto manager = this->manager())
        manager->nextLevelReached();
}

void LevelUpEventController::startHideChestAnimation() { moveTo(D::STATE_CHEST_START_HIDE); }
void LevelUpEventController::chestHided() { moveTo(D::STATE_CHEST_HIDED); }

void LevelUpEventController::keyFindDialogShowed() {
    const auto manager = this->manager();
    if (!manager || !manager->eventData())
        return;
    // With time left the state becomes KEY_START_SHOW, on which the key element on the map grows
    // in.
    if (manager->eventData()->isKeyValidByTime()) {
        manager->defineKeyPositionChangeState();
        return;
    }
    // Before the dialog: once built, it moves the state on to KEY_LOST, and a later move to
    // KEY_LOST_INFO would undo that.
    changeStateToShowInfo();
    showKeyLostDialog();
}

void LevelUpEventController::keyOnStage() { moveTo(D::STATE_KEY_ON_STAGE); }
void LevelUpEventController::startHideKeyNormalAnimation() { moveTo(D::STATE_KEY_START_HIDE); }
void LevelUpEventController::keyHided() { moveTo(D::STATE_KEY_HIDED); }
void LevelUpEventController::chestStartOpen() { moveTo(D::STATE_CHEST_START_OPEN); }
void LevelUpEventController::chestReadyGaveBoosters() { moveTo(D::STATE_CHEST_READY_GAVE_BOOSTERS); }
std::vector<project::data::GiftBoosterData> LevelUpEventController::startTakeGift() {
    const auto manager = this->manager();
    return manager ? manager->startTakeGift() : std::vector<project::data::GiftBoosterData>{};
}

void LevelUpEventController::boostersTook() {
    if (const auto manager = this->manager())
        manager->boostersTook();
}

// A countdown that ends on the map goes from 17 to 15 without 18: the key element plays its
// vanishing and then asks for the dialog itself.
void LevelUpEventController::keyLostByTime() { moveTo(D::STATE_KEY_START_LOST); }
void LevelUpEventController::changeStateToShowInfo() { moveTo(D::STATE_KEY_LOST_INFO); }
void LevelUpEventController::keyLostInfoShowed() { moveTo(D::STATE_KEY_LOST); }

void LevelUpEventController::showKeyLostDialog() {
    using screen::levelPack::LevelPack;
    using screen::levelPack::StartUpDialogs;
    const auto& screens = app().screenManager;
    const auto current = screens ? screens->currentScreen : nullptr;
    if (!current)
        return;
    if (const auto map = std::dynamic_pointer_cast<LevelPack>(current)) {
        map->showLevelUpKeyGoneFirst();
        return;
    }
    // With no maker set nothing shows, and the state stays as it was.
    const auto& dialogs = StartUpDialogs::current();
    if (dialogs.make)
        current->addDialog(dialogs.make(StartUpDialogs::Kind::LevelUpKeyGone, nullptr));
}

}  // namespace project::specialEvents::levelUp
