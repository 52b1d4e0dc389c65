// Pictures of the level browser, drawn with GL by the real screen on the generated art: a page
// of ten stored levels with one selected, and a miniature of a grid holding every cell code,
// enlarged. Checked by properties that survive rasteriser differences; GF_UPDATE_SCREENS=<folder>
// writes them there (the README's docs/screens).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Main.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/Application.h"
#include "project/buttons/LevelsTextButton.h"
#include "project/config/GamePlayConfig.h"
#include "project/data/AppData.h"
#include "project/data/LevelData.h"
#include "project/managers/LevelsDecodingManager.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levels/LevelCell.h"
#include "project/screen/levels/Levels.h"
#include "support/game/PictureFixture.h"
#include "support/store/MemoryStore.h"

namespace {

using orrinFramework::util::DeviceAdapt;
using project::app::Application;
using project::screen::levels::LevelCell;
using project::screen::levels::Levels;
using support::game::meanOf;

// Ten levels of a list of 123, each grid a different shape.
std::string pageOfLevels() {
    const char* grids[] = {
        "<row>1,1,1,1,1</row><row>1,2,2,2,1</row><row>1,2,3,2,1</row><row>1,2,2,2,1</row>"
        "<row>1,1,1,1,1</row>",
        "<row>0,1,1,1,0</row><row>1,3,3,3,1</row><row>1,3,5,3,1</row><row>1,3,3,3,1</row>"
        "<row>0,1,1,1,0</row><row>0,0,1,0,0</row>",
        "<row>1,1,1,1,1,1,1,1</row><row>2,2,8,2,2,9,2,2</row><row>1,1,1,1,1,1,1,1</row>",
        "<row>3,0,3</row><row>3,0,3</row><row>3,3,3</row><row>4,4,4</row><row>3,0,3</row>"
        "<row>3,0,3</row><row>3,3,3</row>",
        "<row>40,1,1,40</row><row>1,10,10,1</row><row>1,10,10,1</row><row>40,1,1,40</row>",
        "<row>1,2,3,2,1,2</row><row>2,3,7,7,3,2</row><row>3,7,32,33,7,3</row>"
        "<row>2,3,7,7,3,2</row><row>1,2,3,2,1,2</row>",
        "<row>6,6,6,6,6,6,6</row><row>6,1,1,1,1,1,6</row><row>6,1,5,5,5,1,6</row>"
        "<row>6,1,1,1,1,1,6</row><row>6,6,6,6,6,6,6</row>",
        "<row>1,1,0,0,1,1</row><row>1,1,0,0,1,1</row><row>2,2,2,2,2,2</row>"
        "<row>3,3,3,3,3,3</row><row>4,4,4,4,4,4</row><row>5,5,5,5,5,5</row>",
        "<row>1,1,1,1,1,1,1,1,1</row><row>1,2,2,2,2,2,2,2,1</row><row>1,2,3,3,3,3,3,2,1</row>"
        "<row>1,2,2,2,2,2,2,2,1</row><row>1,1,1,1,1,1,1,1,1</row>",
        "<row>12,1,1,13</row><row>1,3,3,1</row><row>1,3,3,1</row><row>14,1,1,34</row>",
    };
    const char* authors[] = {"designer1", "designer2", "designer3",  "qa",        "designer1",
                             "designer5", "designer2", "production", "designer4", "dev"};
    std::string xml = "<answer status=\"ok\" count=\"123\">";
    for (int k = 0; k < 10; ++k)
        xml += "<levelVal levelId=\"" + std::to_string(300 + k) + "\" author=\"" + authors[k] +
               "\"><level num=\"" + std::to_string(41 + k) +
               "\" version=\"1\" treeStarTime=\"120\">" + grids[k] + "</level></levelVal>";
    return xml + "</answer>";
}

class LevelBrowserPictures : public support::game::PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        auto& app = Application::instance();
        app.data = std::make_shared<project::data::AppData>(support::store::MemoryStore::create());
        app.data->initialize();
        app.data->personId = "designer2";
        app.gameConfig = std::make_shared<project::config::GamePlayConfig>();
        app.gameConfig->levels = std::make_shared<project::managers::LevelsDecodingManager>();
    }
    double units(double design) const { return DeviceAdapt::adaptSize(design); }
    // The mean colour of a stage rectangle.
    support::game::Mean meanIn(const platform::assets::DecodedPicture& p, double x, double y,
                               double w, double h) const {
        return meanOf(p, x / Main::stageWidth, y / Main::stageHeight, (x + w) / Main::stageWidth,
                      (y + h) / Main::stageHeight);
    }
};

