#include "project/managers/LevelsDecodingManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/assets/AssetPaths.h"
#include "project/config/GamePlayConfig.h"
#include "project/data/AppData.h"
#include "project/data/AppDataFixture.h"
#include "project/managers/endlessLevels/EndlessLevelsLocalData.h"
#include "support/device/TempFolder.h"

using project::managers::LevelsDecodingManager;

namespace {

const char* const SMALL_FILE = R"(<?xml version="1.0" encoding="utf-8"?>
<data>
  <level version="1" num="1" treeStarTime="70" matrix="[0, 1, 1, 0],
[1, 2, 3, 1],
[6, 4, 5, 8]"/>
  <level version="2" num="2" treeStarTime="45" matrix="[1, x, 1]"/>
  <level version="1" num="4" treeStarTime="30" matrix="[9]"/>
</data>
)";

TEST(LevelsDecodingManager, DecodesTheRowsOfTheMatrixAndTheTicks) {
    LevelsDecodingManager decoder;
    ASSERT_TRUE(decoder.loadFromText(SMALL_FILE));
    auto one = decoder.decodeSingleLevelFromXML(1);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->num, 1);
    EXPECT_EQ(one->version, 1);
    EXPECT_EQ(one->treeStarTime, 4200);
    const std::vector<std::vector<std::string>> grid = {
        {"0", "1", "1", "0"}, {"1", "2", "3", "1"}, {"6", "4", "5", "8"}};
    EXPECT_EQ(one->tileMatrix, grid);
    EXPECT_EQ(decoder.decodeSingleLevelFromXML(1), one);  // the same record again

    auto two = decoder.decodeSingleLevelFromXML(2);  // one row, read through its "]"
    ASSERT_TRUE(two);
    EXPECT_EQ(two->tileMatrix, (std::vector<std::vector<std::string>>{{"1", "0", "1"}}));
    auto four = decoder.decodeSingleLevelFromXML(4);  // found past a gap
    ASSERT_TRUE(four);
    EXPECT_EQ(four->tileMatrix[0][0], "9");
    EXPECT_EQ(decoder.decodeSingleLevelFromXML(3), nullptr);
}

TEST(LevelsDecodingManager, WithoutALevelFileThereAreNoLevels) {
    support::device::TempFolder folder;
    platform::assets::AssetPaths::setApplicationDirectory(folder.path());
    LevelsDecodingManager decoder;
    decoder.createLevelDataFromXML();
    EXPECT_TRUE(decoder.isLoaded());
    EXPECT_EQ(decoder.decodeSingleLevelFromXML(1), nullptr);
    platform::assets::AssetPaths::setApplicationDirectory({});
}

class PackedLevelFile : public support::appdata::AppDataFixture {};

TEST_F(PackedLevelFile, EndlessSlotsReplayTheirAuthoredLevel) {
    const std::filesystem::path built = std::filesystem::path(GF_BINARY_DIR) / "assets";
    if (!std::filesystem::exists(built / "levels.xml"))
        GTEST_SKIP() << "the level file is not built";
    platform::assets::AssetPaths::setApplicationDirectory(GF_BINARY_DIR);
    auto config = std::make_shared<project::config::GamePlayConfig>();
    config->init();
    project::app::Application::instance().gameConfig = config;
    auto data = start();
    EXPECT_EQ(config->levels->levelCount(), 4297u);
    data->endlessLevelsLocalData->setMaxLevelCount(4298);
    data->endlessLevelsLocalData->setExtraLevels({17});
    auto last = data->getLevelDataByNum(4297);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->num, 4297);
    auto slot = data->getLevelDataByNum(4298);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->num, 17);
    EXPECT_FALSE(data->getTileMatrixByNum(4298).empty());
    EXPECT_GT(data->getTreeStarTimeByNum(1), 0);
    EXPECT_EQ(data->getLevelDataByNum(4299), nullptr);
    platform::assets::AssetPaths::setApplicationDirectory({});
}

}  // namespace
