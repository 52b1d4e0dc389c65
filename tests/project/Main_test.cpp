/*
 * Tests the start-up of Main: choosing the design size and scale for a screen, building the game's
 * root and layers, and showing the splash until the first screen is ready. The scale tests call
 * DeviceInfo::init and Main::startDisplay directly, without a running game; the start tests build
 * a whole Main on a test runtime with a temporary folder and a failing network. The splash tests
 * follow the launch picture from its choice by screen size, through decoding ahead, to its
 * placement. Much of the state is static, so the fixtures and the plain tests that touch it clear
 * it at their end.
 */
#include "Main.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DIZeroroRezor.h"
#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/core/ServiceContext.h"

using orrinFramework::device::DeviceInfo;
using orrinFramework::device::NativeDisplayService;
using orrinFramework::device::NativeScreen;
using orrinFramework::util::DeviceAdapt;

namespace {

// Writes down each request in order, so a test can check both the display mode and the sequence
// that led to it. It reports no cutout and no system name, which leaves the screen size as the
// only input from the device.
class RecordingDisplay : public NativeDisplayService {
public:
    std::vector<std::string> modes;
    void prepare(const NativeScreen&) override { modes.push_back("prepare"); }
    void setDisplayMode(std::string_view mode, std::string_view layout) override {
        modes.push_back(std::string(mode) + " " + std::string(layout));
    }
    std::optional<std::string> cutoutInfo() const override { return std::nullopt; }
    std::string operatingSystem() const override { return ""; }
};

class MainScaleTest : public ::testing::Test {
protected:
    void TearDown() override {
        platform::core::ServiceContext::resetForTests();
        // The rectangle is a static that one test sets; it is cleared by hand so that its notch
        // does not narrow the viewport of the next test.
        DIZeroroRezor::IPHONEX_SAFERECT_LANDSCAPE.reset();
    }
    // The device facts are set before the display starts, the same order in each scale test.
    void start(int w, int h) {
        DeviceInfo::init({w, h});
        Main::startDisplay({w, h});
    }
};

TEST_F(MainScaleTest, A1920x1080ScreenRunsAtFactorTwo) {
    auto display = std::make_shared<RecordingDisplay>();
    NativeDisplayService::install(display);
    start(1920, 1080);
    EXPECT_EQ(DeviceAdapt::scaleFactor(), 2);
    EXPECT_EQ(Main::stageHeight, 768);
    // The design is 768 high at factor 2, so the scale is 1080 / 768 = 1.40625, and the width
    // follows from it: 1920 / 1.40625 = 1365.33. Height decides the scale and the stage becomes as
    // wide as the screen allows.
    EXPECT_DOUBLE_EQ(Main::scaleY, 1.40625);
    EXPECT_EQ(Main::scaleX, Main::scaleY);
    EXPECT_NEAR(Main::stageWidth, 1365.33, 0.01);
    EXPECT_EQ(display->modes, (std::vector<std::string>{"prepare", "immersive cutout_never"}));
}

TEST_F(MainScaleTest, A2048x1536ScreenIsTheDesignItself) {
    start(2048, 1536);
    EXPECT_EQ(DeviceAdapt::scaleFactor(), 4);
    EXPECT_DOUBLE_EQ(Main::scaleY, 1);
    EXPECT_DOUBLE_EQ(Main::stageWidth, 2048);
    EXPECT_DOUBLE_EQ(Main::stageHeight, 1536);
}

TEST_F(MainScaleTest, TheViewportIsTheWholeScreenOnThisPlatform) {
    start(2436, 1125);  // a notched size: the utility still offers no landscape safe rectangle
    // About 1662.98: the full 2436 pixels count, with nothing taken off at the sides.
    EXPECT_NEAR(Main::stageWidth, 2436 / (1125.0 / 768), 1e-9);
    EXPECT_EQ(Main::bottomBackgroundBorderIOS, 0);
    EXPECT_EQ(Main::iOSBottomOffset(), 0);
}

TEST_F(MainScaleTest, AnOfferedNotchRectangleNarrowsTheViewport) {
    // Has to be set before the start, which is when the viewport is worked out. The rectangle
    // leaves 132 pixels free on the left and as many on the right, 2436 - 132 - 2172, and 63 at
    // the bottom, 1125 - 1062.
    DIZeroroRezor::IPHONEX_SAFERECT_LANDSCAPE = platform::display::Rectangle{132, 0, 2172, 1062};
    start(2436, 1125);
    // The width shrinks to about 1482.75, but the scale still comes from the full height of 1125,
    // not from the 1062 of the rectangle.
    EXPECT_NEAR(Main::stageWidth, 2172 / (1125.0 / 768), 1e-9);
    EXPECT_EQ(Main::bottomBackgroundBorderIOS, 63);
    // The border is in screen pixels and the offset in stage units: 63 x 768 / 1125 = 43.008.
    EXPECT_DOUBLE_EQ(Main::iOSBottomOffset(), 63 * 768.0 / 1125.0);
}

}  // namespace

