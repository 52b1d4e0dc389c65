/*
 * Turns one SDL event at a time into at most one InputAction, appended to the caller's vector.
 * translate() picks the case by event type, and the state held between calls (focus, background,
 * left button, fingers that are down) drops repeats and events whose start was not seen.
 * setSizes() has to run before pointer events and again after a resize, because mouse positions
 * are scaled by its ratios and finger positions by its drawable size.
 */
#include "platform/app/SdlEventTranslator.h"

#include <SDL.h>

#include "platform/app/KeyCodes.h"

namespace platform::app {

void SdlEventTranslator::setSizes(int windowWidth, int windowHeight, int drawableWidth,
                                  int drawableHeight) {
    // Sizes of zero or less become 1, and a window size of zero gives a ratio of 1 instead of a
    // division by zero. With a window 800 wide and a drawable 1600 wide the ratio is 2, so a click
    // at x = 100 is reported at 200.
    _drawableWidth = drawableWidth > 0 ? drawableWidth : 1;
    _drawableHeight = drawableHeight > 0 ? drawableHeight : 1;
    _scaleX = windowWidth > 0 ? static_cast<float>(_drawableWidth) / windowWidth : 1.0f;
    _scaleY = windowHeight > 0 ? static_cast<float>(_drawableHeight) / windowHeight : 1.0f;
}

// Focus and background have separate flags, so a window that loses focus and is then minimised
// reports both. An event that agrees with its flag returns before the push, which is why MINIMIZED
// followed by HIDDEN yields a single Background.
void SdlEventTranslator::lifecycle(device::AppEvent e, std::vector<InputAction>& out) {
    switch (e) {
        case device::AppEvent::Activate:
            if (_focused)
                return;
            _focused = true;
            break;
        case device::AppEvent::Deactivate:
            if (!_focused)
                return;
            _focused = false;
            break;
        case device::AppEvent::Background:
            if (_background)
                return;
            _background = true;
            break;
        case device::AppEvent::Foreground:
            if (!_background)
                return;
            _background = false;
            break;
    }
    out.push_back(LifecycleAction{e});
}

int SdlEventTranslator::fingerId(std::int64_t finger, bool create) {
    auto it = _fingers.find(finger);
    if (it != _fingers.end())
        return it->second;
    if (!create)
        return -1;
    // Ids start at 1 and count up without reuse, which keeps them apart from MOUSE_TOUCH_ID (0)
    // and from the -1 that stands for an unknown finger.
    int id = _nextFinger++;
    _fingers[finger] = id;
    return id;
}

void SdlEventTranslator::translate(const SDL_Event& event, std::vector<InputAction>& out) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            out.push_back(QuitAction{});
            return;

        // Phones announce the move before it happens and the return after it happened; these
        // are the two moments a game can still act on.
        case SDL_APP_WILLENTERBACKGROUND:
            lifecycle(device::AppEvent::Background, out);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            lifecycle(device::AppEvent::Foreground, out);
            return;

        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    lifecycle(device::AppEvent::Activate, out);
                    return;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    lifecycle(device::AppEvent::Deactivate, out);
                    return;
                // A desktop window that cannot be seen counts as an application in the background,
                // so it shares the path of the phone events above.
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    lifecycle(device::AppEvent::Background, out);
                    return;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    lifecycle(device::AppEvent::Foreground, out);
                    return;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // The action carries no sizes and the scales here stay as they were until
                    // setSizes() is called.
                    out.push_back(ResizeAction{});
                    return;
                default:
                    return;
            }

        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The key code follows the physical key (scancode), while the character below follows
            // the keyboard layout (keysym). A key without a mapping yields nothing at all.
            auto code = KeyCodes::fromSdlScancode(event.key.keysym.scancode);
            if (!code)
                return;
            KeyAction k;
            k.keyCode = *code;
            k.down = event.type == SDL_KEYDOWN;
            int sym = event.key.keysym.sym;
            // Only printable ASCII, 32 to 126, becomes a character: the A key gives 97, with or
            // without shift, while SDL's arrow keys lie far above the range and leave charCode at
            // its default. Typed text comes through SDL_TEXTINPUT instead.
            if (sym >= 32 && sym < 127)
                k.charCode = static_cast<std::uint32_t>(sym);
            out.push_back(k);
            return;
        }

        case SDL_TEXTINPUT:
            out.push_back(TextAction::of(event.text.text));
            return;

        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            // Fingers arrive as finger events of their own; their mouse copies are skipped.
            if (event.type == SDL_MOUSEMOTION) {
                if (event.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown)
                    return;
                out.push_back(TouchAction{MOUSE_TOUCH_ID, TouchAction::Phase::Moved,
                                          event.motion.x * _scaleX, event.motion.y * _scaleY});
                return;
            }
            const auto& b = event.button;
            if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT)
                return;
            bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // A press while the button is held, or a release without its press, would break the
            // order Began, Moved, Ended for the mouse touch.
            if (down == _mouseDown)
                return;
            _mouseDown = down;
            out.push_back(TouchAction{MOUSE_TOUCH_ID,
                                      down ? TouchAction::Phase::Began : TouchAction::Phase::Ended,
                                      b.x * _scaleX, b.y * _scaleY});
            return;
        }

        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const auto& f = event.tfinger;
            bool begin = event.type == SDL_FINGERDOWN;
            // Only a finger going down may create an id; motion and lifting have to find the one
            // it made.
            int id = fingerId(static_cast<std::int64_t>(f.fingerId), begin);
            if (id < 0)
                return;  // a finger we never saw go down
            auto phase = begin                        ? TouchAction::Phase::Began
                         : event.type == SDL_FINGERUP ? TouchAction::Phase::Ended
                                                      : TouchAction::Phase::Moved;
            // SDL gives finger positions as fractions of the window, so they take the drawable
            // size and not the mouse ratios: 0.5 of 1600 is 800.
            out.push_back(TouchAction{id, phase, f.x * _drawableWidth, f.y * _drawableHeight});
            // The entry goes after its last action is queued, so a later touch for which SDL uses
            // the same finger id starts with a new id here.
            if (phase == TouchAction::Phase::Ended)
                _fingers.erase(static_cast<std::int64_t>(f.fingerId));
            return;
        }
        default:
            return;
    }
}

}  // namespace platform::app
