#pragma once
// Key codes as the game sees them: the phone runtime's codes (letters and digits as their upper
// case ASCII, the number pad's digits 96 to 105, the back key 0x01000016), not SDL's. Keys are
// taken by their place on the keyboard (SDL's scancodes), so the developer shortcuts sit where
// they do on any layout.
#include <optional>
#include <string_view>

namespace platform::app {

class KeyCodes {
public:
    KeyCodes() = delete;

    static constexpr int BACKSPACE = 8;
    static constexpr int TAB = 9;
    static constexpr int ENTER = 13;
    static constexpr int SHIFT = 16;
    static constexpr int CONTROL = 17;
    static constexpr int ALTERNATE = 18;
    static constexpr int SPACE = 32;
    static constexpr int PAGE_UP = 33;
    static constexpr int PAGE_DOWN = 34;
    static constexpr int END = 35;
    static constexpr int HOME = 36;
    static constexpr int LEFT = 37;
    static constexpr int UP = 38;
    static constexpr int RIGHT = 39;
    static constexpr int DOWN = 40;
    static constexpr int DELETE = 46;
    static constexpr int NUMPAD_0 = 96;  // the number pad's 0..9 are 96..105
    static constexpr int F1 = 112;       // F1..F12 are 112..123
    static constexpr int F2 = 113;
    static constexpr int F3 = 114;
    static constexpr int BACK = 16777238;
    static constexpr int MENU = 16777234;

    // Converts an SDL scancode; nothing for keys the game has no code for. Escape and the
    // browser-back key both become BACK: on a desktop they stand for the phone's back key.
    static std::optional<int> fromSdlScancode(int scancode);
    // A physical key by name ("back", "escape" (= BACK), "enter", "space", "left", "ctrl",
    // "kp0".."kp9" (the number pad), "f1".."f12", ...), a single letter or digit (that key), or a
    // number of two or more digits taken as the code itself.
    static std::optional<int> fromName(std::string_view name);
};

}  // namespace platform::app
