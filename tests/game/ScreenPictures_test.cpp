// Pictures of the main menu, a dialog over it, the gate half closed and level boards, drawn with GL by the
// real screens on the generated art. They are checked by properties that survive rasteriser
// differences (the colour that dominates a region), not by exact pixels. A failing picture is
// kept and its path printed; GF_UPDATE_SCREENS=<folder> writes the three pictures there (the
// README's docs/screens).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <pugixml.hpp>
#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/ads/AdCard.h"
#include "platform/ads/DesktopAdMediation.h"
#include "platform/assets/AssetManager.h"
#include "platform/assets/PictureDecoder.h"
#include "platform/core/Random.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/AppLayers.h"
#include "project/app/Application.h"
#include "project/buttons/ButtonFixture.h"
#include "project/buttons/LevelPackButton.h"
#include "project/buttons/TouchButton.h"
#include "project/config/GamePlayConfig.h"
#include "project/data/AppData.h"
#include "project/dialog/HelperTipDialog.h"
#include "project/dialog/ShufflingDialog.h"
#include "project/dialog/pauseDialog/PauseDialog.h"
#include "project/dialog/settings/SettingsDialog.h"
#include "project/localization/Language.h"
#include "project/location/GameLocation.h"
#include "project/location/LevelLayers.h"
#include "project/location/Tile.h"
#include "project/location/TileMatrix.h"
#include "project/location/managers/HintManager.h"
#include "project/location/managers/TileManager.h"
#include "project/location/menu/GameMenu.h"
#include "project/location/menu/StarProgress.h"
#include "project/managers/LevelsDecodingManager.h"
#include "project/preloader/ResourceManager.h"
#include "project/screen/Gate.h"
#include "project/screen/LevelScreen.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/IconsPanel.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/specialEvents/pot/PotManager.h"
#include "project/screen/mainMenu/MainMenu.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/Parse.h"
#include "project/cloud/ParseDB.h"
#include "project/cloud/facebook/friends/FbAvatarUrlFactory.h"
#include "project/dialog/levelEnd/CompleteDialog.h"
#include "project/facebook/FbManager.h"
#include "project/facebook/FbProfilePicture.h"
#include "project/location/managers/ImageLoader.h"
#include "project/screen/levelPack/LevelPackFriends.h"
#include "project/screen/levelPack/LevelPositions.h"
#include "support/net/FakeHttpClient.h"
#include "support/social/FakeSocialSignIn.h"
#include "platform/ui/ScrollContainer.h"
#include "support/game/PictureFixture.h"
#include "orrinFramework/util/Internet.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/CompetitionIcon.h"
#include "project/specialEvents/competition/CompetitionIconManager.h"
#include "project/specialEvents/general/TimerElement.h"
#include "support/game/CompetitionWorld.h"
#include "zentrope/display/LibraryLoaderSeparetly.h"
#include "platform/core/ServiceContext.h"
#include "support/game/SaleOffers.h"

namespace {

namespace fs = std::filesystem;
using project::app::Application;

using support::game::Mean;
using support::game::meanOf;

class ScreenPictures : public support::game::PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadMenuArt();
    }
    void tapButton(const std::shared_ptr<project::buttons::TouchButton>& button) {
        const auto p = button->localToGlobal({button->pivotX(), button->pivotY()});
        runtime->tapStage(p.x, p.y);
    }
};

TEST_F(ScreenPictures, MainMenuDialogAndHalfClosedGate) {
    auto& app = Application::instance();
    auto menu = project::screen::mainMenu::MainMenu::create();
    app.screenManager->changeScreen(menu, false);
    app.screenManager->onResourceLoaded();
    (*runtime)->stepFrames(60);

    const auto menuPicture = shoot("main-menu");
    const Mean sky = meanOf(menuPicture, 0.3, 0.35, 0.7, 0.45);
    EXPECT_GT(sky.b, sky.r + 40) << "the night sky is blue";
    const Mean play = meanOf(menuPicture, 0.47, 0.6, 0.53, 0.66);
    EXPECT_GT(play.g, play.r + 30) << "the play button is green";
    EXPECT_GT(play.g, play.b);

    ASSERT_TRUE(menu->settingsButton());
    tapButton(menu->settingsButton());
    (*runtime)->stepFrames(50);
    ASSERT_TRUE(menu->settingsDialog());
    EXPECT_TRUE(menu->settingsDialog()->isResponsive());
    const auto dialogPicture = shoot("dialog");
    const Mean panel = meanOf(dialogPicture, 0.4, 0.45, 0.6, 0.65);
    EXPECT_GT(panel.b, panel.r + 60) << "the panel is blue";
    const Mean corner = meanOf(dialogPicture, 0, 0, 0.1, 0.1);
    EXPECT_LT(corner.r + corner.g + corner.b, 3 * 60) << "the backdrop dims the menu";
    // A dim, not a wall: the sky beside the panel still shows, darker.
    const Mean bare = meanOf(menuPicture, 0.02, 0.3, 0.2, 0.5);
    const Mean under = meanOf(dialogPicture, 0.02, 0.3, 0.2, 0.5);
    const double bareSum = bare.r + bare.g + bare.b, underSum = under.r + under.g + under.b;
    EXPECT_LT(underSum, 0.7 * bareSum) << "dimmed";
    EXPECT_GT(underSum, 0.2 * bareSum) << "the menu stays visible under the backdrop";
    EXPECT_GT(under.b, under.r + 10) << "its sky still shows blue";

    menu->settingsDialog()->onClose();
    (*runtime)->stepFrames(50);
    EXPECT_TRUE(menu->dialogs.empty());
    ASSERT_TRUE(menu->playButton());
    tapButton(menu->playButton());
    (*runtime)->stepFrames(22);  // about half the closing wave
    ASSERT_TRUE(app.screenManager->gate);
    EXPECT_FALSE(app.screenManager->gate->isClosed());
    const auto gatePicture = shoot("gate-half-closed");
    const Mean covered = meanOf(gatePicture, 0, 0.1, 0.2, 0.5);
    EXPECT_GT(covered.b, covered.r + 80) << "tiles cover the top-left";
    // The wave runs from the top-left: the first tile has grown, the last has not started.
    const auto& tiles = app.screenManager->gate->elements();
    EXPECT_GT(tiles.front().front()->scaleX(), 0.9);
    EXPECT_EQ(tiles.back().back()->scaleX(), 0);
}

