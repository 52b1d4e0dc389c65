// The game's image and movie factories: design units, graphics by name, movie end events.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "project/buttons/ButtonFixture.h"
#include "project/util/ImageUtil.h"
#include "project/util/MovieUtils.h"
#include "zentrope/display/Movie.h"
#include "zentrope/display/StaticMovie.h"

using platform::display::Point;
using project::util::ImageUtil;
using project::util::MovieUtils;

namespace {

// Adds nothing to the button fixture; it gives these tests their own suite name together with its
// art and its install(), which sets the scale.
class ImageUtilTest : public buttons_test::ButtonFixture {};

}  // namespace

TEST_F(ImageUtilTest, CreateImageTakesDesignUnitsAndDegrees) {
    // At this scale two design units make one screen unit, so 100 and 40 become 50 and 20.
    install(2);
    auto img = ImageUtil::createImage(art.atlas, "circleBtn", 100, 40);
    EXPECT_DOUBLE_EQ(img->x(), 50);
    EXPECT_DOUBLE_EQ(img->y(), 20);
    EXPECT_FALSE(img->touchable());
    // The angle is given in degrees but kept in radians, so 90 reads back as half of pi.
    auto turned = ImageUtil::createImage(art.atlas, "circleBtn", 0, 0, 1, 1, 90, true);
    EXPECT_NEAR(turned->rotation(), std::numbers::pi / 2, 1e-12);
    EXPECT_TRUE(turned->touchable());
    // Without an atlas the common one is searched; the scale factors are taken as they are.
    auto scaled = ImageUtil::createImage(nullptr, "circleBtn", 0, 0, 0.5, 2);
    EXPECT_DOUBLE_EQ(scaled->scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(scaled->scaleY(), 2);
    // A missing region throws here, whereas createGraphics answers an unknown name with null.
    EXPECT_THROW(ImageUtil::createImage(art.atlas, "noSuchRegion"), std::runtime_error);
}

TEST_F(ImageUtilTest, CreateSquareAdaptsAllFourUnlessTold) {
    install(2);
    auto a = ImageUtil::createSquare("blackBack", 10, 20, 300, 400);
    EXPECT_DOUBLE_EQ(a->x(), 5);
    EXPECT_DOUBLE_EQ(a->y(), 10);
    EXPECT_NEAR(a->width(), 150, 1e-9);
    EXPECT_NEAR(a->height(), 200, 1e-9);
    // The last argument turns the adapting off for position and size alike: 10 stays 10 and 300
    // stays 300.
    auto b = ImageUtil::createSquare("blackBack", 10, 20, 300, 400, false);
    EXPECT_DOUBLE_EQ(b->x(), 10);
    EXPECT_NEAR(b->width(), 300, 1e-9);
    EXPECT_NEAR(b->height(), 400, 1e-9);
}

// One factor is used for both sides, target divided by the longer side, so the proportions hold:
// 200 by 100 fitted to 50 gives a factor of 0.25 and a size of 50 by 25.
TEST_F(ImageUtilTest, ScaleImageFitsTheLongerSide) {
    auto wide = platform::display::Quad::create(200, 100);
    ImageUtil::scaleImage(*wide, 50);
    EXPECT_NEAR(wide->width(), 50, 1e-9);
    EXPECT_NEAR(wide->height(), 25, 1e-9);
    auto square = platform::display::Quad::create(80, 80);
    ImageUtil::scaleImage(*square, 40);
    EXPECT_NEAR(square->width(), 40, 1e-9);
    EXPECT_NEAR(square->height(), 40, 1e-9);
    auto tall = platform::display::Quad::create(30, 90);
    // Here the height is the longer side: 45.7 is cut to 45, the factor is 45 / 90 = 0.5, and the
    // width of 30 becomes 15.
    ImageUtil::scaleImage(*tall, 45.7, false);
    EXPECT_NEAR(tall->height(), 45, 1e-9) << "the target is cut to a whole number";
    EXPECT_NEAR(tall->width(), 15, 1e-9);
}

// The type of the result tells where the name was found: a static movie or a movie comes from the
// library, a plain image from an atlas.
TEST_F(ImageUtilTest, GraphicsByNameLookInTheLibraryFirstThenTheAtlas) {
    auto staticMovie = ImageUtil::createGraphics("preDefeatPart", true);
    EXPECT_NE(dynamic_cast<zentrope::display::StaticMovie*>(staticMovie.get()), nullptr);
    EXPECT_TRUE(staticMovie->touchable());
    auto movie = ImageUtil::createGraphics("adsLoading");
    EXPECT_NE(dynamic_cast<zentrope::display::Movie*>(movie.get()), nullptr);
    auto image = ImageUtil::createGraphics("circleBtn");
    EXPECT_NE(dynamic_cast<platform::display::Image*>(image.get()), nullptr);
    EXPECT_FALSE(image->touchable());

    // A name both a static movie of the game library and a region of the given atlas.
    auto other = platform::display::TextureAtlas::create(
        platform::display::Texture::fromColor(64, 64, 0xFFFFFF));
    // This name now exists in both places; getting a static movie back shows that the library is
    // asked first.
    other->addRegion("preDefeatPart", {0, 0, 10, 10});
    other->addRegion("onlyHere", {0, 0, 12, 8});
    auto both = ImageUtil::createGraphics("preDefeatPart", false, other);
    EXPECT_NE(dynamic_cast<zentrope::display::StaticMovie*>(both.get()), nullptr);
    auto fromGiven = ImageUtil::createGraphics("onlyHere", false, other);
    ASSERT_NE(fromGiven, nullptr);
    // The width of 12 is that of the region added above, so the picture did come from the given
    // atlas.
    EXPECT_NEAR(fromGiven->width(), 12, 1e-9);
    // With a library given, the common atlas is still searched.
    EXPECT_NE(ImageUtil::createGraphics("circleBtn", false, art.library), nullptr);
    EXPECT_EQ(ImageUtil::createGraphics("circleBtn", false, other), nullptr)
        << "the given atlas replaces the common one";
}

TEST_F(ImageUtilTest, AnUnknownGraphicIsNullWithADeveloperTrace) {
    std::vector<std::string> lines;
    // The trace is written below the normal level, so the minimum is lowered to let it reach the
    // sink.
    platform::core::Log::setMinimumLevel(platform::core::LogLevel::Debug);
    platform::core::Log::setSink([&](platform::core::LogLevel, std::string_view,
                                     std::string_view m) { lines.emplace_back(m); });
    auto none = ImageUtil::createGraphics("noSuchGraphic");
    // The sink refers to the local list, so it is removed before the test ends; the level goes
    // back as well, since the log is shared by later tests.
    platform::core::Log::setSink(nullptr);
    platform::core::Log::setMinimumLevel(platform::core::LogLevel::Info);
    EXPECT_EQ(none, nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "ImageUtil: No quick graphics found: noSuchGraphic;");
}

TEST_F(ImageUtilTest, MoviesKeepTheirEndEventOnlyWithAnEndFunction) {
    auto silent = ImageUtil::createOnePlayMovie("adsLoading", nullptr, Point{100, 200});
    // Without an end function the movie carries no complete event at all, so callers must expect
    // null here.
    EXPECT_EQ(silent->completeEvent(), nullptr);
    EXPECT_DOUBLE_EQ(silent->x(), orrinFramework::util::DeviceAdapt::adaptSize(100));

    int ends = 0;
    auto once =
        ImageUtil::createOnePlayMovie("adsLoading", art.library, std::nullopt, false,
                                      orrinFramework::util::EventSender::Listener([&] { ++ends; }));
    ASSERT_NE(once->completeEvent(), nullptr);
    // Runs three times the movie's frames and 5 more at 60 a second, long enough for a second end
    // to show if the movie restarted.
    for (int i = 0; i < once->numFrames() * 3 + 5; ++i)
        once->advanceTime(1.0 / 60);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(once->isPlaying());

    int loops = 0;
    auto looping = ImageUtil::createLoopPlayMovie(
        "adsLoading", art.library, std::nullopt, true,
        orrinFramework::util::EventSender::Listener([&] { ++loops; }));
    // The same stretch of time as above, so the loop passes its last frame; its listener must stay
    // silent and the movie must keep playing.
    for (int i = 0; i < looping->numFrames() * 3 + 5; ++i)
        looping->advanceTime(1.0 / 60);
    EXPECT_EQ(loops, 0) << "a loop never ends by itself";
    EXPECT_TRUE(looping->isPlaying());

    auto psev = ImageUtil::createPsevStaticMovie("adsLoading", art.library);
    EXPECT_EQ(psev->completeEvent(), nullptr);
    auto stat = ImageUtil::createStaticMovie("preDefeatPart", art.library, Point{8, 8}, true);
    EXPECT_TRUE(stat->touchable());
    EXPECT_DOUBLE_EQ(stat->x(), 8);
}

// Unlike the Point given to ImageUtil's movies, the position comes here as two plain numbers; it
// is halved in the same way at scale 2. The static movie is found without a library being given.
TEST_F(ImageUtilTest, MovieUtilsPlaceAndFlagTheirMovies) {
    install(2);
    auto movie = MovieUtils::createMovie("adsLoading", art.library, 100, 60, true);
    EXPECT_TRUE(movie->touchable());
    EXPECT_DOUBLE_EQ(movie->x(), 50);
    EXPECT_DOUBLE_EQ(movie->y(), 30);
    auto stat = MovieUtils::createStaticMovie("preDefeatPart", nullptr, 100, 60, true);
    EXPECT_TRUE(stat->touchable());
    EXPECT_DOUBLE_EQ(stat->y(), 30);
}

// One quarter picture is used four times, mirrored by a negative scale.
TEST_F(ImageUtilTest, ACircleOfFourMirroredQuarters) {
    auto circle =
        ImageUtil::createCircleFrom4Parts("snowflake_e1", 40, 80, 2, 3, nullptr, 0xFF0000);
    ASSERT_EQ(circle->numChildren(), 4);
    const auto q = art.atlas->getTexture("snowflake_e1");
    const double w = q->frameWidth(), h = q->frameHeight();
    const auto& c = circle->children();
    EXPECT_DOUBLE_EQ(c[1]->scaleX(), -1);
    // A mirrored picture extends backwards from its origin, so it is placed at twice the width: a
    // quarter 10 wide put at 20 covers 20 back to 10 and meets the first one. Height works the
    // same way, and the fourth part is moved on both axes.
    EXPECT_DOUBLE_EQ(c[1]->x(), 2 * w);
    EXPECT_DOUBLE_EQ(c[2]->scaleY(), -1);
    EXPECT_DOUBLE_EQ(c[2]->y(), 2 * h);
    EXPECT_DOUBLE_EQ(c[3]->x(), 2 * w);
    EXPECT_DOUBLE_EQ(c[3]->y(), 2 * h);
    // The colour is set on each quarter, while position and scale sit on the container, so the
    // quarters keep their own layout.
    for (const auto& part : c)
        EXPECT_EQ(std::static_pointer_cast<platform::display::Image>(part)->color(), 0xFF0000u);
    EXPECT_DOUBLE_EQ(circle->x(), 40);
    EXPECT_DOUBLE_EQ(circle->scaleY(), 3);
    auto plain = ImageUtil::createCircleFrom4Parts("snowflake_e1", 0, 0);
    EXPECT_EQ(std::static_pointer_cast<platform::display::Image>(plain->getChildAt(0))->color(),
              0xFFFFFFu)
        << "colour 0 keeps the picture";
}

TEST_F(ImageUtilTest, GreyFilterAndEmptyHelpers) {
    auto img = ImageUtil::createImage(nullptr, "circleBtn");
    // The filter is put on the image passed in and that same image is returned, so the call
    // changes the caller's object and makes no copy.
    EXPECT_EQ(ImageUtil::setGreyColor(img), img);
    EXPECT_NE(img->filter(), nullptr);
    // No mesh style is made for these arguments, so a caller must be ready for null.
    EXPECT_EQ(ImageUtil::getMeshStyle(1, 2, 3), nullptr);
    auto batch = ImageUtil::createMeshBatch(false);
    EXPECT_FALSE(batch->batchable());
    // This factory takes a texture directly instead of an atlas and a name; its last argument is
    // the colour.
    auto tinted = ImageUtil::createSpecImage(art.atlas->getTexture("circleBtn"), Point{100, 100}, 1,
                                           1, 0, false, 0x00FF00);
    EXPECT_EQ(tinted->color(), 0x00FF00u);
}
