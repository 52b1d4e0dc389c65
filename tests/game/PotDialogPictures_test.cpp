// Pictures of the golden pot's window over the main menu, drawn with GL by the real dialog on
// the generated art: the three looks (filling, buyable, full) and the how-to-play overlay.
// Each is checked by properties that survive rasteriser differences: the backdrop dims the
// menu, the panel is drawn where it should be, the overlay darkens the panel away.
// GF_UPDATE_SCREENS=<folder> writes the pictures there (the README's docs/screens).
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cmath>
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
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/AppLayers.h"
#include "project/app/Application.h"
#include "project/buttons/ButtonFixture.h"
#include "project/buttons/TouchButton.h"
#include "project/data/AppData.h"
#include "project/localization/Language.h"
#include "project/managers/rateUs/RateUsManager.h"
#include "project/preloader/ResourceManager.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/mainMenu/MainMenu.h"
#include "project/specialEvents/pot/PotDialog.h"
#include "project/specialEvents/pot/PotManager.h"
#include "project/specialEvents/pot/PotTutorial.h"
#include "support/app/TempDir.h"
#include "support/app/TestRuntime.h"
#include "zentrope/display/LibraryLoaderSeparetly.h"
#include "zentrope/display/Movie.h"

namespace {

namespace fs = std::filesystem;
using project::app::Application;
using project::dialog::Dialog;

struct Mean {
    double r = 0, g = 0, b = 0;
    double sum() const { return r + g + b; }
};

Mean meanOf(const platform::assets::DecodedPicture& p, double x0, double y0, double x1, double y1) {
    Mean m;
    int n = 0;
    for (int y = static_cast<int>(y0 * p.height); y < static_cast<int>(y1 * p.height); ++y)
        for (int x = static_cast<int>(x0 * p.width); x < static_cast<int>(x1 * p.width); ++x) {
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

platform::assets::DecodedPicture decode(const std::string& bytes) {
    platform::assets::DecodedPicture picture;
    std::string error;
    EXPECT_TRUE(platform::assets::PictureDecoder::decode(
        std::vector<std::uint8_t>(bytes.begin(), bytes.end()), picture, error))
        << error;
    return picture;
}

class PotDialogPictures : public ::testing::Test {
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
        app.data->setMaxDoneLevel(12);
        // No invitation or update of its own: the menu stays bare under each dialog.
        app.data->canShowFbDialog = false;
        app.rateUsManager = std::make_shared<project::managers::rateUs::RateUsManager>();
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
        platform::core::ServiceContext::resetForTests();
        Main::stageWidth = Main::stageHeight = 0;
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
    // Opens the dialog, waits for its slide-in, takes its picture and checks that the backdrop
    // dims the menu and that the panel's middle differs from the dimmed menu there.
    template <class T>
    std::shared_ptr<T> show(const std::string& name, std::shared_ptr<T> dialog,
                            double seconds = 0.7) {
        menu->addDialog(dialog);
        (*runtime)->stepFrames(static_cast<int>(seconds * 60));
        const auto picture = grab(name);
        const Mean corner = meanOf(picture, 0, 0.9, 0.04, 1);
        const Mean bareCorner = meanOf(bare, 0, 0.9, 0.04, 1);
        EXPECT_LT(corner.sum(), 0.8 * bareCorner.sum() + 1) << name << ": the backdrop dims";
        const auto* panel = dialog->panel().get();
        EXPECT_TRUE(panel) << name;
        if (panel) {
            const auto b = panel->getBounds(root.get());
            const double cx = (b.x + b.width / 2) / Main::stageWidth;
            const double cy = (b.y + b.height / 2) / Main::stageHeight;
            EXPECT_GT(cx, 0.3) << name;
            EXPECT_LT(cx, 0.7) << name;
            const Mean middle = meanOf(picture, cx - 0.05, cy - 0.05, cx + 0.05, cy + 0.05);
            EXPECT_GT(middle.sum(), 60) << name << ": the panel is drawn, not the bare backdrop";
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
    platform::assets::DecodedPicture bare;
    support::app::TempDir temp;
    std::vector<std::pair<std::string, fs::path>> shots;
};


TEST_F(PotDialogPictures, TheThreeLooksAndTheHowToPlay) {
    using project::specialEvents::pot::PotDialog;
    using project::specialEvents::pot::PotManager;
    auto& data = *Application::instance().data;
    struct Look {
        const char* name;
        int total;
        int state;
        int frame;
    };
    const Look looks[] = {{"dialog-pot-filling", 11, 1, 30},
                          {"dialog-pot-buyable", 25, 2, 70},
                          {"dialog-pot-full", 35, 3, 99}};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        data.potSaveData = nlohmann::json::object();
        for (int i = 0; i < look.total; ++i)
            PotManager::winNextBooster();
        auto d = show(look.name, Dialog::create<PotDialog>());
        EXPECT_EQ(d->shownState(), look.state);
        ASSERT_TRUE(d->progressMovie());
        EXPECT_EQ(d->progressMovie()->frame(), look.frame);
        ASSERT_TRUE(d->dialogBackMovie());
        closeAll();
    }
    // The how-to-play overlay over the buyable pot: the panel fades away under a dark layer.
    data.potSaveData = nlohmann::json::object();
    for (int i = 0; i < 25; ++i)
        PotManager::winNextBooster();
    auto d = Dialog::create<PotDialog>();
    menu->addDialog(d);
    (*runtime)->stepFrames(42);
    const auto before = grab();
    d->onInfoTouched();
    (*runtime)->stepFrames(40);
    const auto overlay = grab("dialog-pot-how-to-play");
    ASSERT_TRUE(d->tutorial());
    EXPECT_DOUBLE_EQ(d->panel()->alpha(), 0);
    const Mean panelBefore = meanOf(before, 0.45, 0.45, 0.55, 0.55);
    const Mean panelAfter = meanOf(overlay, 0.45, 0.45, 0.55, 0.55);
    EXPECT_LT(panelAfter.sum(), panelBefore.sum()) << "the panel is gone under the overlay";
}

}  // namespace
