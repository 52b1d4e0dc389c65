// The start-up load: common atlas, game library, localization file and the bitmap font.
#include <gtest/gtest.h>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/ServiceContext.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/Application.h"
#include "project/preloader/CommonLoad.h"
#include "project/preloader/PreloaderFixture.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/Movie.h"

using namespace preloader_test;
using orrinFramework::util::DeviceAdapt;
using project::app::Application;
using project::preloader::CommonLoad;

namespace {

// A font with one glyph, "A" (id 65). Its rectangle ends at 4+20=24 and 8+40=48, so it fits the
// 48x48 atlas region that writeAssets adds under the same name as the face. The measures are those
// expected unchanged at scale factor 4.
const char* FONT =
    R"(<?xml version="1.0"?><font><info face="za_dod_main" size="72"/>)"
    R"(<common lineHeight="84" base="67"/><chars count="1">)"
    R"(<char id="65" x="4" y="8" width="20" height="40" xoffset="2" yoffset="6" xadvance="24"/>)"
    R"(</chars></font>)";

class CommonLoadTest : public testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the install: the directory set by AppDir's constructor has to be
        // set again once the services are reset.
        platform::core::ServiceContext::resetForTests();
        dir.install();
    }
    void TearDown() override {
        // The description is set through a static call and not on one load, so it is replaced here
        // and not left for the next test to find.
        CommonLoad::setFontDescription("");
        platform::core::ServiceContext::resetForTests();
    }
    void writeAssets(int factor, bool withLocalization = true) {
        // Only the folder depends on the factor; the picture is 64x64 either way. The factor has
        // to match the one given to DeviceAdapt, or the load looks in another folder.
        atlas(dir / ("assets/" + std::to_string(factor) + "x/common"), "common",
              "<SubTexture name=\"za_dod_main\" x=\"0\" y=\"16\" width=\"48\" height=\"48\"/>");
        write(dir / "assets/game/library.json", library("spin"));
        if (withLocalization)
            write(dir / "assets/localization.xml",
                  "<LocalisedText><textItem "
                  "identifier=\"ok\"><eng>OK</eng></textItem></LocalisedText>");
        write(dir / "assets/fonts/za_dod_main.xml", FONT);
    }
    // Runs a whole load and returns it finished. The event has to come from the drained queue, as
    // the listener is added only after create() has returned.
    std::shared_ptr<CommonLoad> loadAll() {
        auto load = CommonLoad::create();
        int raised = 0;
        load->loadedEvent->addListener([&] { ++raised; });
        // Checked before the queue is drained: the asset manager is already the application's
        // common one while its files are still loading.
        EXPECT_EQ(Application::instance().commonAssets, load->assetManager());
        EXPECT_TRUE(drainUntil([&] { return raised > 0; }));
        EXPECT_EQ(raised, 1);
        return load;
    }
    AppDir dir;
};

}  // namespace

TEST_F(CommonLoadTest, LoadsTheAtlasTheLibraryTheTextsAndTheFont) {
    DeviceAdapt::setScaleFactor(4);
    writeAssets(4);
    auto load = loadAll();
    auto& app = Application::instance();
    ASSERT_TRUE(app.commonAtlas);
    EXPECT_TRUE(app.commonAtlas->hasRegion("a"));
    ASSERT_TRUE(load->gameLib);
    EXPECT_TRUE(load->gameLib->containsAnimation("spin"));
    EXPECT_EQ(load->gameLib->createMovie("spin")->numFrames(), 2);
    EXPECT_TRUE(app.commonAssets->getXml("localization"));
    EXPECT_TRUE(load->loadErrors().empty());
    auto font = platform::display::TextField::getCompositor("za_dod_main");
    ASSERT_TRUE(font);
    // The font registered by name and the one held by the load are one object, not two copies.
    EXPECT_EQ(font, load->font);
    const auto* a = font->getChar(U'A');
    ASSERT_NE(a, nullptr);
    EXPECT_DOUBLE_EQ(a->width, 20);
    EXPECT_DOUBLE_EQ(a->xAdvance, 24);
    EXPECT_DOUBLE_EQ(font->lineHeight(), 84);
}

// Glyph measures are scaled by 2/4: width 20 becomes 10, height 40 becomes 20, the offsets 2 and 6
// become 1 and 3, and the advance 24 becomes 12. The line height of 84 and the size of 72 stay in
// the description's own units.
TEST_F(CommonLoadTest, AtFactorTwoGlyphsAreHalvedAndPositionsToo) {
    DeviceAdapt::setScaleFactor(2);
    writeAssets(2);
    auto load = loadAll();
    const auto* a = load->font->getChar(U'A');
    ASSERT_NE(a, nullptr);
    EXPECT_DOUBLE_EQ(a->width, 10);
    EXPECT_DOUBLE_EQ(a->height, 20);
    EXPECT_DOUBLE_EQ(a->xOffset, 1);
    EXPECT_DOUBLE_EQ(a->yOffset, 3);
    EXPECT_DOUBLE_EQ(a->xAdvance, 12);
    EXPECT_DOUBLE_EQ(load->font->lineHeight(), 84);
    EXPECT_DOUBLE_EQ(load->font->glyphLineHeight(), 42);  // a line of the halved glyphs
    EXPECT_DOUBLE_EQ(load->font->size(), 72);
}

TEST_F(CommonLoadTest, AnEmbeddedDescriptionStandsInForTheFile) {
    DeviceAdapt::setScaleFactor(4);
    writeAssets(4);
    // With the file gone, the font can come only from the embedded text, and the empty error list
    // shows that the absent file is not reported then.
    std::filesystem::remove(dir / "assets/fonts/za_dod_main.xml");
    CommonLoad::setFontDescription(FONT);
    auto load = loadAll();
    EXPECT_TRUE(load->loadErrors().empty());
    EXPECT_NE(load->font->getChar(U'A'), nullptr);
}

TEST_F(CommonLoadTest, AMissingFileIsReportedAndTheRestGoesOn) {
    DeviceAdapt::setScaleFactor(4);
    // Leaves out localization.xml. As loadAll waits for the loaded event, the test also shows that
    // a missing file does not hold the event back.
    writeAssets(4, false);
    auto load = loadAll();
    ASSERT_FALSE(load->loadErrors().empty());
    EXPECT_NE(load->loadErrors().front().find("localization"), std::string::npos);
    EXPECT_TRUE(load->gameLib->containsAnimation("spin"));
    EXPECT_TRUE(load->font);
}

TEST_F(CommonLoadTest, ABrokenLibraryIsReportedAndStandsEmpty) {
    DeviceAdapt::setScaleFactor(4);
    writeAssets(4);
    // Valid JSON without a frame rate, so the failure comes from building the library and not from
    // finding or parsing the file.
    write(dir / "assets/game/library.json", R"({"md5": "x", "movies": [], "textureGroups": []})");
    auto load = loadAll();
    ASSERT_EQ(load->loadErrors().size(), 1u);
    // rfind with position 0 is a prefix test: the message must start with this text, and what
    // follows "present in " is left open.
    EXPECT_EQ(load->loadErrors().front().rfind(
                  "assets/game/library.json: Required field 'frameRate' not present in ", 0),
              0u);
    // The library is an object without movies, not null, so callers may ask it for a name;
    // creating an absent movie throws.
    ASSERT_TRUE(load->gameLib);
    EXPECT_FALSE(load->gameLib->containsAnimation("spin"));
    EXPECT_THROW(load->gameLib->createMovie("spin"), std::runtime_error);
}
