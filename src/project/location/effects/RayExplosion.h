#pragma once
// The burst where a ray removed a tile: the frames "rayEffect/rayEffect…" of the common atlas
// in name order at 40 frames per second, centred, at twice the board scale, in the effect
// layer, on the level animation clock; after the last frame it asks to be destroyed.
// RayExplosion2 (a tile turned into a bonus tile) plays "rayEffect2/rayEffect2…" the same way.
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Point.h"
#include "project/abstract/View.h"

namespace platform::display {
class Image;
class Texture;
}  // namespace platform::display

namespace project::location::effects {

class RayExplosion : public abstract::View {
public:
    static constexpr double FPS = 40;

    explicit RayExplosion(platform::display::Point pos);
    static std::shared_ptr<RayExplosion> start(platform::display::Point pos);

    int frameCount() const { return static_cast<int>(_frames.size()); }
    int currentFrame() const { return _frame; }
    void destroy() override;

protected:
    RayExplosion(platform::display::Point pos, std::string prefix);
    void build();

private:
    void nextFrame();

    platform::display::Point _pos;
    std::string _prefix;
    std::vector<std::shared_ptr<platform::display::Texture>> _frames;
    std::shared_ptr<platform::display::Image> _image;
    int _frame = 0;
};

}  // namespace project::location::effects
