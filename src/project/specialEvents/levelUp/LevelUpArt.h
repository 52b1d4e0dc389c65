#pragma once
// The art of the level-up event: atlas and animation library "levelUp", loaded on demand through a
// holder made on the first request and released when the event no longer shows.
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orrinFramework/managers/resources/FeatureArt.h"

namespace project::specialEvents::levelUp {

class LevelUpArt {
public:
    LevelUpArt() = delete;
    static constexpr std::string_view NAME = "levelUp";

    // The fixed descriptor of the event's art.
    static nlohmann::json descriptor();
    // The holder, made on the first call; request() on it loads the art.
    static std::shared_ptr<orrinFramework::managers::resources::FeatureArt> get();
    // Destroys the manager and disposes the atlas and the library; the holder goes too.
    static void release();
};

}  // namespace project::specialEvents::levelUp
