/*
 * Gives the level-end dialogs two shared extras: a competition multiplier badge beside a button,
 * and a notice that the level-up key has run out. Both look up their event managers through the
 * application and quietly do nothing when a manager, the level or the event is absent. The badge
 * and the pending key wait belong to the dialog and end with it.
 */
#include "project/dialog/levelEnd/LevelEndDialogBase.h"

#include <algorithm>

#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/tween/Transitions.h"
#include "project/abstract/DCObject.h"
#include "project/app/Application.h"
#include "project/location/GameLocation.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/CompetitionGameplayController.h"
#include "project/specialEvents/competition/CompetitionMultiplierElement.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "project/specialEvents/levelUp/LevelUpEventController.h"
#include "project/specialEvents/levelUp/LevelUpManager.h"
#include "project/util/TextUtil.h"

namespace project::dialog::levelEnd {

using orrinFramework::motion::MainJuggler;

void LevelEndDialogBase::createCompetitionMultiplier(
    int forLevel, const std::shared_ptr<platform::display::DisplayObject>& object) {
    const auto& events = app().eventsManager;
    const auto competition = events ? events->competitions : nullptr;
    auto* level = loc();
    if (!competition || !object || !_panel || !level)
        return;
    if (!(competition->isEventAvailable() || competition->isOfflineConfigAndEventExist()))
        return;
    // The level must have been played under the same event that is still running, otherwise no
    // badge appears.
    if (!level->competitionController || !level->competitionController->isSameEventStillHappening())
        return;
    const int multiplier = competition->getMultiplier(forLevel, true);
    if (multiplier <= 0)
        return;
    _multiplierBadge = specialEvents::competition::CompetitionMultiplierElement::create(multiplier);
    _multiplierBadge->setScale(BADGE_SCALE);
    // The object's coordinates are used unchanged on the panel, so it must be a child of the
    // panel. Half its width and height lead from its position towards the upper right corner.
    _multiplierBadge->content->setPosition(
        object->x() + object->width() / 2 + adapt(BADGE_OFFSET_X),
        object->y() + object->height() / 2 - adapt(BADGE_OFFSET_Y));
    _panel->addChild(_multiplierBadge->content);
    _multiplierBadge->appear();
}

void LevelEndDialogBase::launchLevelUpKeyLostTimerCheck() {
    auto* level = loc();
    // A player who began the level without an active key has none to lose, so no check is made.
    if (!level || !level->isLevelUpKeyActiveAtLevelStart)
        return;
    const auto& events = app().eventsManager;
    const auto levelUp = events ? events->levelUp : nullptr;
    if (!levelUp)
        return;
    if (!levelUp->isKeyActive(true)) {
        showKeyLostDialog();
        return;
    }
    const double remaining = levelUp->eventData() ? levelUp->eventData()->getTimeTillKeyEnd() : 0;
    if (remaining <= 0)
        return;
    const std::weak_ptr<LevelEndDialogBase> weak = weakSelf<LevelEndDialogBase>();
    // The remaining time is in milliseconds and the call takes seconds: 90000 becomes 90, and very
    // short rests are raised to MIN_KEY_WAIT. The notice then follows after a further
    // KEY_LOST_DELAY.
    _keyWait =
        addDelayedCall(MainJuggler::shared(), std::max(remaining / 1000, MIN_KEY_WAIT), [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->showKeyLostDialog();
        });
}

void LevelEndDialogBase::showKeyLostDialog() {
    // Not tied to the dialog: once due, the notice comes even when the screen has changed.
    MainJuggler::get().delayCall(
        [] {
            // The managers are looked up when the call fires, because they may have changed or
            // gone during the delay.
            const auto& events = app::Application::instance().eventsManager;
            if (events && events->levelUp && events->levelUp->controller())
                events->levelUp->controller()->showKeyLostDialog();
        },
        KEY_LOST_DELAY);
}

void LevelEndDialogBase::destroy() {
    if (isDisposed)
        return;
    // Cancelling the wait stops a closed dialog from starting the notice, but one already
    // scheduled by showKeyLostDialog still comes.
    _keyWait = destroyOneDCObject(_keyWait);
    if (_multiplierBadge) {
        _multiplierBadge->destroy();
        _multiplierBadge.reset();
    }
    Dialog::destroy();
}

}  // namespace project::dialog::levelEnd