#include "Game.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/MainThread.h"
#include "platform/device/DataFolder.h"
#include "platform/device/DisplayServices.h"
#include "platform/display/Stage.h"
#include "platform/net/HttpClient.h"
#include "project/app/AppLayers.h"
#include "project/app/Application.h"
#include "project/cloud/Parse.h"
#include "project/cloud/ParseDB.h"
#include "platform/app/RenderHost.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Mesh.h"
#include "platform/display/PixelRuns.h"
#include "platform/display/Quad.h"
#include "platform/assets/PictureDecoder.h"
#include "orrinFramework/device/ScreenShape.h"
#include "platform/core/Workers.h"
#include "project/preloader/Preloader.h"
#include "support/app/TempDir.h"
#include "support/app/TestRuntime.h"
#include "support/net/FakeHttpClient.h"

namespace {

// Main runs the whole start-up: the save store, the cloud client and the asset loads go to a
// temporary folder, a scripted HTTP client and an empty application directory.
class MainStartTest : public ::testing::Test {
protected:
    // Folders and the HTTP client are put in place before a test builds Main, because its start-up
    // already uses them.
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        // The connector's own tests make the process's one API connector.
        project::app::Application::makeApiConnectorByDefault = false;
        platform::device::DataFolder::set(dir.path() / "data");
        platform::assets::AssetPaths::setApplicationDirectory(dir.path());
        // GET requests fail with an I/O error, so the start-up has to cope without a back end and
        // no test touches the network.
        http->respond(platform::net::Method::Get, "", support::net::FakeHttpClient::ioError());
        platform::net::HttpClient::setDevice(http);
    }
    void TearDown() override {
        // The flag is a static outside the fixture, so it goes back to true for the tests that
        // rely on the default.
        project::app::Application::makeApiConnectorByDefault = true;
        platform::core::ServiceContext::resetForTests();
    }
    // Members are destroyed after TearDown, so the folder object is still there while the services
    // that use its path are being reset.
    support::app::TempDir dir;
    std::shared_ptr<support::net::FakeHttpClient> http = support::net::FakeHttpClient::create();
};

TEST_F(MainStartTest, StartsTheRootScaledOnTheStage) {
    // The runtime is declared before Main and so outlives it, which Main's destructor can rely on.
    support::app::TestRuntime rt({.width = 1920, .height = 1080});
    auto display = std::make_shared<RecordingDisplay>();
    NativeDisplayService::install(display);
    {
        // The inner block ends Main's life while the runtime still exists, so the cleared pointer
        // can be checked after it.
        Main main(rt.runtime());
        EXPECT_EQ(Main::main, &main);
        ASSERT_NE(main.root(), nullptr);
        EXPECT_EQ(main.root()->parent(), rt->stage().get());
        EXPECT_DOUBLE_EQ(main.root()->scaleY(), 1.40625);
        EXPECT_EQ(DeviceAdapt::scaleFactor(), 2);
        EXPECT_EQ(DeviceInfo::WIDTH, 1920);
        // The stage keeps real pixels; the scaling sits on the root alone.
        EXPECT_EQ(rt->stage()->stageWidth(), 1920);
        // Addresses are compared because there must be one juggler: animations added through the
        // global access have to be the ones the runtime advances.
        EXPECT_EQ(&orrinFramework::motion::MainJuggler::get(), &rt->juggler());
        ASSERT_NE(Main::acceptedPPEvent, nullptr);
        // The publisher utility's request first, then the one that holds.
        EXPECT_EQ(display->modes,
                  (std::vector<std::string>{"prepare", "immersive cutout_short_edges", "prepare",
                                            "immersive cutout_never"}));
        EXPECT_TRUE(rt->isStarted());
        rt->stepFrames(2);
        EXPECT_TRUE(rt.errors().empty());
    }
    EXPECT_EQ(Main::main, nullptr);
}