// The level map with thirteen levels done (their stars under them) and the next one glowing,
// then the pause window over a level.
TEST_F(ScreenPictures, LevelMapAndPauseWindow) {
    auto& app = Application::instance();
    ASSERT_NO_FATAL_FAILURE(loadLevelMapArt());
    app.data = std::make_shared<project::data::AppData>();
    app.data->stars.assign(4297, 0);
    for (int i = 0; i < 13; ++i)
        app.data->stars[static_cast<std::size_t>(i)] = 1 + i % 3;
    app.data->setMaxDoneLevel(13);
    project::specialEvents::pot::PotManager::setSeenEmptyPot(true);  // no pot window at entry

    auto map = project::screen::levelPack::LevelPack::create();
    app.screenManager->changeScreen(map, false);
    app.screenManager->onResourceLoaded();
    (*runtime)->stepFrames(40);
    const auto mapPicture = shoot("level-map");
    const Mean sky = meanOf(mapPicture, 0.3, 0.02, 0.7, 0.12);
    EXPECT_GT(sky.b, sky.r + 40) << "the sky is blue";
    auto next = map->levelButton(14);
    ASSERT_TRUE(next);
    const auto c = next->localToGlobal({next->pivotX(), next->pivotY()});
    const double fx = c.x / Main::stageWidth, fy = c.y / Main::stageHeight;
    ASSERT_GT(fy, 0.05);
    ASSERT_LT(fy, 0.95);
    const Mean gold = meanOf(mapPicture, fx - 0.02, fy - 0.02, fx + 0.02, fy + 0.02);
    EXPECT_GT(gold.r, gold.b + 40) << "the next level glows gold";

    app.data->levelNum = 14;
    auto level = project::screen::LevelScreen::create();
    app.screenManager->changeScreen(level, false);
    app.screenManager->onResourceLoaded();
    project::location::GameLocation::instance()->pauseEvent->dispatch();
    (*runtime)->stepFrames(50);
    auto pause = level->getDialogByClass<project::dialog::pauseDialog::PauseDialog>();
    ASSERT_TRUE(pause);
    EXPECT_TRUE(pause->isResponsive());
    const auto pausePicture = shoot("pause");
    const Mean panel = meanOf(pausePicture, 0.42, 0.3, 0.58, 0.36);
    EXPECT_GT(panel.b, panel.r + 40) << "the panel is blue";
}

// The level map's icon column with all four icons, from offers given to the publisher utility:
// the shop, a deal of the super pack with three days left, a push sale with 90 minutes left and a
// golden pot past half full; the star counter in the corner. Then the same map without the offers
// and the pot: every icon's square shows the map behind it instead.
TEST_F(ScreenPictures, LevelMapIconColumn) {
    auto& app = Application::instance();
    ASSERT_NO_FATAL_FAILURE(loadLevelMapArt());
    app.data = std::make_shared<project::data::AppData>();
    app.data->stars.assign(4297, 0);
    for (int i = 0; i < 40; ++i)
        app.data->stars[static_cast<std::size_t>(i)] = 1 + i % 3;
    app.data->setMaxDoneLevel(40);
    for (int k = 1; k <= 5; ++k)
        app.data->potSaveData["booster" + std::to_string(k)] = 6;
    project::specialEvents::pot::PotManager::setSeenHalfFullPot(true);  // no pot dialog at entry
    support::game::putDealOffer({{"product", "gfl_super_pack"}}, 3 * 24 * 60.0 + 125);
    support::game::putPushSaleOffer({{"product", "gfl_starter"}}, 90);
    // The map opens no offer at entry: one was shown a moment ago.
    app.data->setLastSaleShown(static_cast<double>(platform::core::Clock::device().nowMs()));

    auto map = project::screen::levelPack::LevelPack::create();
    app.screenManager->changeScreen(map, false);
    app.screenManager->onResourceLoaded();
    (*runtime)->stepFrames(40);
    ASSERT_TRUE(map->iconsPanel());
    EXPECT_EQ(map->iconsPanel()->buttonsCount(), 4);
    const auto withIcons = shoot("map-icons");

    support::game::clearOffers();
    app.data->setMaxDoneLevel(3);  // no shop either
    map->reCreateRightPanel();
    (*runtime)->stepFrames(2);
    const auto bare = grab();
    // The share of pixels of each icon's square (200 of its 292 units) that changed clearly.
    ASSERT_EQ(withIcons.width, bare.width);
    for (int i = 0; i < 4; ++i) {
        const double cy = (142 + 276.0 * i) / 1536, cx = 1 - 146.0 / 2048;
        const int x0 = static_cast<int>((cx - 100.0 / 2048) * bare.width);
        const int x1 = static_cast<int>((cx + 100.0 / 2048) * bare.width);
        const int y0 = static_cast<int>((cy - 100.0 / 1536) * bare.height);
        const int y1 = static_cast<int>((cy + 100.0 / 1536) * bare.height);
        int changed = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all) {
                const auto at = (static_cast<std::size_t>(y) * bare.width + x) * 4;
                int d = 0;
                for (int k = 0; k < 3; ++k)
                    d += std::abs(int(withIcons.rgba[at + k]) - int(bare.rgba[at + k]));
                changed += d > 60 ? 1 : 0;
            }
        EXPECT_GT(changed, all / 3) << "icon " << i << " is drawn";
    }
    platform::core::ServiceContext::reset<DIZeroroRezor>();
}

