#pragma once
// The ground of the button tests: the generated common atlas, the game animation library and the
// bitmap font of one scale factor, installed in a fresh application object, a stage to touch,
// and a main animation clock of the test's own.
//
// The atlas picture is a plain texture of the atlas's size unless the real pixels are asked for
// (pictures of the buttons): layout and hit tests only need the regions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/assets/PictureDecoder.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/TouchPhase.h"
#include "platform/tween/Juggler.h"
#include "project/app/Application.h"
#include "zentrope/display/LibraryLoaderSeparetly.h"
#include "zentrope/display/LibraryZentrope.h"
#include "platform/core/ServiceContext.h"

namespace buttons_test {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline fs::path generatedAssets() {
    return fs::path(GF_BINARY_DIR) / "assets";
}

struct GameArt {
    std::shared_ptr<platform::display::TextureAtlas> atlas;
    std::shared_ptr<zentrope::display::LibraryZentrope> library;
    std::shared_ptr<platform::display::BitmapFont> font;
};

// Loads the common atlas, the game library and the font at `factor`; fails the test and
// answers empty art when the build has not generated them.
inline GameArt loadGameArt(int factor, bool realPixels = false) {
    GameArt art;
    const fs::path assets = generatedAssets();
    const fs::path dir = assets / (std::to_string(factor) + "x") / "common";
    const std::string xml = readFile(dir / "common.xml");
    const std::string png = readFile(dir / "common.png");
    const std::string fontXml = readFile(assets / "fonts" / "za_dod_main.xml");
    const std::string libText = readFile(assets / "game" / "library.json");
    if (xml.empty() || png.empty() || fontXml.empty() || libText.empty()) {
        ADD_FAILURE() << "generated assets missing under " << assets;
        return art;
    }
    platform::assets::DecodedPicture picture;
    std::shared_ptr<platform::display::Texture> texture;
    if (realPixels) {
        std::string error;
        std::vector<std::uint8_t> bytes(png.begin(), png.end());
        if (!platform::assets::PictureDecoder::decode(bytes, picture, error)) {
            ADD_FAILURE() << error;
            return art;
        }
        texture = platform::display::Texture::fromPixels(picture.width, picture.height,
                                                         std::move(picture.rgba));
    } else {
        auto be = [&](int at) {
            return (static_cast<int>(static_cast<unsigned char>(png[at])) << 24) |
                   (static_cast<int>(static_cast<unsigned char>(png[at + 1])) << 16) |
                   (static_cast<int>(static_cast<unsigned char>(png[at + 2])) << 8) |
                   static_cast<int>(static_cast<unsigned char>(png[at + 3]));
        };
        texture = platform::display::Texture::fromColor(be(16), be(20), 0xFFFFFF);
    }
    art.atlas = platform::display::TextureAtlas::create(texture, xml, "common.xml");
    auto doc = nlohmann::json::parse(libText);
    art.library =
        zentrope::display::LibraryLoaderSeparetly::loadLibrary(&doc, art.atlas, factor / 4.0)
            ->library();
    art.font = platform::display::BitmapFont::fromXml(art.atlas->getTexture("za_dod_main"), fontXml,
                                                      factor == 2 ? 0.5 : 1.0, "za_dod_main.xml");
    return art;
}

class ButtonFixture : public ::testing::Test {
protected:
    // Set before SetUp by parameterised tests.
    int factor = 4;
    bool realPixels = false;

    void SetUp() override {
        install(factor);
    }

    void TearDown() override {
        stage.reset();
        platform::display::TextField::unregisterCompositor("za_dod_main");
        platform::core::ServiceContext::resetForTests();
    }

    void install(int f) {
        factor = f;
        orrinFramework::util::DeviceAdapt::setScaleFactor(f);
        project::app::Application::resetInstance();
        art = loadGameArt(f, realPixels);
        ASSERT_TRUE(art.atlas && art.library && art.font);
        auto& app = project::app::Application::instance();
        app.commonAtlas = art.atlas;
        app.gameLib = art.library;
        platform::display::TextField::registerBitmapFont(art.font, "za_dod_main");
        juggler = std::make_shared<platform::tween::Juggler>();
        orrinFramework::motion::MainJuggler::install(juggler);
        stage = platform::display::Stage::create(512.0 * f, 384.0 * f);
    }

    // One frame of 1/60 s: queued touches, enter-frame, then the main clock.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            stage->advanceFrame(1.0 / 60);
            juggler->advanceTime(1.0 / 60);
        }
    }
    void touch(platform::display::TouchPhase phase, double x, double y) {
        stage->injectTouch(phase, x, y);
        frame();
    }
    void press(double x, double y) { touch(platform::display::TouchPhase::Began, x, y); }
    void release(double x, double y) { touch(platform::display::TouchPhase::Ended, x, y); }

    GameArt art;
    std::shared_ptr<platform::tween::Juggler> juggler;
    std::shared_ptr<platform::display::Stage> stage;
};

}  // namespace buttons_test
