#pragma once
// The ground of the board tests: the generated common art and game library of scale factor 4,
// a 2048 x 1536 tablet stage with the application's layers, a save store in memory, and a level
// decoder holding a level file written by the test. start() builds one of its levels the way
// the level screen does (createInstance, then create) and records the effects the board asks
// for.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Main.h"
#include "orrinFramework/device/DeviceInfo.h"
#include "platform/core/Random.h"
#include "project/app/AppLayers.h"
#include "project/buttons/ButtonFixture.h"
#include "project/config/GamePlayConfig.h"
#include "project/data/AppData.h"
#include "project/location/Engine.h"
#include "project/location/GameLocation.h"
#include "project/location/TileEffect.h"
#include "project/managers/LevelsDecodingManager.h"
#include "support/store/MemoryStore.h"

namespace board_test {

// A `level` element of the packed form; rows are given from the top.
inline std::string levelXml(int num, int seconds, const std::vector<std::string>& rows) {
    std::ostringstream out;
    out << "  <level version=\"1\" num=\"" << num << "\" treeStarTime=\"" << seconds
        << "\" matrix=\"";
    for (std::size_t r = 0; r < rows.size(); ++r)
        out << '[' << rows[r] << ']' << (r + 1 < rows.size() ? ",\n" : "");
    out << "\"/>\n";
    return out.str();
}

inline std::string levelFile(const std::string& levels) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n" + levels + "</data>\n";
}

class BoardFixture : public buttons_test::ButtonFixture {
protected:
    void SetUp() override {
        ButtonFixture::SetUp();
        Main::stageWidth = 2048;
        Main::stageHeight = 1536;
        orrinFramework::device::DeviceInfo::isPhone = false;
        root = platform::display::Sprite::create();
        stage->addChild(root);
        auto& app = project::app::Application::instance();
        app.layers = std::make_shared<project::app::AppLayers>(*root);
        data = std::make_shared<project::data::AppData>(support::store::MemoryStore::create());
        app.data = data;
        data->initialize();
        app.gameConfig = std::make_shared<project::config::GamePlayConfig>();
        app.gameConfig->levels = std::make_shared<project::managers::LevelsDecodingManager>();
    }
    void TearDown() override {
        project::location::GameLocation::destroyInstance();
        Main::stageWidth = Main::stageHeight = 0;
        root.reset();
        data.reset();
        ButtonFixture::TearDown();
    }

    // Holds a file with these levels.
    void holdLevels(const std::string& levels) {
        ASSERT_TRUE(project::app::Application::instance().gameConfig->levels->loadFromText(
            levelFile(levels)));
    }
    // Builds level `num` of the held file with the process generator seeded by `seed`.
    project::location::GameLocation& start(int num, std::uint64_t seed = 7) {
        platform::core::Random::global().seed(seed);
        data->levelNum = num;
        project::location::GameLocation::createInstance();
        auto& level = *project::location::GameLocation::instance();
        level.tileEffectMaker = [this](const project::location::TileEffect& e) {
            effects.push_back(e);
        };
        level.create();
        return level;
    }
    // Holds a one-level file and builds it.
    project::location::GameLocation& build(int num, const std::vector<std::string>& rows,
                                           std::uint64_t seed = 7) {
        holdLevels(levelXml(num, 60, rows));
        return start(num, seed);
    }
    // One engine step and one level-clock frame.
    void step(int n = 1) {
        for (int k = 0; k < n; ++k) {
            auto* level = project::location::GameLocation::instance();
            if (level && level->engine)
                level->engine->step();
            juggler->advanceTime(1.0 / 60);
        }
    }
    int tracesOf(const std::string& prefix) const {
        int n = 0;
        for (const auto& e : effects)
            if (e.kind == project::location::TileEffect::Kind::Trace &&
                e.picture.rfind(prefix, 0) == 0)
                ++n;
        return n;
    }

    std::shared_ptr<platform::display::Sprite> root;
    std::shared_ptr<project::data::AppData> data;
    std::vector<project::location::TileEffect> effects;
};

}  // namespace board_test
