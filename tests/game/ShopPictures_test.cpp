// Pictures of the shop over the main menu, drawn with GL by the real dialog on the generated
// art: tab 5 as the level map opens it (before the first purchase, so with the "ads_desc"
// note), the super proposal's large card after a tap on its tab, and tab 1 after a purchase.
// Each is checked by properties that survive rasteriser differences: the backdrop dims the
// menu, the panel is drawn in the middle, the cards stand in a row.
// GF_UPDATE_SCREENS=<folder> writes the pictures there (the README's docs/screens).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <pugixml.hpp>

#include "Main.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/assets/AssetManager.h"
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
#include "project/buttons/ShopButton.h"
#include "project/data/AppData.h"
#include "project/dialog/shopDialog/ShopDialog.h"
#include "project/dialog/shopDialog/ShopItem.h"
#include "project/localization/Language.h"
#include "project/preloader/ResourceManager.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/mainMenu/MainMenu.h"
#include "support/app/TempDir.h"
#include "support/app/TestRuntime.h"
#include "zentrope/display/LibraryLoaderSeparetly.h"

namespace {

namespace fs = std::filesystem;
using project::app::Application;
using project::dialog::Dialog;
using project::dialog::shopDialog::ShopDialog;

// Mean of red + green + blue over a rectangle given as fractions of the picture, so the result
// runs from 0 to 765 and doesn't depend on the picture's size. Alpha is ignored.
double brightness(const platform::assets::DecodedPicture& p, double x0, double y0, double x1,
                  double y1) {
    double sum = 0;
    int n = 0;
    // Edges are truncated to whole pixels and the far edge is exclusive: at 1024x768 the region 0,
    // 0.9, 0.04, 1 covers x 0 to 39 and y 691 to 767.
    for (int y = static_cast<int>(y0 * p.height); y < static_cast<int>(y1 * p.height); ++y)
        for (int x = static_cast<int>(x0 * p.width); x < static_cast<int>(x1 * p.width); ++x) {
            const auto* px = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
            sum += px[0] + px[1] + px[2];
            ++n;
        }
    // A region that truncates to no pixels, or an empty picture, gives 0 instead of dividing by
    // zero.
    return n ? sum / n : 0;
}

// A failed decode is recorded with EXPECT, since ASSERT can't be used in a function that returns a
// value. The caller then goes on with whatever the decoder left in the picture.
platform::assets::DecodedPicture decode(const std::string& bytes) {
    platform::assets::DecodedPicture picture;
    std::string error;
    EXPECT_TRUE(platform::assets::PictureDecoder::decode(
        std::vector<std::uint8_t>(bytes.begin(), bytes.end()), picture, error))
        << error;
    return picture;
}

// Builds the main menu on a GL runtime, keeps a picture of it without dialogs, and lets the test
// compare later pictures with that one. Much of the state is global (Application, Main, the
// registered font), so TearDown has to undo what SetUp put there.
class ShopPictures : public ::testing::Test {
protected:
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        runtime = std::make_unique<support::app::TestRuntime>(
            support::app::TestRuntime::Options{.width = 1024, .height = 768, .gl = true});
        // Skipping here, like a failed ASSERT below, leaves SetUp early: the test body doesn't run
        // but TearDown does, so TearDown must cope with a half-built fixture.
        if (!(*runtime)->hasGl())
            GTEST_SKIP() << "no GL";
        (*runtime)->setStageSizer([](int, int) {
            return platform::app::Runtime::StageSize{1024, 768};
        });
        // The scale factor goes with the art: loadGameArt gets the same 2 and the menu atlas comes
        // from the "2x" folder. Change them together.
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

