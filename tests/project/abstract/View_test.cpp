/*
 * Drives View through a probe that opens up its inner helpers, with fake movies and buttons that
 * record what was done to them. The tests follow a view's life: content is created, children are
 * added with or without a pulse, and destroy or the free helpers take it all down again. Pulses
 * and movies run on a juggler, so many checks look at what the main juggler still holds. That
 * juggler must be installed before a view starts anything, which the fixture does.
 */
#include "project/abstract/View.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "orrinFramework/interfaces/IDestroyable.h"
#include "orrinFramework/interfaces/IMovie.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Animatable.h"
#include "project/app/LiveContent.h"
#include "project/location/GameLocation.h"
#include "platform/core/ServiceContext.h"

using orrinFramework::motion::MainJuggler;
using orrinFramework::util::DeviceAdapt;
using orrinFramework::util::EventSender;
using platform::display::DisplayObject;
using platform::display::Quad;
using platform::display::Sprite;
using project::abstract::View;

namespace {

class Probe : public View {
public:
    using View::createContent;
    using View::freeDisOC;
    using View::freeImgOC;
    using View::freeMeshBatchOC;
    using View::freeMovieOC;
    using View::freeTouchButton;
    using View::freeViewOC;
};

// Combines the three roles a movie plays in these tests: a child to attach, an animatable that a
// juggler can hold, and the IMovie that is stopped when freed.
class FakeMovie : public Sprite,
                  public platform::tween::Animatable,
                  public orrinFramework::interfaces::IMovie {
public:
    std::shared_ptr<EventSender> labels = EventSender::create(this);
    // Stays null here, so freeing this movie also covers a movie with no completion event to
    // clear.
    std::shared_ptr<EventSender> complete;  // dropped by its factory
    bool stopped = false;
    FakeMovie& stop() override {
        stopped = true;
        return *this;
    }
    std::shared_ptr<EventSender> labelPassed() const override { return labels; }
    std::shared_ptr<EventSender> completeEvent() const override { return complete; }
    void advanceTime(double) override {}
};

// Records its destroy call, so the test can tell a button's own ending from plain disposal.
class FakeButton : public Sprite, public orrinFramework::interfaces::IDestroyable {
public:
    bool destroyed = false;
    void destroy() override { destroyed = true; }
};

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With factor 2 the conversion of design positions is visible: a value passed through
        // unconverted would be twice what the tests expect.
        DeviceAdapt::setScaleFactor(2);
        MainJuggler::install(main);
    }
    void TearDown() override {
        // One test creates a game location, and while it exists animated movies go to its level
        // clock. Left alive, it would divert the movies of later tests away from the main juggler.
        project::location::GameLocation::destroyInstance();
        platform::core::ServiceContext::resetForTests();
    }
    // Member initialisers run before SetUp, and gtest builds a new fixture for each test, so the
    // juggler installed there exists and starts empty.
    std::shared_ptr<platform::tween::Juggler> main = std::make_shared<platform::tween::Juggler>();
    std::shared_ptr<Sprite> layer = Sprite::create();
};

TEST_F(ViewTest, ContentIsPlacedInStageUnitsOrByTheDesignPosition) {
    auto v = std::make_shared<Probe>();
    v->createContent(layer, platform::display::Point{10, 20});
    EXPECT_EQ(v->content->parent(), layer.get());
    EXPECT_EQ(v->content->x(), 10);
    EXPECT_EQ(v->content->y(), 20);
    // setPosition takes design units and divides them by the scale factor: 100 / 2 = 50 and 200 /
    // 2 = 100. The point given to createContent above is used as it stands.
    v->setPosition({100, 200});
    EXPECT_EQ(v->content->x(), 50);
    EXPECT_EQ(v->content->y(), 100);

    auto w = std::make_shared<Probe>();
    // Without a layer the content is still made, at the origin, but hangs nowhere until someone
    // adds it.
    w->createContent();
    EXPECT_EQ(w->content->x(), 0);
    EXPECT_EQ(w->content->parent(), nullptr);
}

TEST_F(ViewTest, AddChildOfAViewAddsItsContentWithAPulse) {
    auto v = std::make_shared<Probe>();
    v->createContent(layer);
    auto child = std::make_shared<Probe>();
    child->createContent();
    v->addChild(child, true);
    EXPECT_EQ(child->content->parent(), v->content.get());
    ASSERT_EQ(v->liveDisplayObjects().size(), 1u);
    // No time has been advanced, so the pulse sets its enlarged scale the moment it starts.
    EXPECT_DOUBLE_EQ(child->content->scaleX(), 1.03);
    // Pulses are matched by display object: the view itself finds nothing.
    v->untweenLive(nullptr);
    EXPECT_EQ(v->liveDisplayObjects().size(), 1u);
    v->untweenLive(child->content.get());
    EXPECT_TRUE(v->liveDisplayObjects().empty());
    EXPECT_DOUBLE_EQ(child->content->scaleX(), 1);
}

TEST_F(ViewTest, AddChildOfAMovieWithAnimatePutsItOnAClockWithoutAPulse) {
    auto v = std::make_shared<Probe>();
    v->createContent(layer);
    auto movie = std::make_shared<FakeMovie>();
    v->addChild(movie, true);
    EXPECT_TRUE(v->liveDisplayObjects().empty());
    // No game location exists yet, so the movie falls back to the main juggler. The empty pulse
    // list shows that the animate flag means a clock for a movie and a pulse for other objects.
    EXPECT_TRUE(main->contains(movie.get()));

    project::location::GameLocation::createInstance();
    project::location::GameLocation::instance()->create();
    auto inLevel = std::make_shared<FakeMovie>();
    v->addChild(inLevel, true);
    EXPECT_TRUE(project::location::GameLocation::instance()->levelClock->contains(inLevel.get()));
    EXPECT_FALSE(main->contains(inLevel.get()));
}

