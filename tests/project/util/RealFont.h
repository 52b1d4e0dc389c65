#pragma once
// The game's real bitmap font for text tests: the generated description assets/fonts/
// za_dod_main.xml on the glyph region "za_dod_main" of the generated common atlas at a scale
// factor, registered as "za_dod_main" the way the common load registers it (glyphs halved at
// factor 2). Only the geometry matters to layout, so the atlas picture is a plain texture of
// the atlas's size.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"

namespace text_test {

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Width and height from a PNG's header; 0, 0 when the file is not a PNG.
inline std::pair<int, int> pngSize(const std::filesystem::path& p) {
    const std::string head = readFile(p).substr(0, 24);
    if (head.size() < 24 || head.compare(1, 3, "PNG") != 0)
        return {0, 0};
    auto be = [&](int at) {
        return (static_cast<int>(static_cast<unsigned char>(head[at])) << 24) |
               (static_cast<int>(static_cast<unsigned char>(head[at + 1])) << 16) |
               (static_cast<int>(static_cast<unsigned char>(head[at + 2])) << 8) |
               static_cast<int>(static_cast<unsigned char>(head[at + 3]));
    };
    return {be(16), be(20)};
}

// Registers the font for the factor and sets DeviceAdapt's scale factor; the font or nothing.
inline std::shared_ptr<platform::display::BitmapFont> registerRealFont(int factor) {
    namespace fs = std::filesystem;
    const fs::path assets = fs::path(GF_BINARY_DIR) / "assets";
    const fs::path atlasDir = assets / (std::to_string(factor) + "x") / "common";
    const auto [w, h] = pngSize(atlasDir / "common.png");
    const std::string atlasXml = readFile(atlasDir / "common.xml");
    const std::string fontXml = readFile(assets / "fonts" / "za_dod_main.xml");
    if (w == 0 || atlasXml.empty() || fontXml.empty()) {
        ADD_FAILURE() << "generated assets missing under " << assets;
        return nullptr;
    }
    auto atlas = platform::display::TextureAtlas::create(
        platform::display::Texture::fromColor(w, h, 0xFFFFFF), atlasXml, "common.xml");
    auto region = atlas->getTexture("za_dod_main");
    if (!region) {
        ADD_FAILURE() << "no region za_dod_main in the common atlas";
        return nullptr;
    }
    auto font = platform::display::BitmapFont::fromXml(region, fontXml, factor == 2 ? 0.5 : 1.0,
                                                       "za_dod_main.xml");
    platform::display::TextField::registerBitmapFont(font, "za_dod_main");
    orrinFramework::util::DeviceAdapt::setScaleFactor(factor);
    return font;
}

inline void unregisterRealFont() {
    platform::display::TextField::unregisterCompositor("za_dod_main");
    orrinFramework::util::DeviceAdapt::setScaleFactor(0);
}

}  // namespace text_test
