/*
 * Checks the tracker's bookkeeping and its delayed leak report by driving a hand-stepped stage and
 * hand-stepped timers, so no real time passes. The fixture gives the tracker a text field and
 * timers and records both event kinds from the stage, but leaves the stage unset, so a test that
 * needs one calls setStage first. Registrations are judged through entries() and through the
 * recorded single-instance warnings. Report tests call gcAndCheck, step three frames, then move
 * the timers to the final delay, and only then read the field and the counts. Tracker state is
 * shared between tests, hence the context reset before and after each.
 */
#include "MemoryTracker.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "MemoryTrackerEvent.h"
#include "MemoryTrackerGCEvent.h"
#include "platform/app/RuntimeTimers.h"
#include "platform/core/ServiceContext.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

namespace {

// The baseline for the tracker: it has no isSingleInstance member at all, so sharing a label is
// allowed.
struct Plain {
    virtual ~Plain() = default;
};
struct OnlyOne : Plain {
    bool isSingleInstance = true;
};
// Same answer as OnlyOne but through a method, so the tracker has to accept both forms of the
// member.
struct OnlyOneByMethod : Plain {
    bool isSingleInstance() const { return true; }
};
// Here the member exists but is false, which proves that its value counts and not its mere
// presence.
struct FlagOff : Plain {
    bool isSingleInstance = false;
};

class MemoryTrackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first, so that the field and timers set below are not lost to the reset and no
        // registration of an earlier test remains.
        platform::core::ServiceContext::resetForTests();
        stage = platform::display::Stage::create(200, 100);
        field = platform::display::TextField::create(100, 100);
        MemoryTracker::setDebugTextField(field);
        // Passed by address, so the timers must outlive their use by the tracker. TearDown resets
        // the context before the fixture's members are destroyed.
        MemoryTracker::setTimers(&timers);
        stage->addEventListener(
            MemoryTrackerEvent::INSTANCE_EXISTS, [this](platform::display::Event& e) {
                // A cast to a reference throws std::bad_cast on a wrong event type, so a mismatch
                // cannot slip by as a null pointer.
                warnings.push_back(dynamic_cast<MemoryTrackerEvent&>(e).instanceClass);
            });
        stage->addEventListener(
            MemoryTrackerGCEvent::GC_COMPLETE, [this](platform::display::Event& e) {
                counts.push_back(dynamic_cast<MemoryTrackerGCEvent&>(e).objectsCount);
            });
    }
    void TearDown() override { platform::core::ServiceContext::resetForTests(); }

    // Splits the field's text at newlines. A newline at the very end adds no extra element, and an
    // empty text gives an empty vector.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::istringstream in(field->text());
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (const auto& e : MemoryTracker::entries())
            out.push_back(e.label);
        return out;
    }
    // Moves only the stage. The timers stand still until advanceTo, which lets a test tell waiting
    // for frames from waiting for time.
    void frame() { stage->advanceFrame(1.0 / 60); }

    std::shared_ptr<platform::display::Stage> stage;
    std::shared_ptr<platform::display::TextField> field;
    platform::app::RuntimeTimers timers;
    std::vector<std::string> warnings;
    std::vector<double> counts;
};

// The refused check must leave nothing behind: setting the stage later does not revive it, even
// after more frames than a check needs and a time past its last delay.
TEST_F(MemoryTrackerTest, ACheckWithoutAStageWritesOnlyTheStageMessage) {
    auto kept = std::make_shared<Plain>();
    MemoryTracker::track(kept, "kept");
    MemoryTracker::gcAndCheck();
    EXPECT_EQ(lines(), std::vector<std::string>{MemoryTracker::NO_STAGE_MESSAGE});
    EXPECT_FALSE(MemoryTracker::isChecking());
    // Frames and time later still nothing: no check is running.
    MemoryTracker::setStage(stage);
    for (int i = 0; i < 5; ++i)
        frame();
    timers.advanceTo(1);
    EXPECT_TRUE(counts.empty());
    EXPECT_EQ(lines().size(), 1u);
}

