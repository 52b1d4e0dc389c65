#pragma once
// A spark that flies from the star's spark point to 100 design units away, becoming transparent.
#include <memory>

#include "project/location/menu/StarSpark.h"

namespace project::location::menu {

class StarOut : public StarSpark {
public:
    explicit StarOut(double angleDegrees) : StarSpark(false, angleDegrees) {}
    static std::shared_ptr<StarOut> create(
        const std::shared_ptr<platform::display::DisplayObjectContainer>& bar,
        platform::display::Point sparkPoint, double angleDegrees) {
        auto spark = std::make_shared<StarOut>(angleDegrees);
        spark->start(bar, sparkPoint);
        return spark;
    }
};

}  // namespace project::location::menu
