// A picture of every button skin drawn with the real art through offscreen GL. Each button must
// cover its cell with its own colours; the picture is written only when that fails, or when
// GF_PICTURE_DIR names a folder to keep it in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/RenderHost.h"
#include "platform/app/Runtime.h"
#include "platform/assets/PictureDecoder.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "project/buttons/AppleTextButton.h"
#include "project/buttons/BonusButton.h"
#include "project/buttons/BugButton.h"
#include "project/buttons/ButtonFixture.h"
#include "project/buttons/FacebookButton.h"
#include "project/buttons/LanguageButton.h"
#include "project/buttons/LargeButton.h"
#include "project/buttons/LevelPackButton.h"
#include "project/buttons/LevelsTextButton.h"
#include "project/buttons/ShopButton.h"
#include "project/buttons/TextButton.h"
#include "project/buttons/TwoDisplaysButton.h"
#include "project/buttons/timeActions/TimeRewardButton.h"
#include "project/buttons/timeActions/UseTimeButton.h"
#include "project/data/AppData.h"
#include "project/util/ButtonUtil.h"
#include "project/util/ImageUtil.h"
#include "support/app/TestRuntime.h"
#include "support/store/MemoryStore.h"

using namespace project::buttons;
using platform::display::Point;
using project::util::ButtonUtil;
using project::util::ImageUtil;

namespace {

class SkinsPicture : public buttons_test::ButtonFixture, public ::testing::WithParamInterface<int> {
protected:
    // The constructor runs before the fixture's SetUp, so both fields are in place when the base
    // set-up looks at them and no SetUp override is needed.
    SkinsPicture() {
        factor = GetParam();
        realPixels = true;
    }
};

}  // namespace

