#pragma once
// Turns touches on the editor's grid into cell choices: a press and every move of a drag choose
// the first cell (row by row, each left to right) whose centre (times the tile layer's scale)
// lies nearer than 80 design units to the finger, so a drag paints every cell it crosses and
// paints again within one cell.
//
// A touch keeps the object it began on as its target, and every paint replaces the touched
// cell's pictures; so the touches are taken on a transparent cover over the grid (on the effect
// layer, laid out with the tile layer), which no paint replaces.
#include <memory>

#include "orrinFramework/util/EventSender.h"
#include "platform/display/Point.h"
#include "project/abstract/Controller.h"

namespace platform::display {
class Quad;
class Sprite;
class TouchEvent;
}  // namespace platform::display

namespace project::editor {

class EditorTouchManager : public abstract::Controller {
public:
    EditorTouchManager();
    // Listens on the editor's tile layer.
    static std::shared_ptr<EditorTouchManager> create();
    void destroy() override;

    // Raised with the chosen cell's tile (std::shared_ptr<location::Tile>).
    std::shared_ptr<orrinFramework::util::EventSender> newSelectedTileEvent;

    // The cell (row, column) nearest a point of the tile layer's parent, in stage units; -1, -1
    // for none.
    struct Cell {
        int i = -1;
        int j = -1;
    };
    Cell cellAt(platform::display::Point point) const;
    // The cover over rows x columns cells, placed and scaled as the tile layer.
    void fit(int rows, int columns);
    const std::shared_ptr<platform::display::Quad>& cover() const { return _cover; }

private:
    void onTouch(platform::display::TouchEvent& event);
    std::weak_ptr<platform::display::Sprite> _layer;
    std::shared_ptr<platform::display::Quad> _cover;
};

}  // namespace project::editor