TEST_F(MainStartTest, WithoutADisplayServiceThePlatformOneIsUsed) {
    // No display service is installed here, so the mode requests must reach the platform's own
    // service, whose final state is checked.
    support::app::TestRuntime rt({.width = 2048, .height = 1536});
    Main main(rt.runtime());
    EXPECT_EQ(DeviceAdapt::scaleFactor(), 4);
    EXPECT_DOUBLE_EQ(main.root()->scaleX(), 1);
    EXPECT_EQ(platform::device::DisplayServices::shared().displayMode(), "immersive");
    EXPECT_EQ(platform::device::DisplayServices::shared().cutoutMode(),
              platform::device::CutoutMode::Never);
}

TEST_F(MainStartTest, HandsOverToTheApplicationAndAsksForTheConfigurationFiveTimes) {
    support::app::TestRuntime rt({.width = 1024, .height = 768});
    Main main(rt.runtime());
    auto& app = project::app::Application::instance();
    EXPECT_EQ(app.appRoot, main.root());
    // The layers are asserted first, since the root's six children below come from them.
    ASSERT_TRUE(app.layers);
    EXPECT_EQ(main.root()->numChildren(), 6);
    EXPECT_TRUE(app.looper);
    // The splash shows on the native display list, over the stage.
    ASSERT_NE(main.preloader(), nullptr);
    EXPECT_EQ(main.preloader()->parent(), rt->nativeOverlay().get());
    EXPECT_EQ(main.preloader()->pictureName(), "PreImage_1024_768");
    // With no back end answering, five requests and no more.
    for (int i = 0; i < 10; ++i)
        http->poll();
    // Ten polls leave room for twice as many requests, so a sixth would show up here.
    EXPECT_EQ(project::cloud::Parse::configRequests(), 5);
    EXPECT_EQ(project::cloud::Parse::failedConfigRequests(), 5);
    // The first screen change takes the splash away.
    app.assetsLoadedEvent->dispatch();
    EXPECT_EQ(main.preloader(), nullptr);
    // The splash is already gone, so the handler must accept a missing one instead of destroying
    // it twice.
    app.assetsLoadedEvent->dispatch();  // a second raise finds no splash
}

// The real launch picture of the build, in the test's application directory.
void packSplashPicture(const std::filesystem::path& applicationDirectory) {
    const auto folder = applicationDirectory / project::preloader::Preloader::FOLDER;
    // Does no harm when the folder already exists, which lets a table test call this for each row.
    std::filesystem::create_directories(folder);
    // Copying throws when the target is already there, so a test that packs the picture more than
    // once has to remove it in between.
    std::filesystem::copy_file(
        std::filesystem::path(GF_BINARY_DIR) / "assets/preloader/PreImage_1024_768.jpg",
        folder / "PreImage_1024_768.jpg");
}

TEST_F(MainStartTest, WhileTheSplashCoversTheWindowTheGameBeneathIsNotDrawn) {
    // The picture must be in place before Main is built, since the splash looks for it when it is
    // made.
    packSplashPicture(dir.path());
    support::app::TestRuntime rt({.width = 1024, .height = 768});
    Main main(rt.runtime());
    ASSERT_NE(main.preloader(), nullptr);
    // The game is hidden only under a splash that has its picture, so without one the checks below
    // would test something else.
    ASSERT_TRUE(main.preloader()->hasPicture());
    // Something of the game that would be drawn in a draw call of its own.
    main.root()->addChild(platform::display::Quad::create(100, 100, 0xff0000));
    rt->stepFrames(2);
    EXPECT_FALSE(main.root()->visible());
    // The quad would need a draw call of its own, so a count of 1 shows that the hidden root costs
    // nothing.
    EXPECT_EQ(rt->renderHost().drawCallsOfLastFrame(), 1) << "the splash's picture alone";

    project::app::Application::instance().assetsLoadedEvent->dispatch();
    EXPECT_EQ(main.preloader(), nullptr);
    // Taking the splash away must also make the root visible again; otherwise the screen would
    // stay empty.
    EXPECT_TRUE(main.root()->visible());
    rt->stepFrames(1);
    EXPECT_EQ(rt->renderHost().drawCallsOfLastFrame(), 1) << "the game's quad, no splash";
    EXPECT_TRUE(rt.errors().empty());
}