// The competition's icon in the map's left column, under the Facebook button: first without the
// server time (the no-connection sign and "----"), then connected with the iteration's countdown.
TEST_F(ScreenPictures, CompetitionIconBothWays) {
    using project::specialEvents::competition::CompetitionIconManager;
    auto& app = Application::instance();
    ASSERT_NO_FATAL_FAILURE(loadLevelMapArt());
    auto http = support::net::FakeHttpClient::create();
    http->respond(platform::net::Method::Post, "", support::net::FakeHttpClient::ok("{}"));
    platform::net::HttpClient::setDevice(http);
    app.data = std::make_shared<project::data::AppData>();
    app.data->stars.assign(4297, 0);
    app.data->setMaxDoneLevel(20);
    project::specialEvents::pot::PotManager::setSeenEmptyPot(true);  // no pot window at entry
    app.eventsManager = std::make_shared<project::specialEvents::SpecialEventsManager>();
    support::game::CompetitionWorld::make({.startLevel = 0,
                                           .endsInMs = 5 * 3600000 + 125000,
                                           .joined = true,
                                           .welcomeShown = true,
                                           .leaguesShown = true});

    auto map = project::screen::levelPack::LevelPack::create();
    app.screenManager->changeScreen(map, false);
    app.screenManager->onResourceLoaded();
    (*runtime)->stepFrames(40);
    const auto icon = CompetitionIconManager::icon();
    ASSERT_TRUE(icon);
    ASSERT_FALSE(icon->isConnected());
    const auto offline = shoot("competition-icon-offline");

    support::game::CompetitionWorld::measureServerTime(*http);
    orrinFramework::util::Internet::setIsConnected(true);
    (*runtime)->stepFrames(70);
    ASSERT_TRUE(icon->isConnected());
    ASSERT_TRUE(icon->timer());
    EXPECT_EQ(icon->timer()->textField()->text().substr(0, 3), "05:");
    const auto online = shoot("competition-icon-countdown");
    // The icon's plate under the Facebook button (x 40 to 90, y 520 to 560 of 2048 x 1536) is red
    // in both pictures.
    for (const auto* picture : {&offline, &online}) {
        const Mean plate = meanOf(*picture, 40.0 / 2048, 520.0 / 1536, 90.0 / 2048, 560.0 / 1536);
        EXPECT_GT(plate.r, plate.b + 40) << "the red plate";
    }
    map->destroy();
    EXPECT_FALSE(CompetitionIconManager::icon());
}

// Three moments of the board: level 2's bomb-making swap as its group flashes away, level 5's
// bomb and cross bomb with their lines in the air, and a colour bomb's rays.
TEST_F(ScreenPictures, BoardMidBlastWithLinesAndRays) {
    auto& app = Application::instance();
    const fs::path assets = buttons_test::generatedAssets();
    app.gameConfig = std::make_shared<project::config::GamePlayConfig>();
    app.gameConfig->levels = std::make_shared<project::managers::LevelsDecodingManager>();
    ASSERT_TRUE(app.gameConfig->levels->loadFromText(buttons_test::readFile(assets / "levels.xml")));
    app.data = std::make_shared<project::data::AppData>();
    app.data->setMaxDoneLevel(4);
    app.data->wasTip1 = app.data->wasTip4 = app.data->wasTip6 = app.data->wasTip8 = true;
    app.data->wasTip10 = app.data->wasTip11 = true;

    auto open = [&](int levelNum) {
        app.data->levelNum = levelNum;
        auto level = project::screen::LevelScreen::create();
        app.screenManager->changeScreen(level, false);
        app.screenManager->onResourceLoaded();
        (*runtime)->stepFrames(60);  // the bonus tiles' bounce-in and glow
        auto* loc = project::location::GameLocation::instance();
        EXPECT_TRUE(loc && loc->tileMatrix) << "level " << levelNum;
        return loc;
    };
    auto tapCell = [&](project::location::GameLocation* loc, int i, int j) {
        auto tile = loc->tileMatrix->getValue(i, j);
        ASSERT_TRUE(tile);
        const auto p = tile->content->localToGlobal({0, 0});
        runtime->tapStage(p.x, p.y);
        (*runtime)->stepFrames(2);
    };
    auto count = [](project::location::GameLocation* loc, int num) {
        int n = 0;
        for (int i = 0; i < loc->tileMatrix->rowCount; ++i)
            for (int j = 0; j < loc->tileMatrix->colCount; ++j)
                if (auto t = loc->tileMatrix->getValue(i, j); t && t->tileNum == num) ++n;
        return n;
    };

    auto* loc = open(2);
    ASSERT_TRUE(loc);
    tapCell(loc, 3, 5);
    tapCell(loc, 2, 5);
    (*runtime)->stepFrames(20);
    EXPECT_EQ(count(loc, 8), 1) << "the line of four left a bomb";
    shoot("board-bomb");

    loc = open(5);
    ASSERT_TRUE(loc);
    tapCell(loc, 3, 5);
    tapCell(loc, 3, 6);
    (*runtime)->stepFrames(24);
    EXPECT_EQ(loc->bombCount, 3);
    EXPECT_GT(loc->tileManager->leftMovingLines(), 0) << "lines in the air";
    shoot("board-lines");

    loc = open(6);
    ASSERT_TRUE(loc);
    auto tile = loc->tileMatrix->getValue(3, 4);
    ASSERT_TRUE(tile);
    loc->tileManager->forceChangeTile(tile, 10);
    (*runtime)->stepFrames(50);
    tapCell(loc, 3, 4);
    tapCell(loc, 3, 4);
    (*runtime)->stepFrames(30);
    EXPECT_TRUE(loc->isRayProcess);
    shoot("board-rays");
}

