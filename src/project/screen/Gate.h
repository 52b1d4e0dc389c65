#pragma once
// The transition that hides every change of screen: a grid of hexagon tiles grows and spins
// over the stage in a diagonal wave from the top-left corner, a "loading" caption shows while
// the screens change, and the tiles shrink away in the same wave. While it exists the gate
// takes every touch. All its tweens run on the main animation clock.
//
// closing (from create) -> closed (changeEvent) -> opening (resume) -> open (destroyEvent)
// -> destroyed by the screen manager. One gate serves one change.
#include <memory>
#include <vector>

#include "orrinFramework/util/EventSender.h"
#include "project/abstract/View.h"

namespace platform::display {
class Image;
class Sprite;
}  // namespace platform::display

namespace project::screen {

class Gate : public abstract::View {
public:
    // Factor of the closing and caption timings.
    static constexpr double TIME = 1;
    static constexpr double TILE_TIME = 0.3;
    static constexpr double WAVE_STEP = 0.02;
    static constexpr double COLUMN_STEP = 180;  // design units
    static constexpr double ROW_GUIDE = 232;    // design units: sets the row count only
    static constexpr double TILE_START_SCALE = 2.3;
    static constexpr double TILE_TURN_DEGREES = 80;

    // Builds the gate on the gate layer and starts closing at once.
    static std::shared_ptr<Gate> create();
    Gate();
    ~Gate() override;

    // Raised once when the gate has closed / opened again (sender the gate).
    const std::shared_ptr<orrinFramework::util::EventSender> changeEvent =
        orrinFramework::util::EventSender::create(this);
    const std::shared_ptr<orrinFramework::util::EventSender> destroyEvent =
        orrinFramework::util::EventSender::create(this);

    // Starts opening; the screen manager calls it once the new screen is added.
    void resume();
    void destroy() override;
    // True once the opening has finished or destroy() has begun.
    bool isDestroyStarted() const { return _startDestroy; }
    bool isClosed() const { return _closed; }

    int rows() const { return static_cast<int>(_elements.size()); }
    int columns() const { return _elements.empty() ? 0 : static_cast<int>(_elements[0].size()); }
    // Seconds from construction to closed, and from resume() to open.
    double waveDuration() const;
    const std::vector<std::vector<std::shared_ptr<platform::display::DisplayObject>>>& elements()
        const {
        return _elements;
    }
    const std::shared_ptr<platform::display::Sprite>& caption() const {
        return _loadingWordContainer;
    }
    const std::shared_ptr<platform::display::Image>& back() const { return _back; }

private:
    void build();
    void onClosed();
    void onOpened();
    void runWave(bool closing);

    std::shared_ptr<platform::display::Image> _back;
    std::shared_ptr<platform::display::Sprite> _hexContainer;
    std::vector<std::vector<std::shared_ptr<platform::display::DisplayObject>>> _elements;
    std::shared_ptr<platform::display::Sprite> _loadingWordContainer;
    bool _startDestroy = false;
    bool _closed = false;
    bool _opening = false;
};

}  // namespace project::screen
