#pragma once
// A key press or release. The runtime hands it to its own key listeners (the native
// application's), then broadcasts it to every object on the stage ("keyDown" / "keyUp"). Any of
// them may cancel the runtime's default action (for the back key on a desktop: quitting) with
// preventDefault().
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/display/Event.h"

namespace platform::app {

class KeyboardEvent : public display::Event {
public:
    static constexpr std::string_view KEY_DOWN = "keyDown";
    static constexpr std::string_view KEY_UP = "keyUp";

    KeyboardEvent(int keyCode, std::uint32_t charCode, bool down)
        : display::Event(std::string(down ? KEY_DOWN : KEY_UP)),
          _keyCode(keyCode),
          _charCode(charCode),
          _down(down) {}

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
