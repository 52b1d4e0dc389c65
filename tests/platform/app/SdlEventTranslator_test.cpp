/*
 * Feeds hand-made SDL events to SdlEventTranslator and checks the input actions it appends to a
 * vector. The translator remembers focus, background state, the mouse button and the fingers that
 * are down, so its output depends on the events before, and their order matters. Actions are added
 * behind what the vector already holds, which is why the tests clear it between steps. No window
 * or SDL start-up is needed, as the events never pass through SDL's queue.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/app/KeyCodes.h"
#include "platform/app/SdlEventTranslator.h"

using namespace platform::app;

namespace {

// SDL reports window changes under one event type; the code in window.event tells them apart.
SDL_Event windowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

// For events that are fully described by their type, such as quit and the app moves of a phone.
SDL_Event plainEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// Keeps the order of the lifecycle actions and leaves out other kinds, so a table row can ignore
// them.
std::vector<platform::device::AppEvent> lifecycleOf(const std::vector<InputAction>& actions) {
    std::vector<platform::device::AppEvent> out;
    for (const auto& a : actions)
        if (auto* l = std::get_if<LifecycleAction>(&a))
            out.push_back(l->event);
    return out;
}

}  // namespace

TEST(SdlEventTranslator, LifecycleMappingTable) {
    using L = platform::device::AppEvent;
    // The events are fed in order to one translator, and the expected list covers the whole
    // sequence, not single events.
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<L> expected;
    };
    // A new translator counts as focused and on the screen, so gaining focus first is no change. A
    // restore means a return just when the window had left the screen, which a maximised one had
    // not. SDL announces a phone's move twice, as "will" and "did", and a desktop may report both
    // minimised and hidden; either pair gives one action.
    const Case cases[] = {
        {"focus lost", {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, {L::Deactivate}},
        {"focus lost then gained",
         {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {L::Deactivate, L::Activate}},
        {"focus gained while focused is no news", {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}, {}},
        {"focus lost twice reports once",
         {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)},
         {L::Deactivate}},
        {"minimise and restore on a desktop",
         {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_MINIMIZED),
          windowEvent(SDL_WINDOWEVENT_RESTORED), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {L::Deactivate, L::Background, L::Foreground, L::Activate}},
        {"restore after un-maximise is not a return",
         {windowEvent(SDL_WINDOWEVENT_MAXIMIZED), windowEvent(SDL_WINDOWEVENT_RESTORED)},
         {}},
        {"hidden and shown",
         {windowEvent(SDL_WINDOWEVENT_HIDDEN), windowEvent(SDL_WINDOWEVENT_SHOWN)},
         {L::Background, L::Foreground}},
        {"phone background and foreground",
         {plainEvent(SDL_APP_WILLENTERBACKGROUND), plainEvent(SDL_APP_DIDENTERBACKGROUND),
          plainEvent(SDL_APP_WILLENTERFOREGROUND), plainEvent(SDL_APP_DIDENTERFOREGROUND)},
         {L::Background, L::Foreground}},
        {"minimised window also hidden reports one move",
         {windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_HIDDEN)},
         {L::Background}},
    };
    for (const auto& c : cases) {
        // A fresh translator per row, because remembered focus or background state would leak into
        // the next case.
        SdlEventTranslator t;
        std::vector<InputAction> out;
        for (const auto& e : c.events)
            t.translate(e, out);
        EXPECT_EQ(lifecycleOf(out), c.expected) << c.what;
    }
}

TEST(SdlEventTranslator, QuitResizeAndKeys) {
    SdlEventTranslator t;
    std::vector<InputAction> out;
    t.translate(plainEvent(SDL_QUIT), out);
    t.translate(plainEvent(SDL_APP_TERMINATING), out);
    t.translate(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), out);
    // Three events give three actions in the same order. The system ending the app is treated like
    // the user closing the window.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<QuitAction>(out[0]));
    EXPECT_TRUE(std::holds_alternative<QuitAction>(out[1]));
    EXPECT_TRUE(std::holds_alternative<ResizeAction>(out[2]));

    out.clear();
    // Keys by their place on the keyboard: what a developer presses for each game code.
    const std::pair<SDL_Scancode, int> keys[] = {{SDL_SCANCODE_ESCAPE, KeyCodes::BACK},
                                                 {SDL_SCANCODE_AC_BACK, KeyCodes::BACK},
                                                 {SDL_SCANCODE_A, 'A'},
                                                 {SDL_SCANCODE_S, 83},
                                                 {SDL_SCANCODE_R, 82},
                                                 {SDL_SCANCODE_Q, 81},
                                                 {SDL_SCANCODE_Z, 'Z'},
                                                 {SDL_SCANCODE_1, 49},
                                                 {SDL_SCANCODE_4, 52},
                                                 {SDL_SCANCODE_9, '9'},
                                                 {SDL_SCANCODE_0, '0'},
                                                 {SDL_SCANCODE_LCTRL, 17},
                                                 {SDL_SCANCODE_RCTRL, 17},
                                                 {SDL_SCANCODE_RETURN, KeyCodes::ENTER},
                                                 {SDL_SCANCODE_F1, 112},
                                                 {SDL_SCANCODE_F2, 113},
                                                 {SDL_SCANCODE_F3, 114},
                                                 {SDL_SCANCODE_F12, 123},
                                                 {SDL_SCANCODE_KP_0, 96},
                                                 {SDL_SCANCODE_KP_1, 97},
                                                 {SDL_SCANCODE_KP_5, 101},
                                                 {SDL_SCANCODE_KP_9, 105},
                                                 {SDL_SCANCODE_LEFT, 37},
                                                 {SDL_SCANCODE_UP, 38},
                                                 {SDL_SCANCODE_RIGHT, 39},
                                                 {SDL_SCANCODE_DOWN, 40}};
    // SDL numbers 0 after 9, both in the digit row and on the keypad, while the game codes put 0
    // first. Code that counts up from the first scancode therefore needs 0 handled apart, and the
    // table includes 0 and 9 of both groups.
    for (auto [scancode, code] : keys) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        // Just the scancode is filled in, so the mapping cannot rely on the key symbol, which
        // changes with the keyboard layout.
        e.key.keysym.scancode = scancode;
        out.clear();
        t.translate(e, out);
        // The size is asserted before out[0] is read, since a dropped key would leave the vector
        // empty.
        ASSERT_EQ(out.size(), 1u) << scancode;
        auto k = std::get<KeyAction>(out[0]);
        EXPECT_EQ(k.keyCode, code) << scancode;
        EXPECT_TRUE(k.down);
    }
    // A key the game has no code for is dropped.
    SDL_Event unknown{};
    unknown.type = SDL_KEYDOWN;
    unknown.key.keysym.scancode = SDL_SCANCODE_PRINTSCREEN;
    out.clear();
    t.translate(unknown, out);
    EXPECT_TRUE(out.empty());
    SDL_Event up{};
    up.type = SDL_KEYUP;
    up.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    out.clear();
    t.translate(up, out);
    ASSERT_EQ(out.size(), 1u);
    // A release gives the same kind of action as a press, with down set to false.
    EXPECT_FALSE(std::get<KeyAction>(out[0]).down);
}

TEST(SdlEventTranslator, MouseAndFingersBecomeTouchesInDrawablePixels) {
    SdlEventTranslator t;
    // A window of 500 x 400 points has 1000 x 800 pixels, so mouse positions are multiplied by 2
    // in both directions.
    t.setSizes(500, 400, 1000, 800);  // a screen of double density
    std::vector<InputAction> out;
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;  // no button held: no touch
    e.motion.x = 10;
    t.translate(e, out);
    EXPECT_TRUE(out.empty());

    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 50;
    t.translate(e, out);
    e = {};
    // No button state is set in this event, so the translator has to know from the earlier press
    // that a touch is going on.
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 110;
    e.motion.y = 60;
    t.translate(e, out);
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 120;
    e.button.y = 70;
    t.translate(e, out);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;  // a finger's mouse copy is skipped
    // SDL can send mouse events for touches and marks them with this id. Taking them as well would
    // turn one finger into two touches.
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    t.translate(e, out);
    // Press, move and release make three; neither the first motion nor the marked press adds any.
    ASSERT_EQ(out.size(), 3u);
    auto t0 = std::get<TouchAction>(out[0]);
    auto t2 = std::get<TouchAction>(out[2]);
    EXPECT_EQ(t0.phase, TouchAction::Phase::Began);
    // 100 * 2 = 200 and 50 * 2 = 100; the release at x = 120 becomes 240 in the same way.
    EXPECT_FLOAT_EQ(t0.x, 200);
    EXPECT_FLOAT_EQ(t0.y, 100);
    EXPECT_EQ(std::get<TouchAction>(out[1]).phase, TouchAction::Phase::Moved);
    EXPECT_EQ(t2.phase, TouchAction::Phase::Ended);
    EXPECT_FLOAT_EQ(t2.x, 240);

    out.clear();
    SDL_Event f{};
    f.type = SDL_FINGERMOTION;  // a finger never seen going down is ignored
    f.tfinger.fingerId = 7;
    t.translate(f, out);
    f.type = SDL_FINGERDOWN;
    // SDL gives finger positions as fractions of the window, so they are scaled by the full pixel
    // size and not by the density: 0.5 * 1000 = 500 and 0.25 * 800 = 200.
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    t.translate(f, out);
    // A second finger at the same spot, differing in its id alone; it must still become a touch of
    // its own.
    SDL_Event g = f;
    g.tfinger.fingerId = 8;
    t.translate(g, out);
    // The event still carries finger 7, so the release belongs to the first finger while the
    // second stays down.
    f.type = SDL_FINGERUP;
    t.translate(f, out);
    // The early motion of finger 7 is missing, which leaves two presses and one release.
    ASSERT_EQ(out.size(), 3u);
    auto a = std::get<TouchAction>(out[0]);
    auto b = std::get<TouchAction>(out[1]);
    auto c = std::get<TouchAction>(out[2]);
    EXPECT_FLOAT_EQ(a.x, 500);
    EXPECT_FLOAT_EQ(a.y, 200);
    EXPECT_NE(a.id, b.id);
    // A finger must not share the mouse's touch id, or the two would be taken for one touch.
    EXPECT_NE(a.id, SdlEventTranslator::MOUSE_TOUCH_ID);
    // The id has to stay the same from press to release, so that a listener can match them up.
    EXPECT_EQ(c.id, a.id);
    EXPECT_EQ(c.phase, TouchAction::Phase::Ended);
}
