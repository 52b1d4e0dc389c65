#pragma once
// The burst where a tile was turned into a bonus tile (see RayExplosion).
#include <memory>

#include "project/location/effects/RayExplosion.h"

namespace project::location::effects {

class RayExplosion2 : public RayExplosion {
public:
    explicit RayExplosion2(platform::display::Point pos);
    static std::shared_ptr<RayExplosion2> start(platform::display::Point pos);
};

}  // namespace project::location::effects
