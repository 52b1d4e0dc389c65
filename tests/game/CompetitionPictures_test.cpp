// Pictures of the competition's views over the main menu, drawn with GL by the real classes on
// the generated art: the welcome, the leagues, the leaderboard before and after the own row's
// climb, the multipliers, the two exit warnings and the in-level counter.
// Each is checked by properties that survive rasteriser differences (the backdrop dims the menu,
// the panel's middle is drawn). GF_UPDATE_SCREENS=<folder> writes the pictures there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <pugixml.hpp>

#include "Main.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/assets/AssetManager.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/PictureDecoder.h"
#include "platform/core/Random.h"
#include "platform/core/ServiceContext.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/AppLayers.h"
#include "project/app/Application.h"
#include "project/buttons/ButtonFixture.h"
#include "project/data/AppData.h"
#include "project/localization/Language.h"
#include "project/managers/rateUs/RateUsManager.h"
#include "project/preloader/ResourceManager.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/mainMenu/MainMenu.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/CompetitionArt.h"
#include "project/specialEvents/competition/CompetitionGameplayBadge.h"
#include "project/specialEvents/competition/CompetitionLeaguesDialog.h"
#include "project/specialEvents/competition/CompetitionMainDialog.h"
#include "project/specialEvents/competition/CompetitionMultipliersDialog.h"
#include "project/specialEvents/competition/CompetitionPauseExitDialog.h"
#include "project/specialEvents/competition/CompetitionPlayerScoreView.h"
#include "project/specialEvents/competition/CompetitionPreDefeatExitDialog.h"
#include "project/specialEvents/competition/CompetitionWelcomeDialog.h"
#include "project/specialEvents/competition/cloud/CompetitionCloud.h"
#include "project/specialEvents/competition/config/CompetitionSettings.h"
#include "support/app/TempDir.h"
#include "support/app/TestRuntime.h"
#include "support/assets/AssetFixtures.h"
#include "support/game/CompetitionWorld.h"
#include "zentrope/display/LibraryLoaderSeparetly.h"

namespace {

namespace fs = std::filesystem;
using project::app::Application;
using project::dialog::Dialog;
using namespace project::specialEvents::competition;

double brightness(const platform::assets::DecodedPicture& p, double x0, double y0, double x1,
                  double y1) {
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(y0 * p.height); y < static_cast<int>(y1 * p.height); ++y)
        for (int x = static_cast<int>(x0 * p.width); x < static_cast<int>(x1 * p.width); ++x) {
            const auto* px = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
            sum += px[0] + px[1] + px[2];
            ++n;
        }
    return n ? sum / n : 0;
}

platform::assets::DecodedPicture decode(const std::string& bytes) {
    platform::assets::DecodedPicture picture;
    std::string error;
    EXPECT_TRUE(platform::assets::PictureDecoder::decode(
        std::vector<std::uint8_t>(bytes.begin(), bytes.end()), picture, error))
        << error;
    return picture;
}

class CompetitionPictures : public ::testing::Test {
protected:
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        runtime = std::make_unique<support::app::TestRuntime>(
            support::app::TestRuntime::Options{.width = 512, .height = 384, .gl = true});
        if (!(*runtime)->hasGl())
            GTEST_SKIP() << "no GL";
        (*runtime)->setStageSizer([](int, int) {
            return platform::app::Runtime::StageSize{1024, 768};
        });
        orrinFramework::util::DeviceAdapt::setScaleFactor(2);
        Main::stageWidth = 1024;
        Main::stageHeight = 768;
        auto art = buttons_test::loadGameArt(2, true);
        ASSERT_TRUE(art.atlas);
        auto& app = Application::instance();
        app.commonAtlas = art.atlas;
        app.gameLib = art.library;
        platform::display::TextField::registerBitmapFont(art.font, "za_dod_main");
        orrinFramework::motion::MainJuggler::install((*runtime)->sharedJuggler());
        platform::assets::AssetPaths::setApplicationDirectory(GF_BINARY_DIR);

        const fs::path assets = buttons_test::generatedAssets();
        const std::string png = buttons_test::readFile(assets / "2x" / "menu" / "menu.png");
        const std::string xml = buttons_test::readFile(assets / "2x" / "menu" / "menu.xml");
        const std::string lib = buttons_test::readFile(assets / "mainMenu" / "library.json");
        ASSERT_FALSE(png.empty() || xml.empty() || lib.empty());
        auto picture = decode(png);
        auto menuAtlas = platform::display::TextureAtlas::create(
            platform::display::Texture::fromPixels(picture.width, picture.height,
                                                   std::move(picture.rgba)),
            xml, "menu.xml");
        auto doc = nlohmann::json::parse(lib);
        app.assets = platform::assets::AssetManager::create();
        app.assets->addTextureAtlas("menu", menuAtlas);
        app.resourceManager = std::make_shared<project::preloader::ResourceManager>();
        app.resourceManager->mainMenuAnimationLib =
            zentrope::display::LibraryLoaderSeparetly::loadLibrary(&doc, menuAtlas, 0.5)->library();
        auto texts = std::make_shared<pugi::xml_document>();
        ASSERT_TRUE(texts->load_file((assets / "localization.xml").c_str()));
        project::localization::Language::initLanguage(texts, false, {"en"});

