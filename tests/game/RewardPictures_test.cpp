// Pictures of the daily bonus as today's gift is unveiled and of the booster reward animation with
// its units in flight, drawn with GL over the level map on the generated art. Checked by the
// colours of regions that survive rasteriser differences; a failing picture is kept and its path
// printed; GF_UPDATE_SCREENS=<folder> writes them there (the README's docs/screens).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <pugixml.hpp>

#include "Main.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/assets/AssetManager.h"
#include "platform/assets/PictureDecoder.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/core/ServiceContext.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "platform/tween/PropertyTweener.h"
#include "project/app/AppLayers.h"
#include "project/app/Application.h"
#include "project/buttons/ButtonFixture.h"
#include "project/buttons/LargeButton.h"
#include "project/data/AppData.h"
#include "project/dialog/bonusAnimator/BonusAnimator.h"
#include "project/dialog/bonusAnimator/FlyingBonus2.h"
#include "project/dialog/smartDailyBonus/OneDayView.h"
#include "project/dialog/smartDailyBonus/SmartDailyBonusDialog.h"
#include "project/localization/Language.h"
#include "project/preloader/ResourceManager.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/LevelPack.h"
#include "support/game/PictureFixture.h"
#include "zentrope/display/LibraryLoaderSeparetly.h"

namespace {

namespace fs = std::filesystem;
using project::app::Application;

using support::game::Mean;

// The mean colour of a square of `half` pixels each side of a stage point (the stage is 1024 x
// 768).
Mean around(const platform::assets::DecodedPicture& p, double stageX, double stageY, int half) {
    const double sx = p.width / 1024.0, sy = p.height / 768.0;
    const int cx = static_cast<int>(stageX * sx), cy = static_cast<int>(stageY * sy);
    Mean m;
    int n = 0;
    for (int y = std::max(0, cy - half); y < std::min<int>(p.height, cy + half); ++y)
        for (int x = std::max(0, cx - half); x < std::min<int>(p.width, cx + half); ++x) {
            const auto* px = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
            m.r += px[0];
            m.g += px[1];
            m.b += px[2];
            ++n;
        }
    if (n) {
        m.r /= n;
        m.g /= n;
        m.b /= n;
    }
    return m;
}

class RewardPictures : public support::game::PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        clock = std::make_shared<platform::core::ManualClock>();
        platform::core::Clock::setDevice(clock);
        loadLevelMapArt();
        if (HasFatalFailure())
            return;
        auto& app = Application::instance();
        app.data = std::make_shared<project::data::AppData>();
        app.data->setMaxDoneLevel(20);
        map = project::screen::levelPack::LevelPack::create();
        app.screenManager->changeScreen(map, false);
        app.screenManager->onResourceLoaded();
        step(20);
    }
    void TearDown() override {
        map.reset();
        PictureFixture::TearDown();
    }

    // Frames with the device clock following them (the units fly on real time).
    void step(int n) {
        for (int i = 0; i < n; ++i) {
            ++frames;
            const auto wanted = static_cast<std::int64_t>(std::llround(frames * 1000.0 / 60));
            clock->advanceMs(wanted - elapsed);
            elapsed = wanted;
            (*runtime)->stepFrames(1);
        }
    }
    static platform::display::Point centreOf(const platform::display::DisplayObject& object) {
        const auto b = object.getBounds(nullptr);
        return {b.x + b.width / 2, b.y + b.height / 2};
    }

    std::shared_ptr<project::screen::levelPack::LevelPack> map;
    std::shared_ptr<platform::core::ManualClock> clock;
    int frames = 0;
    std::int64_t elapsed = 0;
};

