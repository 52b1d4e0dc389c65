/*
 * Feeds hand-built JSON replies to the config parser and checks which static slot each section
 * ends up in, and what happens to a slot when its section is missing, null or of the wrong type.
 * The slots are static and outlive a test, so the base fixture nulls them before and after each
 * one, and it records what the registered receiver is handed. A derived fixture also saves and
 * restores the developer overrides, which take effect when the parser is called with true as its
 * second argument. Two sections go further than a slot: the endless-levels one reaches the saved
 * store, and the Android one also sets values on the registered rewarded-ads manager.
 */
#include "project/externalConfig/ExternalConfigParser.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Main.h"
#include "project/app/CheatsConfigs.h"
#include "project/data/AppDataFixture.h"
#include "project/managers/endlessLevels/EndlessLevelsLocalData.h"
#include "project/managers/endlessLevels/EndlessLevelsModel.h"
#include "project/managers/rewardedAds/RewardedAdsManager.h"
#include "project/specialEvents/competition/config/CompConfigManager.h"
#include "project/specialEvents/levelUp/LevelUpConfig.h"
#include "project/specialEvents/levelUp/LevelUpManager.h"

using nlohmann::json;
using project::app::CheatsConfigs;
using project::externalConfig::ExternalConfigParser;
using project::managers::endlessLevels::EndlessLevelsModel;
using project::managers::rewardedAds::RewardedAdsManager;
using project::specialEvents::competition::config::CompConfigManager;
using project::specialEvents::levelUp::LevelUpManager;

