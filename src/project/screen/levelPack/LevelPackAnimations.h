#pragma once
// The scenery behind the level map's buttons, driven every frame with the map's scroll position.
//
// It keeps a fixed set of pieces and moves them as the map scrolls, so the part on screen is
// always covered: here the two sky backs (the tall "bg_gradient" picture twice, one directly
// above the other, the pair climbing or sinking one back height at a time) and the snowy ground
// under the first levels. The towers of house floors, the ropes, the lamp strings and the
// lanterns join them with the rest of the map's scenery; until then updateEffects and
// firstUpdateBuildings have nothing to move.
//
// Lengths are design units; the container's y grows downward, the ground line near y = 0 and
// the map rising towards negative y.
#include <cstdint>
#include <memory>

#include "project/abstract/View.h"

namespace platform::display {
class DisplayObject;
class Image;
class TextureAtlas;
}  // namespace platform::display

namespace project::screen::levelPack {

class LevelPackAnimations : public abstract::View {
public:
    static constexpr double BASE_Y = -124;
    static constexpr double BACK_HEIGHT = 11472;

    // screenSpace: the container whose (0, 0) is the screen's top-left corner; the on-screen
    // tests measure the pieces in it.
    static std::shared_ptr<LevelPackAnimations> create(
        std::shared_ptr<platform::display::TextureAtlas> atlas,
        std::shared_ptr<platform::display::DisplayObject> screenSpace);

    // The scroll position of the map (cut to a whole number); its change since the last call
    // says the direction: negative towards the last level, positive towards the first.
    void update(double scrollPosition);
    // Keeps the two backs over the screen; a forced call with direction 0 checks both ways.
    void updateBack(std::int32_t direction, bool forceUpdate = false);
    void updateEffects(std::int32_t direction);
    void firstUpdateBuildings();
    void destroy() override;

    const std::shared_ptr<platform::display::Image>& lowerBack() const { return _lowerBack; }
    const std::shared_ptr<platform::display::Image>& upperBack() const { return _upperBack; }

private:
    void build();
    // The piece's top and bottom on the screen (stage units), its origin at its top.
    bool isOnScreen(const platform::display::DisplayObject& piece) const;
    double screenMiddleOf(const platform::display::DisplayObject& piece) const;

    std::shared_ptr<platform::display::TextureAtlas> _atlas;
    std::weak_ptr<platform::display::DisplayObject> _screenSpace;
    std::shared_ptr<platform::display::Image> _lowerBack;
    std::shared_ptr<platform::display::Image> _upperBack;
    std::shared_ptr<platform::display::DisplayObject> _ground;
    std::int32_t _yPosPrevious = 0;
};

}  // namespace project::screen::levelPack
