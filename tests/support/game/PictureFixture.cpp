/*
 * Builds a small running application around a GL runtime and judges what the real screens draw by
 * averaging pixels. SetUp fills the process-wide Application and the services around it; a test
 * then loads a screen's art, steps frames and takes pictures through grab; TearDown copies the
 * pictures out and takes the globals down again. The menu fixture adds a main menu and a picture
 * of it without dialogs, which showDialog uses as its reference for dimming. Fatal assertions and
 * skips leave just the function they stand in, so callers of the helpers test for them themselves.
 */
#include "support/game/PictureFixture.h"

#include <cstdlib>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "Main.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Random.h"
#include "platform/core/ServiceContext.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/AppLayers.h"
#include "project/app/Application.h"
#include "project/buttons/ButtonFixture.h"
#include "project/localization/Language.h"
#include "project/location/GameLocation.h"
#include "project/managers/rateUs/RateUsManager.h"
#include "project/preloader/ResourceManager.h"
#include "project/screen/ScreenManager.h"
#include "zentrope/display/LibraryLoaderSeparetly.h"

namespace support::game {

namespace fs = std::filesystem;
using project::app::Application;

namespace {

// A screen's atlas from the generated assets at scale factor 2, with its animation library.
struct ScreenArt {
    std::shared_ptr<platform::display::TextureAtlas> atlas;
    std::shared_ptr<zentrope::display::LibraryZentrope> library;
};

// Picture and atlas description share the folder's name, as in 2x/menu/menu.png, while the
// animation library has a folder of its own. Missing art records a failure and gives an empty
// ScreenArt, which the callers detect by its null atlas.
ScreenArt loadScreenArt(const std::string& folder, const std::string& libraryFolder) {
    const fs::path assets = buttons_test::generatedAssets();
    const std::string png = buttons_test::readFile(assets / "2x" / folder / (folder + ".png"));
    const std::string xml = buttons_test::readFile(assets / "2x" / folder / (folder + ".xml"));
    const std::string lib = buttons_test::readFile(assets / libraryFolder / "library.json");
    if (png.empty() || xml.empty() || lib.empty()) {
        ADD_FAILURE() << "the generated art of " << folder << " is missing";
        return {};
    }
    auto picture = decodePicture(png);
    ScreenArt art;
    art.atlas = platform::display::TextureAtlas::create(
        platform::display::Texture::fromPixels(picture.width, picture.height,
                                               std::move(picture.rgba)),
        xml, folder + ".xml");
    auto doc = nlohmann::json::parse(lib);
    art.library = zentrope::display::LibraryLoaderSeparetly::loadLibrary(&doc, art.atlas, 0.5)
                      ->library();
    return art;
}

}  // namespace

// Fractions become whole pixels by truncation, with the end excluded: on a 512×384 picture, x 0 to
// 0.04 covers columns 0 to 19 and y 0.9 to 1 covers rows 345 to 383. The fractions must stay
// within 0 to 1, as the pixel index is not clamped. An empty region gives a mean of zero.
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

// A decoding error is recorded without ending the test, so the caller goes on with whatever
// picture there is.
platform::assets::DecodedPicture decodePicture(const std::string& bytes) {
    platform::assets::DecodedPicture picture;
    std::string error;
    EXPECT_TRUE(platform::assets::PictureDecoder::decode(
        std::vector<std::uint8_t>(bytes.begin(), bytes.end()), picture, error))
        << error;
    return picture;
}

void PictureFixture::SetUp() {
    // Starts from clean services, since an earlier test in the same process may have left its own.
    platform::core::ServiceContext::resetForTests();
    runtime = std::make_unique<support::app::TestRuntime>(
        support::app::TestRuntime::Options{.width = 512, .height = 384, .gl = true});
    if (!(*runtime)->hasGl())
        GTEST_SKIP() << "no GL";
    (*runtime)->setStageSizer([](int, int) {
        return platform::app::Runtime::StageSize{1024, 768};
    });
    orrinFramework::util::DeviceAdapt::setScaleFactor(2);
    // showDialog divides by these to turn stage coordinates into fractions of the picture.
    Main::stageWidth = 1024;
    Main::stageHeight = 768;
    auto art = buttons_test::loadGameArt(2, true);
    ASSERT_TRUE(art.atlas);
    auto& app = Application::instance();
    app.commonAtlas = art.atlas;
    app.gameLib = art.library;
    // TearDown unregisters the font by this same name; keep the two in step.
    platform::display::TextField::registerBitmapFont(art.font, "za_dod_main");
    orrinFramework::motion::MainJuggler::install((*runtime)->sharedJuggler());
    app.assets = platform::assets::AssetManager::create();
    app.resourceManager = std::make_shared<project::preloader::ResourceManager>();

    auto texts = std::make_shared<pugi::xml_document>();
    ASSERT_TRUE(texts->load_file((buttons_test::generatedAssets() / "localization.xml").c_str()));
    project::localization::Language::initLanguage(texts, false, {"en"});

    root = platform::display::Sprite::create();
    (*runtime)->stage()->addChild(root);
    app.layers = std::make_shared<project::app::AppLayers>(*root);
    app.screenManager = std::make_shared<project::screen::ScreenManager>();
    (*runtime)->addEnterFrameListener([](double) {
        // The manager and its screen are looked up anew each frame, so a change of screen is
        // followed without registering again; a disposed screen is not stepped.
        const auto& current = Application::instance().screenManager->currentScreen;
        if (current && !current->isDisposed)
            current->step();
    });
    // A fixed seed makes random choices repeat from run to run, so the pictures stay comparable.
    platform::core::Random::global().seed(3);
}

void PictureFixture::TearDown() {
    keepOrUpdate();
    auto& app = Application::instance();
    // The test framework calls TearDown after a skipped or failed SetUp too, when there may be no
    // screen manager yet.
    if (app.screenManager) {
        if (app.screenManager->currentScreen)
            app.screenManager->currentScreen->destroy();
        app.screenManager->destroy();
    }
    project::location::GameLocation::destroyInstance();
    // The fixture's hold on the display tree goes before the runtime whose stage it was added to.
    root.reset();
    runtime.reset();
    platform::display::TextField::unregisterCompositor("za_dod_main");
    platform::core::ServiceContext::resetForTests();
    Main::stageWidth = Main::stageHeight = 0;
}

void PictureFixture::loadMenuArt() {
    auto art = loadScreenArt("menu", "mainMenu");
    // This leaves loadMenuArt alone; the caller must check HasFatalFailure before using the art.
    ASSERT_TRUE(art.atlas);
    auto& app = Application::instance();
    app.assets->addTextureAtlas("menu", art.atlas);
    app.resourceManager->mainMenuAnimationLib = art.library;
}

void PictureFixture::loadLevelMapArt() {
    auto art = loadScreenArt("levelMap", "level_map");
    ASSERT_TRUE(art.atlas);
    auto& app = Application::instance();
    app.assets->addTextureAtlas("levelMap", art.atlas);
    app.resourceManager->levelMapAnimationLib = art.library;
}

platform::assets::DecodedPicture PictureFixture::shoot(const std::string& name) {
    return grab(name);
}

platform::assets::DecodedPicture PictureFixture::grab(const std::string& name) {
    // Unnamed grabs share grab.png and overwrite one another, which is harmless because the pixels
    // are decoded before returning and the file is not listed in shots.
    const fs::path path = temp.path() / ((name.empty() ? "grab" : name) + ".png");
    std::string error;
    EXPECT_TRUE((*runtime)->saveScreenshot(path.string(), error)) << error;
    if (!name.empty())
        shots.push_back({name, path});
    // Reads the saved file back, so the checks see the same pixels as a kept picture.
    return decodePicture(buttons_test::readFile(path));
}

// Does nothing for a passing test unless the update folder is set. That folder also receives the
// pictures of a failing test, so look at the results before keeping them.
void PictureFixture::keepOrUpdate() {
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

void MenuDialogPictureFixture::SetUp() {
    PictureFixture::SetUp();
    // A skip or fatal failure in the base SetUp returns here as usual, with the application
    // perhaps half built.
    if (IsSkipped() || HasFatalFailure())
        return;
    loadMenuArt();
    if (HasFatalFailure())
        return;
    auto& app = Application::instance();
    app.data = std::make_shared<project::data::AppData>();
    app.data->setMaxDoneLevel(menuMaxDoneLevel);
    app.data->canShowFbDialog = false;
    app.rateUsManager = std::make_shared<project::managers::rateUs::RateUsManager>();
    // The hook can still change the data and the manager here, before the menu is created from
    // them.
    beforeMenu();
    menu = project::screen::mainMenu::MainMenu::create();
    app.screenManager->changeScreen(menu, false);
    // Called by hand, as loadMenuArt has already put the art in place.
    app.screenManager->onResourceLoaded();
    (*runtime)->stepFrames(30);
    // Must be taken before a dialog opens, since showDialog measures its dimming against it.
    bare = grab();
}

void MenuDialogPictureFixture::TearDown() {
    // Drops this reference first, so that it cannot keep the menu alive beyond the runtime.
    menu.reset();
    PictureFixture::TearDown();
}

// Frames are counted at 60 a second, so the default 0.7 seconds steps 42 frames. The bottom left
// corner is compared with the bare menu to show the dimming, then the panel's middle is sampled.
void MenuDialogPictureFixture::showDialog(const std::string& name,
                                          const std::shared_ptr<project::dialog::Dialog>& dialog,
                                          double seconds) {
    menu->addDialog(dialog);
    (*runtime)->stepFrames(static_cast<int>(seconds * 60));
    const auto picture = grab(name);
    const Mean corner = meanOf(picture, 0, 0.9, 0.04, 1);
    const Mean bareCorner = meanOf(bare, 0, 0.9, 0.04, 1);
    // A bare corner summing to 300 must fall below 241. The added 1 lets a fully black corner
    // pass, where 0 < 0 would fail.
    EXPECT_LT(corner.sum(), 0.8 * bareCorner.sum() + 1) << name << ": the backdrop dims";
    const auto* panel = dialog->panel().get();
    EXPECT_TRUE(panel) << name;
    if (panel) {
        // Bounds are in the root's coordinates: a panel at x 212 and 600 wide has its centre at
        // 512, so cx is 512 / 1024 = 0.5.
        const auto b = panel->getBounds(root.get());
        const double cx = (b.x + b.width / 2) / Main::stageWidth;
        const double cy = (b.y + b.height / 2) / Main::stageHeight;
        EXPECT_GT(cx, 0.3) << name;
        EXPECT_LT(cx, 0.7) << name;
        // Samples a tenth of the picture's width and height around the panel's centre; the sum of
        // the three channels can reach 765.
        const Mean middle = meanOf(picture, cx - 0.05, cy - 0.05, cx + 0.05, cy + 0.05);
        EXPECT_GT(middle.sum(), 60) << name << ": the panel is drawn, not the bare backdrop";
    }
}

void MenuDialogPictureFixture::closeAll() {
    // Loops over a copy, so the loop stays valid if destroying a dialog changes the menu's list.
    for (const auto& d : std::vector(menu->dialogs))
        d->destroy();
    menu->dialogs.clear();
    (*runtime)->stepFrames(2);
}

}  // namespace support::game