// The launch picture decoded while the window opens is the one the splash shows, when it is the
// picture the screen wants; for another screen the splash reads its own picture.
TEST_F(MainStartTest, TheLaunchPictureDecodedAheadIsShownWhenItIsTheOneWanted) {
    struct Case {
        const char* name;
        int aheadWidth, aheadHeight;
        // The scale tells which picture was used. The real one fits the screen at 1.0, while the 8
        // x 6 one needs 1024 / 8 = 128 across and 768 / 6 = 128 down.
        double scale;  // of the picture on the 1024 x 768 screen
    } cases[] = {
        {"the same screen", 1024, 768, 1.0},        // the real 1024 x 768 picture, decoded ahead
        {"another screen", 1136, 640, 1024.0 / 8},  // read when the splash is made: the 8 x 6 one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        packSplashPicture(dir.path());
        const auto file = dir.path() / project::preloader::Preloader::FOLDER / "PreImage_1024_768.jpg";
        project::preloader::Preloader::decodeAhead(
            c.aheadWidth, c.aheadHeight, orrinFramework::device::isPhoneLongFor(c.aheadWidth, c.aheadHeight));
        // Waits for the decoding, as the game's end does.
        platform::core::Workers::stopAll();
        // The stopped workers are dropped from the context so that whatever needs workers next
        // does not get the stopped ones.
        platform::core::ServiceContext::reset<platform::core::Workers>();
        // A picture read from the disk from now on is this one.
        std::filesystem::remove(file);
        // Four bytes for each of the 48 pixels, all 255.
        std::vector<std::uint8_t> pixels(8 * 6 * 4, 255);
        std::string error;
        // PNG data under a .jpg name: reading it back works only if the decoder goes by the
        // content and not by the extension.
        ASSERT_TRUE(platform::assets::PictureDecoder::writePng(file.string(), 8, 6, pixels, error));

        // In the first row the disk already holds the small picture, so a scale of 1.0 can come
        // only from the one decoded ahead. In the second row that one was meant for 1136 x 640 and
        // must be passed over.
        auto splash = project::preloader::Preloader::create(1024, 768, false);
        ASSERT_TRUE(splash->hasPicture());
        EXPECT_EQ(splash->pictureName(), "PreImage_1024_768");
        ASSERT_EQ(splash->numChildren(), 1);
        EXPECT_DOUBLE_EQ(splash->getChildAt(0)->scaleX(), c.scale);
        EXPECT_DOUBLE_EQ(splash->getChildAt(0)->scaleY(), c.scale);
        splash->destroy();
        // Clears the way for the next row's copy, which would throw if the file were still there.
        std::filesystem::remove(file);
    }
}

