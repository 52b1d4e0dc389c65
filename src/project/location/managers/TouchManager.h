#pragma once
// Reads the player's touches on the board's tile layer and turns them into tile choices: a tap
// chooses the touched tile, a swipe from a tile chooses its neighbour in the swipe's direction
// (so a swipe is a tap followed by a neighbour's choice). While a booster is armed a tap goes
// to its icon instead. Every touch is ignored while the board is busy, while removals are still
// fading (a blast without a match group sets no flag, and a swap must not overlap a fall), or
// once the level has ended. Only the first touch on the layer is read.
#include <functional>
#include <memory>

#include "orrinFramework/util/EventSender.h"
#include "platform/display/Point.h"
#include "project/abstract/Controller.h"
#include "project/location/managers/TileCoo.h"

namespace platform::display {
class DisplayObject;
class TouchEvent;
}  // namespace platform::display
namespace project::location {
class Tile;
}

namespace project::location::managers {

class TouchManager : public abstract::Controller {
public:
    // Design units a touch must travel (strictly more) to be a swipe.
    static constexpr double MIN_DISTANCE_FOR_SWIPE = 100;
    static constexpr TileCoo SWIPED{-2, -2};

    TouchManager();
    // Makes the touch input and starts listening on the level's tile layer.
    static std::shared_ptr<TouchManager> create();
    void destroy() override;

    // Raised with the chosen tile (std::shared_ptr<Tile>).
    std::shared_ptr<orrinFramework::util::EventSender> newSelectedTileEvent;

    // Where an armed booster takes its tap: the hammer, or a bomb (1 bomb, 2 cross bomb,
    // 3 colour bomb). Set by the booster icons.
    std::function<void(TileCoo)> hammerTap;
    std::function<void(int bombNum, TileCoo)> bombTap;

    // Whether a touch now does nothing.
    bool isIgnoringTouches() const;
    // The touch handling itself, in stage units: a touch began on `touched`, or moved.
    void touchBegan(platform::display::Point at, const platform::display::DisplayObject* touched);
    void touchMoved(platform::display::Point at);

    TileCoo lastTileCoordinates() const { return _lastTileCoordinates; }

    // The neighbour a swipe at `angle` degrees chooses (0 left, 90 up, 180 right, 270 down):
    // up above 45 up to 135, right up to 225, down up to 305, left otherwise.
    static TileCoo swipeNeighbour(TileCoo from, double angle);

private:
    void onTouch(platform::display::TouchEvent& event);
    std::shared_ptr<Tile> findTile(const platform::display::DisplayObject* touched) const;

    TileCoo _lastTileCoordinates{0, 0};
    platform::display::Point _touchPoint;
    std::weak_ptr<platform::display::DisplayObject> _layer;
};

}  // namespace project::location::managers
