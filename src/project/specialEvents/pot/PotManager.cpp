#include "project/specialEvents/pot/PotManager.h"

#include "project/abstract/Controller.h"
#include "project/location/GameLocation.h"

namespace project::specialEvents::pot {

namespace {
// Until the pot's own element exists: no picture; on its first step it hands over to the
// final blast, as the real one does when it has gone.
class PotStandInElement : public abstract::Controller {
public:
    void step() override {
        if (isDisposed || shouldDestroy())
            return;
        setShouldDestroy(true);
        if (auto* level = location::GameLocation::instance(); level && level->allBombsExplodeEvent)
            level->allBombsExplodeEvent->dispatch();
    }
};
}  // namespace

std::shared_ptr<abstract::Controller> PotManager::createPotElement() {
    if (potElementFactory)
        return potElementFactory();
    return std::make_shared<PotStandInElement>();
}

}  // namespace project::specialEvents::pot