// Level 1 and the largest board of the level file (holes, both under-layer kinds, locks, empty
// starts, preset bonus tiles, the frame), with the countdown's side on the right and then on the
// left: the board sits at 0.6, then at 0.4 of the free width.
TEST_F(ScreenPictures, LevelBoardsOnBothSides) {
    auto& app = Application::instance();
    const std::string levels = buttons_test::readFile(buttons_test::generatedAssets() / "levels.xml");
    ASSERT_FALSE(levels.empty());
    app.gameConfig = std::make_shared<project::config::GamePlayConfig>();
    app.gameConfig->levels = std::make_shared<project::managers::LevelsDecodingManager>();
    app.gameConfig->levels->currentLevelCount = [] { return 4297; };
    ASSERT_TRUE(app.gameConfig->levels->loadFromText(levels));
    app.data = std::make_shared<project::data::AppData>();
    app.data->setMaxDoneLevel(4296);  // no play count to write for these starts
    struct Shot {
        int level;
        bool timeRight;
        const char* name;
    };
    for (const auto& shot : {Shot{1, true, "level-1"}, Shot{1, false, "level-1-timer-left"},
                             Shot{3920, true, "level-3920"},
                             Shot{3920, false, "level-3920-timer-left"}}) {
        app.data->levelNum = shot.level;
        app.data->isTimeRight = shot.timeRight;
        auto screen = project::screen::LevelScreen::create();
        app.screenManager->changeScreen(screen, false);
        app.screenManager->onResourceLoaded();
        (*runtime)->stepFrames(10);
        auto* level = project::location::GameLocation::instance();
        ASSERT_TRUE(level);
        ASSERT_GT(level->blockSize, 0);
        const auto picture = shoot(shot.name);
        // The board's middle shows cells, the far side the background.
        const double x = level->layers->tile->x() + level->tileLayerWidth / 2.0;
        const double y = level->layers->tile->y() + level->tileLayerHeight / 2.0;
        const double fx = x / Main::stageWidth, fy = y / Main::stageHeight;
        EXPECT_NEAR(fx, shot.timeRight ? 0.6 : 0.4, 0.12) << shot.name;
        const Mean board = meanOf(picture, fx - 0.05, fy - 0.05, fx + 0.05, fy + 0.05);
        const Mean side = meanOf(picture, shot.timeRight ? 0.0 : 0.93, 0.45, shot.timeRight ? 0.07 : 1.0, 0.55);
        EXPECT_GT(std::abs(board.r - side.r) + std::abs(board.g - side.g) + std::abs(board.b - side.b), 30)
            << shot.name << ": the board stands out from the background";
    }
}

// A board left without a move reshuffles under its banner: a quarter of a second after the
// banner started down, the sparkles sweep from the top-left corner.
TEST_F(ScreenPictures, ReshuffleUnderItsBanner) {
    auto& app = Application::instance();
    const std::string levels = buttons_test::readFile(buttons_test::generatedAssets() / "levels.xml");
    ASSERT_FALSE(levels.empty());
    app.gameConfig = std::make_shared<project::config::GamePlayConfig>();
    app.gameConfig->levels = std::make_shared<project::managers::LevelsDecodingManager>();
    app.gameConfig->levels->currentLevelCount = [] { return 4297; };
    ASSERT_TRUE(app.gameConfig->levels->loadFromText(levels));
    app.data = std::make_shared<project::data::AppData>();
    app.data->setMaxDoneLevel(4296);
    app.data->levelNum = 12;
    auto screen = project::screen::LevelScreen::create();
    app.screenManager->changeScreen(screen, false);
    app.screenManager->onResourceLoaded();
    (*runtime)->stepFrames(10);
    auto* level = project::location::GameLocation::instance();
    ASSERT_TRUE(level && level->hintManager);
    // Every tile to colour 2 + (row + column) mod 4: no move is left.
    const auto& tiles = level->tileMatrix;
    for (int i = 0; i < tiles->rowCount; ++i)
        for (int j = 0; j < tiles->colCount; ++j)
            if (auto t = tiles->getValue(i, j); t && !t->isBonus) {
                t->tileNum = 2 + (i + j) % 4;
                t->refreshColor();
            }
    level->hintManager->restart();
    ASSERT_TRUE(level->isShufflingProcess);
    ASSERT_TRUE(level->shufflingDialog && level->shufflingDialog->banner());
    (*runtime)->stepFrames(27);
    const auto picture = shoot("reshuffle");
    const auto& banner = level->shufflingDialog->banner();
    EXPECT_DOUBLE_EQ(banner->y(), 0) << "the banner is down";
    // Its left end, beside the text, is purple.
    const double fx0 = (banner->x() + banner->width() * 0.03) / Main::stageWidth;
    const double fx1 = (banner->x() + banner->width() * 0.07) / Main::stageWidth;
    const double fy0 = banner->height() * 0.3 / Main::stageHeight;
    const double fy1 = banner->height() * 0.7 / Main::stageHeight;
    const Mean band = meanOf(picture, fx0, fy0, fx1, fy1);
    EXPECT_GT(band.b, band.g + 40) << "the banner is purple";
    EXPECT_GT(band.r, band.g + 20) << "the banner is purple";
}

}  // namespace

