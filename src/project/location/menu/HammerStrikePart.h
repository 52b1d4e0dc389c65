#pragma once
// One trace particle of the hammer's strike: a random size, direction and speed; it moves each
// engine step, fades by 0.03 a step and lies along its flight, and ends after 33 steps.
#include <memory>

#include "platform/display/Point.h"
#include "project/abstract/View.h"

namespace project::location::menu {

class HammerStrikePart : public abstract::View {
public:
    static constexpr double FADE = 0.03;

    explicit HammerStrikePart(platform::display::Point point) : _point(point) {}
    // point: where the burst starts, on the level's effect layer. Draws from the level's random
    // generator.
    static std::shared_ptr<HammerStrikePart> create(platform::display::Point point);

    void step() override;
    double velocityX() const { return _vx; }
    double velocityY() const { return _vy; }
    // The particle's speed for a drawn whole number 5 to 10, screen units per step.
    static int speedFor(int drawn, int scaleFactor) { return drawn * scaleFactor / 4; }

private:
    void build();
    platform::display::Point _point;
    double _vx = 0;
    double _vy = 0;
};

}  // namespace project::location::menu
