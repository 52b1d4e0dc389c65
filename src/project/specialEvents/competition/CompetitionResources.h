#pragma once
// The competition's own art (atlas and animation library "competition") for its dialogs: loaded
// on demand, once, for one waiting caller at a time, and released when the dialogs are done.
#include "orrinFramework/managers/resources/SharedArtLoader.h"
#include "project/specialEvents/competition/CompetitionArt.h"

namespace project::specialEvents::competition {

class CompetitionResources
    : public orrinFramework::managers::resources::SharedArtLoader<CompetitionArt> {
public:
    // A static class: constructing it fails with "Static class".
    CompetitionResources();
};

}  // namespace project::specialEvents::competition