namespace {

// The in-level menu with its countdown, the refill under its overlay and the ten-second badge.
TEST_F(ScreenPictures, CountdownRefillAndBadge) {
    auto& app = Application::instance();
    const std::string levels = buttons_test::readFile(buttons_test::generatedAssets() / "levels.xml");
    ASSERT_FALSE(levels.empty());
    app.gameConfig = std::make_shared<project::config::GamePlayConfig>();
    app.gameConfig->levels = std::make_shared<project::managers::LevelsDecodingManager>();
    app.gameConfig->levels->currentLevelCount = [] { return 4297; };
    ASSERT_TRUE(app.gameConfig->levels->loadFromText(levels));
    app.data = std::make_shared<project::data::AppData>();
    app.data->setMaxDoneLevel(4296);
    app.data->wasHelperTip = true;
    app.data->wasTip13 = true;
    struct Shot {
        bool timeRight;
        const char* name;
        int stage;  // 0 the menu, 1 a refill under its overlay, 2 the badge
    };
    for (const auto& shot : {Shot{true, "level-menu", 0}, Shot{false, "level-menu-timer-left", 0},
                             Shot{true, "level-refill", 1}, Shot{false, "level-badge", 2}}) {
        app.data->levelNum = 20;
        app.data->isTimeRight = shot.timeRight;
        auto screen = project::screen::LevelScreen::create();
        app.screenManager->changeScreen(screen, false);
        app.screenManager->onResourceLoaded();
        (*runtime)->stepFrames(10);
        auto* level = project::location::GameLocation::instance();
        ASSERT_TRUE(level && level->starProgress && level->gameMenu);
        auto& bar = *level->starProgress;
        platform::assets::DecodedPicture before;
        if (shot.stage == 0) {
            bar.index = bar.oneStarScore() * 2 / 3;  // one star gone
            (*runtime)->stepFrames(2);
        } else if (shot.stage == 1) {
            bar.index = bar.oneStarScore() / 5;
            (*runtime)->stepFrames(2);
            before = grab();
            bar.recastTime();
            (*runtime)->stepFrames(60);  // arrived, half a second of filling
            ASSERT_TRUE(bar._isRecastingProcess);
        } else {
            bar.index = 330;
            (*runtime)->stepFrames(30);  // the blink at its brightest
            ASSERT_TRUE(bar.isBadgeShown());
        }
        const auto picture = shoot(shot.name);
        const auto column = bar.column();
        const double cx = (column.left + column.right) / 2 / Main::stageWidth;
        // During a refill the screen is dimmed except the bar's column.
        if (shot.stage == 1) {
            const auto sum = [](const Mean& m) { return m.r + m.g + m.b; };
            const double bx0 = column.left / Main::stageWidth, bx1 = column.right / Main::stageWidth;
            for (const auto& [x0, y0, x1, y1] : {std::array<double, 4>{0.25, 0.65, 0.35, 0.75},
                                                 std::array<double, 4>{0.6, 0.1, 0.7, 0.2}}) {
                EXPECT_LT(sum(meanOf(picture, x0, y0, x1, y1)),
                          0.75 * sum(meanOf(before, x0, y0, x1, y1)))
                    << "dimmed at " << x0 << ", " << y0;
            }
            EXPECT_NEAR(sum(meanOf(picture, bx0, 0.1, bx1, 0.15)),
                        sum(meanOf(before, bx0, 0.1, bx1, 0.15)), 30)
                << "the bar's column stays as it was";
        }
        if (shot.stage == 2) {
            // The red badge below the bar's lower end.
            const double by =
                (column.bottom + orrinFramework::util::DeviceAdapt::adaptSize(56)) /
                Main::stageHeight;
            const Mean badge = meanOf(picture, cx - 0.01, by - 0.01, cx + 0.01, by + 0.01);
            EXPECT_GT(badge.r, badge.b + 40) << shot.name;
        }
    }
}

// The helper tip over a level whose time runs low.
TEST_F(ScreenPictures, HelperTipOverALevel) {
    auto& app = Application::instance();
    const std::string levels = buttons_test::readFile(buttons_test::generatedAssets() / "levels.xml");
    ASSERT_FALSE(levels.empty());
    app.gameConfig = std::make_shared<project::config::GamePlayConfig>();
    app.gameConfig->levels = std::make_shared<project::managers::LevelsDecodingManager>();
    app.gameConfig->levels->currentLevelCount = [] { return 4297; };
    ASSERT_TRUE(app.gameConfig->levels->loadFromText(levels));
    app.data = std::make_shared<project::data::AppData>();
    app.data->setMaxDoneLevel(4296);
    app.data->levelNum = 9;
    auto screen = project::screen::LevelScreen::create();
    app.screenManager->changeScreen(screen, false);
    app.screenManager->onResourceLoaded();
    (*runtime)->stepFrames(10);
    project::location::GameLocation::instance()->helperTipEvent->dispatch();
    (*runtime)->stepFrames(45);
    auto tip = screen->getDialogByClass<project::dialog::HelperTipDialog>();
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->isResponsive());
    const auto picture = shoot("helper-tip");
    const auto& panel = tip->panel();
    const double fx = (panel->x() + panel->width() * 0.5) / Main::stageWidth;
    const double fy = (panel->y() + panel->height() * 0.12) / Main::stageHeight;
    const Mean band = meanOf(picture, fx - 0.1, fy - 0.01, fx + 0.1, fy + 0.01);
    EXPECT_GT(band.b, band.r + 40) << "the panel is blue";
}

