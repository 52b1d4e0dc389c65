#pragma once
// Turns SDL events into InputActions: mouse and fingers into touches in drawable pixels, keys
// into the game's key codes, window and application events into lifecycle events. It keeps
// the little state needed to report each lifecycle change once (focus, minimised).
#include <cstdint>
#include <map>
#include <vector>

#include "platform/app/InputAction.h"

union SDL_Event;

namespace platform::app {

class SdlEventTranslator {
public:
    static constexpr int MOUSE_TOUCH_ID = 0;

    // Sizes used to turn window coordinates (mouse) and normalised ones (fingers) into
    // drawable pixels. They differ on high-density screens.
    void setSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    // Appends what `event` means (often nothing) to `out`.
    void translate(const SDL_Event& event, std::vector<InputAction>& out);

    bool focused() const { return _focused; }
    bool inBackground() const { return _background; }

private:
    void lifecycle(device::AppEvent e, std::vector<InputAction>& out);
    int fingerId(std::int64_t finger, bool create);

    float _scaleX = 1, _scaleY = 1;
    int _drawableWidth = 1, _drawableHeight = 1;
    bool _mouseDown = false;
    bool _focused = true;
    bool _background = false;
    std::map<std::int64_t, int> _fingers;
    int _nextFinger = 1;
};

}  // namespace platform::app
