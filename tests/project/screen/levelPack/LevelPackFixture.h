#pragma once
// The ground of the level map's tests: the screen fixture (common art at factor 4, a 2048 x 1536
// stage, layers, screen manager, main clock), the generated "levelMap" atlas and level-map
// library in the application's assets, and a save store in memory with a chosen highest level.
#include <gtest/gtest.h>

#include <memory>

#include "platform/assets/AssetManager.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "project/data/AppData.h"
#include "project/specialEvents/pot/PotManager.h"
#include "project/preloader/ResourceManager.h"
#include "project/screen/ScreenFixture.h"
#include "project/screen/levelPack/LevelPack.h"
#include "zentrope/display/LibraryLoaderSeparetly.h"

namespace levelpack_test {

class LevelPackFixture : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        const auto dir =
            buttons_test::generatedAssets() / (std::to_string(factor) + "x") / "levelMap";
        const std::string xml = buttons_test::readFile(dir / "levelMap.xml");
        const std::string png = buttons_test::readFile(dir / "levelMap.png");
        const std::string lib =
            buttons_test::readFile(buttons_test::generatedAssets() / "level_map" / "library.json");
        ASSERT_FALSE(xml.empty() || png.empty() || lib.empty()) << "level-map assets missing";
        atlas = platform::display::TextureAtlas::create(
            platform::display::Texture::fromColor(4096, 4096, 0xFFFFFF), xml, "levelMap.xml");
        auto& a = app();
        a.assets = platform::assets::AssetManager::create();
        a.assets->addTextureAtlas("levelMap", atlas);
        a.resourceManager = std::make_shared<project::preloader::ResourceManager>();
        auto doc = nlohmann::json::parse(lib);
        a.resourceManager->levelMapAnimationLib =
            zentrope::display::LibraryLoaderSeparetly::loadLibrary(&doc, atlas, factor / 4.0)
                ->library();
        a.data = std::make_shared<project::data::AppData>();
        // The empty golden pot has greeted already, so from level 10 on it joins no start-up
        // queue unless a test fills or resets it.
        project::specialEvents::pot::PotManager::setSeenEmptyPot(true);
    }
    void TearDown() override {
        map.reset();
        ScreenFixture::TearDown();
    }

    // A new map made current at once (no gate) with that highest done level.
    std::shared_ptr<project::screen::levelPack::LevelPack> open(
        int maxDoneLevel, const project::screen::levelPack::LevelPackInitData& init = {}) {
        if (map && !map->isDisposed)
            map->destroy();
        app().data->setMaxDoneLevel(maxDoneLevel);
        map = project::screen::levelPack::LevelPack::create(init);
        screens().changeScreen(map, false);
        screens().onResourceLoaded();
        return map;
    }

    std::shared_ptr<platform::display::TextureAtlas> atlas;
    std::shared_ptr<project::screen::levelPack::LevelPack> map;
};

}  // namespace levelpack_test
