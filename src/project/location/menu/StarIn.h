#pragma once
// A spark that flies from 100 design units away to the star's spark point, becoming opaque.
#include <memory>

#include "project/location/menu/StarSpark.h"

namespace project::location::menu {

class StarIn : public StarSpark {
public:
    explicit StarIn(double angleDegrees) : StarSpark(true, angleDegrees) {}
    static std::shared_ptr<StarIn> create(
        const std::shared_ptr<platform::display::DisplayObjectContainer>& bar,
        platform::display::Point sparkPoint, double angleDegrees) {
        auto spark = std::make_shared<StarIn>(angleDegrees);
        spark->start(bar, sparkPoint);
        return spark;
    }
};

}  // namespace project::location::menu
