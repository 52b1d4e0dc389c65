#pragma once
// A key press handed to the runtime's key listeners. A listener may cancel the runtime's
// default action (for the back key on a desktop: quitting) with preventDefault().
#include <cstdint>

namespace platform::app {

class KeyboardEvent {
public:
    KeyboardEvent(int keyCode, std::uint32_t charCode, bool down)
        : _keyCode(keyCode), _charCode(charCode), _down(down) {}

    int keyCode() const { return _keyCode; }
    std::uint32_t charCode() const { return _charCode; }
    bool isKeyDown() const { return _down; }

    void preventDefault() { _defaultPrevented = true; }
    bool isDefaultPrevented() const { return _defaultPrevented; }

private:
    int _keyCode;
    std::uint32_t _charCode;
    bool _down;
    bool _defaultPrevented = false;
};

}  // namespace platform::app
