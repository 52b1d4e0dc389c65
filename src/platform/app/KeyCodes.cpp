#include "platform/app/KeyCodes.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

namespace platform::app {

std::optional<int> KeyCodes::fromSdl(int sdlKey) {
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z)
        return sdlKey - SDLK_a + 'A';
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9)
        return sdlKey;  // ASCII already
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12)
        return F1 + (sdlKey - SDLK_F1);
    switch (sdlKey) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return BACK;
        case SDLK_MENU:
        case SDLK_APPLICATION:
            return MENU;
        case SDLK_BACKSPACE:
            return BACKSPACE;
        case SDLK_TAB:
            return TAB;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return ENTER;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return CONTROL;
        case SDLK_LALT:
        case SDLK_RALT:
            return ALTERNATE;
        case SDLK_SPACE:
            return SPACE;
        case SDLK_PAGEUP:
            return PAGE_UP;
        case SDLK_PAGEDOWN:
            return PAGE_DOWN;
        case SDLK_END:
            return END;
        case SDLK_HOME:
            return HOME;
        case SDLK_LEFT:
            return LEFT;
        case SDLK_UP:
            return UP;
        case SDLK_RIGHT:
            return RIGHT;
        case SDLK_DOWN:
            return DOWN;
        case SDLK_DELETE:
            return DELETE;
        default:
            return std::nullopt;
    }
}

std::optional<int> KeyCodes::fromName(std::string_view name) {
    std::string n(name);
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    if (n == "back" || n == "escape" || n == "esc")
        return BACK;
    if (n == "menu")
        return MENU;
    if (n == "enter" || n == "return")
        return ENTER;
    if (n == "space")
        return SPACE;
    if (n == "tab")
        return TAB;
    if (n == "backspace")
        return BACKSPACE;
    if (n == "delete")
        return DELETE;
    if (n == "left")
        return LEFT;
    if (n == "right")
        return RIGHT;
    if (n == "up")
        return UP;
    if (n == "down")
        return DOWN;
    if (n.size() == 1 && std::isalnum(static_cast<unsigned char>(n[0])))
        return std::toupper(static_cast<unsigned char>(n[0]));
    if (n.size() >= 2 && n[0] == 'f' && std::all_of(n.begin() + 1, n.end(), ::isdigit)) {
        int f = std::stoi(n.substr(1));
        if (f >= 1 && f <= 12)
            return F1 + f - 1;
    }
    int code = 0;
    auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), code);
    if (ec == std::errc() && end == n.data() + n.size() && code >= 0)
        return code;
    return std::nullopt;
}

}  // namespace platform::app
