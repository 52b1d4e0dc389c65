/*
 * Locks the weak manager reference on each call, so event() gives null once the manager is gone.
 */
#include "project/specialEvents/levelUp/LevelUpAbstractController.h"

#include "project/specialEvents/levelUp/LevelUpManager.h"

namespace project::specialEvents::levelUp {

std::shared_ptr<LevelUpData> LevelUpAbstractController::event() const {
    const auto m = manager();
    return m ? m->eventData() : nullptr;
}

}  // namespace project::specialEvents::levelUp
