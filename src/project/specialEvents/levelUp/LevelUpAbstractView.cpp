/*
 * Gives map views null-tolerant access to the level-up manager and ties one state listener to the
 * view's lifetime. The lookups go through the application each time, so a view holds no manager of
 * its own. A view opts in with listenToState, and both destroy and the destructor undo it.
 */
#include "project/specialEvents/levelUp/LevelUpAbstractView.h"

#include "project/app/Application.h"
#include "project/preloader/ResourceManager.h"
#include "project/sound/SoundManager.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/levelUp/LevelUpData.h"
#include "project/specialEvents/levelUp/LevelUpEventController.h"
#include "project/specialEvents/levelUp/LevelUpManager.h"

namespace project::specialEvents::levelUp {

LevelUpAbstractView::LevelUpAbstractView() {
    if (const auto& resources = app().resourceManager)
        _libraryDefault = resources->levelMapAnimationLib;
}

// Covers a view dropped without destroy(); after destroy() the members are already empty and this
// does nothing.
LevelUpAbstractView::~LevelUpAbstractView() {
    stopListeningToState();
}

void LevelUpAbstractView::destroy() {
    if (isDisposed)
        return;
    stopListeningToState();
    QuickView::destroy();
}

void LevelUpAbstractView::listenToState() {
    const auto m = manager();
    // An existing listener ends the call here, so repeated calls do not register twice.
    if (_stateListener || !m || !m->stateChangedEvent)
        return;
    const auto weak = weakSelf<LevelUpAbstractView>();
    _stateListener = m->stateChangedEvent->addListener([weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onEventStateChanged();
    });
    // The sender is remembered weakly, so the listener is removed from the very sender it was
    // added to, even if the manager can no longer be found by then.
    _stateEvent = m->stateChangedEvent;
}

void LevelUpAbstractView::stopListeningToState() {
    if (auto sender = _stateEvent.lock(); sender && _stateListener)
        sender->removeListener(*_stateListener);
    _stateListener.reset();
    _stateEvent.reset();
}

std::shared_ptr<LevelUpManager> LevelUpAbstractView::manager() {
    const auto& events = app().eventsManager;
    return events ? events->levelUp : nullptr;
}

std::shared_ptr<LevelUpEventController> LevelUpAbstractView::controller() {
    const auto m = manager();
    return m ? m->controller() : nullptr;
}

std::shared_ptr<LevelUpData> LevelUpAbstractView::event() {
    const auto m = manager();
    return m ? m->eventData() : nullptr;
}

int LevelUpAbstractView::state() {
    const auto m = manager();
    return m ? m->chestState() : LevelUpData::STATE_NONE;
}

void LevelUpAbstractView::playSound(std::string_view sound) {
    if (const auto& sounds = app().snd)
        sounds->playSound(sound);
}

}  // namespace project::specialEvents::levelUp
