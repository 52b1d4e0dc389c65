// The press both touch buttons share: what each touch, cancel and held frame does to it.
#include "project/buttons/ButtonPress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/Touch.h"

using orrinFramework::util::DeviceAdapt;
using platform::display::Touch;
using platform::display::TouchPhase;
using project::buttons::ButtonPress;
using Change = ButtonPress::Change;

namespace {

// One step of a script: a touch at a distance (in units of the tap limit) from the press, a
// cancel, or a held frame, and what the press answers.
struct Step {
    // Cancel and CancelNoRelease both end in cancel() and differ in the flag they pass, true and
    // false. The flag decides what a later lift of the finger answers: after true the next Ended
    // touch gives Released once, after false it gives None.
    enum Kind { Down, Move, Up, Cancel, CancelNoRelease, Hold } kind;
    double along = 0;  // the finger's distance from (100, 100) over the tap limit
    int answer = 0;    // a Change for touches, the held frames for Hold, 1/0 for a cancel
};

// One script runs against one ButtonPress, so each answer depends on the steps before it.
// pressedAfter is compared after the last step and catches a script whose answers are right but
// which leaves the press in the wrong state.
struct Script {
    const char* name;
    std::vector<Step> steps;
    bool pressedAfter;
};

}  // namespace

TEST(ButtonPress, AnswersEveryTouchCancelAndHeldFrameOfAScript) {
    DeviceAdapt::setScaleFactor(2);
    // The factor has to be set before this line, because adaptSize converts MIN_DISTANCE with the
    // current factor. A limit taken at another factor would put the 0.99 and 1.0 steps on the
    // wrong side of the border.
    const double limit = DeviceAdapt::adaptSize(ButtonPress::MIN_DISTANCE);
    const int began = int(Change::Began), released = int(Change::Released),
              tapped = int(Change::Tapped), none = int(Change::None);
    // The border itself does not count as a tap: a lift at 0.99 of the limit answers Tapped, one
    // at exactly 1.0 answers Released. Where the finger went in between has no effect, so a move
    // to three limits away followed by a lift at the start is still a tap.
    const Script scripts[] = {
        {"a tap", {{Step::Down, 0, began}, {Step::Up, 0.5, tapped}}, false},
        {"just inside the limit", {{Step::Down, 0, began}, {Step::Up, 0.99, tapped}}, false},
        {"at the limit", {{Step::Down, 0, began}, {Step::Up, 1.0, released}}, false},
        {"a moving finger changes nothing",
         {{Step::Down, 0, began}, {Step::Move, 3, none}, {Step::Up, 0, tapped}},
         false},
        {"a release without a press", {{Step::Up, 0, none}}, false},
        {"held frames count while pressed",
         {{Step::Hold, 0, 0}, {Step::Down, 0, began}, {Step::Hold, 0, 1}, {Step::Hold, 0, 2}},
         true},
        {"a release ends the hold",
         {{Step::Down, 0, began}, {Step::Hold, 0, 1}, {Step::Up, 0, tapped}, {Step::Hold, 0, 0}},
         false},
        {"a drag's cancel: the release comes, never a tap",
         {{Step::Down, 0, began},
          {Step::Cancel, 0, 1},
          {Step::Hold, 0, 0},
          {Step::Up, 0, released},
          {Step::Up, 0, none}},
         false},
        {"a cancel whose release is not answered",
         {{Step::Down, 0, began}, {Step::CancelNoRelease, 0, 1}, {Step::Up, 0, none}},
         false},
        {"a cancel without a press", {{Step::Cancel, 0, 0}, {Step::Up, 0, none}}, false},
        {"a new press after a cancel counts again",
         {{Step::Down, 0, began},
          {Step::Cancel, 0, 1},
          {Step::Down, 0, began},
          {Step::Up, 0, tapped}},
         false},
    };
    for (const auto& script : scripts) {
        // A new press for each script, so a script that ends while pressed, such as the held
        // frames one, cannot change the first answer of the next.
        ButtonPress press;
        for (std::size_t i = 0; i < script.steps.size(); ++i) {
            const auto& s = script.steps[i];
            const std::string where = std::string(script.name) + ", step " + std::to_string(i);
            // The finger moves along x while y stays at 100, so its distance from the press point
            // (100, 100) is along * limit with no square root to round it. The exact 1.0 case
            // relies on that.
            const double x = 100 + s.along * limit;
            switch (s.kind) {
                case Step::Down:
                case Step::Move:
                case Step::Up: {
                    const auto phase = s.kind == Step::Down   ? TouchPhase::Began
                                       : s.kind == Step::Move ? TouchPhase::Moved
                                                              : TouchPhase::Ended;
                    // The enum is compared as an int, which matches the shared answer field and
                    // lets a failure print the two numbers.
                    EXPECT_EQ(int(press.touch(Touch(1, phase, x, 100, nullptr))), s.answer)
                        << where;
                    break;
                }
                case Step::Cancel:
                case Step::CancelNoRelease:
                    EXPECT_EQ(press.cancel(s.kind == Step::Cancel), s.answer == 1) << where;
                    break;
                case Step::Hold:
                    EXPECT_EQ(press.hold(), s.answer) << where;
                    break;
            }
        }
        EXPECT_EQ(press.isPressed(), script.pressedAfter) << script.name;
    }
}

TEST(ButtonPress, KeepsWhereThePressBeganUntilItEnds) {
    DeviceAdapt::setScaleFactor(2);
    ButtonPress press;
    press.touch(Touch(1, TouchPhase::Began, 30, 40, nullptr));
    // An assertion that stops the test here, since the next two lines dereference the optional.
    ASSERT_TRUE(press.startPoint().has_value());
    EXPECT_EQ(press.startPoint()->x, 30);
    EXPECT_EQ(press.startPoint()->y, 40);
    press.touch(Touch(1, TouchPhase::Ended, 30, 40, nullptr));
    EXPECT_FALSE(press.startPoint().has_value());
    // No hold() was called during this press, so this checks that the count stands at zero once
    // the press is over, not that a running count is cleared.
    EXPECT_EQ(press.heldFrames(), 0);
}