// A face picture as a friend's photo would come: a disc of one colour on white, PNG bytes.
std::string facePng(int w, int h, std::array<std::uint8_t, 3> colour) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4), 255);
    const double r = std::min(w, h) * 0.45;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (std::hypot(x - w / 2.0, y - h / 2.0) < r)
                for (int c = 0; c < 3; ++c)
                    rgba[(static_cast<std::size_t>(y) * w + x) * 4 + c] = colour[c];
    const std::string path = (fs::temp_directory_path() /
                              ("gf-face-" + std::to_string(::getpid()) + ".png"))
                                 .string();
    std::string error;
    EXPECT_TRUE(platform::assets::PictureDecoder::writePng(path, w, h, rgba, error)) << error;
    std::string bytes = buttons_test::readFile(path);
    fs::remove(path);
    return bytes;
}

// A Facebook player at level 13 with three friends who play, answered by a scripted back end:
// two stand on the map beside their next levels (red at 11, a wide green picture at 17), the
// one at the player's own level is not drawn, and the player's own picture (blue) stands at 14.
// Then level 14 is won and the complete dialog ranks the friends' scores of the level with the
// player among them.
TEST_F(ScreenPictures, FriendsOnTheMapAndInTheRanking) {
    using nlohmann::json;
    using platform::net::Method;
    using project::cloud::Parse;
    using support::net::FakeHttpClient;
    auto& app = Application::instance();
    ASSERT_NO_FATAL_FAILURE(loadLevelMapArt());
    const std::string levels = buttons_test::readFile(buttons_test::generatedAssets() / "levels.xml");
    ASSERT_FALSE(levels.empty());
    app.gameConfig = std::make_shared<project::config::GamePlayConfig>();
    app.gameConfig->levels = std::make_shared<project::managers::LevelsDecodingManager>();
    app.gameConfig->levels->currentLevelCount = [] { return 4297; };
    ASSERT_TRUE(app.gameConfig->levels->loadFromText(levels));

    auto http = FakeHttpClient::create();
    platform::net::HttpClient::setDevice(http);
    platform::core::ServiceContext::reset<Parse>();
    project::cloud::ParseDB::resetInstance();
    app.data = std::make_shared<project::data::AppData>();
    auto& data = *app.data;
    data.stars.assign(4297, 0);
    data.scores.assign(4297, 0);
    for (int i = 0; i < 13; ++i)
        data.stars[static_cast<std::size_t>(i)] = 3;
    data.setMaxDoneLevel(13);
    project::specialEvents::pot::PotManager::setSeenEmptyPot(true);  // no pot window at entry
    data.setPlayerId("me000001");
    data.isFacebookConnected = true;
    data.facebookUserId = "100";
    platform::assets::DecodedPicture own;
    {
        const std::string bytes = facePng(64, 64, {40, 90, 230});
        std::string error;
        ASSERT_TRUE(platform::assets::PictureDecoder::decode(
            std::vector<std::uint8_t>(bytes.begin(), bytes.end()), own, error));
        data.profilePictureBitmap =
            platform::display::Texture::fromPixels(own.width, own.height, std::move(own.rgba));
    }
    app.cloudManager = std::make_shared<project::cloud::CloudManager>();
    app.imageLoaderForFriends = std::make_shared<project::location::managers::ImageLoader>();
    app.fbProfilePicture = std::make_shared<project::facebook::FbProfilePicture>();
    app.fbManager = std::make_shared<project::facebook::FbManager>(
        std::make_shared<support::social::FakeSocialSignIn>());

    json friendships = json::array();
    json players = json::array();
    struct Friend {
        const char* fbId;
        const char* name;
        int level;
        int w, h;
        std::array<std::uint8_t, 3> colour;
    };
    const Friend friends[] = {{"201", "Rosalind", 10, 64, 64, {220, 40, 40}},
                              {"202", "Gwendolyn Marchetti", 16, 96, 64, {40, 180, 60}},
                              {"203", "Ned", 13, 64, 64, {230, 200, 30}}};
    for (const auto& f : friends) {
        friendships.push_back({{"playerFbId", "100"}, {"friendId", f.fbId}});
        players.push_back({{"objectId", std::string("p") + f.fbId},
                           {"fbId", f.fbId},
                           {"maxDoneLevel", f.level},
                           {"nickname", f.name}});
        http->respond(Method::Get,
                      project::cloud::facebook::friends::FbAvatarUrlFactory::getAvatarURL(f.fbId),
                      FakeHttpClient::ok(facePng(f.w, f.h, f.colour)));
    }
    http->respond(Method::Get, Parse::baseUrl() + "classes/Friendship",
                  FakeHttpClient::ok(json({{"results", friendships}}).dump()));
    http->respond(Method::Post, Parse::baseUrl() + "functions/findPlayersByFbIds",
                  FakeHttpClient::ok(json({{"result", players}}).dump()));
    const auto settle = [&] {
        for (int i = 0; i < 30; ++i) {
            http->poll();
            (*runtime)->stepFrames(2);
        }
    };

    auto map = project::screen::levelPack::LevelPack::create();
    app.screenManager->changeScreen(map, false);
    app.screenManager->onResourceLoaded();
    settle();
    ASSERT_EQ(app.cloudManager->fbFriendsData.size(), 3u);
    const auto& people = map->friends();
    ASSERT_TRUE(people && people->avatarsContainer() && people->userImageSprite());
    EXPECT_EQ(people->avatarsContainer()->numChildren(), 2) << "the friend at level 13 is left out";
    const auto picture = shoot("map-friends");

    // Each picture's colour shows at its frame's centre, beside its level's button.
    struct Seen {
        const char* fbId;
        int besideLevel;
        std::array<std::uint8_t, 3> colour;
    };
    for (const Seen& seen : {Seen{"201", 11, {220, 40, 40}}, Seen{"202", 17, {40, 180, 60}},
                             Seen{"me", 14, {40, 90, 230}}}) {
        SCOPED_TRACE(seen.fbId);
        std::shared_ptr<platform::display::DisplayObject> shown;
        if (std::string(seen.fbId) == "me") {
            ASSERT_EQ(people->userImageSprite()->numChildren(), 1);
            const auto frame = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(
                people->userImageSprite()->getChildAt(0));
            ASSERT_TRUE(frame && frame->numChildren() == 2);
            shown = frame->getChildAt(1);  // the picture above its frame
        } else {
            const auto known = app.cloudManager->getFriendDataById(seen.fbId);
            ASSERT_TRUE(known && known->frameSprite && known->image);
            shown = known->image;
        }
        const auto box = shown->getBounds(nullptr);
        // A hundred design units (50 stage units at factor 2) on the longer side.
        EXPECT_NEAR(std::max(box.width, box.height), 50, 1) ;
        const double fx = (box.x + box.width / 2) / Main::stageWidth;
        const double fy = (box.y + box.height / 2) / Main::stageHeight;
        ASSERT_GT(fy, 0.02);
        ASSERT_LT(fy, 0.98);
        const Mean m = meanOf(picture, fx - 0.01, fy - 0.01, fx + 0.01, fy + 0.01);
        EXPECT_NEAR(m.r, seen.colour[0], 30);
        EXPECT_NEAR(m.g, seen.colour[1], 30);
        EXPECT_NEAR(m.b, seen.colour[2], 30);
        // The top-left corner of its level's button (or lock) on the stage.
        const auto raw =
            project::screen::levelPack::LevelPositions::getRawPositionByLevel(seen.besideLevel);
        const auto corner = map->levelButtons()->localToGlobal(
            {orrinFramework::util::DeviceAdapt::adaptSize(raw.x),
             orrinFramework::util::DeviceAdapt::adaptSize(raw.y)});
        EXPECT_LT(std::hypot(box.x - corner.x, box.y - corner.y), 120) << "near its level";
    }
    const auto wide = app.cloudManager->getFriendDataById("202");
    ASSERT_TRUE(wide && wide->image);
    EXPECT_GT(wide->image->getBounds(nullptr).width, wide->image->getBounds(nullptr).height);

    // Level 14 won: the friends' scores of level 14 (index 13), best first, the player's 900
    // between them.
    data.levelNum = 14;
    // First names from the Facebook friends request; the friend at 203 has none.
    data.friendsNames = {{"201", "Rosalind"}, {"202", "Gwendolyn-Marie"}};
    json rows = json::array();
    for (const auto& [fbId, score] :
         std::vector<std::pair<std::string, int>>{{"202", 1500}, {"203", 700}, {"201", 400}})
        rows.push_back({{"num", 13},
                        {"score", score},
                        {"playerId", {{"objectId", "p" + fbId}, {"fbId", fbId}}}});
    http->respond(Method::Get, Parse::baseUrl() + "classes/LevelData",
                  FakeHttpClient::ok(json({{"results", rows}}).dump()));
    auto screen = project::screen::LevelScreen::create();
    app.screenManager->changeScreen(screen, false);
    app.screenManager->onResourceLoaded();
    (*runtime)->stepFrames(10);
    auto* level = project::location::GameLocation::instance();
    ASSERT_TRUE(level);
    if (!level->starProgress)
        level->starProgress = std::make_shared<project::location::menu::StarProgress>();
    level->starProgress->index = 600;
    level->starProgress->starCount = 3;
    data.scores[13] = 900;
    level->completedEvent->dispatch();
    settle();
    (*runtime)->stepFrames(120);
    auto complete = screen->getDialogByClass<project::dialog::levelEnd::CompleteDialog>();
    ASSERT_TRUE(complete);
    const auto& places = complete->friendsShown();
    ASSERT_EQ(places.size(), 4u);
    const auto ranking = shoot("ranking");
    // The player's own cell is the second, in the player's frame (gold), the others blue.
    const auto& column = complete->scrollContainer()->content();
    int cells = 0;
    for (int i = 0; i < column->numChildren(); ++i) {
        auto cell = column->getChildAt(i);
        const auto box = cell->getBounds(nullptr);
        if (box.width < 1)
            continue;  // the spacer
        ++cells;
        if (cells > 3)
            continue;  // the fourth lies below the column's window
        // Inside the frame (the cell's second piece, after the rank), left of the picture.
        const auto parts = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(cell);
        ASSERT_TRUE(parts && parts->numChildren() >= 2);
        const auto f = parts->getChildAt(1)->getBounds(nullptr);
        const double fx = (f.x + f.width * 0.15) / Main::stageWidth;
        const double fy = (f.y + f.height * 0.5) / Main::stageHeight;
        const Mean frame = meanOf(ranking, fx - 0.005, fy - 0.005, fx + 0.005, fy + 0.005);
        if (cells == 2)
            EXPECT_GT(frame.r, frame.b + 40) << "the player's cell is gold";
        else
            EXPECT_GT(frame.b, frame.r) << "cell " << cells << " is a friend's";
    }
    EXPECT_EQ(cells, 4);
    platform::net::HttpClient::setDevice(nullptr);
}