// The newcomer's flag decides. A single instance arriving after a live object with the same label
// warns and blanks the older label, even if the older one is plain; a plain newcomer changes
// nothing.
TEST_F(MemoryTrackerTest, OnlySingleInstanceObjectsAreReportedAsASecondInstance) {
    enum Kind { PLAIN, ONE, ONE_BY_METHOD, FLAG_OFF };
    struct Case {
        const char* name;
        Kind first;
        Kind second;
        bool firstDiesBefore;
        bool warns;
        std::vector<std::string> labelsAfter;
    };
    const std::vector<Case> cases = {
        {"two single instances", ONE, ONE, false, true, {"", "screen"}},
        {"the flag as a method", ONE_BY_METHOD, ONE_BY_METHOD, false, true, {"", "screen"}},
        {"a single one after a plain one", PLAIN, ONE, false, true, {"", "screen"}},
        {"a plain one after a single one", ONE, PLAIN, false, false, {"screen", "screen"}},
        {"two plain objects", PLAIN, PLAIN, false, false, {"screen", "screen"}},
        {"the flag set to false", FLAG_OFF, FLAG_OFF, false, false, {"screen", "screen"}},
        {"the first one already gone", ONE, ONE, true, false, {"screen"}},
    };
    auto make = [](Kind k) -> std::shared_ptr<Plain> {
        switch (k) {
            case ONE:
                return std::make_shared<OnlyOne>();
            case ONE_BY_METHOD:
                return std::make_shared<OnlyOneByMethod>();
            case FLAG_OFF:
                return std::make_shared<FlagOff>();
            default:
                return std::make_shared<Plain>();
        }
    };
    for (const auto& c : cases) {
        // Each row needs an empty registry, or the labels of earlier rows would add up. The stage
        // has to be set again after it, while the listeners stay on the fixture's own stage
        // object.
        platform::core::ServiceContext::resetForTests();
        MemoryTracker::setStage(stage);
        warnings.clear();
        // The static type decides which flag the tracker sees, as at a real call site.
        auto track = [](Kind k, const std::shared_ptr<Plain>& p) {
            switch (k) {
                case ONE:
                    // The cast pointer shares ownership with p, so the tracker watches the
                    // lifetime of the very object held by first or second.
                    MemoryTracker::track(std::static_pointer_cast<OnlyOne>(p), "screen");
                    break;
                case ONE_BY_METHOD:
                    MemoryTracker::track(std::static_pointer_cast<OnlyOneByMethod>(p), "screen");
                    break;
                case FLAG_OFF:
                    MemoryTracker::track(std::static_pointer_cast<FlagOff>(p), "screen");
                    break;
                default:
                    MemoryTracker::track(p, "screen");
            }
        };
        auto first = make(c.first);
        track(c.first, first);
        // Drops the sole owner. The expected list then holds one label, not two, so the dead entry
        // is gone once the second track call returns, and there is no warning.
        if (c.firstDiesBefore)
            first.reset();
        auto second = make(c.second);
        track(c.second, second);
        EXPECT_EQ(warnings.size(), c.warns ? 1u : 0u) << c.name;
        if (c.warns && !warnings.empty()) {
            EXPECT_EQ(warnings[0], "screen") << c.name;
        }
        EXPECT_EQ(labels(), c.labelsAfter) << c.name;
    }
}

