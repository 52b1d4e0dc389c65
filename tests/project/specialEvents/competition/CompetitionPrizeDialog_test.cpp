// The competition's prize chest: the chest by place band, the one economy row and the credit of
// the prize in one store write before the boosters fly, the end of the iteration and the fresh
// level map when it goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tween/PropertyTweener.h"
#include "project/app/GameBlocker.h"
#include "project/buttons/LargeButton.h"
#include "project/data/AppData.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/screen/levelPack/StartUpFixture.h"
#include "project/specialEvents/competition/CompetitionArtFixture.h"
#include "project/specialEvents/competition/CompetitionBonusAnimator.h"
#include "project/specialEvents/competition/CompetitionMainDialog.h"
#include "project/specialEvents/competition/CompetitionPrizeDialog.h"
#include "project/specialEvents/competition/cloud/CompetitionCloud.h"
#include "project/specialEvents/competition/data/CompetitionPlayerData.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "support/game/CompetitionWorld.h"

namespace {

using namespace project::specialEvents::competition;
using project::dialog::Dialog;

TEST(CompetitionPrizeRules, ChestsAndGifts) {
    const char* prefixes[] = {"gold_chest_animation_mc", "silver_chest_animation_mc",
                              "bronze_chest_animation_mc", "copper_chest_animation_mc"};
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(CompetitionPrizeDialog::chestPrefix(t), prefixes[t]);
    for (int bad : {-1, 4}) {
        try {
            CompetitionPrizeDialog d(bad);
            ADD_FAILURE() << bad;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(),
                         "For chest type use CompetitionLevelCompleteDialog.CHEST_TYPE_XXXX");
        }
    }
    using Gift = project::data::GiftBoosterData;
    const auto gift = [](const char* name, int count) { return Gift(name, count); };
    struct Case {
        std::vector<Gift> gifts;
        bool ok;
    };
    const Case cases[] = {{{}, false},
                          {{gift("hammer", 0), gift("time", 0)}, false},
                          {{gift("gold", 3)}, false},
                          {{gift("gold", 3), gift("bomb2", 1)}, true},
                          {{gift("time", 1)}, true}};
    for (const auto& c : cases)
        EXPECT_EQ(CompetitionPrizeDialog::checkData(c.gifts), c.ok);
}

}  // namespace

