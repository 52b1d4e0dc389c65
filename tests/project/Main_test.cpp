#include "Main.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DIZeroroRezor.h"
#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/util/DeviceAdapt.h"

using orrinFramework::device::DeviceInfo;
using orrinFramework::device::NativeDisplayService;
using orrinFramework::device::NativeScreen;
using orrinFramework::util::DeviceAdapt;

namespace {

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
        Main::resetForTests();
        DeviceInfo::resetForTests();
        DeviceAdapt::setScaleFactor(0);
        NativeDisplayService::install(nullptr);
        DIZeroroRezor::IPHONEX_SAFERECT_LANDSCAPE.reset();
    }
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
    EXPECT_NEAR(Main::stageWidth, 2436 / (1125.0 / 768), 1e-9);
    EXPECT_EQ(Main::bottomBackgroundBorderIOS, 0);
    EXPECT_EQ(Main::iOSBottomOffset(), 0);
}

TEST_F(MainScaleTest, AnOfferedNotchRectangleNarrowsTheViewport) {
    DIZeroroRezor::IPHONEX_SAFERECT_LANDSCAPE = platform::display::Rectangle{132, 0, 2172, 1062};
    start(2436, 1125);
    EXPECT_NEAR(Main::stageWidth, 2172 / (1125.0 / 768), 1e-9);
    EXPECT_EQ(Main::bottomBackgroundBorderIOS, 63);
    EXPECT_DOUBLE_EQ(Main::iOSBottomOffset(), 63 * 768.0 / 1125.0);
}

}  // namespace

#include "Game.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/device/DisplayServices.h"
#include "platform/display/Stage.h"
#include "support/app/TestRuntime.h"

namespace {

class MainStartTest : public ::testing::Test {
protected:
    void TearDown() override {
        Main::resetForTests();
        DeviceInfo::resetForTests();
        DeviceAdapt::setScaleFactor(0);
        NativeDisplayService::install(nullptr);
    }
};

TEST_F(MainStartTest, StartsTheRootScaledOnTheStage) {
    support::app::TestRuntime rt({.width = 1920, .height = 1080});
    auto display = std::make_shared<RecordingDisplay>();
    NativeDisplayService::install(display);
    {
        Main main(rt.runtime());
        EXPECT_EQ(Main::main, &main);
        ASSERT_NE(main.root(), nullptr);
        EXPECT_EQ(main.root()->parent(), rt->stage().get());
        EXPECT_DOUBLE_EQ(main.root()->scaleY(), 1.40625);
        EXPECT_EQ(DeviceAdapt::scaleFactor(), 2);
        EXPECT_EQ(DeviceInfo::WIDTH, 1920);
        EXPECT_EQ(rt->stage()->stageWidth(), 1920);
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
    support::app::TestRuntime rt({.width = 2048, .height = 1536});
    Main main(rt.runtime());
    EXPECT_EQ(DeviceAdapt::scaleFactor(), 4);
    EXPECT_DOUBLE_EQ(main.root()->scaleX(), 1);
    EXPECT_EQ(platform::device::DisplayServices::shared().displayMode(), "immersive");
    EXPECT_EQ(platform::device::DisplayServices::shared().cutoutMode(),
              platform::device::CutoutMode::Never);
}

}  // namespace
