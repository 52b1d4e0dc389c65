/*
 * Checks the controller base class: that its delayed calls never outlive it, and that its
 * accessors follow the current level, editor, application and language. Probe makes the protected
 * members callable, and a hand-stepped Juggler serves as the clock, so time moves only through
 * advanceTime. Levels, the editor and the application are global state, which each test sets up as
 * needed and TearDown clears.
 */
#include "project/abstract/Controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/assets/AssetManager.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/Application.h"
#include "project/editor/EditorLocation.h"
#include "project/localization/Language.h"
#include "project/location/Engine.h"
#include "project/location/GameLocation.h"
#include "platform/core/ServiceContext.h"

using orrinFramework::util::DeviceAdapt;
using orrinFramework::util::EventSender;
using platform::tween::Juggler;
using project::abstract::Controller;
using project::abstract::DCObject;

namespace {

// Opens the protected members for the tests.
class Probe : public Controller {
public:
    using Controller::addDelayedCall;
    using Controller::app;
    using Controller::appData;
    using Controller::assets;
    using Controller::blockScale;
    using Controller::blockSize;
    using Controller::commonAtlas;
    using Controller::delayedCallCount;
    using Controller::destroyOneDCObject;
    using Controller::engine;
    using Controller::layers;
    using Controller::loc;
    using Controller::removeAllDelayedCalls;
};

class ControllerTest : public ::testing::Test {
protected:
    // Block sizes outside a level depend on this factor, so it is set afresh for each test; one of
    // them changes it.
    void SetUp() override { DeviceAdapt::setScaleFactor(4); }
    void TearDown() override {
        // The level and the editor go before the context is reset, so neither one carries over
        // into the next test.
        project::location::GameLocation::destroyInstance();
        project::editor::EditorLocation::setInstance(nullptr);
        platform::core::ServiceContext::resetForTests();
    }
    std::shared_ptr<Juggler> clock = std::make_shared<Juggler>();
    // Declared after clock and therefore destroyed before it, so a controller that still has calls
    // pending goes while its clock exists.
    std::shared_ptr<Probe> c = std::make_shared<Probe>();
};

// A finished call leaves the clock but not the controller's list, so delayedCallCount() counts
// calls made and not yet cleared, rather than calls still pending.
TEST_F(ControllerTest, OneShotCallRunsOnceAndStaysListedUntilDestroy) {
    int runs = 0;
    c->addDelayedCall(clock, 0.5, [&] { ++runs; });
    clock->advanceTime(0.4);
    EXPECT_EQ(runs, 0);
    clock->advanceTime(0.2);
    EXPECT_EQ(runs, 1);
    clock->advanceTime(5);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(c->delayedCallCount(), 1u);
    c->destroy();  // finds it off its clock and just forgets it
    EXPECT_EQ(c->delayedCallCount(), 0u);
    EXPECT_TRUE(c->isDisposed);
}

TEST_F(ControllerTest, DestroyBeforeTheCallFiresCancelsIt) {
    int runs = 0;
    c->addDelayedCall(clock, 1, [&] { ++runs; });
    // The trailing 0 is the repeat count and means no limit, so this call would go on ticking
    // unless destroy cancels it.
    c->addDelayedCall(
        clock, 1, [&] { ++runs; }, 0);
    EXPECT_EQ(clock->size(), 2u);
    c->destroy();
    EXPECT_EQ(clock->size(), 0u);
    clock->advanceTime(10);
    EXPECT_EQ(runs, 0);
    c->destroy();  // harmless a second time
    EXPECT_TRUE(c->isDisposed);
}

// A call can be ended early without its controller. The helper returns null to overwrite the
// handle, and the controller's later destroy must cope with a call that was already destroyed.
TEST_F(ControllerTest, TimerDestroyedEarlyThroughItsHandleStops) {
    int ticks = 0;
    auto timer = c->addDelayedCall(
        clock, 1, [&] { ++ticks; }, 0);
    clock->advanceTime(1);
    clock->advanceTime(1);
    EXPECT_EQ(ticks, 2);
    timer = Probe::destroyOneDCObject(timer);
    EXPECT_EQ(timer, nullptr);
    clock->advanceTime(3);
    EXPECT_EQ(ticks, 2);
    EXPECT_NO_THROW(c->destroy());
}

TEST_F(ControllerTest, RepeatsAndArguments) {
    std::vector<int> seen;
    // The arguments are stored with the call and handed over again on each run. any_cast needs the
    // exact stored type, here int.
    c->addDelayedCall(
        clock, 0.25,
        [&](const std::vector<std::any>& args) { seen.push_back(std::any_cast<int>(args.at(0))); },
        {std::any(7)}, 3);
    // Eight steps of 0.25 leave room for five more runs, so the three entries show that the repeat
    // count ends the call. 0.25 is exact in binary, so no step falls short through rounding.
    for (int i = 0; i < 8; ++i)
        clock->advanceTime(0.25);
    EXPECT_EQ(seen, (std::vector<int>{7, 7, 7}));
}

// removeAllDelayedCalls empties the list without retiring the controller: later calls are accepted
// and are still covered by destroy.
TEST_F(ControllerTest, AfterRemoveAllANewCallWorksAndDestroyRemovesIt) {
    int runs = 0;
    c->addDelayedCall(clock, 1, [&] { ++runs; });
    c->removeAllDelayedCalls();
    EXPECT_EQ(clock->size(), 0u);
    c->addDelayedCall(clock, 1, [&] { ++runs; });
    EXPECT_EQ(clock->size(), 1u);
    c->destroy();
    clock->advanceTime(2);
    EXPECT_EQ(runs, 0);
}

// destroy runs while the clock is in the middle of this very call. The call has no repeat limit,
// so a second run would show that the cancellation was lost.
TEST_F(ControllerTest, ACallThatDestroysItsOwnerIsSafe) {
    int runs = 0;
    c->addDelayedCall(
        clock, 1,
        [&] {
            ++runs;
            c->destroy();
        },
        0);
    clock->advanceTime(1);
    clock->advanceTime(1);
    EXPECT_EQ(runs, 1);
}

TEST_F(ControllerTest, DroppingAControllerTakesItsCallsOffTheirClocks) {
    int runs = 0;
    c->addDelayedCall(clock, 1, [&] { ++runs; });
    // Drops the only owner without calling destroy first, so the clean-up has to come from
    // destruction itself. The callback captures just the counter and does not keep the controller
    // alive.
    c.reset();
    clock->advanceTime(2);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(clock->size(), 0u);
}

TEST_F(ControllerTest, FreeEventSenderEmptiesDestroysAndGivesNull) {
    EXPECT_EQ(Controller::freeEventSender(nullptr), nullptr);
    auto ev = EventSender::create(c.get());
    int calls = 0;
    ev->addListener([&] { ++calls; });
    // A second reference keeps the sender available after ev becomes null, so that its emptied
    // listener list and destroyed state can be checked.
    auto held = ev;
    ev = Controller::freeEventSender(ev);
    EXPECT_EQ(ev, nullptr);
    held->dispatch();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(held->isDestroyed());
}

TEST_F(ControllerTest, BlockSizeAndScaleOutsideALevel) {
    // Without a level the size is 40 times the scale factor: 160 for 4 and 80 for 2. The scale is
    // then 1, and the level lookups give null.
    EXPECT_EQ(c->blockSize(), 160);
    DeviceAdapt::setScaleFactor(2);
    EXPECT_EQ(c->blockSize(), 80);
    EXPECT_EQ(c->blockScale(), 1);
    EXPECT_EQ(c->loc(), nullptr);
    EXPECT_EQ(c->engine(), nullptr);
    EXPECT_EQ(c->layers(), nullptr);
}

// The same controller is read before and after the level goes, so a cached value would show. Once
// it is gone, the size falls back from 120 to 40 * 4 = 160.
TEST_F(ControllerTest, LevelAccessorsAreLookedUpAtEveryRead) {
    project::location::GameLocation::createInstance();
    // A plain pointer that does not own the level, so nothing reads through it after
    // destroyInstance.
    auto* level = project::location::GameLocation::instance();
    level->create();
    level->blockSize = 120;
    level->blockScale = 0.75;
    EXPECT_EQ(c->loc(), level);
    EXPECT_EQ(c->engine(), level->engine);
    EXPECT_EQ(c->blockSize(), 120);
    EXPECT_EQ(c->blockScale(), 0.75);
    project::location::GameLocation::destroyInstance();
    EXPECT_EQ(c->loc(), nullptr);
    EXPECT_EQ(c->blockSize(), 160);
}

// The engine comes from the editor when no level exists, but size and scale keep their defaults of
// 160 and 1.
TEST_F(ControllerTest, InTheEditorEngineAndLayersAreTheEditorsButNotTheCellSize) {
    auto editor = std::make_shared<project::editor::EditorLocation>();
    editor->engine = std::make_shared<project::location::Engine>();
    project::editor::EditorLocation::setInstance(editor);
    EXPECT_EQ(c->engine(), editor->engine);
    EXPECT_EQ(c->blockSize(), 160);
    EXPECT_EQ(c->blockScale(), 1);
}

TEST_F(ControllerTest, AtlasesAndAssetsAreTheApplicationsAtEveryRead) {
    EXPECT_EQ(c->menuAtlas(), nullptr);
    EXPECT_EQ(c->assets(), nullptr);
    EXPECT_EQ(Probe::appData(), nullptr);
    EXPECT_EQ(&Probe::app(), &project::app::Application::instance());
    auto assets = platform::assets::AssetManager::create();
    // Null textures are enough, since the atlases are only compared by pointer.
    auto menu = std::make_shared<platform::display::TextureAtlas>(nullptr);
    auto map = std::make_shared<platform::display::TextureAtlas>(nullptr);
    assets->addTextureAtlas("menu", menu);
    assets->addTextureAtlas("levelMap", map);
    project::app::Application::instance().assets = assets;
    auto common = std::make_shared<platform::display::TextureAtlas>(nullptr);
    // The common atlas is a field of the application itself, whereas the menu and map atlases are
    // found by name in its asset manager.
    project::app::Application::instance().commonAtlas = common;
    EXPECT_EQ(c->menuAtlas(), menu);
    EXPECT_EQ(c->levelMapAtlas(), map);
    EXPECT_EQ(c->commonAtlas(), common);
    EXPECT_EQ(c->assets(), assets);
    // The screen's assets change: the accessor follows.
    project::app::Application::instance().assets = platform::assets::AssetManager::create();
    // The new manager holds no "menu" atlas, so null proves that the earlier result was not kept.
    EXPECT_EQ(c->menuAtlas(), nullptr);
}

// Before any texts are set, the key comes back behind a "NOT INITED" mark. Later an unknown key
// gives "ER." plus the key with its underscores turned into dots.
TEST_F(ControllerTest, TextsComeFromTheLanguage) {
    EXPECT_EQ(Controller::getText("play"), "NOT INITED play");
    project::localization::Language::setTexts({{"lvl", "Level [x] of [y]"}, {"empty", ""}});
    EXPECT_EQ(Controller::getText("lvl", "3", "9"), "Level 3 of 9");
    // An argument that looks like a placeholder stays as it is: the inserted [y] is not replaced
    // by 9.
    EXPECT_EQ(Controller::getText("lvl", "[y]", "9"), "Level [y] of 9");
    EXPECT_EQ(Controller::getText("level_num"), "ER.level.num");
    EXPECT_EQ(Controller::getText("empty"), "no text");
}

TEST_F(ControllerTest, ShouldDestroyIsARequestHonouredByTheOwner) {
    project::location::Engine engine;
    auto a = std::make_shared<Probe>();
    auto b = std::make_shared<Probe>();
    engine.addElement(a);
    engine.addElement(b);
    engine.stop();
    engine.step();  // stopped: nothing happens
    // Only marks the element. It stays in the list through a step of the stopped engine and is
    // destroyed and removed by the first step after start, while its unmarked neighbour remains.
    b->setShouldDestroy(true);
    engine.step();
    EXPECT_EQ(engine.elements().size(), 2u);
    engine.start();
    engine.step();
    EXPECT_TRUE(b->isDisposed);
    EXPECT_FALSE(a->isDisposed);
    ASSERT_EQ(engine.elements().size(), 1u);
    EXPECT_EQ(engine.elements()[0], a);
}

}  // namespace
