/*
 * Translates keys into the game's codes from two sources: SDL scancodes, through a table of runs,
 * and written names, through a name table followed by pattern rules. Both are linear searches
 * where the first match wins, and both return nothing for a key they don't recognise. The
 * functions keep no state, so they can be called in any order.
 */
#include "platform/app/KeyCodes.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

namespace platform::app {

namespace {

// Runs of neighbouring scancodes and the code of the first; a single key is a run of one.
struct ScancodeRun {
    // Both ends are inclusive. A run is valid only where the scancodes and the codes rise in step;
    // SDL places 0 after 9, so the digits need two runs.
    int first;
    int last;
    int code;
};

// The one table from the keyboard to the game's codes.
constexpr ScancodeRun SCANCODES[] = {
    {SDL_SCANCODE_A, SDL_SCANCODE_Z, 'A'},
    {SDL_SCANCODE_1, SDL_SCANCODE_9, '1'},
    {SDL_SCANCODE_0, SDL_SCANCODE_0, '0'},
    {SDL_SCANCODE_F1, SDL_SCANCODE_F12, KeyCodes::F1},
    {SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_9, KeyCodes::NUMPAD_0 + 1},
    {SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_0, KeyCodes::NUMPAD_0},
    {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_ESCAPE, KeyCodes::BACK},
    {SDL_SCANCODE_AC_BACK, SDL_SCANCODE_AC_BACK, KeyCodes::BACK},
    {SDL_SCANCODE_MENU, SDL_SCANCODE_MENU, KeyCodes::MENU},
    {SDL_SCANCODE_APPLICATION, SDL_SCANCODE_APPLICATION, KeyCodes::MENU},
    {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, KeyCodes::BACKSPACE},
    {SDL_SCANCODE_TAB, SDL_SCANCODE_TAB, KeyCodes::TAB},
    {SDL_SCANCODE_RETURN, SDL_SCANCODE_RETURN, KeyCodes::ENTER},
    {SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_KP_ENTER, KeyCodes::ENTER},
    {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_LSHIFT, KeyCodes::SHIFT},
    {SDL_SCANCODE_RSHIFT, SDL_SCANCODE_RSHIFT, KeyCodes::SHIFT},
    {SDL_SCANCODE_LCTRL, SDL_SCANCODE_LCTRL, KeyCodes::CONTROL},
    {SDL_SCANCODE_RCTRL, SDL_SCANCODE_RCTRL, KeyCodes::CONTROL},
    {SDL_SCANCODE_LALT, SDL_SCANCODE_LALT, KeyCodes::ALTERNATE},
    {SDL_SCANCODE_RALT, SDL_SCANCODE_RALT, KeyCodes::ALTERNATE},
    {SDL_SCANCODE_SPACE, SDL_SCANCODE_SPACE, KeyCodes::SPACE},
    {SDL_SCANCODE_PAGEUP, SDL_SCANCODE_PAGEUP, KeyCodes::PAGE_UP},
    {SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KeyCodes::PAGE_DOWN},
    {SDL_SCANCODE_END, SDL_SCANCODE_END, KeyCodes::END},
    {SDL_SCANCODE_HOME, SDL_SCANCODE_HOME, KeyCodes::HOME},
    {SDL_SCANCODE_LEFT, SDL_SCANCODE_LEFT, KeyCodes::LEFT},
    {SDL_SCANCODE_UP, SDL_SCANCODE_UP, KeyCodes::UP},
    {SDL_SCANCODE_RIGHT, SDL_SCANCODE_RIGHT, KeyCodes::RIGHT},
    {SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, KeyCodes::DOWN},
    {SDL_SCANCODE_DELETE, SDL_SCANCODE_DELETE, KeyCodes::DELETE},
};

// Names of the keys that are neither a letter, a digit nor a function key.
struct KeyName {
    // Must be lower case, because fromName() folds its input before comparing.
    std::string_view name;
    int code;
};

constexpr KeyName NAMES[] = {
    {"back", KeyCodes::BACK},
    {"escape", KeyCodes::BACK},
    {"esc", KeyCodes::BACK},
    {"menu", KeyCodes::MENU},
    {"enter", KeyCodes::ENTER},
    {"return", KeyCodes::ENTER},
    {"space", KeyCodes::SPACE},
    {"tab", KeyCodes::TAB},
    {"backspace", KeyCodes::BACKSPACE},
    {"delete", KeyCodes::DELETE},
    {"left", KeyCodes::LEFT},
    {"right", KeyCodes::RIGHT},
    {"up", KeyCodes::UP},
    {"down", KeyCodes::DOWN},
    {"ctrl", KeyCodes::CONTROL},
    {"control", KeyCodes::CONTROL},
    {"shift", KeyCodes::SHIFT},
    {"alt", KeyCodes::ALTERNATE},
    {"home", KeyCodes::HOME},
    {"end", KeyCodes::END},
    {"pageup", KeyCodes::PAGE_UP},
    {"pagedown", KeyCodes::PAGE_DOWN},
};

// The empty check matters because all_of is true for an empty range.
bool allDigits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

// The offset within the run is added to its first code: SDL_SCANCODE_C lies 2 past A, so it gives
// 'A' + 2 = 67.
std::optional<int> KeyCodes::fromSdlScancode(int scancode) {
    for (const auto& run : SCANCODES)
        if (scancode >= run.first && scancode <= run.last)
            return run.code + (scancode - run.first);
    return std::nullopt;
}

// Case is ignored. The order of the rules decides what short names mean: "5" is the digit key
// (53), not code 5, and "f" alone is the letter key (70), while "f5" is a function key.
std::optional<int> KeyCodes::fromName(std::string_view name) {
    std::string n(name);
    // The unsigned char parameter keeps tolower defined for bytes above 127, which may be negative
    // as plain char.
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const auto& k : NAMES)
        if (n == k.name)
            return k.code;
    if (n.size() == 1 && std::isalnum(static_cast<unsigned char>(n[0])))
        return std::toupper(static_cast<unsigned char>(n[0]));
    // Exactly one digit may follow the prefix: "kp7" gives 96 + 7 = 103.
    if (n.size() == 3 && n.rfind("kp", 0) == 0 && allDigits(n.substr(2)))
        return NUMPAD_0 + (n[2] - '0');
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f' && allDigits(n.substr(1))) {
        // At most two digits get here, so stoi can neither throw nor overflow. "f5" gives 112 + 5
        // - 1 = 116; "f0" and "f13" give nothing.
        int f = std::stoi(n.substr(1));
        if (f >= 1 && f <= 12)
            return F1 + f - 1;
        return std::nullopt;
    }
    int code = 0;
    // from_chars reports an empty or overflowing input through ec, without throwing. Requiring end
    // to reach the last character rejects trailing text such as "12x", and the sign check rejects
    // "-5".
    auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), code);
    if (ec == std::errc() && end == n.data() + n.size() && code >= 0)
        return code;
    return std::nullopt;
}

}  // namespace platform::app