TEST_F(LevelBrowserPictures, APageOfTenLevelsWithOneSelected) {
    auto& app = Application::instance();
    app.startLevelNumFromLevels = 41;
    auto levels = Levels::create();
    app.screenManager->changeScreen(levels, false);
    app.screenManager->onResourceLoaded();
    app.gameConfig->levels->onServerAnswer(pageOfLevels());
    ASSERT_EQ(levels->cells().size(), 10u);
    ASSERT_EQ(levels->pageButtons().size(), 13u);
    (*runtime)->stepFrames(20);
    const auto unselected = grab();
    levels->cells()[5]->selectEvent->dispatch();
    (*runtime)->stepFrames(2);
    const auto picture = shoot("dev-level-browser");
    // Each square is dark where its grid leaves room (above and below a wide grid), and the
    // background between the cells is lighter.
    const auto& wide = levels->cells()[2];  // 3 x 8
    const double cellX = wide->content->x(), cellY = wide->content->y();
    const auto squareTop =
        meanIn(picture, cellX + units(20), cellY + units(10), units(300), units(60));
    const auto gap = meanIn(picture, cellX + units(355), cellY + units(100), units(40), units(150));
    EXPECT_LT(squareTop.sum() + 60, gap.sum()) << "the dark square around a wide grid";
    // The middle of that grid is drawn: brighter than the empty square above it.
    const auto grid = meanIn(picture, cellX + units(20), cellY + units(150), units(300), units(50));
    EXPECT_GT(grid.sum(), squareTop.sum() + 60);
    // The selected cell shows its buttons: the bright large-button slices over the lower part of
    // its grid and above its square, where nothing changes for the cell beside it.
    const auto region = [&](const platform::assets::DecodedPicture& p, std::size_t k, double y) {
        const auto& cell = levels->cells()[k];
        return meanIn(p, cell->content->x() + units(10), cell->content->y() + units(y), units(300),
                      units(40));
    };
    for (const double y : {262.0, -2.0}) {
        SCOPED_TRACE(y);
        EXPECT_GT(std::abs(region(picture, 5, y).sum() - region(unselected, 5, y).sum()), 60)
            << "the buttons of the selected cell";
        EXPECT_NEAR(region(picture, 6, y).sum(), region(unselected, 6, y).sum(), 6)
            << "nothing on the next cell";
    }
}

TEST_F(LevelBrowserPictures, AMiniatureOfEveryCellCode) {
    // Row by row: holes and plain cells; one and two layers; locks; empty cells; bombs; the
    // other kinds; the rocks over two layers and a code no reader names.
    auto level = std::make_shared<project::data::LevelData>();
    level->num = 4711;
    level->author = "designer3";
    level->tileMatrix = {{"0", "1", "2", "3", "4", "5", "0"},
                         {"6", "7", "40", "8", "9", "10", "11"},
                         {"12", "13", "14", "15", "16", "32", "33"},
                         {"34", "27", "1", "0", "1", "2", "3"}};
    // On the developer screens' background, so that the dark square shows.
    auto backdrop = platform::display::Sprite::create();
    root->addChild(backdrop);
    auto& app = Application::instance();
    auto background = platform::display::Image::create(app.commonAtlas->getTexture("editor_btn"));
    background->setWidth(Main::stageWidth);
    background->setHeight(Main::stageHeight);
    backdrop->addChild(background);
    auto cell = LevelCell::create(level, {0, 0});
    // Enlarged to the stage's height, its texts included.
    const double textRoom = 60;
    const double scale = (Main::stageHeight - units(40)) / units(LevelCell::SIZE + textRoom);
    cell->content->setScale(scale);
    cell->content->setPosition((Main::stageWidth - units(LevelCell::SIZE) * scale) / 2,
                               units(20) + units(textRoom) * scale);
    backdrop->addChild(cell->content);
    (*runtime)->stepFrames(5);
    const auto picture = shoot("dev-level-miniature");
    // The grid is 7 wide and 4 high: it fills the width and stands in the middle.
    const auto b = cell->miniature()->getBounds(root.get());
    const double side = units(LevelCell::SIZE) * scale;
    EXPECT_NEAR(b.width, side, units(4) * scale);
    EXPECT_NEAR(b.height, side * 4 / 7, units(4) * scale);
    const double cellSide = side / 7;
    const double left = cell->content->x();
    const double top = cell->content->y() + (side - side * 4 / 7) / 2;
    const auto at = [&](int i, int j) {
        return meanIn(picture, left + (j + 0.3) * cellSide, top + (i + 0.3) * cellSide,
                      cellSide * 0.4, cellSide * 0.4);
    };
    const auto distance = [](const support::game::Mean& a, const support::game::Mean& b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    // Above the grid the square is bare; a hole shows the same square.
    const auto square = meanIn(picture, left + side * 0.3, cell->content->y() + side * 0.05,
                               side * 0.4, side * 0.1);
    const auto hole = at(0, 0);
    const auto empty = at(1, 2);      // 40: a plain back cell
    const auto twoLayers = at(1, 1);  // 7: two under-layers, no tile
    EXPECT_LT(distance(hole, square) * 2, distance(empty, square))
        << "a hole shows the square, a plain back cell is drawn " << distance(hole, square) << " "
        << distance(empty, square);
    EXPECT_GT(distance(twoLayers, empty), 60) << "the under-layers change the plain cell";
    cell->destroy();
}

}  // namespace
