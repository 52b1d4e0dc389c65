// The movie factories: movies started, placed and wired to their end; sample movies in the place
// of the object they animate.
#include "zentrope/display/MovieFactory.h"

#include <gtest/gtest.h>

#include "orrinFramework/display/Free.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/Sprite.h"
#include "zentrope/LibraryFixture.h"
#include "zentrope/display/Movie.h"
#include "zentrope/display/SampleMovie.h"
#include "zentrope/display/StaticMovie.h"
#include "platform/core/ServiceContext.h"

using orrinFramework::util::DeviceAdapt;
using platform::display::Point;
using zentrope::display::MovieFactory;
using namespace zentrope_test;

namespace {

// Runs the movie factories against small libraries and steps the movies by hand with ticks of one
// frame. The fixture sets the scale factor to 4 before a test, since placing a movie at a point
// depends on it, and resets the shared service context afterwards. One test covers how looping,
// one-shot and still movies start and end; the other follows an object into a sample movie and
// back out to its old place.
class MovieFactoryTest : public testing::Test {
protected:
    void SetUp() override { DeviceAdapt::setScaleFactor(4); }
    void TearDown() override { platform::core::ServiceContext::resetForTests(); }
};

}  // namespace

TEST_F(MovieFactoryTest, MovieFactoriesStartMoviesAndWireTheirEnd) {
    auto lib = build(document(
        {movie("m", {layer("l", {keyframe(0, 4, {{"ref", "a"}})})}),
         movie("s", {layer("l", {keyframe(0, 1, {{"ref", "a"}})})}, {{"isStaticMovie", true}})},
        4));
    DeviceAdapt::setScaleFactor(2);
    auto loop = MovieFactory::createLoopPlayMovie("m", lib, Point{100, 40});
    // A looping movie has no end to report, so it carries no complete event. The point is scaled:
    // at factor 2, x 100 becomes 50.
    EXPECT_EQ(loop->completeEvent(), nullptr);
    EXPECT_DOUBLE_EQ(loop->x(), 50);
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_FALSE(loop->touchable());

    int ends = 0;
    auto once = MovieFactory::createOnePlayMovie("m", lib, std::nullopt, true, [&] { ++ends; });
    EXPECT_TRUE(once->touchable());
    // Three ticks bring the four-frame movie to frame 3, its end; the other two show that the
    // callback is not repeated.
    for (int i = 0; i < 5; ++i)
        once->advanceTime(0.25);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(once->frame(), 3);

    // Made from the ordinary movie m, not from one marked static.
    auto still = MovieFactory::createPsevStaticMovie("m", lib);
    EXPECT_EQ(still->completeEvent(), nullptr);
    EXPECT_EQ(still->frame(), 0);

    auto baked = MovieFactory::createStaticMovie("s", lib, Point{10, 10});
    EXPECT_DOUBLE_EQ(baked->x(), 5);
    EXPECT_THROW(MovieFactory::createLoopPlayMovie("nope", lib), std::runtime_error);

    // A movie without its end event is freed as well.
    EXPECT_EQ(orrinFramework::display::free(loop), nullptr);
    EXPECT_TRUE(loop->isDisposed());
}

TEST_F(MovieFactoryTest, SampleMovieTakesTheObjectsPlaceAndGivesItBack) {
    auto lib = build(
        document({movie("hop",
                        {layer("animObj", {keyframe(0, 2, {{"ref", "a"}}),
                                           keyframe(2, 1, {{"ref", "a"}, {"loc", {0, -40}}})})},
                        {{"isSampleMovie", true}})},
                 4));
    auto cont = platform::display::Sprite::create();
    auto below = platform::display::Sprite::create();
    auto object = platform::display::Sprite::create();
    auto above = platform::display::Sprite::create();
    cont->addChild(below);
    cont->addChild(object);
    cont->addChild(above);
    object->setPosition(30, 60);
    int ends = 0;
    auto m = MovieFactory::createOPSampleMovieContRemove("hop", lib, object, cont, [&] { ++ends; });
    // The movie takes the object's old index between below and above, and the object becomes its
    // child.
    EXPECT_EQ(cont->getChildIndex(m.get()), 1);
    EXPECT_EQ(object->parent(), m.get());
    EXPECT_DOUBLE_EQ(m->x(), 30);
    // The movie has three frames, so the second tick reaches the last one; the third finds it
    // already out of the container.
    for (int i = 0; i < 3; ++i)
        m->advanceTime(0.25);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(cont->getChildIndex(object.get()), 1);
    EXPECT_EQ(cont->getChildIndex(m.get()), -1);
    EXPECT_DOUBLE_EQ(object->x(), 30);
    // The last key frame lifts the object by 40, yet y comes back as 60 and not 20: the position
    // from before the movie is restored.
    EXPECT_DOUBLE_EQ(object->y(), 60);
}