        root = platform::display::Sprite::create();
        (*runtime)->stage()->addChild(root);
        app.layers = std::make_shared<project::app::AppLayers>(*root);
        app.screenManager = std::make_shared<project::screen::ScreenManager>();
        (*runtime)->addEnterFrameListener([](double) {
            const auto& current = Application::instance().screenManager->currentScreen;
            if (current && !current->isDisposed)
                current->step();
        });
        platform::core::Random::global().seed(3);
        app.data = std::make_shared<project::data::AppData>();
        app.data->setMaxDoneLevel(14);
        app.data->canShowFbDialog = false;
        app.rateUsManager = std::make_shared<project::managers::rateUs::RateUsManager>();
        app.eventsManager = std::make_shared<project::specialEvents::SpecialEventsManager>();
        competition = support::game::CompetitionWorld::make({.startLevel = 0,
                                                             .elementType = 3,
                                                             .endsInMs = 2 * 3600000 + 125000,
                                                             .joined = true,
                                                             .welcomeShown = true,
                                                             .league = 3});
        menu = project::screen::mainMenu::MainMenu::create();
        app.screenManager->changeScreen(menu, false);
        app.screenManager->onResourceLoaded();
        (*runtime)->stepFrames(30);
        bare = grab();
    }
    void TearDown() override {
        keepOrUpdate();
        auto& app = Application::instance();
        if (app.screenManager) {
            if (app.screenManager->currentScreen)
                app.screenManager->currentScreen->destroy();
            app.screenManager->destroy();
        }
        menu.reset();
        root.reset();
        runtime.reset();
        platform::display::TextField::unregisterCompositor("za_dod_main");
        config::CompetitionSettings::PresetTime = -1;
        platform::core::ServiceContext::resetForTests();
        Main::stageWidth = Main::stageHeight = 0;
    }
    void loadArt() {
        bool ready = false;
        CompetitionArt::get()->request([&] { ready = true; });
        ASSERT_TRUE(support::assets::pumpUntil([&] { return ready; }));
    }
    platform::assets::DecodedPicture grab(const std::string& name = "") {
        const fs::path path = temp.path() / ((name.empty() ? "grab" : name) + ".png");
        std::string error;
        EXPECT_TRUE((*runtime)->saveScreenshot(path.string(), error)) << error;
        if (!name.empty())
            shots.push_back({name, path});
        return decode(buttons_test::readFile(path));
    }
    void keepOrUpdate() {
        const char* update = std::getenv("GF_UPDATE_SCREENS");
        for (const auto& [name, path] : shots) {
            if (update)
                fs::copy_file(path, fs::path(update) / (name + ".png"),
                              fs::copy_options::overwrite_existing);
            if (HasFailure()) {
                const fs::path kept = fs::temp_directory_path() / ("gf-failed-" + name + ".png");
                fs::copy_file(path, kept, fs::copy_options::overwrite_existing);
                ADD_FAILURE() << "picture kept at " << kept;
            }
        }
    }
    // Opens the dialog once its art is in memory, waits, takes its picture and checks that the
    // backdrop dims the menu and that the panel's middle is drawn.
    template <class T>
    std::shared_ptr<T> show(const std::string& name, std::shared_ptr<T> dialog, double s = 1.0) {
        menu->addDialog(dialog);
        (*runtime)->stepFrames(static_cast<int>(s * 60));
        const auto picture = grab(name);
        EXPECT_LT(brightness(picture, 0, 0.9, 0.04, 1), 0.8 * brightness(bare, 0, 0.9, 0.04, 1) + 1)
            << name << ": the backdrop dims";
        if (const auto& panel = dialog->panel()) {
            const auto b = panel->getBounds(root.get());
            const double cx = (b.x + b.width / 2) / Main::stageWidth;
            const double cy = (b.y + b.height / 2) / Main::stageHeight;
            EXPECT_GT(brightness(picture, cx - 0.05, cy - 0.05, cx + 0.05, cy + 0.05), 60)
                << name << ": the panel is drawn";
        }
        return dialog;
    }
    void closeAll() {
        for (const auto& d : std::vector(menu->dialogs))
            d->destroy();
        menu->dialogs.clear();
        (*runtime)->stepFrames(2);
    }

    std::unique_ptr<support::app::TestRuntime> runtime;
    std::shared_ptr<platform::display::Sprite> root;
    std::shared_ptr<project::screen::mainMenu::MainMenu> menu;
    std::shared_ptr<CompetitionManager> competition;
    platform::assets::DecodedPicture bare;
    support::app::TempDir temp;
    std::vector<std::pair<std::string, fs::path>> shots;
};

