#pragma once
// One falling piece of debris of a broken lock or under-layer: thrown upward at a random angle
// of 60 to 120 degrees, pulled down each engine step, gone once below the stage.
#include <memory>
#include <string>

#include "platform/display/Point.h"
#include "project/abstract/View.h"

namespace project::location::effects {

class TileTrace : public abstract::View {
public:
    // Design units per engine step added to the downward speed every step.
    static constexpr double GRAVITY = 1.5;

    TileTrace(std::string imageStr, platform::display::Point pos, double rot = 0,
              double scale = 1);
    // Makes the piece in the effect layer and adds it to the level's engine.
    static std::shared_ptr<TileTrace> start(const std::string& imageStr,
                                            platform::display::Point pos, double rot = 0,
                                            double scale = 1);

    void step() override;
    void destroy() override;

    platform::display::Point velocity() const { return {_vx, _vy}; }
    platform::display::Point position() const;

private:
    void build();

    std::string _imageStr;
    platform::display::Point _pos;
    double _rot;
    double _scale;
    double _gravity = 0;
    double _vx = 0;
    double _vy = 0;
};

}  // namespace project::location::effects
