#include "project/config/Config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <unistd.h>

#include "project/config/BackendSettings.h"
#include "project/config/GamePlayConfig.h"
#include "platform/assets/AssetPaths.h"
#include "project/managers/LevelsDecodingManager.h"
#include "platform/core/ServiceContext.h"

using project::config::BackendSettings;
using project::config::Config;
using project::config::GamePlayConfig;

namespace {

TEST(Config, BuildFlagsOfTheAndroidReleaseBuild) {
    EXPECT_FALSE(Config::DEV_MODE);
    EXPECT_FALSE(Config::IS_IOS);
    EXPECT_TRUE(Config::IS_ANDROID);
}

TEST(Config, RecordKeysInOrder) {
    platform::core::ServiceContext::reset<Config>();
    std::vector<std::string> keys;
    for (const auto& [k, v] : Config::CONFIG().items())
        keys.push_back(k);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"gameid", "googleid", "version", "admobid", "pushsenderid",
                                        "adsProviderAppKey", "iapids", "notifications"}));
    EXPECT_EQ(Config::CONFIG()["gameid"], "glimmerfall2");
    EXPECT_EQ(Config::CONFIG()["version"], 374);
    EXPECT_FALSE(Config::CONFIG().contains("paid"));
}

TEST(Config, StoreProducts) {
    const auto& ids = Config::CONFIG()["iapids"];
    ASSERT_EQ(ids.size(), 26u);
    EXPECT_EQ(ids.front(), "gfl_bomb1");
    EXPECT_EQ(ids[3], "gfl_bomb3_sale");
    EXPECT_EQ(ids[24], "gfl_golden_pot");
    EXPECT_EQ(ids.back(), "gfl_remove_ads");
    for (const auto& id : ids)
        EXPECT_EQ(id.get<std::string>().rfind("gfl_", 0), 0u);
}

TEST(Config, ComeBackNotifications) {
    const auto& n = Config::CONFIG()["notifications"];
    EXPECT_EQ(n["autoregister"], true);
    EXPECT_EQ(n["title"], "Come back!");
    EXPECT_EQ(n["days"], nlohmann::json({1, 2, 4, 7, 10, 14, 18, 23, 28}));
    ASSERT_EQ(n["texts"].size(), 9u);
    // The ninth, 28 days after scheduling, carries text 5 and id 908.
    EXPECT_EQ(n["days"][8], 28);
    EXPECT_EQ(n["texts"][8], "Santa is missing you! Come play Glimmerfall!");
    EXPECT_EQ(Config::NOTIFICATION_FIRST_ID + 8, 908);
    for (int i = 5; i < 9; ++i)
        EXPECT_EQ(n["texts"][i], n["texts"][i - 4]);
}

TEST(GamePlayConfig, TuningConstants) {
    EXPECT_EQ(GamePlayConfig::FB_DIALOG_FREQUENCY, 3);
    EXPECT_STREQ(GamePlayConfig::FB_BONUS_TYPE, "CONTINUES");
    EXPECT_EQ(GamePlayConfig::FB_BONUS_COUNT, 2);
    EXPECT_EQ(GamePlayConfig::COLOR_COUNT, 6);
    EXPECT_EQ(GamePlayConfig::SMART_DAILY_BONUS_FROM_LEVEL, 7);
    EXPECT_EQ(GamePlayConfig::ADS_PER_NO_AD_DIALOG, 50);
    EXPECT_EQ(GamePlayConfig::SECONDS_BEFORE_DEFEAT_TO_ALERT, 10);
    EXPECT_EQ(GamePlayConfig::HAMMER_IAP_FROM_LEVEL, 5);
    EXPECT_EQ(GamePlayConfig::TIME_IAP_FROM_LEVEL, 7);
    EXPECT_EQ(GamePlayConfig::BOMB_IAP_FROM_LEVEL, 6);
    EXPECT_EQ(GamePlayConfig::CROSS_BOMB_IAP_FROM_LEVEL, 6);
    EXPECT_EQ(GamePlayConfig::COLOR_BOMB_IAP_FROM_LEVEL, 6);
    EXPECT_EQ(GamePlayConfig::MIN_DAY_COUNT_IN_TIMER, 3);
    EXPECT_EQ(GamePlayConfig::FULLSCREEN_AD_FROM_LEVEL, 10);
    EXPECT_EQ(GamePlayConfig::LEADERBOARD_DEFAULT_TAB_AS_GLOBAL_AFTER_LEVEL, 40);
    EXPECT_DOUBLE_EQ(GamePlayConfig::DEFAULT_RV_RECAST_PERCENT, 0.3);
    EXPECT_EQ(GamePlayConfig::DEFAULT_RV_ATTEMPTS_PRE_DEFEAT, 10);
    EXPECT_EQ(GamePlayConfig::REWARD_ADS_FROM_LEVEL, 10);
    EXPECT_STREQ(GamePlayConfig::BONUS_HAMMER, "hammer");
    EXPECT_STREQ(GamePlayConfig::FACEBOOK_INVITE_MESSAGE, "Join me in this great Christmas game!");
    // Icons are usable on levels above their threshold.
    EXPECT_FALSE(5 > GamePlayConfig::HAMMER_IAP_FROM_LEVEL);
    EXPECT_TRUE(6 > GamePlayConfig::HAMMER_IAP_FROM_LEVEL);
}