TEST_F(CompetitionPictures, WelcomeAndLeagues) {
    loadArt();
    auto welcome = show("competition-welcome", Dialog::create<CompetitionWelcomeDialog>());
    EXPECT_TRUE(welcome->isBuilt());
    closeAll();
    loadArt();
    auto leagues = show("competition-leagues", Dialog::create<CompetitionLeaguesDialog>(), 1.5);
    EXPECT_TRUE(leagues->isFilled());
}

TEST_F(CompetitionPictures, ExitWarnings) {
    loadArt();
    show("competition-pause-exit", Dialog::create<CompetitionPauseExitDialog>(nullptr));
    closeAll();
    loadArt();
    show("competition-predefeat-exit", Dialog::create<CompetitionPreDefeatExitDialog>());
}

TEST_F(CompetitionPictures, TheCounterCountingAndItsFlourish) {
    auto badge = CompetitionGameplayBadge::create([] { return true; }, true);
    badge->setTile("tile3");
    badge->setScoreWithoutAnimation(0);
    badge->content->setPosition(badge->defaultXPos(), project::location::QuickView::adapt(270));
    Application::instance().layers->screen->addChild(badge->content);
    for (int n = 1; n <= 3; ++n)
        badge->setScore(50 * n, 50);
    (*runtime)->stepFrames(80);
    const auto counting = grab("competition-badge");
    const auto b = badge->content->getBounds(root.get());
    const double cx = (b.x + b.width / 2) / Main::stageWidth;
    const double cy = (b.y + b.height / 2) / Main::stageHeight;
    EXPECT_GT(cx, 0.5) << "on the time bar's side";
    EXPECT_LT(cx, 1.0);
    EXPECT_NE(brightness(counting, cx - 0.03, cy - 0.03, cx + 0.03, cy + 0.03),
              brightness(bare, cx - 0.03, cy - 0.03, cx + 0.03, cy + 0.03));
    badge->animateOnComplete(nullptr);
    (*runtime)->stepFrames(70);
    const auto flourish = grab("competition-badge-flourish");
    EXPECT_LT(brightness(flourish, 0, 0.9, 0.04, 1), 0.5 * brightness(bare, 0, 0.9, 0.04, 1) + 1)
        << "the screen is dimmed";
    badge->destroy();
}

TEST_F(CompetitionPictures, LeaderboardBeforeAndAfterTheClimbAndTheMultipliers) {
    // League 1 of the settings: places 1 to 3 move up, 20 and below down.
    competition = support::game::CompetitionWorld::make({.startLevel = 0,
                                                         .elementType = 3,
                                                         .endsInMs = 2 * 3600000 + 125000,
                                                         .joined = true,
                                                         .welcomeShown = true,
                                                         .league = 1});
    competition->progressData()->currentPlaceShown = 12;
    Application::instance().data->setUserName("Me");
    const char* names[] = {"Mira", "Oskar", "Lumi",  "Tove",  "Eira", "Nils",
                           "Saga", "Aino",  "Ville", "Frost", "Kaja"};
    CompetitionMainDialog::Rows rows;
    for (int i = 0; i < 12; ++i) {
        auto row = std::make_shared<data::CompetitionPlayerData>();
        row->score = 9000 - 600 * i;
        if (i == 4) {
            row->isYou = true;
            row->playerId = "me";
        } else {
            const int n = i < 4 ? i : i - 1;
            row->name = names[n];
            row->playerId = std::string{static_cast<char>('b' + 3 * n), static_cast<char>('0' + n)};
        }
        rows.push_back(row);
    }
    competition->competitionCloud()->setLeaders(rows);
    loadArt();
    auto board = show("competition-leaderboard", Dialog::create<CompetitionMainDialog>(rows));
    ASSERT_TRUE(CompetitionPlayerScoreView::you);
    EXPECT_EQ(CompetitionPlayerScoreView::you->row(), 11);
    EXPECT_EQ(CompetitionPlayerScoreView::you->placeText(), "?");
    (*runtime)->stepFrames(5 * 60);
    grab("competition-leaderboard-climbed");
    EXPECT_EQ(CompetitionPlayerScoreView::you->row(), 4);
    EXPECT_EQ(CompetitionPlayerScoreView::you->placeText(), "5");
    closeAll();
    loadArt();
    auto multipliers =
        show("competition-multipliers", Dialog::create<CompetitionMultipliersDialog>());
    EXPECT_TRUE(multipliers->isBuilt());
    // The four lines with their multipliers filled in.
    const auto& text = multipliers->shownText();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
    EXPECT_EQ(text.find('{'), std::string::npos) << text;
    for (const char* n : {"x50", "x14", "x25"})
        EXPECT_NE(text.find(n), std::string::npos) << n << " in " << text;
}

}  // namespace