namespace {

using namespace project::specialEvents::competition;
using project::dialog::Dialog;
constexpr std::int64_t HOUR = 3'600'000;

class CompetitionPrizeDialogTest : public startup_test::StartUpFixture {
protected:
    void SetUp() override {
        StartUpFixture::SetUp();
        app().gameBlocker = std::make_shared<project::app::GameBlocker>();
        platform::assets::AssetPaths::setApplicationDirectory(GF_BINARY_DIR);
    }
    void TearDown() override {
        platform::tween::PropertyTweener::shared().removeAll();
        CompetitionManager::openPrizeDialog = nullptr;
        StartUpFixture::TearDown();
    }
    // An iteration that ended an hour ago with the player at `place` of 12, its leaderboard and
    // prize pending; league 1's prizes give 1 hammer and 1 time extra from place 4 on.
    void endedAt(int place) {
        support::game::CompetitionWorld::measureServerTime(*http);
        competition = support::game::CompetitionWorld::make({.startLevel = 0,
                                                             .startedAgoMs = 48 * HOUR,
                                                             .endsInMs = -HOUR,
                                                             .welcomeShown = true,
                                                             .multiplierShown = true,
                                                             .leaguesShown = true,
                                                             .finalizing = true,
                                                             .grabbed = 500,
                                                             .place = place,
                                                             .confirmed = false});
        data::CompetitionPlayerData::Rows rows;
        for (int i = 1; i <= 12; ++i) {
            auto r = std::make_shared<data::CompetitionPlayerData>();
            r->score = 2000 - 100 * i;
            r->isYou = i == place;
            rows.push_back(r);
        }
        competition->competitionCloud()->setLeaders(rows);
        ASSERT_TRUE(competition->isEventEnded());
    }
    template <class B>
    void tap(const std::shared_ptr<B>& button) {
        ASSERT_TRUE(button);
        const auto b = std::static_pointer_cast<platform::display::DisplayObject>(button);
        const auto bounds = b->getBounds(nullptr);
        press(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
        release(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    // Frames with the device clock and the property tweens (the flights) moving along.
    void fly(double s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) {
            clock->advanceMs(i % 3 == 0 ? 16 : 17);
            platform::tween::PropertyTweener::shared().update();
            frame();
        }
    }
    int economyRows() const {
        int n = 0;
        for (const auto& s : http->sent())
            if (s.request.url.find("GameEconomy") != std::string::npos)
                ++n;
        return n;
    }
    std::shared_ptr<CompetitionManager> competition;
};

TEST_F(CompetitionPrizeDialogTest, PlaceSevenOpensTheCopperChestCreditsOnceAndFinishes) {
    open(10);
    frame(2);
    endedAt(7);
    ASSERT_TRUE(competition->isNeedToShowPrizeDialog());
    ASSERT_FALSE(competition->configManager()->config());
    ASSERT_TRUE(competition->tryGetPreviousPrizeConfig());
    const int hammers = app().data->hammerCount(), times = app().data->timeCount();
    competition_test::loadCompetitionArt();
    auto d = Dialog::create<CompetitionPrizeDialog>(competition->prizeChestType());
    EXPECT_EQ(d->chestType(), CompetitionPrizeDialog::CHEST_TYPE_COPPER);
    map->addDialog(d);
    EXPECT_EQ(d->chestAnimationName(), "copper_chest_animation_mc1");
    seconds(0.7);
    ASSERT_TRUE(d->collectButton());
    tap(d->collectButton());
    tap(d->collectButton());  // counts once
    EXPECT_TRUE(d->isOpened());
    EXPECT_EQ(d->chestAnimationName(), "copper_chest_animation_mc2");
    frame(30);
    EXPECT_EQ(app().data->hammerCount(), hammers) << "not before the chest has opened";
    frame(15);
    // Credited at once, with the mark, before anything flies.
    EXPECT_EQ(app().data->hammerCount(), hammers + 1);
    EXPECT_EQ(app().data->timeCount(), times + 1);
    EXPECT_TRUE(competition->progressData()->prizeTaken);
    ASSERT_TRUE(d->bonusAnimator());
    EXPECT_EQ(d->bonusAnimator()->flyingUnits().size(), 0u);  // the bubbles open first
    const int rows = economyRows();
    EXPECT_EQ(rows, 1) << "one economy row, before the first flight";
    fly(10);
    EXPECT_TRUE(d->isDisposed);
    // The flights credited nothing more; one economy row at most was sent by the dialog.
    EXPECT_EQ(app().data->hammerCount(), hammers + 1);
    EXPECT_EQ(app().data->timeCount(), times + 1);
    EXPECT_EQ(economyRows(), rows);
    EXPECT_FALSE(competition->isEventEnded()) << "finished when it went";
    const auto next =
        std::dynamic_pointer_cast<project::screen::levelPack::LevelPack>(screens().incomeScreen());
    ASSERT_TRUE(next) << "a fresh level map";
}

TEST_F(CompetitionPrizeDialogTest, AGiftWithoutBoostersClosesRightAfterTheChestOpens) {
    open(10);
    frame(2);
    endedAt(7);
    // A second prize for the same iteration is never given: with the prize taken there is none.
    competition->progressData()->prizeTaken = true;
    const int hammers = app().data->hammerCount();
    competition_test::loadCompetitionArt();
    auto d = Dialog::create<CompetitionPrizeDialog>(3);
    map->addDialog(d);
    seconds(0.7);
    tap(d->collectButton());
    seconds(0.8);
    seconds(0.8);
    EXPECT_TRUE(d->isDisposed);
    EXPECT_EQ(app().data->hammerCount(), hammers);
    EXPECT_FALSE(competition->isEventEnded());
}

TEST_F(CompetitionPrizeDialogTest, TheLeaderboardsCloseAtPlaceFourOpensThePrize) {
    open(10);
    frame(2);
    endedAt(4);
    competition_test::loadCompetitionArt();
    auto board = Dialog::create<CompetitionMainDialog>(*competition->lastStateOfLeaders());
    map->addDialog(board);
    seconds(0.7);
    tap(board->closeButton());
    seconds(0.8);
    EXPECT_TRUE(board->isDisposed);
    auto prize = map->getDialogByClass<CompetitionPrizeDialog>();
    ASSERT_TRUE(prize);
    EXPECT_EQ(prize->chestType(), CompetitionPrizeDialog::CHEST_TYPE_COPPER);
}

}  // namespace