TEST(GamePlayConfig, InitMakesTheLevelDecoder) {
    platform::assets::AssetPaths::setApplicationDirectory(GF_BINARY_DIR);
    GamePlayConfig c;
    EXPECT_EQ(c.levels, nullptr);
    c.init();
    ASSERT_NE(c.levels, nullptr);
    EXPECT_TRUE(c.levels->isLoaded()) << "the packed level file of this build is held";
    platform::assets::AssetPaths::setApplicationDirectory({});
}

class BackendSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() /
              ("gf-backend-" + std::to_string(rd()) + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "config");
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        platform::core::ServiceContext::resetForTests();
    }
    void write(const std::string& text) { std::ofstream(dir / "config" / "backend.json") << text; }
    std::filesystem::path dir;
};

TEST_F(BackendSettingsTest, DefaultsWithoutAFile) {
    EXPECT_FALSE(BackendSettings::load(dir));
    EXPECT_EQ(GamePlayConfig::APP_KEY_PRO(), BackendSettings::DEFAULT_APPLICATION_ID);
    EXPECT_EQ(GamePlayConfig::APP_KEY_PRO().size(), 40u);
    EXPECT_EQ(GamePlayConfig::API_STATIC_URL(), "http://127.0.0.1:1337");
    EXPECT_EQ(GamePlayConfig::API_URL(), "http://127.0.0.1:1337/parse/");
    EXPECT_EQ(GamePlayConfig::PARSE_APP_IDENTIFIER(), Config::GOOGLE_ID);
    EXPECT_EQ(GamePlayConfig::FACEBOOK_POST_URL(),
              std::string("https://app.appsflyer.com/") + Config::GOOGLE_ID + "?pid=FacebookShare");
}

TEST_F(BackendSettingsTest, TheFileOverridesWhatItHolds) {
    write(R"({"applicationId": "abc123", "serverUrl": "https://cloud.example.org/"})");
    EXPECT_TRUE(BackendSettings::load(dir));
    EXPECT_EQ(GamePlayConfig::APP_KEY_PRO(), "abc123");
    EXPECT_EQ(GamePlayConfig::API_URL(), "https://cloud.example.org/parse/");
    EXPECT_EQ(BackendSettings::attributionHost(), BackendSettings::DEFAULT_ATTRIBUTION_HOST);
}

TEST_F(BackendSettingsTest, ABrokenFileKeepsTheDefaults) {
    write("{ not json");
    EXPECT_FALSE(BackendSettings::load(dir));
    EXPECT_EQ(BackendSettings::serverUrl(), BackendSettings::DEFAULT_SERVER_URL);
    write(R"({"applicationId": 7, "serverUrl": ""})");
    EXPECT_TRUE(BackendSettings::load(dir));
    EXPECT_EQ(BackendSettings::applicationId(), BackendSettings::DEFAULT_APPLICATION_ID);
    EXPECT_EQ(BackendSettings::serverUrl(), BackendSettings::DEFAULT_SERVER_URL);
}

}  // namespace