TEST_P(SkinsPicture, EverySkinShowsInItsCell) {
    std::unique_ptr<support::app::TestRuntime> rt;
    // A machine that cannot create the runtime skips the test with the reason given by the
    // exception. The check for GL below does the same for a runtime that starts without it.
    try {
        rt = std::make_unique<support::app::TestRuntime>(
            support::app::TestRuntime::Options{512 * factor, 384 * factor, true});
    } catch (const std::exception& e) {
        GTEST_SKIP() << e.what();
    }
    if (!rt->runtime().hasGl())
        GTEST_SKIP() << "no offscreen GL here";
    auto& app = project::app::Application::instance();
    // A new memory store holds no saved choices, so the picture does not depend on settings from
    // an earlier run.
    app.data = std::make_shared<project::data::AppData>(support::store::MemoryStore::create());
    app.data->initialize();

    auto& stage = *rt->runtime().stage();
    // Added before the buttons, so it is drawn beneath them. Its colour is the one the pixel check
    // below treats as an empty cell; the two have to be changed together.
    stage.addChild(
        platform::display::Quad::create(stage.stageWidth(), stage.stageHeight(), 0x2E4A6B));

    // Cells of 680 x 250 design units, three across; each button at its cell's corner + 20.
    const Point cell{680, 250};
    std::vector<std::shared_ptr<TouchButton>> buttons;
    // The column is i % 3 and the row i / 3. Button 7 gets (20 + 680, 20 + 500) = (700, 520) in
    // design units, which is (350, 260) at factor 2. Eighteen buttons fill six rows, 2040 x 1500
    // design units, which just fits the 2048 x 1536 of the stage; a seventh row would not.
    auto at = [&](int i) {
        return ButtonUtil::adaptPoint(Point{20 + cell.x * (i % 3), 20 + cell.y * (i / 3)});
    };
    // The counter moves in step with the vector, so the number in a failure message is also the
    // cell number.
    int i = 0;
    buttons.push_back(LargeButton::create(true, 390, at(i++), "OK"));
    buttons.push_back(LargeButton::create(false, 390, at(i++), "Later"));
    buttons.push_back(LargeButton::create(true, 500, at(i++), "Buy", {}, true));
    buttons.push_back(timeActions::UseTimeButton::create(at(i++), "+15"));
    buttons.push_back(timeActions::TimeRewardButton::create(at(i++), "Free"));
    buttons.push_back(TextButton::create(300, at(i++), "Levels"));
    buttons.push_back(FacebookButton::create(at(i++), "Connect"));
    buttons.push_back(FacebookButton::create(at(i++), "Log out", {}, false));
    buttons.push_back(AppleTextButton::create(at(i++), "Sign in"));
    buttons.push_back(BugButton::create(at(i++), "Report", {}, 400, 120));
    // This skin ignores the x and y given to create(), so it is placed afterwards. at(i) is called
    // twice for the same cell, hence the separate increment.
    auto levels = LevelsTextButton::create(0, 0, "12");
    levels->setPosition(at(i)->x, at(i)->y);
    ++i;
    buttons.push_back(levels);
    buttons.push_back(ShopButton::create(1, "shopPart1", "superProposalIcon", at(i++)));
    buttons.push_back(BonusButton::create("bomb1", at(i++), true));
    buttons.push_back(BonusButton::create("hammerStrike", at(i++), false));
    buttons.push_back(LanguageButton::create(at(i++)));
    buttons.push_back(TwoDisplaysButton::create(ImageUtil::createGraphics("ShopItemBack", true),
                                                ImageUtil::createImage(nullptr, "bomb2"), at(i++)));
    // createButton converts the design point itself. Passing at(i) here would convert it twice and
    // at factor 2 put the button in the wrong cell.
    buttons.push_back(ButtonUtil::createButton(
        "circleBtn", "closeSign", Point{20 + cell.x * (i % 3), 20 + cell.y * (i / 3)}, nullptr));
    ++i;
    buttons.push_back(LevelPackButton::create("circleBtn", 3, at(i++)));
    for (const auto& b : buttons)
        stage.addChild(b);
    rt->runtime().start();
    rt->runtime().stepFrames(2);

    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    std::string error;
    ASSERT_TRUE(rt->runtime().renderHost().readPixels(width, height, rgba, error)) << error;
    // The picture must be as wide as the stage, because the bounds below are in stage units and
    // are used directly as pixel positions.
    ASSERT_EQ(width, 512 * factor);
    // The background is 0x2E4A6B; each button's centre must show something else.
    std::vector<std::string> blank;
    for (std::size_t n = 0; n < buttons.size(); ++n) {
        const auto r = buttons[n]->getBounds(&stage);
        const int x = static_cast<int>(r.x + r.width / 2), y = static_cast<int>(r.y + r.height / 2);
        // Stops the test before a centre outside the picture is used as an index into the pixels.
        ASSERT_TRUE(x >= 0 && y >= 0 && x < width && y < height) << "button " << n;
        // Four bytes per pixel, row after row. At factor 2 the pixel (350, 260) starts at byte
        // (260 * 1024 + 350) * 4 = 1066360.
        const auto* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        // All three channels must be within 5 of the background for the cell to count as empty, so
        // a slight rounding in the drawing does not pass for a button. Red, for example, matches
        // from 41 to 51.
        const bool background =
            std::abs(p[0] - 0x2E) < 6 && std::abs(p[1] - 0x4A) < 6 && std::abs(p[2] - 0x6B) < 6;
        if (background)
            blank.push_back(std::to_string(n));
    }
    EXPECT_TRUE(blank.empty()) << "buttons without a picture: " << ::testing::PrintToString(blank);
    const char* keep = std::getenv("GF_PICTURE_DIR");
    // With the variable set the picture is kept even when all is well; without it a failure leaves
    // one in the temporary folder. The factor in the file name stops the two runs from overwriting
    // each other.
    if (keep || !blank.empty()) {
        const auto dir =
            keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path();
        const auto path = (dir / ("button_skins_" + std::to_string(factor) + "x.png")).string();
        EXPECT_TRUE(platform::assets::PictureDecoder::writePng(path, width, height, rgba, error))
            << error;
        std::cout << "picture: " << path << "\n";
    }
}

INSTANTIATE_TEST_SUITE_P(Factors, SkinsPicture, ::testing::Values(2, 4));