// The launch picture decoded ahead brings the runs of its pixels, found on that thread; one read
// when the splash is made has them found at its upload, as any picture made on the main thread.
TEST_F(MainStartTest, TheLaunchPictureDecodedAheadBringsTheRunsOfItsPixels) {
    struct Case {
        const char* name;
        int aheadWidth, aheadHeight;
        bool runsKnown;
    } cases[] = {{"the same screen", 1024, 768, true}, {"another screen", 1136, 640, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        packSplashPicture(dir.path());
        // Nothing waits for the decoding here, unlike in the test above, so the first row's result
        // must not depend on the decoding being finished when the splash is made.
        project::preloader::Preloader::decodeAhead(
            c.aheadWidth, c.aheadHeight,
            orrinFramework::device::isPhoneLongFor(c.aheadWidth, c.aheadHeight));
        auto splash = project::preloader::Preloader::create(1024, 768, false);
        ASSERT_TRUE(splash->hasPicture());
        // The splash holds a container and the container holds the mesh with the texture. A cast
        // to the wrong type gives null, and the assertion then stops the test before it is used.
        auto container = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(
            splash->getChildAt(0));
        ASSERT_TRUE(container);
        auto picture = std::dynamic_pointer_cast<platform::display::Mesh>(container->getChildAt(0));
        ASSERT_TRUE(picture && picture->texture());
        const auto& data = *picture->texture()->root();
        ASSERT_TRUE(data.hasPixels());
        // Null means the runs have not been looked for yet, which is right for a picture read on
        // the spot: its upload finds them later.
        ASSERT_EQ(data.knownRuns() != nullptr, c.runsKnown);
        if (c.runsKnown) {
            // Finding the runs again here from the same pixels must give the same result, so work
            // done on the other thread cannot differ from work done on the main one.
            EXPECT_EQ(*data.knownRuns(), platform::display::PixelRuns::find(
                                             data.width(), data.height(), data.pixels(), false));
        }
        splash->destroy();
        // The whole folder goes, so the next row packs its picture into a fresh one.
        std::filesystem::remove_all(dir.path() / project::preloader::Preloader::FOLDER);
    }
}

TEST(SplashChoice, ALongPhoneIsOneWhoseShortSideIsUnderSixTenthsOfItsLongOne) {
    struct Case {
        int width, height;
        // 2400 x 1440 is exactly 0.6 and so not long, while 640 / 1136 is about 0.56 and is.
        // Swapping width and height changes nothing.
        bool phoneLong;
    } cases[] = {{1024, 768, false}, {1136, 640, true}, {640, 1136, true},
                 {2400, 1440, false}, {2436, 1125, true}, {1440, 2400, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(orrinFramework::device::isPhoneLongFor(c.width, c.height), c.phoneLong)
            << c.width << "x" << c.height;
        DeviceInfo::init({c.width, c.height});
        // DeviceInfo must agree with the plain function, because the ahead decoding uses one and
        // other code may read the other.
        EXPECT_EQ(DeviceInfo::isPhoneLong, c.phoneLong) << c.width << "x" << c.height;
    }
    platform::core::ServiceContext::resetForTests();
}

TEST_F(MainStartTest, ASplashWithoutItsPictureHidesNothing) {
    // The application directory holds no launch picture: the stage colour shows, and the game.
    support::app::TestRuntime rt({.width = 1024, .height = 768});
    Main main(rt.runtime());
    ASSERT_NE(main.preloader(), nullptr);
    // A splash object exists even without a picture, so code that hides the game has to ask
    // hasPicture and not just look for the splash.
    EXPECT_FALSE(main.preloader()->hasPicture());
    main.root()->addChild(platform::display::Quad::create(100, 100, 0xff0000));
    rt->stepFrames(1);
    EXPECT_TRUE(main.root()->visible());
    EXPECT_EQ(rt->renderHost().drawCallsOfLastFrame(), 1);
}

// One screen with the results expected for it; stageHeight and stageWidth are in design units,
// scale is screen pixels per unit.
struct ScaleCase {
    int width, height;
    int factor;
    double stageHeight, scale, stageWidth;
};

// Taking over MainScaleTest brings its start() and its clean-up, so the static scale does not pass
// from one screen to the next.
class ScaleChoiceTest : public MainScaleTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleChoiceTest, FactorFourOnlyAbove1400Pixels) {
    const auto c = GetParam();
    start(c.width, c.height);
    EXPECT_EQ(DeviceAdapt::scaleFactor(), c.factor);
    EXPECT_DOUBLE_EQ(Main::stageHeight, c.stageHeight);
    EXPECT_NEAR(Main::scaleY, c.scale, 1e-6);
    EXPECT_DOUBLE_EQ(Main::scaleX, Main::scaleY);
    EXPECT_NEAR(Main::stageWidth, c.stageWidth, 0.01);
}

// The pair at 1400 and 1401 pixels marks the limit. 1400 stays at factor 2 with 2100 / (1400 /
// 768) = 1152 units across; one pixel more doubles the design height to 1536 and gives about
// 2302.4 units. The scale drops from about 1.82 to 0.91 at that step, so code must not expect it
// to grow steadily with the screen.
INSTANTIATE_TEST_SUITE_P(Screens, ScaleChoiceTest,
                         ::testing::Values(ScaleCase{1920, 1080, 2, 768, 1.40625, 1365.33},
                                           ScaleCase{2560, 1600, 4, 1536, 1.041667, 2457.6},
                                           ScaleCase{2048, 1536, 4, 1536, 1, 2048},
                                           ScaleCase{2100, 1400, 2, 768, 1400.0 / 768, 1152},
                                           ScaleCase{2100, 1401, 4, 1536, 1401.0 / 1536,
                                                     2100 / (1401.0 / 1536)},
                                           ScaleCase{1024, 768, 2, 768, 1, 1024}));

struct SplashCase {
    int width, height;
    bool phoneLong;
    const char* picture;
};

class SplashChoiceTest : public ::testing::TestWithParam<SplashCase> {};

TEST_P(SplashChoiceTest, ThePictureFollowsTheScreen) {
    const auto c = GetParam();
    EXPECT_EQ(project::preloader::Preloader::pictureNameFor(c.width, c.height, c.phoneLong),
              c.picture);
}

// A screen of exactly 2048 x 1536 gets its own picture even when it is called long. Other long
// screens change at a width of 1136: that width still takes the small picture and 1137 the 2436
// one. Screens that are not long and have no exact picture take the 1136 one at a width of 1024
// and the 2208 one at 1280.
INSTANTIATE_TEST_SUITE_P(Screens, SplashChoiceTest,
                         ::testing::Values(SplashCase{2048, 1536, false, "PreImage_2048_1536"},
                                           SplashCase{2048, 1536, true, "PreImage_2048_1536"},
                                           SplashCase{1024, 768, false, "PreImage_1024_768"},
                                           SplashCase{2400, 1080, true, "PreImage_2436_1125"},
                                           SplashCase{1280, 800, false, "PreImage_2208_1242"},
                                           SplashCase{1024, 600, false, "PreImage_1136_640"},
                                           SplashCase{1136, 700, true, "PreImage_1136_640"},
                                           SplashCase{1137, 700, true, "PreImage_2436_1125"}));

TEST(SplashPlacement, AnUprightPictureIsTurnedThenScaledToTheFullHeight) {
    // The arguments are the picture's size, then the screen's. Turned by a quarter, 750 x 1334
    // covers 1334 x 750 exactly, so both scales are 1 and nothing is shifted.
    const auto p = project::preloader::Preloader::place(750, 1334, 1334, 750);
    EXPECT_TRUE(p.turned);
    EXPECT_DOUBLE_EQ(p.scaleY, 1);
    EXPECT_DOUBLE_EQ(p.scaleX, 1);
    EXPECT_DOUBLE_EQ(p.x, 0);
}

TEST(SplashPlacement, ANarrowPictureIsStretchedSidewaysAWideOneCentredAndCropped) {
    const auto narrow = project::preloader::Preloader::place(1136, 640, 2400, 1080);
    EXPECT_FALSE(narrow.turned);
    EXPECT_DOUBLE_EQ(narrow.scaleY, 1080.0 / 640);
    // At the height's scale of 1.6875 the picture would be 1917 pixels wide on a screen of 2400,
    // so the width gets a larger scale of its own, about 2.11.
    EXPECT_DOUBLE_EQ(narrow.scaleX, 2400.0 / 1136);  // no letterbox
    EXPECT_DOUBLE_EQ(narrow.x, 0);
    const auto wide = project::preloader::Preloader::place(2436, 1125, 1024, 768);
    EXPECT_DOUBLE_EQ(wide.scaleX, wide.scaleY);
    EXPECT_DOUBLE_EQ(wide.scaleY, 768.0 / 1125);
    // At 768 / 1125 the picture is about 1662.98 wide, 638.98 more than the screen. Half of that
    // lies off each side, which puts x at about -319.49.
    EXPECT_NEAR(wide.x, -(2436 * 768.0 / 1125 - 1024) / 2, 1e-9);
}

}  // namespace
