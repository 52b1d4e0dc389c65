#pragma once
// A flying line of a cross bomb: moves a fixed distance every engine step from its cell to the
// edge of the board, and removes (fast) each tile of its path as it passes that tile's centre.
// Its targets are the tiles of its row or column when it is made; tiles that come into the path
// later are not hit. Counted in the rule hub's leftMovingLines from making to destruction.
#include <memory>
#include <vector>

#include "platform/display/Point.h"
#include "project/abstract/View.h"
#include "project/location/effects/DirectionNames.h"

namespace project::location {
class Tile;
}

namespace project::location::effects {

class MovingLine : public abstract::View {
public:
    MovingLine(DirectionNames direction, platform::display::Point pos, int i, int j,
               bool isActive = true);
    // Makes the line, counts it, and adds it to the level's engine.
    static std::shared_ptr<MovingLine> start(DirectionNames direction,
                                             platform::display::Point pos, int i, int j,
                                             bool isActive = true);

    void step() override;
    void destroy() override;

    int speed() const { return _speed; }
    DirectionNames direction() const { return _direction; }
    bool isFlying() const { return _flying; }
    platform::display::Point position() const;
    // The tiles still to be hit, nearest first; entries may be empty.
    const std::vector<std::shared_ptr<Tile>>& targets() const { return _targets; }

protected:
    void build(platform::display::Point pos);
    bool _flying;

private:
    bool hasPassed(const Tile& tile) const;

    DirectionNames _direction;
    int _i;
    int _j;
    int _speed = 0;
    platform::display::Point _velocity;
    std::vector<std::shared_ptr<Tile>> _targets;
    bool _counted = false;
};

}  // namespace project::location::effects
