#pragma once
// The press of a touch button, shared by both button bases: where the finger went down, whether
// the press still counts, how many frames it has been held, a drag's cancel, and the tap rule
// (a release less than adaptSize(MIN_DISTANCE) from where the press began). It also tints a
// button's registered meshes. Each button keeps its own feedback, its own hold schedule and its
// own answer to a press that a drag cancelled.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/Point.h"

namespace platform::display {
class Mesh;
class Touch;
}  // namespace platform::display

namespace project::buttons {

class ButtonPress {
public:
    // The tap limit in design units.
    static constexpr int MIN_DISTANCE = 100;
    static constexpr std::uint32_t PRESSED_COLOR = 0x969696;
    static constexpr std::uint32_t RELEASED_COLOR = 0xFFFFFF;

    // What a touch on the button did to the press.
    enum class Change {
        None,      // nothing to answer (a moving finger, a release without a press)
        Began,     // the press began
        Released,  // the press ended away from where it began, or after a drag's cancel
        Tapped,    // the press ended near where it began: the button's action runs
    };
    // Only Began and Ended touches change anything. A release after a cancel is answered only
    // when the cancel said that one was still to come.
    Change touch(const platform::display::Touch& touch);
    // A drag took the touch over: the press no longer counts (no hold, no tap). With
    // `releaseStillComes` the coming release is answered as Released. False when nothing was
    // pressed.
    bool cancel(bool releaseStillComes);
    // One frame of holding: the frames held so far, 0 while nothing is pressed.
    int hold();
    // Forgets the press (a destroyed or switched-off button).
    void reset();

    bool isPressed() const { return _pressed; }
    int heldFrames() const { return _held; }
    const std::optional<platform::display::Point>& startPoint() const { return _start; }

    static void tint(const std::vector<std::shared_ptr<platform::display::Mesh>>& parts,
                     std::uint32_t rgb);

private:
    std::optional<platform::display::Point> _start;
    bool _pressed = false;
    bool _releasePending = false;
    int _held = 0;
};

}  // namespace project::buttons