TEST_F(ViewTest, ResolvingFailures) {
    auto v = std::make_shared<Probe>();
    try {
        // The container is checked when a child is added or removed, so both calls throw until
        // createContent has run. A null child on a view that has its content is a different error,
        // invalid_argument.
        v->addChild(Quad::create(1, 1));
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Can't add child, no container");
    }
    try {
        v->removeChild(Quad::create(1, 1));
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Can't remove child, no container");
    }
    v->createContent();
    try {
        v->addChild(nullptr);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Empty object in parameters");
    }
    auto q = Quad::create(1, 1);
    v->addChild(q);
    v->removeChild(q);
    EXPECT_EQ(q->parent(), nullptr);
    // Removal only detaches: the quad stays usable, and disposing of it is left to whoever holds
    // it.
    EXPECT_FALSE(q->isDisposed());
}

TEST_F(ViewTest, TwoPulsesOnOneObjectStackTheirBases) {
    auto v = std::make_shared<Probe>();
    v->createContent(layer);
    auto q = Quad::create(10, 10);
    v->tweenLive(q);
    v->tweenLive(q);  // takes 1.03 as its base
    // The first pulse sets 1.03 and the second multiplies that again, giving about 1.0609.
    EXPECT_NEAR(q->scaleX(), 1.03 * 1.03, 1e-12);
    v->untweenLive(q.get());
    // Walked from the last: the second resets to 1.03, then the first to 1.
    EXPECT_DOUBLE_EQ(q->scaleX(), 1);
}

TEST_F(ViewTest, DestroyDisposesAnAttachedContentTreeAndEndsPulsesAndCalls) {
    auto v = std::make_shared<Probe>();
    v->createContent(layer);
    auto q = Quad::create(10, 10);
    v->addChild(q, true);
    v->destroy();
    EXPECT_TRUE(q->isDisposed());
    EXPECT_TRUE(v->content->isDisposed());
    EXPECT_EQ(v->content->parent(), nullptr);
    EXPECT_TRUE(v->liveDisplayObjects().empty());
    // The pulses must leave the juggler too, or it would go on scaling objects that are already
    // disposed.
    EXPECT_EQ(main->size(), 0u);
    EXPECT_TRUE(v->isDisposed);
}

TEST_F(ViewTest, DestroyOfADetachedContentLeavesItButStopsThePulses) {
    auto v = std::make_shared<Probe>();
    // The content has no parent here, and that decides the outcome: destroy leaves a detached tree
    // undisposed, yet still takes the pulses off the main juggler.
    v->createContent();
    auto q = Quad::create(10, 10);
    v->addChild(q, true);
    v->destroy();
    EXPECT_FALSE(q->isDisposed());
    EXPECT_FALSE(v->content->isDisposed());
    EXPECT_EQ(main->size(), 0u);
}

TEST_F(ViewTest, DisposalHelpers) {
    auto c = Sprite::create();
    auto inner = Quad::create(1, 1);
    c->addChild(inner);
    layer->addChild(c);
    Probe::freeDisOC(c);
    EXPECT_TRUE(inner->isDisposed());
    EXPECT_TRUE(c->isDisposed());
    EXPECT_EQ(layer->numChildren(), 0);

    auto img = Quad::create(1, 1);
    layer->addChild(img);
    Probe::freeImgOC(img);
    EXPECT_TRUE(img->isDisposed());

    auto button = std::make_shared<FakeButton>();
    button->addChild(Quad::create(1, 1));
    layer->addChild(button);
    Probe::freeTouchButton(button);
    EXPECT_TRUE(button->destroyed);
    EXPECT_TRUE(button->isDisposed());

    auto view = std::make_shared<Probe>();
    view->createContent(layer);
    Probe::freeViewOC(view);
    EXPECT_TRUE(view->isDisposed);
    EXPECT_TRUE(view->content->isDisposed());

    auto batch = platform::display::MeshBatch::create();
    batch->addMesh(*Quad::create(4, 4));
    layer->addChild(batch);
    // The helper returns null, so its result can be assigned straight back to the field that held
    // the batch.
    EXPECT_EQ(Probe::freeMeshBatchOC(batch), nullptr);
    EXPECT_TRUE(batch->isEmpty());
    EXPECT_TRUE(batch->isDisposed());

    // Null is accepted, so an owner can free a field that was never filled without checking it
    // first.
    EXPECT_NO_THROW(Probe::freeDisOC(nullptr));
    EXPECT_NO_THROW(Probe::freeViewOC(nullptr));
}

TEST_F(ViewTest, FreeMovieStopsItDropsItsListenersAndTakesItOffItsClock) {
    auto v = std::make_shared<Probe>();
    v->createContent(layer);
    auto movie = std::make_shared<FakeMovie>();
    v->addChild(movie, true);
    // Gives the label event something to lose; without a listener the isListened check below would
    // pass even if nothing were cleared.
    movie->labels->addListener([] {});
    v->freeMovieOC(movie);
    EXPECT_TRUE(movie->stopped);
    EXPECT_FALSE(movie->labels->isListened());
    // addChild put the movie on this juggler, so freeing has to find the same clock; otherwise the
    // juggler would keep the disposed movie and go on advancing it.
    EXPECT_FALSE(main->contains(movie.get()));
    EXPECT_TRUE(movie->isDisposed());
    EXPECT_EQ(movie->parent(), nullptr);
}

}  // namespace