// The match is by label and not by object: the OnlyOne passed in was never tracked, yet it blanks
// the first "dialog" entry. A plain object, even a tracked one, or an unknown label changes
// nothing.
TEST_F(MemoryTrackerTest, ClearInstanceEmptiesTheFirstLabelOnlyForASingleInstance) {
    MemoryTracker::setStage(stage);
    auto a = std::make_shared<Plain>();
    auto b = std::make_shared<Plain>();
    MemoryTracker::track(a, "dialog");
    MemoryTracker::track(b, "dialog");
    MemoryTracker::clearInstance(a, "dialog");
    EXPECT_EQ(labels(), (std::vector<std::string>{"dialog", "dialog"}));
    MemoryTracker::clearInstance(std::make_shared<OnlyOne>(), "dialog");
    EXPECT_EQ(labels(), (std::vector<std::string>{"", "dialog"}));
    MemoryTracker::clearInstance(std::make_shared<OnlyOne>(), "unknown");
    EXPECT_EQ(labels(), (std::vector<std::string>{"", "dialog"}));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(MemoryTrackerTest, TheCheckReportsAfterThreeFramesAndFortyMilliseconds) {
    MemoryTracker::setStage(stage);
    auto kept = std::make_shared<OnlyOne>();
    auto goesOnFrameTwo = std::make_shared<Plain>();
    auto goesBefore = std::make_shared<Plain>();
    MemoryTracker::track(kept, "map");
    MemoryTracker::track(goesOnFrameTwo, "dialog");
    MemoryTracker::track(goesBefore, "effect");
    // The entry outlives its object until something collects it, so three entries remain and the
    // third reads as not alive.
    goesBefore.reset();
    ASSERT_EQ(MemoryTracker::entries().size(), 3u) << "a registration keeps nothing alive";
    EXPECT_FALSE(MemoryTracker::entries()[2].alive);

    MemoryTracker::gcAndCheck();
    EXPECT_TRUE(MemoryTracker::isChecking());
    frame();
    EXPECT_EQ(MemoryTracker::frameCount(), 1);
    EXPECT_EQ(MemoryTracker::entries().size(), 2u) << "each frame collects";
    // Released between frames one and two, so only a collection in a later frame can remove it.
    // The final count of 1 depends on that.
    goesOnFrameTwo.reset();
    frame();
    frame();
    EXPECT_EQ(timers.pending(), 1u) << "the last step waits after the third frame";
    frame();
    EXPECT_EQ(timers.pending(), 1u) << "a fourth frame is not counted";
    EXPECT_TRUE(counts.empty());
    // The timers still stand at zero when the third frame schedules the last step, so it falls due
    // at exactly LAST_STEP_DELAY. Just before that, neither the event nor the text may appear.
    timers.advanceTo(MemoryTracker::LAST_STEP_DELAY - 0.001);
    EXPECT_TRUE(counts.empty());
    EXPECT_TRUE(field->text().empty());
    timers.advanceTo(MemoryTracker::LAST_STEP_DELAY);
    ASSERT_EQ(counts, std::vector<double>{1});
    EXPECT_FALSE(MemoryTracker::isChecking());

    const auto l = lines();
    ASSERT_EQ(l.size(), 5u);
    const std::string dashes(49, '-');
    EXPECT_EQ(l[0], dashes);
    EXPECT_EQ(l[1], "Remaining references in the MemoryTracker:");
    // The middle of this line varies with the type name and the object, so only its start, the
    // class name and its end are compared. Searching backwards from position 0 is a starts-with
    // test.
    EXPECT_EQ(l[2].rfind("  Found reference to [object ", 0), 0u) << l[2];
    EXPECT_NE(l[2].find("OnlyOne@"), std::string::npos) << l[2];
    const std::string tail = "], label:'map'";
    // Stops the test on a short line, where the unsigned subtraction below would wrap around.
    ASSERT_GT(l[2].size(), tail.size());
    EXPECT_EQ(l[2].substr(l[2].size() - tail.size()), tail) << l[2];
    EXPECT_EQ(l[3], "Count:1");
    EXPECT_EQ(l[4], dashes);

    // Further frames start nothing new.
    for (int i = 0; i < 5; ++i)
        frame();
    timers.advanceTo(1);
    EXPECT_EQ(counts.size(), 1u);
}

// Restarting drops the two frames already counted. Four frames have passed in all when pending()
// is still 0; the third frame after the restart schedules the step, and the two requests give one
// report.
TEST_F(MemoryTrackerTest, ASecondCheckStartsTheCountAgain) {
    MemoryTracker::setStage(stage);
    auto kept = std::make_shared<Plain>();
    MemoryTracker::track(kept, "a");
    MemoryTracker::gcAndCheck();
    frame();
    frame();
    MemoryTracker::gcAndCheck();
    EXPECT_EQ(MemoryTracker::frameCount(), 0);
    frame();
    frame();
    EXPECT_EQ(timers.pending(), 0u);
    frame();
    timers.advanceTo(MemoryTracker::LAST_STEP_DELAY);
    EXPECT_EQ(counts, std::vector<double>{1});
}

}  // namespace