        const fs::path assets = buttons_test::generatedAssets();
        const std::string png = buttons_test::readFile(assets / "2x" / "menu" / "menu.png");
        const std::string xml = buttons_test::readFile(assets / "2x" / "menu" / "menu.xml");
        const std::string lib = buttons_test::readFile(assets / "mainMenu" / "library.json");
        ASSERT_FALSE(png.empty() || xml.empty() || lib.empty());
        auto picture = decode(png);
        // Moving the pixels in the same call that reads width and height is fine, because the move
        // takes only the rgba buffer.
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
            // Looked up afresh on each frame, so the listener follows screen changes. No screen
            // yet, or a disposed one, is passed over.
            const auto& current = Application::instance().screenManager->currentScreen;
            if (current && !current->isDisposed)
                current->step();
        });
        // A fixed seed makes whatever draws from the global generator repeat from run to run.
        platform::core::Random::global().seed(3);
        app.data = std::make_shared<project::data::AppData>();
        app.data->setMaxDoneLevel(12);
        app.data->canShowFbDialog = false;
        menu = project::screen::mainMenu::MainMenu::create();
        app.screenManager->changeScreen(menu, false);
        app.screenManager->onResourceLoaded();
        (*runtime)->stepFrames(30);
        // Must come before any dialog is added: this is the undimmed reference for check().
        bare = grab();
    }
    void TearDown() override {
        const char* update = std::getenv("GF_UPDATE_SCREENS");
        // Only named pictures are listed here. The update folder has to exist already, as
        // copy_file creates no directories and throws.
        for (const auto& [name, path] : shots) {
            if (update)
                fs::copy_file(path, fs::path(update) / (name + ".png"),
                              fs::copy_options::overwrite_existing);
            // HasFailure covers the whole test, so one failed expectation keeps each listed
            // picture, not just the one it concerns.
            if (HasFailure()) {
                const fs::path kept = fs::temp_directory_path() / ("gf-failed-" + name + ".png");
                fs::copy_file(path, kept, fs::copy_options::overwrite_existing);
                ADD_FAILURE() << "picture kept at " << kept;
            }
        }
        auto& app = Application::instance();
        if (app.screenManager) {
            if (app.screenManager->currentScreen)
                app.screenManager->currentScreen->destroy();
            app.screenManager->destroy();
        }
        // The menu and the root sprite are let go while the runtime, with its stage and GL, is
        // still there.
        menu.reset();
        root.reset();
        runtime.reset();
        platform::display::TextField::unregisterCompositor("za_dod_main");
        platform::core::ServiceContext::resetForTests();
        Main::stageWidth = Main::stageHeight = 0;
    }

    // Without a name the picture goes to grab.png and isn't listed for TearDown, which is how the
    // bare menu is taken.
    platform::assets::DecodedPicture grab(const std::string& name = "") {
        const fs::path path = temp.path() / ((name.empty() ? "grab" : name) + ".png");
        std::string error;
        EXPECT_TRUE((*runtime)->saveScreenshot(path.string(), error)) << error;
        if (!name.empty())
            shots.push_back({name, path});
        return decode(buttons_test::readFile(path));
    }
    // The picture, checked: the corner is dimmed and the panel's middle is drawn.
    platform::assets::DecodedPicture check(const std::string& name, const ShopDialog& shop) {
        const auto picture = grab(name);
        // The bottom left corner must lose at least about a fifth of its brightness: from 300 it
        // has to fall below 241. The + 1 lets an already black corner pass, as 0 < 1.
        EXPECT_LT(brightness(picture, 0, 0.9, 0.04, 1), 0.8 * brightness(bare, 0, 0.9, 0.04, 1) + 1)
            << name << ": the backdrop dims";
        const auto b = shop.panel()->getBounds(root.get());
        // Horizontal centre only: at a width of 1024 it must lie between about 430 and 594.
        EXPECT_NEAR((b.x + b.width / 2) / Main::stageWidth, 0.5, 0.08) << name;
        // 60 out of 765 is an average of 20 per channel, enough to tell a drawn panel from near
        // black.
        EXPECT_GT(brightness(picture, 0.45, 0.45, 0.55, 0.55), 60) << name << ": the panel";
        return picture;
    }
    // Taps the middle of the button's bounds. They are measured in root, which sits unmoved on the
    // stage, so they serve as stage coordinates.
    void tap(const std::shared_ptr<platform::display::DisplayObject>& button) {
        const auto b = button->getBounds(root.get());
        runtime->tapStage(b.x + b.width / 2, b.y + b.height / 2);
        (*runtime)->stepFrames(3);
    }

    std::unique_ptr<support::app::TestRuntime> runtime;
    std::shared_ptr<platform::display::Sprite> root;
    std::shared_ptr<project::screen::mainMenu::MainMenu> menu;
    platform::assets::DecodedPicture bare;
    support::app::TempDir temp;
    // Name and file of each named picture, in the order taken.
    std::vector<std::pair<std::string, fs::path>> shots;
};

TEST_F(ShopPictures, TimeTabThenTheSuperProposalAndTheBombsAfterAPurchase) {
    auto shop = Dialog::create<ShopDialog>(5);
    menu->addDialog(shop);
    (*runtime)->stepFrames(45);
    check("shop-time-tab", *shop);
    ASSERT_EQ(shop->cards().size(), 3u);
    EXPECT_TRUE(shop->adsNote());
    // The three cards in a row, left to right.
    double lastX = -1;
    for (const auto& card : shop->cards()) {
        const auto b = card->content->getBounds(root.get());
        // A card's left edge must lie beyond the centre of the one before: after a card at x 200
        // and 100 wide, the next must start past 250. Starting from -1 also keeps the first card
        // from hanging off the left side.
        EXPECT_GT(b.x, lastX);
        lastX = b.x + b.width / 2;
    }

    // The button list counts from 0 and tabs from 1, so button 5 opens tab 6.
    tap(shop->tabButtons()[5]);
    (*runtime)->stepFrames(40);
    EXPECT_EQ(shop->activeTab(), 6);
    ASSERT_EQ(shop->cards().size(), 1u);
    check("shop-super-proposal", *shop);
    // Iterates over a copy, so a destroy() that changes the menu's own list can't upset the loop.
    for (const auto& d : std::vector(menu->dialogs))
        d->destroy();
    menu->dialogs.clear();

    // Set before the second dialog is created, so that it opens in the paid state and without the
    // note.
    Application::instance().data->wasAnyPurchase = true;
    auto paid = Dialog::create<ShopDialog>(1);
    menu->addDialog(paid);
    (*runtime)->stepFrames(45);
    check("shop-bomb-tab-paid", *paid);
    EXPECT_FALSE(paid->adsNote());
}

}  // namespace
