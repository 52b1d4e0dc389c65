#pragma once
// The root of the display tree and the entry points of the application runtime.
//
// The stage has a logical size (stageWidth x stageHeight, the units of the whole tree) and a
// viewport in window pixels that the painter maps it onto; the two are independent.
// Each frame the runtime injects input, then calls advanceFrame(dt): queued touches are
// processed first (hit test at "began", then every event of that touch goes to the same target
// and bubbles up), then "enterFrame" reaches every object on the stage that listens.
// One touch at a time: a "began" while a touch is held ends nothing and is ignored.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Touch.h"

namespace platform::display {

class Stage : public DisplayObjectContainer {
public:
    Stage(double stageWidth, double stageHeight, std::uint32_t color = 0x000000);
    static std::shared_ptr<Stage> create(double stageWidth, double stageHeight,
                                         std::uint32_t color = 0x000000) {
        return std::make_shared<Stage>(stageWidth, stageHeight, color);
    }

    double stageWidth() const { return _stageWidth; }
    double stageHeight() const { return _stageHeight; }
    // Raises "resize" when the size changes.
    void setStageSize(double w, double h);
    std::uint32_t color() const { return _color; }
    void setColor(std::uint32_t c) { _color = c; }
    // Window pixels the stage is drawn into (default: 0, 0, stageWidth, stageHeight).
    const Rectangle& viewport() const { return _viewport; }
    void setViewport(const Rectangle& r) { _viewport = r; }
    // Render-surface pixels per stage unit as the game sees it (1 unless the runtime says other).
    double contentScaleFactor() const { return _contentScaleFactor; }
    void setContentScaleFactor(double f) { _contentScaleFactor = f > 0.0 ? f : 1.0; }

    // Queues a touch change at a stage position; it is processed at the start of the next frame.
    void injectTouch(TouchPhase phase, double stageX, double stageY);
    // Processes the queued touch changes now (advanceFrame does it first).
    void processTouches();
    // Forgets the touch in progress and the queue, telling nobody (after the app was paused).
    void resetTouches();
    // Ends the touch in progress with an "ended" event at its last position, then forgets it.
    void cancelTouches();
    bool isTouching() const { return _touch != nullptr; }
    const Touch* currentTouch() const { return _touch.get(); }

    // One frame: touches, then "enterFrame" with dt seconds.
    void advanceFrame(double dt);
    std::uint64_t frameCount() const { return _frameCount; }

    // The object under a stage point: the deepest touchable one, else the stage itself when the
    // point lies on the stage; null outside it.
    DisplayObject* hitTest(const Point& localPoint) override;
    Rectangle getBounds(const DisplayObject* targetSpace) const override;

private:
    struct QueuedTouch {
        TouchPhase phase;
        double x, y;
    };
    void dispatchTouch();
    double _stageWidth, _stageHeight;
    std::uint32_t _color;
    Rectangle _viewport;
    double _contentScaleFactor = 1.0;
    std::vector<QueuedTouch> _queue;
    std::unique_ptr<Touch> _touch;
    int _nextTouchId = 0;
    double _time = 0.0;
    std::uint64_t _frameCount = 0;
};

}  // namespace platform::display
