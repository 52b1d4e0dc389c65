#pragma once
// The scenery behind the level map's buttons, driven every frame with the map's scroll position.
//
// A fixed set of pieces is kept alive and moved (or, for house floors, replaced) as the map
// scrolls, so the part on screen is always covered and nothing is made per level: two sky backs
// (the tall "bg_gradient" picture twice, one directly above the other), the snowy ground under
// the first levels, two towers of seven house floors along the screen edges, five rope garlands
// (one per group of 12 levels), three lamp strings (one per second group) and four big lanterns
// on alternating sides. Every moving set is a list from its lowest member (index 0) upward and
// moves by whole steps only, so ropes keep to their groups and floors to their numbers.
//
// Lengths are design units; the container's y grows downward, the ground line near y = 0 and
// the map rising towards negative y.
//
// Sections: 1. constants  2. life cycle  3. per frame  4. for tests and measurements
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "project/abstract/View.h"

namespace platform::display {
class DisplayObject;
class Image;
class TextureAtlas;
}  // namespace platform::display

namespace project::screen::levelPack {

class LevelPackFloor;

class LevelPackAnimations : public abstract::View {
public:
    // 1. Constants ----------------------------------------------------------------------------
    static constexpr double BASE_Y = -124;
    static constexpr double BACK_HEIGHT = 11472;
    static constexpr double FLOOR_HEIGHT = 760;
    static constexpr double FLOORS_OFFSET_X = 332;
    static constexpr double LANTERN_BUILDING_OFFSET = 240;
    static constexpr double OFFSET_X = 356;
    static constexpr std::int32_t FLOORS_PER_SCREEN = 7;
    static constexpr std::int32_t ROPES_PER_SCREEN = 5;
    static constexpr std::int32_t LAMPS_PER_SCREEN = 3;
    static constexpr std::int32_t LANTERNS_PER_SCREEN = 4;
    static constexpr double DEFAULT_ROPE_Y = -650;
    static constexpr double DEFAULT_LAMP_Y = -1150;
    static constexpr double DEFAULT_LANTERN_Y = -1300;
    static constexpr double distanceBetweenLevelGroups = 926;

    // Where a piece's origin lies on it, for the on-screen tests.
    enum class Align { Top, Bottom, Center };
    // A piece as the screen sees it: the screen y of its origin and its height on the screen.
    struct ScreenBox {
        double y = 0;
        double height = 0;
    };
    using Measure = std::function<ScreenBox(const platform::display::DisplayObject&)>;

    // 2. Life cycle ---------------------------------------------------------------------------
    // screenSpace: the container whose (0, 0) is the screen's top-left corner; the on-screen
    // tests measure the pieces in it.
    static std::shared_ptr<LevelPackAnimations> create(
        std::shared_ptr<platform::display::TextureAtlas> atlas,
        std::shared_ptr<platform::display::DisplayObject> screenSpace);
    // Removes and disposes every piece, takes the moving ones off the main clock; idempotent.
    void destroy() override;

    // 3. Per frame ----------------------------------------------------------------------------
    // The scroll position of the map (cut to a whole number); its change since the last call
    // says the direction: negative towards the last level, positive towards the first.
    void update(double scrollPosition);
    // Keeps the two backs over the screen; a forced call with direction 0 checks both ways.
    void updateBack(std::int32_t direction, bool forceUpdate = false);
    // Keeps ropes, lamp strings and lanterns on screen; direction 0 checks both ways.
    void updateEffects(std::int32_t direction);
    // Lifts the towers to the screen once, after the map has set its first scroll position.
    void firstUpdateBuildings();

    // The lower bounds, raised by the bottom safe-area strip.
    static double defaultRopeY();
    static double defaultLampY();
    static double defaultLanternY();

    // 4. For tests and measurements -----------------------------------------------------------
    const std::shared_ptr<platform::display::Image>& lowerBack() const { return _lowerBack; }
    const std::shared_ptr<platform::display::Image>& upperBack() const { return _upperBack; }
    const std::shared_ptr<platform::display::DisplayObject>& ground() const { return _ground; }
    // Lowest first.
    const std::vector<std::shared_ptr<LevelPackFloor>>& floors(bool right) const {
        return right ? _rightFloors : _leftFloors;
    }
    const std::vector<std::shared_ptr<platform::display::DisplayObject>>& ropes() const {
        return _ropes;
    }
    const std::vector<std::shared_ptr<platform::display::DisplayObject>>& lamps() const {
        return _lamps;
    }
    // In creation order: right, left, right, left.
    const std::vector<std::shared_ptr<platform::display::DisplayObject>>& lanterns() const {
        return _lanterns;
    }
    const std::shared_ptr<platform::display::Sprite>& floorsContainer() const {
        return _floorsContainer;
    }
    // Every display piece alive (the floors counted one each).
    std::int32_t pieceCount() const;
    std::int32_t lastScrollPosition() const { return _yPosPrevious; }
    // Replaces how pieces are measured on the screen (tests give fake bounds); empty restores
    // the display tree's own measure.
    void setMeasure(Measure measure) { _measure = std::move(measure); }
    // The screen's height the tests compare with (stage height unless set).
    void setScreenHeight(double h) { _screenHeight = h; }
    // y of a piece in design units.
    static double designY(const platform::display::DisplayObject& piece);

private:
    using Piece = std::shared_ptr<platform::display::DisplayObject>;
    using Chain = std::vector<Piece>;

    void build();
    void buildFloors();
    void buildGarlands();
    void updateFloors(std::int32_t direction);
    void updateRopes(std::int32_t direction);
    void updateLamps(std::int32_t direction);
    void updateLanterns(Chain& chain, double lowerBound, std::int32_t direction);
    std::shared_ptr<LevelPackFloor> makeFloor(std::int32_t num, bool right, double y, bool behind);
    double lastLevelPathY() const;

    ScreenBox measure(const platform::display::DisplayObject& piece) const;
    double screenHeight() const;
    bool isOnScreen(const platform::display::DisplayObject& piece, Align align) const;
    bool isBelowMiddle(const platform::display::DisplayObject& piece) const;
    bool isAboveMiddle(const platform::display::DisplayObject& piece) const;
    bool isWhollyBelow(const platform::display::DisplayObject& piece) const;
    static void setDesignY(platform::display::DisplayObject& piece, double y);
    static void restackUp(Chain& chain, double step);
    static void restackDown(Chain& chain, double step);

    std::shared_ptr<platform::display::TextureAtlas> _atlas;
    std::weak_ptr<platform::display::DisplayObject> _screenSpace;
    std::shared_ptr<platform::display::Image> _lowerBack;
    std::shared_ptr<platform::display::Image> _upperBack;
    Piece _ground;
    std::shared_ptr<platform::display::Sprite> _floorsContainer;
    std::vector<std::shared_ptr<LevelPackFloor>> _leftFloors;
    std::vector<std::shared_ptr<LevelPackFloor>> _rightFloors;
    Chain _ropes;
    Chain _lamps;
    Chain _lanterns;
    Chain _rightLanterns;
    Chain _leftLanterns;
    std::int32_t _yPosPrevious = 0;
    Measure _measure;
    double _screenHeight = -1;
};

}  // namespace project::screen::levelPack
