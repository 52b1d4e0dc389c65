/*
 * Prepares a separate world for each timeline test and leaves time standing still until the test
 * moves it. SetUp fixes the scale factor, fills a new AppData through AnimationData, adds three
 * records parsed from fixtureDocument and builds a one-region atlas. Tests then create clips from
 * `atlas` or commonAtlas() on `juggler` and step them with frames(). The scale factor has to be
 * set before parsing, because records keep the units of the factor they were parsed at.
 */
#pragma once
// The ground of the timeline clip's tests: design units at scale factor 4, a fresh application
// object whose save store holds the two built-in effects and a small fixture timeline, an atlas
// of plain regions, the generated common atlas when asked for, and a clock driven frame by frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/assets/PictureDecoder.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/tween/Juggler.h"
#include "project/app/AnimationData.h"
#include "project/app/Application.h"
#include "project/app/customAnimation/CustomAnimation.h"
#include "project/data/AppData.h"
#include "platform/core/ServiceContext.h"

namespace timeline_test {

// Three layers, first to last: "top" on `topTexture` (0 -> 6 -> 9 frames), a layer whose last
// key frame shows nothing, and "under" on `underTexture` (0 -> 3 frames, fading in).
inline std::string fixtureDocument(const std::string& name, const std::string& topTexture,
                                   const std::string& underTexture) {
    // Writes one placed symbol. An empty `alpha` leaves the colour element out, which plays as
    // fully opaque.
    auto symbol = [](const std::string& texture, const std::string& matrix,
                     const std::string& alpha) {
        // Texture and matrix text go in unescaped, so they must already be valid inside XML
        // attributes.
        return "<elements><DOMSymbolInstance libraryItemName=\"" + texture + "\"><matrix><Matrix " +
               matrix + "/></matrix>" +
               (alpha.empty() ? "" : "<color><Color alphaMultiplier=\"" + alpha + "\"/></color>") +
               "</DOMSymbolInstance></elements>";
    };
    // Each index is the previous index plus its duration: 0 + 6 = 6, then 6 + 3 = 9. Keep them in
    // step when editing, and note that the tests count on "top" ending at advance 10 and "under"
    // at advance 4.
    return "<data><DOMTimeline name=\"" + name +
           "\"><layers>"
           "<DOMLayer name=\"top\"><frames>"
           "<DOMFrame index=\"0\" duration=\"6\">" +
           symbol(topTexture, "tx=\"0\" ty=\"0\"", "") +
           "</DOMFrame>"
           "<DOMFrame index=\"6\" duration=\"3\">" +
           symbol(topTexture, "a=\"2\" d=\"0.5\" tx=\"120\" ty=\"-60\"", "0.5") +
           "</DOMFrame>"
           "<DOMFrame index=\"9\">" +
           symbol(topTexture, "a=\"2\" d=\"0.5\" tx=\"60\" ty=\"30\"", "0") +
           "</DOMFrame>"
           "</frames></DOMLayer>"
           "<DOMLayer name=\"dot\"><frames>"
           "<DOMFrame index=\"0\" duration=\"4\">" +
           symbol("dot", "tx=\"5\" ty=\"5\"", "") +
           "</DOMFrame>"
           "<DOMFrame index=\"4\"><elements/></DOMFrame>"
           "</frames></DOMLayer>"
           "<DOMLayer name=\"under\"><frames>"
           "<DOMFrame index=\"0\" duration=\"3\">" +
           symbol(underTexture, "tx=\"0\" ty=\"40\"", "0") +
           "</DOMFrame>"
           "<DOMFrame index=\"3\">" +
           symbol(underTexture, "tx=\"0\" ty=\"40\"", "") +
           "</DOMFrame>"
           "</frames></DOMLayer>"
           "</layers></DOMTimeline></data>";
}

class TimelineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before anything is installed, so that the test starts without services from an
        // earlier one.
        platform::core::ServiceContext::resetForTests();
        orrinFramework::util::DeviceAdapt::setScaleFactor(4);
        data = std::make_shared<project::data::AppData>();
        project::app::Application::instance().data = data;
        // Only the constructor matters: it puts the built-in effects into `data`, where they
        // outlive this local object.
        project::app::AnimationData builtIn(*data);
        // The atlas below has "dot" but no "ghost", so these draw two layers, one layer and none.
        for (auto [name, top, under] :
             {std::tuple{"fixture", "dot", "dot"}, std::tuple{"halfMissing", "dot", "ghost"},
              std::tuple{"allMissing", "ghost", "ghost"}}) {
            auto record = project::app::AnimationData::parse(fixtureDocument(name, top, under));
            // A fatal failure here ends SetUp early, and GoogleTest then skips the test body.
            ASSERT_TRUE(record);
            // Appended after the built-in effects, so "allMissing" is the last record; one test
            // takes it with back().
            data->animations.push_back(record);
        }
        // A plain colour is enough, since these tests read positions and sizes, not pixels.
        atlas = platform::display::TextureAtlas::create(
            platform::display::Texture::fromColor(64, 64, 0xFFFFFF),
            R"(<TextureAtlas imagePath="t.png"><SubTexture name="dot" x="0" y="0" width="16" height="8"/></TextureAtlas>)");
    }
    void TearDown() override {
        // Services are shared by the whole process, so they are cleared for whichever test runs
        // next.
        platform::core::ServiceContext::resetForTests();
    }

    void frames(int n) {
        // Single steps of 1/60 s, so that n is the number of advances the tests count; zero or
        // less does nothing.
        for (int i = 0; i < n; ++i)
            juggler->advanceTime(1.0 / 60);
    }

    // The generated common atlas at `factor` with its real pixels; null (and a failure) when the
    // build has not generated it.
    static std::shared_ptr<platform::display::TextureAtlas> commonAtlas(int factor) {
        namespace fs = std::filesystem;
        // For factor 2 this is assets/2x/common under the build folder.
        const fs::path dir =
            fs::path(GF_BINARY_DIR) / "assets" / (std::to_string(factor) + "x") / "common";
        // A file that cannot be opened reads as an empty string, so one check below covers missing
        // and empty files. Binary mode keeps the PNG bytes unchanged.
        auto read = [](const fs::path& p) {
            std::ifstream in(p, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        const std::string xml = read(dir / "common.xml");
        const std::string png = read(dir / "common.png");
        if (xml.empty() || png.empty()) {
            // Does not stop the caller, as the ASSERT macros cannot be used in a function that
            // returns a value; callers must check for null themselves.
            ADD_FAILURE() << "generated common atlas missing under " << dir;
            return nullptr;
        }
        platform::assets::DecodedPicture picture;
        std::string error;
        if (!platform::assets::PictureDecoder::decode({png.begin(), png.end()}, picture, error)) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        // The pixels are moved out, so `picture` must not be used for them after this.
        auto texture = platform::display::Texture::fromPixels(picture.width, picture.height,
                                                              std::move(picture.rgba));
        return platform::display::TextureAtlas::create(texture, xml, (dir / "common.xml").string());
    }

    // The same store the application holds; this second pointer keeps it alive when a test clears
    // the application's.
    std::shared_ptr<project::data::AppData> data;
    std::shared_ptr<platform::display::TextureAtlas> atlas;
    // Made with the fixture object, so each test has a clock with nothing else on it.
    std::shared_ptr<platform::tween::Juggler> juggler =
        std::make_shared<platform::tween::Juggler>();
};

}  // namespace timeline_test
