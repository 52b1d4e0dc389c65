/*
 * Drives a small display tree through hit tests, touches, frame events and listener changes, and
 * compares what the listeners recorded. Most tests build a Scene, attach lambdas that write to
 * local counters or logs, inject touch phases and then let the stage work through them with
 * processTouches or advanceFrame. Expectations about delivered touches therefore come after one of
 * those calls, or after cancelTouches. The EventDispatcher tests need no stage and dispatch
 * straight on a Sprite.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Display.h"

using namespace platform::display;

namespace {
// With the panel at (100, 100), the button spans 100 to 150 on both stage axes and the cover 100
// to 120. A touch at (105, 105) is over both quads, while one at (140, 140) is over the button
// alone. The tests below rely on these numbers.
struct Scene {
    std::shared_ptr<Stage> stage = Stage::create(200, 200);
    std::shared_ptr<Sprite> panel = Sprite::create();
    std::shared_ptr<Quad> button = Quad::create(50, 50);
    std::shared_ptr<Quad> cover = Quad::create(20, 20);
    Scene() {
        stage->addChild(panel);
        panel->setPosition(100, 100);
        panel->addChild(button);
        panel->addChild(cover);  // above the button, over its top-left corner
    }
};
}  // namespace

TEST(HitTest, TopmostChildFirstAndAlphaZeroStillHits) {
    Scene s;
    EXPECT_EQ(s.stage->hitTest({105, 105}), s.cover.get());
    EXPECT_EQ(s.stage->hitTest({140, 140}), s.button.get());
    s.cover->setAlpha(0);
    EXPECT_EQ(s.stage->hitTest({105, 105}), s.cover.get());
    // No child lies at (10, 10), so the stage itself is the hit. Only a point outside its 200 by
    // 200 area, such as x = -1, gives null.
    EXPECT_EQ(s.stage->hitTest({10, 10}), s.stage.get());
    EXPECT_EQ(s.stage->hitTest({-1, 10}), nullptr);
}

// The suite at the end fills this by position, so the order of the flags matters.
struct HiddenCase {
    bool panelVisible, panelTouchable, coverTouchable;
    const char* expected;  // "cover", "button" or "stage"
};

class HitTestFlags : public ::testing::TestWithParam<HiddenCase> {};

TEST_P(HitTestFlags, AncestorsMustBeVisibleAndTouchable) {
    Scene s;
    auto c = GetParam();
    s.panel->setVisible(c.panelVisible);
    s.panel->setTouchable(c.panelTouchable);
    s.cover->setTouchable(c.coverTouchable);
    // The point lies over both quads, so switching off the cover can reveal the button, and
    // switching off the panel has to remove both.
    DisplayObject* hit = s.stage->hitTest({105, 105});
    // Turning the pointer into a name makes a failed case readable. A null hit becomes "none",
    // which no case expects.
    std::string name = hit == s.cover.get()    ? "cover"
                       : hit == s.button.get() ? "button"
                       : hit == s.stage.get()  ? "stage"
                                               : "none";
    EXPECT_EQ(name, c.expected);
}

// An untouchable cover lets the touch fall through to its sibling below. A hidden or untouchable
// panel takes its whole subtree out, so the stage is hit although the cover's own flag is still
// true.
INSTANTIATE_TEST_SUITE_P(Cases, HitTestFlags,
                         ::testing::Values(HiddenCase{true, true, true, "cover"},
                                           HiddenCase{true, true, false, "button"},
                                           HiddenCase{false, true, true, "stage"},
                                           HiddenCase{true, false, true, "stage"}));

TEST(Touch, BubblesFromTargetToAncestorsWithPhases) {
    Scene s;
    std::vector<std::string> log;
    // The returned listener outlives this call, so it copies the pointer to the name and holds
    // only the log by reference.
    auto record = [&](const char* who) {
        return [&log, who](Event& e) {
            auto& te = static_cast<TouchEvent&>(e);
            log.push_back(std::string(who) + ":" +
                          std::string(toString(te.touches().front().phase())));
        };
    };
    s.button->addEventListener(Event::TOUCH, record("button"));
    s.panel->addEventListener(Event::TOUCH, record("panel"));
    s.stage->addEventListener(Event::TOUCH, record("stage"));

    // Began and Moved are injected before a single frame, and the expected log has both, each with
    // its full climb from button to stage. Phases queued together must not be merged into one
    // event.
    s.stage->injectTouch(TouchPhase::Began, 140, 140);
    s.stage->injectTouch(TouchPhase::Moved, 300, 140);  // leaves the button: still its touch
    s.stage->advanceFrame(1.0 / 60);
    s.stage->injectTouch(TouchPhase::Ended, 300, 140);
    s.stage->advanceFrame(1.0 / 60);
    std::vector<std::string> expected{"button:began", "panel:began", "stage:began",
                                      "button:moved", "panel:moved", "stage:moved",
                                      "button:ended", "panel:ended", "stage:ended"};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(s.stage->isTouching());
}

TEST(Touch, StopPropagationKeepsAncestorsOut) {
    Scene s;
    int panelCalls = 0;
    // The panel is the next stop on the way up from the button, so its counter shows whether the
    // event went on.
    s.button->addEventListener(Event::TOUCH, [](Event& e) { e.stopPropagation(); });
    s.panel->addEventListener(Event::TOUCH, [&](Event&) { ++panelCalls; });
    s.stage->injectTouch(TouchPhase::Began, 140, 140);
    s.stage->processTouches();
    EXPECT_EQ(panelCalls, 0);
}

TEST(Touch, GetTouchFiltersByTargetAndPhaseAndGivesLocalPositions) {
    Scene s;
    const Touch* seen = nullptr;
    Point local, global;
    bool noEndedTouch = false, noTouchOnCover = false;
    s.panel->addEventListener(Event::TOUCH, [&](Event& e) {
        auto& te = static_cast<TouchEvent&>(e);
        // The touch's target is the button, yet asking for the panel finds it, because a touch on
        // a descendant counts. The cover is a sibling of the target, so the same query for it
        // gives null.
        seen = te.getTouch(s.panel.get(), TouchPhase::Began);
        noEndedTouch = te.getTouch(s.panel.get(), TouchPhase::Ended) == nullptr;
        noTouchOnCover = te.getTouch(s.cover.get()) == nullptr;
        // The positions are copied out here, during dispatch. Afterwards the pointer is only
        // compared with null, not followed.
        if (seen) {
            local = seen->getLocation(s.panel.get());
            global = seen->getLocation();
        }
    });
    s.stage->injectTouch(TouchPhase::Began, 140, 130);
    s.stage->processTouches();
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(noEndedTouch);
    EXPECT_TRUE(noTouchOnCover);
    // The panel sits at (100, 100), so global (140, 130) is (40, 30) in its coordinates.
    EXPECT_EQ(local, (Point{40, 30}));
    EXPECT_EQ(global, (Point{140, 130}));
}

TEST(Touch, OneTouchAtATimeAndResetForgets) {
    Scene s;
    std::vector<DisplayObject*> began;
    s.stage->addEventListener(Event::TOUCH, [&](Event& e) {
        auto& te = static_cast<TouchEvent&>(e);
        if (te.touches().front().phase() == TouchPhase::Began)
            began.push_back(te.touches().front().target().get());
    });
    s.stage->injectTouch(TouchPhase::Began, 140, 140);
    s.stage->injectTouch(TouchPhase::Began, 105, 105);  // second finger: ignored
    s.stage->processTouches();
    EXPECT_EQ(began.size(), 1u);
    s.stage->resetTouches();
    EXPECT_FALSE(s.stage->isTouching());
    int after = 0;
    // Registered only after the reset, this listener counts nothing but what the late Ended might
    // still deliver.
    s.button->addEventListener(Event::TOUCH, [&](Event&) { ++after; });
    s.stage->injectTouch(TouchPhase::Ended, 140, 140);  // belongs to the forgotten touch
    s.stage->processTouches();
    EXPECT_EQ(after, 0);
}

TEST(Touch, TargetDisposedDuringTouchGetsNothingMore) {
    Scene s;
    int calls = 0;
    s.button->addEventListener(Event::TOUCH, [&](Event&) { ++calls; });
    s.stage->injectTouch(TouchPhase::Began, 140, 140);
    s.stage->processTouches();
    // The scene keeps its own shared_ptr to the button, so the object is still alive here. The
    // count stays at 1 because the touch is dropped, not because the listener's object is gone.
    s.button->removeFromParent(true);
    s.stage->injectTouch(TouchPhase::Ended, 140, 140);
    s.stage->processTouches();
    EXPECT_EQ(calls, 1);
}

TEST(EnterFrame, ReachesEveryObjectOnTheStageOnly) {
    Scene s;
    auto offStage = Quad::create(1, 1);
    std::vector<std::string> log;
    double passed = 0;
    s.stage->addEventListener(Event::ENTER_FRAME, [&](Event& e) {
        log.push_back("stage");
        passed = static_cast<EnterFrameEvent&>(e).passedTime();
    });
    s.button->addEventListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("button"); });
    // This changes the panel's child list while the frame event is still travelling through the
    // tree, so the walk has to cope with children added under it.
    s.cover->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        log.push_back("cover");
        s.panel->addChild(Quad::create(1, 1));  // joins next frame
    });
    offStage->addEventListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("offStage"); });
    s.stage->advanceFrame(0.25);
    // The parent comes before its children, and siblings follow in the order they were added.
    EXPECT_EQ(log, (std::vector<std::string>{"stage", "button", "cover"}));
    EXPECT_EQ(passed, 0.25);
}

TEST(EventDispatcher, OwnerKeyIdentityAndTokens) {
    Sprite s;
    int a = 0, b = 0;
    int owner = 0;
    s.addEventListener("x", &owner, [&](Event&) { ++a; });
    s.addEventListener("x", &owner, [&](Event&) { ++b; });  // same identity: replaces
    ListenerId token = s.addEventListener("x", [&](Event&) { ++b; });
    s.dispatchEventWith("x");
    EXPECT_EQ(a, 0);
    // One call comes from the replacement under the owner key and one from the listener known only
    // by its token, which makes 2.
    EXPECT_EQ(b, 2);
    s.removeEventListener("x", token);
    s.removeEventListener("x", &owner);
    s.dispatchEventWith("x");
    EXPECT_EQ(b, 2);
    EXPECT_FALSE(s.hasEventListener("x"));
}

namespace {
// The steps of 1 and 10 let a single sum show which handlers ran and how often.
struct Handler {
    int count = 0;
    void onPing(Event&) { ++count; }
    void onPong(Event&) { count += 10; }
};
}  // namespace

TEST(EventDispatcher, MemberFunctionsAreTheirOwnIdentity) {
    Sprite s;
    Handler h;
    s.addEventListener("ping", &h, &Handler::onPing);
    s.addEventListener("ping", &h, &Handler::onPing);
    s.addEventListener("ping", &h, &Handler::onPong);
    s.dispatchEventWith("ping");
    // The repeated onPing registration counts once, so the sum is 1 + 10. With onPong removed, the
    // next dispatch adds only 1 and gives 12.
    EXPECT_EQ(h.count, 11);
    s.removeEventListener("ping", &h, &Handler::onPong);
    s.dispatchEventWith("ping");
    EXPECT_EQ(h.count, 12);
}

TEST(EventDispatcher, ListenerRemovedDuringDispatchDoesNotRun) {
    Sprite s;
    int second = 0;
    ListenerId secondId = 0;
    // The id is captured by reference because it is assigned only on the next line, and it is read
    // when the dispatch runs.
    s.addEventListener("x", [&](Event&) { s.removeEventListener("x", secondId); });
    secondId = s.addEventListener("x", [&](Event&) { ++second; });
    s.dispatchEventWith("x");
    EXPECT_EQ(second, 0);
}

TEST(Touch, CancelEndsTheTouchAtItsLastPosition) {
    Scene s;
    std::vector<TouchPhase> phases;
    Point last;
    s.button->addEventListener(Event::TOUCH, [&](Event& e) {
        const Touch& t = static_cast<TouchEvent&>(e).touches().front();
        phases.push_back(t.phase());
        last = t.getLocation();
    });
    s.stage->injectTouch(TouchPhase::Began, 140, 140);
    s.stage->injectTouch(TouchPhase::Moved, 145, 141);
    s.stage->processTouches();
    // The Ended phase reaches the listener from within this call, with no processTouches after it,
    // and carries the position of the last Moved.
    s.stage->cancelTouches();
    EXPECT_EQ(phases,
              (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
    EXPECT_EQ(last, (Point{145, 141}));
    EXPECT_FALSE(s.stage->isTouching());
    s.stage->cancelTouches();  // nothing in flight: nothing happens
    EXPECT_EQ(phases.size(), 3u);
}