namespace {

class ExternalConfigParserTest : public support::appdata::AppDataFixture {
protected:
    void SetUp() override {
        AppDataFixture::SetUp();
        resetSections();
        // The lambda captures this fixture, so the registration must not outlive the test;
        // TearDown removes it again.
        ExternalConfigParser::setRemoteConfigReceiver(
            [this](const json& section) { handedOver.push_back(section); });
    }
    void TearDown() override {
        // Has to happen before the fixture is destroyed. A receiver left in place would make the
        // next parse push into a vector that no longer exists.
        ExternalConfigParser::setRemoteConfigReceiver(nullptr);
        resetSections();
        AppDataFixture::TearDown();
    }
    // Null stands for "no section received". OverridesTest also calls this between its table
    // cases, where leftovers from one case would spoil the next.
    static void resetSections() {
        Main::REMOTE_CONFIG = nullptr;
        Main::SantaEventConfig = nullptr;
        CompConfigManager::ExternalSettings = nullptr;
        EndlessLevelsModel::ExternalConfig = nullptr;
        LevelUpManager::ParseConfig = nullptr;
    }
    // One entry per call of the receiver, in order. An empty vector means it was not called, while
    // a null entry means it was called with no configuration.
    std::vector<json> handedOver;
};

TEST_F(ExternalConfigParserTest, EverySectionGoesToItsOwner) {
    const json reply = {{"params",
                         {{"config_android", {{"reviewVersion", 374}}},
                          {"santa_event_config", {{"enabled", true}}},
                          {"competition_config", {{"league", 2}}},
                          {"endlessLevels", {{"countToAdd", 100}}},
                          {"levelUp_config", {{"name", "levelUp"}}}}}};
    ExternalConfigParser::ParseConfig(reply);
    EXPECT_EQ(Main::REMOTE_CONFIG, json({{"reviewVersion", 374}}));
    EXPECT_EQ(Main::SantaEventConfig, json({{"enabled", true}}));
    EXPECT_EQ(CompConfigManager::ExternalSettings, json({{"league", 2}}));
    EXPECT_EQ(EndlessLevelsModel::ExternalConfig, json({{"countToAdd", 100}}));
    EXPECT_EQ(LevelUpManager::ParseConfig, json({{"name", "levelUp"}}));
    // One reply gives one hand-over, and it carries the Android section alone; the other four
    // sections stay out of it.
    ASSERT_EQ(handedOver.size(), 1u);
    EXPECT_EQ(handedOver[0], json({{"reviewVersion", 374}}));
}

TEST_F(ExternalConfigParserTest, RepliesWithoutParamsChangeNothing) {
    // A recognisable value rather than null, so that "left alone" can be told apart from
    // "overwritten with null".
    Main::REMOTE_CONFIG = {{"kept", 1}};
    // The replies fall short at different depths: the reply is not an object, it has no params, or
    // its params are not an object.
    for (const json& reply : {json(nullptr), json::object(), json({{"params", nullptr}}),
                              json({{"params", "text"}}), json::array()}) {
        ExternalConfigParser::ParseConfig(reply);
        EXPECT_EQ(Main::REMOTE_CONFIG, json({{"kept", 1}})) << reply.dump();
    }
    // Not even a null is handed over here. That differs from a reply whose params object merely
    // lacks the Android section, which does call the receiver.
    EXPECT_TRUE(handedOver.empty());
}

TEST_F(ExternalConfigParserTest, MissingSectionsFollowTheirOwnRules) {
    // Fills four slots first, so that the second reply shows for each one whether absence or null
    // keeps or clears the old value.
    ExternalConfigParser::ParseConfig({{"params",
                                        {{"config_android", {{"a", 1}}},
                                         {"santa_event_config", {{"quest", 1}}},
                                         {"competition_config", {{"c", 1}}},
                                         {"levelUp_config", {{"l", 1}}}}}});
    // The Android section goes absent; a null gift-quest section keeps the previous one; a
    // null competition section clears it; a missing level-up section keeps the last one.
    ExternalConfigParser::ParseConfig(
        {{"params", {{"santa_event_config", nullptr}, {"competition_config", nullptr}}}});
    EXPECT_TRUE(Main::REMOTE_CONFIG.is_null());
    EXPECT_EQ(Main::SantaEventConfig, json({{"quest", 1}}));
    EXPECT_TRUE(CompConfigManager::ExternalSettings.is_null());
    EXPECT_EQ(LevelUpManager::ParseConfig, json({{"l", 1}}));
    // One hand-over per reply with a params object, so the second reply counts although it has no
    // Android section.
    ASSERT_EQ(handedOver.size(), 2u);
    EXPECT_TRUE(handedOver[1].is_null());  // the publisher utility hears "no configuration"

    // For the gift-quest section null is not the only value that counts as absent: false and 0
    // also leave the section from the first reply in place.
    for (const json& empty : {json(false), json(0), json("")}) {
        ExternalConfigParser::ParseConfig({{"params", {{"santa_event_config", empty}}}});
        EXPECT_EQ(Main::SantaEventConfig, json({{"quest", 1}})) << empty.dump();
    }
}

TEST_F(ExternalConfigParserTest, TheEndlessSectionUpdatesAnExistingStore) {
    ExternalConfigParser::ParseConfig({{"params", {{"endlessLevels", {{"countToAdd", 100}}}}}});
    EXPECT_EQ(flushes(), 0);  // no store yet: only the section is kept
    // The count is taken after the store exists, so writes made while starting are not charged to
    // the parse below.
    auto data = start();
    const int before = flushes();
    ExternalConfigParser::ParseConfig(
        {{"params", {{"endlessLevels", {{"countToAdd", 100}, {"levelsGap", 20}}}}}});
    auto config = data->endlessLevelsLocalData->config();
    EXPECT_EQ(config->countToAdd(), 100);
    EXPECT_EQ(config->levelsGap(), 20);
    // The reply does not mention this value, so it must hold its own figure instead of being
    // zeroed by a partial section.
    EXPECT_EQ(config->maxUpLevel(), 4200);
    // Two keys in the section still cost a single write, not one for each key.
    EXPECT_EQ(flushes(), before + 1);
    EXPECT_EQ(stored()["endlessLevelsLocalData"]["config"]["countToAdd"], 100);
}

TEST_F(ExternalConfigParserTest, RewardedAdValuesStartAtTheirDefaults) {
    auto manager = std::make_shared<RewardedAdsManager>();
    EXPECT_DOUBLE_EQ(manager->rwRecastPercent, 0.3);
    EXPECT_EQ(manager->rvAttemptsPreDefeat, 10);
    EXPECT_FALSE(std::isnan(manager->rwRecastPercent));
    // With no manager registered on the application, the parser must simply get through the reply.
    ExternalConfigParser::ParseConfig({{"params", json::object()}});  // not yet registered
    project::app::Application::instance().rewardedAdsManager = manager;

    struct Case {
        json section;
        double percent;
        int attempts;
    };
    // All cases run on one manager, so they show that an unusable value returns to the default,
    // not to the previous value. The second case leaves the percentage at 0.5; the third sends
    // text for it and expects 0.3. The third leaves the attempts at 2; the empty section then
    // expects 10.
    const std::vector<Case> cases = {
        {{{"rvAttemptsPreDefeat", 5}}, 0.3, 5},
        {{{"rwRecastPercent", 0.5}, {"rvAttemptsPreDefeat", nullptr}}, 0.5, 10},
        {{{"rwRecastPercent", "lots"}, {"rvAttemptsPreDefeat", 2}}, 0.3, 2},
        {json::object(), 0.3, 10},
    };
    for (const auto& c : cases) {
        ExternalConfigParser::ParseConfig({{"params", {{"config_android", c.section}}}});
        EXPECT_DOUBLE_EQ(manager->rwRecastPercent, c.percent) << c.section.dump();
        EXPECT_EQ(manager->rvAttemptsPreDefeat, c.attempts) << c.section.dump();
    }
    // Without a section the last values stay.
    manager->rvAttemptsPreDefeat = 4;
    // A missing section is not the same as an empty one. The empty object above reset the attempts
    // to 10, whereas here the 4 set by hand survives.
    ExternalConfigParser::ParseConfig({{"params", json::object()}});
    EXPECT_EQ(manager->rvAttemptsPreDefeat, 4);
}

// ---- the developer overrides ----------------------------------------------------------------
// Sets the four overrides for one test and puts back what they were.
class OverridesTest : public ExternalConfigParserTest {
protected:
    void SetUp() override {
        ExternalConfigParserTest::SetUp();
        // The order matters: TearDown restores by index, so 0 is main, 1 competition, 2 santa and
        // 3 level-up.
        kept = {CheatsConfigs::mainConfig, CheatsConfigs::competitionConfig,
                CheatsConfigs::santaQuestConfig, CheatsConfigs::levelUpConfig};
    }
    void TearDown() override {
        CheatsConfigs::mainConfig = kept[0];
        CheatsConfigs::competitionConfig = kept[1];
        CheatsConfigs::santaQuestConfig = kept[2];
        CheatsConfigs::levelUpConfig = kept[3];
        ExternalConfigParserTest::TearDown();
    }
    // Leaves the level-up override alone, because it already has a value without any help from the
    // test.
    static void setAll() {
        CheatsConfigs::mainConfig = {{"main", "override"}};
        CheatsConfigs::competitionConfig = {{"competition", "override"}};
        CheatsConfigs::santaQuestConfig = {{"santa", "override"}};
    }
    std::vector<json> kept;
};

const json FULL_REPLY = {{"params",
                          {{"config_android", {{"reviewVersion", 374}}},
                           {"santa_event_config", {{"enabled", true}}},
                           {"competition_config", {{"league", 2}}},
                           {"levelUp_config", {{"name", "levelUp"}, {"enabled", 0}}}}}};

TEST_F(OverridesTest, WithTheSwitchOffTheReplysObjectsReachTheirConsumersUnchanged) {
    EXPECT_FALSE(CheatsConfigs::isAllowed());
    // The overrides are filled in on purpose. If the reply's own objects still arrive, it is the
    // switch that holds the overrides back, not their absence.
    setAll();
    ExternalConfigParser::ParseConfig(FULL_REPLY);
    const auto& params = FULL_REPLY["params"];
    EXPECT_EQ(Main::REMOTE_CONFIG, params["config_android"]);
    EXPECT_EQ(Main::SantaEventConfig, params["santa_event_config"]);
    EXPECT_EQ(CompConfigManager::ExternalSettings, params["competition_config"]);
    EXPECT_EQ(LevelUpManager::ParseConfig, params["levelUp_config"]);
    ASSERT_EQ(handedOver.size(), 1u);
    EXPECT_EQ(handedOver[0], params["config_android"]);
}

TEST_F(OverridesTest, WithTheSwitchOnASetOverrideReplacesItsObjectAndANullOneKeepsIt) {
    struct Case {
        const char* name;
        json reply;
        bool overridesSet;
        json main, santa, competition;
    };
    const json params = FULL_REPLY["params"];
    const std::vector<Case> cases = {
        {"all set",
         FULL_REPLY,
         true,
         {{"main", "override"}},
         {{"santa", "override"}},
         {{"competition", "override"}}},
        {"none but the level-up one", FULL_REPLY, false, params["config_android"],
         params["santa_event_config"], params["competition_config"]},
        {"a reply without sections",
         {{"params", json::object()}},
         false,
         nullptr,
         nullptr,
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed because an absent gift-quest section keeps the old one: without the reset, the
        // last case would find the second case's object where it expects null.
        resetSections();
        handedOver.clear();
        // Clears three overrides only. The level-up one stays, which is why its check below is the
        // same for every case, even for the reply without sections.
        CheatsConfigs::mainConfig = CheatsConfigs::competitionConfig =
            CheatsConfigs::santaQuestConfig = nullptr;
        if (c.overridesSet)
            setAll();
        ExternalConfigParser::ParseConfig(c.reply, true);
        EXPECT_EQ(Main::REMOTE_CONFIG, c.main);
        EXPECT_EQ(Main::SantaEventConfig, c.santa);
        EXPECT_EQ(CompConfigManager::ExternalSettings, c.competition);
        // The level-up override is set from the start.
        EXPECT_EQ(LevelUpManager::ParseConfig, CheatsConfigs::levelUpConfig);
        ASSERT_EQ(handedOver.size(), 1u);
        EXPECT_EQ(handedOver[0], c.main) << "the publisher gets the main object after the step";
    }
}

TEST_F(OverridesTest, AReplyWithoutTheLevelUpSectionStillGivesTheEventTheBuiltInObject) {
    ExternalConfigParser::ParseConfig({{"params", {{"config_android", json::object()}}}}, true);
    EXPECT_EQ(LevelUpManager::ParseConfig, CheatsConfigs::builtInLevelUpConfig());
    // The event's reader takes it as a running event with a gift rotation.
    const auto config = project::specialEvents::levelUp::LevelUpConfig::parseFromObject(
        LevelUpManager::ParseConfig);
    // Stops the test here on failure, since the lines below dereference the result.
    ASSERT_TRUE(config);
    EXPECT_TRUE(config->isSwitchedOn());
    EXPECT_TRUE(config->hasGiftRotation());
    EXPECT_TRUE(project::specialEvents::levelUp::LevelUpConfig::isWithinLimits(
        LevelUpManager::ParseConfig));
}

TEST_F(OverridesTest, ConstructingTheStaticClassFails) {
    EXPECT_THROW({ CheatsConfigs c; }, std::logic_error);
}

}  // namespace
