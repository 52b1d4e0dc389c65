/*
 * Checks the engine's step and destroy passes with elements that count their own calls. A test
 * adds elements to an engine, gives some of them a callback that changes the engine or another
 * element in the middle of a pass, and then compares the call counts and the list from elements().
 * The order of adding matters, because a pass visits elements in that order and the tests place
 * the acting element before or after the one it affects.
 */
#include "project/location/Engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using project::location::Engine;

// The override passes on to Controller::destroy(), so the base class still does its own teardown
// and the counter is only an addition.
struct Probe : project::abstract::Controller {
    std::function<void(Probe&)> onStep;
    int steps = 0;
    int destroys = 0;
    void step() override {
        ++steps;
        if (onStep)
            onStep(*this);
    }
    void destroy() override {
        ++destroys;
        Controller::destroy();
    }
};

TEST(Engine, StartsRunningAndDoesNothingWhileStopped) {
    auto engine = std::make_shared<Engine>();
    auto a = std::make_shared<Probe>();
    engine->addElement(a);
    engine->step();
    EXPECT_EQ(a->steps, 1);
    engine->stop();
    // The flag goes up while the engine is stopped, so the next step must neither step the element
    // nor destroy it, and it stays in the list.
    a->setShouldDestroy(true);
    engine->step();
    EXPECT_EQ(a->steps, 1);
    EXPECT_EQ(a->destroys, 0);
    EXPECT_EQ(engine->elements().size(), 1u);
}

TEST(Engine, AnElementAddedDuringAStepIsSteppedInTheSamePassAfterTheOthers) {
    auto engine = std::make_shared<Engine>();
    std::vector<int> order;
    auto late = std::make_shared<Probe>();
    late->onStep = [&](Probe&) { order.push_back(3); };
    auto first = std::make_shared<Probe>();
    first->onStep = [&](Probe& self) {
        order.push_back(1);
        // Without this guard a later step would add the same element again.
        if (self.steps == 1)
            engine->addElement(late);
    };
    auto second = std::make_shared<Probe>();
    second->onStep = [&](Probe&) { order.push_back(2); };
    engine->addElement(first);
    engine->addElement(second);
    engine->step();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(engine->elements().size(), 3u);
}

TEST(Engine, FlaggedElementsAreDestroyedOnceThenDropped) {
    struct Case {
        const char* name;
        bool destroyFirst;  // the element destroys itself before it sets its flag
        bool flag;
        int destroys;       // calls of destroy() by the end of the step
        bool kept;
    };
    const Case cases[] = {
        {"flagged", false, true, 1, false},
        {"destroyed before its flag", true, true, 1, false},
        {"destroyed, never flagged", true, false, 1, true},
        {"neither", false, false, 0, true},
    };
    for (const auto& c : cases) {
        auto engine = std::make_shared<Engine>();
        auto keep = std::make_shared<Probe>();
        auto e = std::make_shared<Probe>();
        e->onStep = [&](Probe& self) {
            if (c.destroyFirst)
                self.destroy();
            if (c.flag)
                self.setShouldDestroy(true);
        };
        engine->addElement(e);
        engine->addElement(keep);
        engine->step();
        EXPECT_EQ(e->destroys, c.destroys) << c.name;
        EXPECT_EQ(engine->elements().size(), c.kept ? 2u : 1u) << c.name;
        EXPECT_EQ(engine->elements().back(), keep) << c.name;
        // A second step shows whether a destroyed element is visited again. In the row that is
        // never flagged, onStep calls destroy() each time it runs, so one more visit would raise
        // the count to 2.
        engine->step();
        EXPECT_EQ(e->destroys, c.destroys) << c.name << " (never twice)";
    }
}

TEST(Engine, AnElementFlaggedByALaterOneInTheSamePassIsDestroyedInThatStep) {
    auto engine = std::make_shared<Engine>();
    auto victim = std::make_shared<Probe>();
    auto killer = std::make_shared<Probe>();
    // The victim has already been stepped when its flag goes up, so the engine has to look at
    // flags after this step and not just after each element's own.
    killer->onStep = [&](Probe&) { victim->setShouldDestroy(true); };
    engine->addElement(victim);
    engine->addElement(killer);
    engine->step();
    EXPECT_EQ(victim->destroys, 1);
    EXPECT_EQ(engine->elements().size(), 1u);
}

TEST(Engine, DestroyEndsTheLivingElementsOnlyAndRefusesNewOnes) {
    auto engine = std::make_shared<Engine>();
    auto alive = std::make_shared<Probe>();
    auto gone = std::make_shared<Probe>();
    engine->addElement(alive);
    engine->addElement(gone);
    // Destroyed directly and not through the engine, it is still in the list, so the engine must
    // pass over it or its count would reach 2.
    gone->destroy();
    engine->destroy();
    EXPECT_EQ(alive->destroys, 1);
    EXPECT_EQ(gone->destroys, 1);
    EXPECT_TRUE(engine->elements().empty());
    auto late = std::make_shared<Probe>();
    engine->addElement(late);
    EXPECT_TRUE(late->isDisposed);
    EXPECT_TRUE(engine->elements().empty());
    engine->destroy();
    EXPECT_EQ(alive->destroys, 1);
}

TEST(Engine, AnElementThatEndsTheEngineFromItsStepStopsThePass) {
    auto engine = std::make_shared<Engine>();
    auto after = std::make_shared<Probe>();
    auto ender = std::make_shared<Probe>();
    // This ends the engine while its pass is still running; the element behind must be destroyed
    // once but no longer stepped.
    ender->onStep = [&](Probe&) { engine->destroy(); };
    engine->addElement(ender);
    engine->addElement(after);
    engine->step();
    EXPECT_EQ(after->steps, 0);
    EXPECT_EQ(after->destroys, 1);
    EXPECT_EQ(ender->destroys, 1);
}

}  // namespace
