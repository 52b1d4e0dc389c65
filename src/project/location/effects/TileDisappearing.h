#pragma once
// The disappearing effect of a removed coloured tile: a white flash that grows and fades in
// 13/60 s, and above it the colour's burst that grows and fades over 0.55 s; then the effect
// asks to be destroyed. Runs on the level animation clock.
#include <memory>

#include "platform/display/Point.h"
#include "project/abstract/View.h"

namespace project::location::effects {

class TileDisappearing : public abstract::View {
public:
    static constexpr double TIME1 = 1.0 / 15;
    static constexpr double TIME2 = 0.15;
    static constexpr double TIME3 = 1.0 / 3;

    TileDisappearing(platform::display::Point pos, int colorNum);
    // Makes the effect at pos (tile layer units), starts it and adds it to the level's engine.
    static std::shared_ptr<TileDisappearing> start(platform::display::Point pos, int colorNum);

    int colorNum() const { return _colorNum; }
    void destroy() override;

private:
    void build();

    platform::display::Point _pos;
    int _colorNum;
    std::shared_ptr<platform::display::DisplayObject> _flash;
    std::shared_ptr<platform::display::DisplayObject> _burst;
};

}  // namespace project::location::effects
