#pragma once
// The base of the three bonus tiles: their look. Made during a level, a bonus tile bounces in
// (0.6 s) under its appearing effect; when the effect ends a slowly turning glow fades in.
// Every engine step the effect turns by 15 degrees and the glow by 5.
#include <memory>

#include "project/location/Tile.h"

namespace platform::display {
class Image;
}
namespace project::app::customAnimation {
class TimelineClip;
}

namespace project::location::bonus {

class BombTile : public Tile {
public:
    static constexpr double BOUNCE_TIME = 0.6;
    static constexpr double GLOW_SCALE = 2.3;
    static constexpr double EFFECT_SPEED = 1.5;

    BombTile(int i, int j, int tileNum, bool adding = true);

    // The tile's build, then the look.
    void build() override;
    void step() override;
    void destroy() override;

    bool hasAppearingEffect() const { return _appearingEffect != nullptr; }
    bool hasLoopGlow() const { return _loopGlow != nullptr; }

private:
    // Only while a level runs: the appearing effect and the bounce-in.
    void startLook();
    void onAppearingEnded();

    std::shared_ptr<app::customAnimation::TimelineClip> _appearingEffect;
    std::shared_ptr<platform::display::Image> _loopGlow;
};

}  // namespace project::location::bonus
