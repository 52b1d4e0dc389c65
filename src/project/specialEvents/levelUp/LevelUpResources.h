#pragma once
// The art of the level-up dialogs (atlas and animation library "levelUp"): loaded on demand,
// once, for one waiting caller at a time, and released when a level-up dialog or the level map
// is destroyed.
#include <nlohmann/json.hpp>

#include "orrinFramework/managers/resources/SharedArtLoader.h"
#include "project/specialEvents/levelUp/LevelUpArt.h"

namespace project::specialEvents::levelUp {

class LevelUpResources : public orrinFramework::managers::resources::SharedArtLoader<LevelUpArt> {
public:
    // A static class: constructing it fails with "Static class".
    LevelUpResources();
    // The descriptor the art is loaded from.
    static nlohmann::json defaultResource() { return LevelUpArt::descriptor(); }
};

}  // namespace project::specialEvents::levelUp