// Day 4 of the week: days 1 to 3 show their gifts, the links up to day 4's blue and the rest dark
// red, today's extra time half unveiled from under its question sign.
TEST_F(RewardPictures, DailyBonusAtItsReveal) {
    using project::dialog::smartDailyBonus::SmartDailyBonusDialog;
    Application::instance().data->smartDailyBonusIndex = 4;
    auto dialog = project::dialog::Dialog::create<SmartDailyBonusDialog>();
    map->addDialog(dialog);
    step(90 + 24);  // 1.5 s to the unveiling, then 0.4 s of it
    const auto picture = shoot("daily-bonus-reveal");
    const auto link1 = centreOf(*dialog->links()[0]);
    const auto link6 = centreOf(*dialog->links()[5]);
    const Mean blue = around(picture, link1.x, link1.y, 2);
    EXPECT_GT(blue.b, blue.r + 60) << "link 1 is blue";
    const Mean red = around(picture, link6.x, link6.y, 2);
    EXPECT_GT(red.r, red.b + 40) << "link 6 is dark red";
    EXPECT_LT(red.r + red.g + red.b, 3 * 160) << "and dark";
    const auto& today = dialog->todayView();
    ASSERT_TRUE(today);
    EXPECT_GT(today->mainPart()->alpha(), 0.3) << "today's gift is coming into sight";
    EXPECT_LT(today->cover()->scaleX(), 0.7) << "its cover is shrinking away";
    EXPECT_FALSE(dialog->okButton()) << "no way out before the gift is credited";

    // Credited at 2.2 s; the OK button has faded in 0.3 s later.
    const int before = Application::instance().data->timeCount();
    step(45);
    ASSERT_TRUE(dialog->okButton());
    EXPECT_EQ(Application::instance().data->timeCount(), before + 1);
    const auto credited = shoot("daily-bonus-credited");
    const auto ok = centreOf(*dialog->okButton());
    const auto day = centreOf(*dialog->todayView()->content);
    EXPECT_GT(ok.y, day.y) << "OK stands below the week";
    const Mean button = around(credited, ok.x, ok.y, 2);
    const Mean under = around(picture, ok.x, ok.y, 2);
    EXPECT_GT(std::abs(button.r - under.r) + std::abs(button.g - under.g) +
                  std::abs(button.b - under.b),
              60)
        << "the button shows where the panel was bare";
}

// Three gifts handed over with the column sliding in: the bubbles have opened and the first units
// are on their way to the bomb icon.
TEST_F(RewardPictures, BoosterRewardWithItsUnitsInFlight) {
    using project::dialog::bonusAnimator::BonusAnimator;
    auto& app = Application::instance();
    auto container = platform::display::Sprite::create();
    auto panel = platform::display::Sprite::create();
    app.layers->dialog->addChild(panel);
    app.layers->dialog->addChild(container);
    auto animator = BonusAnimator::create(container, panel);
    std::vector<project::data::GiftBoosterData> gifts;
    gifts.emplace_back("bomb1", 2);
    gifts.emplace_back("bomb3", 1);
    gifts.emplace_back("time", 2);
    const auto& row = BonusAnimator::REWARD_ELEMENTS_POSITIONS[2];
    for (std::size_t i = 0; i < gifts.size(); ++i) {
        gifts[i].startPosX = row[i].x;
        gifts[i].startPosY = row[i].y;
    }
    BonusAnimator::adaptBonusesPositions(gifts);
    animator->showBoosters();
    animator->onSelectedPanel();
    animator->startBoostersAnimation(gifts, {Main::stageWidth / 2, Main::stageHeight / 2});
    step(28 + 12 + 18);  // opened, then the first unit 0.3 s into its flight
    const auto picture = shoot("reward-flight");
    ASSERT_GE(animator->flyingUnits().size(), 2u);
    const auto& first = animator->flyingUnits().front();
    ASSERT_TRUE(first->isFlying());
    const auto at = centreOf(*first->content);
    EXPECT_LT(at.x, first->startPos().x) << "it is on its way to the column on the left";
    const Mean unit = around(picture, at.x, at.y, 3);
    const Mean shade = around(picture, 1000, 20, 3);
    EXPECT_GT(unit.r + unit.g + unit.b, shade.r + shade.g + shade.b + 60)
        << "the unit stands out bright over the darkened screen";
    animator->destroy();
}

}  // namespace
