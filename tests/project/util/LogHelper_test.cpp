/*
 * Checks the number that LogHelper::getLevelMode returns as the quest flag, the level-up callback,
 * the competition callback and the current screen change. These inputs live in shared state rather
 * than in the helper: the flag sits in the app data, the callbacks are static members of
 * LogHelper, and the screen hangs off the Application instance. The fixture therefore builds the
 * data before a test and clears the callbacks after it.
 */
#include "project/util/LogHelper.h"

#include <gtest/gtest.h>

#include "project/data/AppDataFixture.h"
#include "project/preloader/ScreenNames.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"

using project::util::LogHelper;

namespace {

class LogHelperTest : public support::appdata::AppDataFixture {
protected:
    void SetUp() override {
        AppDataFixture::SetUp();
        data = start();
        data->santaQuestEventData =
            std::make_shared<project::specialEvents::xmasGift::data::SantaQuestSavableData>();
    }
    void TearDown() override {
        // The callbacks are static and outlive the fixture, so a mode set up by one test would
        // leak into the next without this reset.
        LogHelper::competitionAvailable = nullptr;
        LogHelper::levelUpState = nullptr;
        AppDataFixture::TearDown();
    }
    void levelUp(int state, bool chestRange, bool keyRange) {
        // Everything is captured by value because the callback runs after levelUp has returned.
        // Both range checks ignore the level number and give the fixed answer.
        LogHelper::levelUpState = [=]() -> std::optional<LogHelper::LevelUpState> {
            LogHelper::LevelUpState s;
            s.chestState = state;
            s.isLevelInChestRange = [=](int) { return chestRange; };
            s.isLevelInKeyRange = [=](int) { return keyRange; };
            return s;
        };
    }
    std::shared_ptr<project::data::AppData> data;
    LogHelper helper;
};

TEST_F(LogHelperTest, OutsideTheEventsAnyScreenButTheMapIsALevel) {
    EXPECT_EQ(helper.getLevelMode(), 1);
    data->santaQuestEventData->isSantaQuestLevelLaunched = true;
    EXPECT_EQ(helper.getLevelMode(), 2);
}

TEST_F(LogHelperTest, TheLevelUpRangesTurnPlainLevelsIntoTheirModes) {
    struct Case {
        int state;
        bool chest, key, quest;
        int expect;
    };
    // States 2 and 3 need the chest range for 51, states 7 and 8 need the key range for 53, and
    // state 5 gives 1 even with both ranges true. In the last row the quest flag wins over a
    // matching chest state, so the result is 2 and not 51.
    for (const Case& c : {Case{2, true, false, false, 51}, Case{3, true, true, false, 51},
                          Case{7, false, true, false, 53}, Case{8, true, true, false, 53},
                          Case{7, true, false, false, 1},  // the key state tests the key range
                          Case{2, false, true, false, 1}, Case{5, true, true, false, 1},
                          Case{2, true, false, true, 2}}) {
        data->santaQuestEventData->isSantaQuestLevelLaunched = c.quest;
        levelUp(c.state, c.chest, c.key);
        EXPECT_EQ(helper.getLevelMode(), c.expect) << c.state << c.chest << c.key << c.quest;
    }
}

TEST_F(LogHelperTest, WithoutALevelInPlayTheCompetitionNeverApplies) {
    LogHelper::competitionAvailable = [] { return true; };
    EXPECT_EQ(helper.getLevelMode(), 1);
    levelUp(7, false, true);
    EXPECT_EQ(helper.getLevelMode(), 53);
}

TEST_F(LogHelperTest, OnTheLevelMapTheModeIsZeroWhateverElseHolds) {
    auto& app = project::app::Application::instance();
    app.screenManager = std::make_shared<project::screen::ScreenManager>();
    app.screenManager->currentScreen =
        std::make_shared<project::screen::Screen>(project::preloader::ScreenNames::LEVEL_PACK);
    // Without the map screen these settings would give 2, so the zero shows that the screen
    // outranks the quest and the level-up state.
    data->santaQuestEventData->isSantaQuestLevelLaunched = true;
    levelUp(2, true, true);
    EXPECT_EQ(helper.getLevelMode(), 0);
}

}  // namespace
