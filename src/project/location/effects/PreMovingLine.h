#pragma once
// A flying line that first slides, without working, from where it is made to its start point
// (0.2 s on the level animation clock), then flies. Its targets are taken when it is made.
#include <memory>

#include "project/location/effects/MovingLine.h"

namespace project::location::effects {

class PreMovingLine : public MovingLine {
public:
    static constexpr double SLIDE_TIME = 0.2;

    PreMovingLine(DirectionNames direction, platform::display::Point pos,
                  platform::display::Point startPos, int i, int j, bool isActive = false);
    static std::shared_ptr<PreMovingLine> start(DirectionNames direction,
                                                platform::display::Point pos,
                                                platform::display::Point startPos, int i, int j,
                                                bool isActive = false);

private:
    platform::display::Point _startPos;
};

}  // namespace project::location::effects