// The desktop ad mediation's cards and banner over the main menu, drawn with GL as a player sees
// them: the interstitial card, the rewarded-video card and the banner strip.
TEST_F(ScreenPictures, AdCardsAndBannerOverTheMainMenu) {
    auto& app = Application::instance();
    auto menu = project::screen::mainMenu::MainMenu::create();
    app.screenManager->changeScreen(menu, false);
    app.screenManager->onResourceLoaded();
    (*runtime)->stepFrames(60);
    const auto menuPicture = grab();

    auto* rt = &runtime->runtime();
    platform::ads::DesktopAdMediation::Host host;
    host.overlay = rt->nativeOverlay();
    host.schedule = [rt](double s, std::function<void()> f) {
        rt->timers().setTimeout(s, std::move(f));
    };
    host.stageSize = [rt] {
        return platform::display::Point{rt->stage()->stageWidth(), rt->stage()->stageHeight()};
    };
    host.bannerHeight = [] { return 60.0; };
    auto ads = std::make_shared<platform::ads::DesktopAdMediation>(temp.path(), host);
    platform::ads::DesktopAdMediation::Script script;
    script.interstitialLoaded = true;
    ads->setScript(script);
    std::vector<std::string> events;
    ads->addListener(platform::ads::MediationEvent::InterstitialClosed,
                     [&] { events.push_back("closed"); });
    ads->addListener(platform::ads::MediationEvent::RewardedVideoRewarded,
                     [&] { events.push_back("rewarded"); });

    // The interstitial covers the whole window with its dark backdrop and panel.
    ads->showInterstitial("gameover");
    ASSERT_NE(ads->currentCard(), nullptr);
    (*runtime)->stepFrames(2);
    const auto interstitial = shoot("ad-interstitial");
    const Mean corner = meanOf(interstitial, 0.0, 0.0, 0.08, 0.08);
    EXPECT_LT(corner.r + corner.g + corner.b, 3 * 40) << "the backdrop darkens the corners";
    const Mean panel = meanOf(interstitial, 0.45, 0.12, 0.55, 0.16);
    EXPECT_GT(panel.r + panel.g + panel.b, 3 * 200) << "the light panel in the middle";
    // Its close button, tapped where the player sees it, closes it.
    auto close = ads->currentCard()->closeButton();
    const auto c = close->localToGlobal({close->width() / 2, close->height() / 2});
    runtime->tapStage(c.x, c.y);
    (*runtime)->stepFrames(2);
    EXPECT_EQ(ads->currentCard(), nullptr);
    EXPECT_EQ(events, std::vector<std::string>{"closed"});
    const Mean after = meanOf(grab(), 0.0, 0.0, 0.08, 0.08);
    const Mean before = meanOf(menuPicture, 0.0, 0.0, 0.08, 0.08);
    EXPECT_NEAR(after.r + after.g + after.b, before.r + before.g + before.b, 3 * 10)
        << "the menu is back";

    // The rewarded card: its reward button is green.
    ads->showRewardedVideo();
    ASSERT_NE(ads->currentCard(), nullptr);
    (*runtime)->stepFrames(2);
    const auto rewarded = shoot("ad-rewarded");
    auto reward = ads->currentCard()->rewardButton();
    const auto rb = reward->getBounds(rt->stage().get());
    const double sw = rt->stage()->stageWidth(), sh = rt->stage()->stageHeight();
    const Mean green =
        meanOf(rewarded, (rb.x + rb.width * 0.05) / sw, (rb.y + rb.height * 0.05) / sh,
               (rb.x + rb.width * 0.2) / sw, (rb.y + rb.height * 0.3) / sh);
    EXPECT_GT(green.g, green.r + 40);
    EXPECT_GT(green.g, green.b);
    const auto r = reward->localToGlobal({reward->width() / 2, reward->height() / 2});
    runtime->tapStage(r.x, r.y);
    (*runtime)->stepFrames(2);
    EXPECT_EQ(events.back(), "rewarded");
    EXPECT_EQ(ads->currentCard(), nullptr);

    // The banner strip along the bottom edge, the menu above it untouched.
    ads->loadBanner(platform::ads::BannerEdge::Bottom);
    (*runtime)->stepFrames(60);
    ads->displayBanner();
    (*runtime)->stepFrames(2);
    const auto banner = shoot("ad-banner");
    const Mean strip = meanOf(banner, 0.0, 1.0 - 50.0 / sh, 0.05, 1.0);
    EXPECT_NEAR(strip.r, 0x1d, 12);
    EXPECT_NEAR(strip.g, 0x3b, 12);
    EXPECT_NEAR(strip.b, 0x5a, 12);
    const Mean above = meanOf(banner, 0.0, 0.4, 0.05, 0.5);
    const Mean menuAbove = meanOf(menuPicture, 0.0, 0.4, 0.05, 0.5);
    EXPECT_NEAR(above.r + above.g + above.b, menuAbove.r + menuAbove.g + menuAbove.b, 3 * 10);
    ads.reset();
    keepOrUpdate();
}

}  // namespace
