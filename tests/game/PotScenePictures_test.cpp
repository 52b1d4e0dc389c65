// Pictures of the golden pot's fill scene over a won level, drawn with GL by the real scene on
// the generated art: a pot still filling and a full one, each in the middle of its wait. Checked
// by properties that survive rasteriser differences: the board is dimmed, the panel is drawn in
// the middle, the full pot's panel glows gold.
// GF_UPDATE_SCREENS=<folder> writes the pictures there (the README's docs/screens).
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "Main.h"
#include "project/app/Application.h"
#include "project/buttons/ButtonFixture.h"
#include "project/config/GamePlayConfig.h"
#include "project/data/AppData.h"
#include "project/location/Engine.h"
#include "project/location/GameLocation.h"
#include "project/managers/LevelsDecodingManager.h"
#include "project/screen/LevelScreen.h"
#include "project/screen/ScreenManager.h"
#include "project/specialEvents/pot/DiamondsInPotDialog.h"
#include "project/specialEvents/pot/PotManager.h"
#include "support/game/PictureFixture.h"

namespace {

using project::app::Application;
using project::specialEvents::pot::DiamondsInPotDialog;
using project::specialEvents::pot::PotManager;
using support::game::Mean;
using support::game::meanOf;

class PotScenePictures : public support::game::PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadMenuArt();
        auto& app = Application::instance();
        const std::string levels =
            buttons_test::readFile(buttons_test::generatedAssets() / "levels.xml");
        ASSERT_FALSE(levels.empty());
        app.gameConfig = std::make_shared<project::config::GamePlayConfig>();
        app.gameConfig->levels = std::make_shared<project::managers::LevelsDecodingManager>();
        app.gameConfig->levels->currentLevelCount = [] { return 4297; };
        ASSERT_TRUE(app.gameConfig->levels->loadFromText(levels));
        app.data = std::make_shared<project::data::AppData>();
    }
};

TEST_F(PotScenePictures, FillingAndFullInTheMiddleOfTheirWait) {
    auto& app = Application::instance();
    struct Shot {
        const char* name;
        int pot;
    };
    const Shot shots[] = {{"level-pot-filling", 17}, {"level-pot-full", 35}};
    std::optional<Mean> fillingPanel;
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.name);
        app.data->potSaveData = nlohmann::json::object();
        for (int i = 0; i < shot.pot; ++i)
            PotManager::winNextBooster();
        app.data->setMaxDoneLevel(22);
        app.data->levelNum = 23;
        auto screen = project::screen::LevelScreen::create();
        app.screenManager->changeScreen(screen, false);
        app.screenManager->onResourceLoaded();
        (*runtime)->stepFrames(10);
        auto* level = project::location::GameLocation::instance();
        ASSERT_TRUE(level && level->engine);
        const auto board = grab();
        auto scene = DiamondsInPotDialog::create();
        level->engine->addElement(scene);
        // The filling pot past its new total, the full one before its slide out.
        (*runtime)->stepFrames(shot.pot >= 35 ? 100 : 170);
        ASSERT_EQ(scene->phase(), DiamondsInPotDialog::Phase::Waiting);
        const auto picture = shoot(shot.name);
        const Mean before = meanOf(board, 0.02, 0.4, 0.12, 0.6);
        const Mean after = meanOf(picture, 0.02, 0.4, 0.12, 0.6);
        EXPECT_LT(after.sum(), before.sum() * 0.8) << "the level is dimmed";
        // The panel's plate in the middle, around the pig.
        const Mean panel = meanOf(picture, 0.36, 0.36, 0.42, 0.62);
        EXPECT_GT(panel.sum(), after.sum()) << "the panel is drawn over the dim";
        if (!fillingPanel)
            fillingPanel = panel;
        else
            EXPECT_GT(meanOf(picture, 0.2, 0.3, 0.28, 0.7).r,
                      meanOf(picture, 0.02, 0.3, 0.1, 0.7).r)
                << "the full pot glows about its panel";
        screen->destroy();
        project::location::GameLocation::destroyInstance();
    }
}

}  // namespace
