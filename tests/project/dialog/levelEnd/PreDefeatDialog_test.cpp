/*
 * Checks the last chance a player gets when the time runs out: spend a time booster, watch an ad,
 * or give up. offer() brings a level to that point and waits for the dialog to build; a tap then
 * sets a choice and locks or keeps the dialog, and its removal moves the level on. Booster and ad
 * refill the countdown, while giving up leads to the defeat dialog. Competition and gift quest
 * levels put a confirmation in between. The tests follow the location's flags, the saved counts
 * and the dialogs on the level screen.
 */
#include "project/dialog/levelEnd/PreDefeatDialog.h"
#include "project/managers/statistic/TodayCounts.h"

#include <gtest/gtest.h>

#include <optional>

#include <nlohmann/json.hpp>

#include "Main.h"

#include "project/buttons/timeActions/TimeRewardButton.h"
#include "project/buttons/timeActions/UseTimeButton.h"
#include "project/data/RewardedAdsSaveData.h"
#include "project/dialog/InfoDialog.h"
#include "project/dialog/levelEnd/DefeatDialog.h"
#include "project/dialog/levelEnd/LevelEndFixture.h"
#include "project/dialog/shopDialog/ShopDialog.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/specialEvents/competition/CompetitionArtFixture.h"
#include "project/specialEvents/competition/CompetitionGameplayController.h"
#include "project/specialEvents/competition/CompetitionPreDefeatExitDialog.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "project/specialEvents/xmasGift/SantaQuestPreDefeatExitDialog.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"
#include "support/game/CompetitionWorld.h"
#include "support/game/ScriptedRewardedAds.h"

namespace {

using project::dialog::levelEnd::DefeatDialog;
using project::dialog::levelEnd::PreDefeatDialog;
using project::screen::LevelScreenDialogs;
using project::screen::levelPack::LevelPack;
using project::specialEvents::competition::CompetitionPreDefeatExitDialog;
using project::specialEvents::xmasGift::SantaQuestPreDefeatExitDialog;

// Adds scripted rewarded ads to the level-end fixture, so a test decides whether an ad is
// available and how it ends.
class PreDefeatTest : public level_end_test::LevelEndFixture {
protected:
    void SetUp() override {
        LevelEndFixture::SetUp();
        rewarded.install();  // the fixture's reset took away what the member installed
    }
    // Level 8 out of time: the offer, built after its half second.
    std::shared_ptr<PreDefeatDialog> offer(int num = 8) {
        // Time has run out and no stars are left. The flag and the direct call below stand for the
        // moment the running countdown would reach its end.
        auto& l = play(num, -1, 0);
        l.starProgress->timeIsOut = true;
        l.onPreDefeat();
        frame();
        auto d = level->getDialogByClass<PreDefeatDialog>();
        EXPECT_TRUE(d);
        // The failed expectation above does not stop the helper, so it returns before the null
        // pointer would be used.
        if (!d)
            return d;
        // The dialog is on the screen a frame after the call, but its content comes half a second
        // later. Its buttons can be asked for only after that wait.
        EXPECT_FALSE(d->isBuilt());
        seconds(0.5);
        EXPECT_TRUE(d->isBuilt());
        return d;
    }
    // Meets the conditions for the free button: an ad is available, the config is taken and ten
    // levels are done. The argument picks whether the ad pays out or is closed early.
    void adsReady(bool pays) {
        auto& ads = *app().rewardedAdsManager;
        rewarded.service->rewardedAvailable = true;
        rewarded.answer(pays ? support::game::ScriptedRewardedAds::Answer::Rewarded
                             : support::game::ScriptedRewardedAds::Answer::ClosedEarly);
        ads.setExternalConfig();
        app().data->setMaxDoneLevel(10);
    }
    support::game::ScriptedRewardedAds rewarded;
};

// The offer begins at level 8. Running out of time on level 7 opens the defeat dialog with no
// second chance.
TEST_F(PreDefeatTest, LevelSevenGoesStraightToTheDefeatAndEightToTheOffer) {
    auto& seven = play(7, -1, 0);
    seven.onPreDefeat();
    frame();
    EXPECT_TRUE(level->getDialogByClass<DefeatDialog>());
    EXPECT_FALSE(level->getDialogByClass<PreDefeatDialog>());
    // The old screen, location and screen manager go before the next level is played, so the
    // checks below see dialogs of level 8 alone. The longer loops in this file end each pass the
    // same way.
    level->destroy();
    project::location::GameLocation::destroyInstance();
    app().screenManager->destroy();
    app().screenManager = std::make_shared<project::screen::ScreenManager>();
    ASSERT_TRUE(offer(8));
    EXPECT_TRUE(loc()->isPreDefeated);
    EXPECT_FALSE(level->getDialogByClass<DefeatDialog>());
}

// With two boosters a tap spends one, leaves one, locks the dialog and counts a continue. With
// none it opens the shop instead, and the offer stays open, unlocked and still waiting for a
// choice.
TEST_F(PreDefeatTest, UseSpendsOneBoosterOrOpensTheShop) {
    struct Case {
        int boosters;
        bool closes;
    };
    for (const Case& c : {Case{2, true}, Case{0, false}}) {
        SCOPED_TRACE(c.boosters);
        app().data->setTimeCount(c.boosters);
        auto d = offer();
        ASSERT_TRUE(d);
        tap(d->useButton());
        // The time counts as selected in both cases, even when there was no booster to spend.
        EXPECT_TRUE(d->timeIsSelected());
        EXPECT_EQ(d->isUILocked(), c.closes);
        EXPECT_EQ(app().data->timeCount(), c.closes ? c.boosters - 1 : 0);
        EXPECT_EQ(loc()->continuesUsed, c.closes ? 1 : 0);
        EXPECT_EQ(loc()->isPreDefeated, !c.closes);
        auto shop = level->getDialogByClass<project::dialog::shopDialog::ShopDialog>();
        EXPECT_EQ(shop != nullptr, !c.closes);
        if (shop) {
            EXPECT_EQ(shop->activeTab(), 5);
        }
        // Long enough for a closing dialog to be gone. In the case without boosters the offer must
        // still be there after the same wait.
        seconds(0.7);
        EXPECT_EQ(level->getDialogByClass<PreDefeatDialog>() == nullptr, c.closes);
        EXPECT_FALSE(loc()->isDefeated);
        EXPECT_FALSE(level->getDialogByClass<DefeatDialog>());
        level->destroy();
        project::location::GameLocation::destroyInstance();
        app().screenManager->destroy();
        app().screenManager = std::make_shared<project::screen::ScreenManager>();
    }
}

// The first tap finds no booster and opens the shop. Once the shop is removed, the same button
// must work again and spend one of the three: 3 - 1 = 2.
TEST_F(PreDefeatTest, BoughtInTheShopThenUsedSpendsOne) {
    app().data->setTimeCount(0);
    auto d = offer();
    tap(d->useButton());
    auto shop = level->getDialogByClass<project::dialog::shopDialog::ShopDialog>();
    ASSERT_TRUE(shop);
    app().data->setTimeCount(3);  // bought
    // Removing the shop hands control back to the offer beneath it, which was never rebuilt.
    shop->removeEvent->dispatch();
    tap(d->useButton());
    EXPECT_EQ(app().data->timeCount(), 2);
    EXPECT_EQ(loc()->continuesUsed, 1);
    seconds(0.7);
    EXPECT_FALSE(level->getDialogByClass<PreDefeatDialog>());
}

// One condition is broken at a time. Nine views still show the button and ten do not, so ten is
// the limit; ten done levels are enough and nine are not.
TEST_F(PreDefeatTest, TheFreeButtonShowsOnlyWhenEveryConditionHolds) {
    struct Case {
        const char* name;
        bool ready;
        bool configTaken;
        int views;
        int maxDone;
        bool shown;
    };
    const Case cases[] = {
        {"all hold", true, true, 9, 10, true},       {"no ad", false, true, 0, 10, false},
        {"no config", true, false, 0, 10, false},    {"views used", true, true, 10, 10, false},
        {"below level 10", true, true, 0, 9, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& ads = *app().rewardedAdsManager;
        rewarded.service->rewardedAvailable = c.ready;
        ads.isConfigTaken = c.configTaken;
        // A new record for each case, so that no views carry over from the one before.
        app().data->rewardedAdsData = std::make_shared<project::data::RewardedAdsSaveData>();
        app().data->rewardedAdsData->rvPreDefeatCount = c.views;
        app().data->setMaxDoneLevel(c.maxDone);
        // Plays the level after the last one done, which is 10 or 11 here and so past the level
        // where offers begin.
        auto d = offer(c.maxDone + 1);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->freeButton() != nullptr, c.shown);
        level->destroy();
        project::location::GameLocation::destroyInstance();
        app().screenManager->destroy();
        app().screenManager = std::make_shared<project::screen::ScreenManager>();
    }
}

TEST_F(PreDefeatTest, AWatchedAdCountsTheViewAndCloses) {
    adsReady(true);
    auto d = offer(11);
    ASSERT_TRUE(d && d->freeButton());
    tap(d->freeButton());
    EXPECT_EQ(rewarded.service->count("showRewardedVideo"), 1);
    EXPECT_EQ(app().rewardedAdsManager->currentPlacement(), "pre_defeat_dialog");
    const auto& record = *app().data->rewardedAdsData;
    EXPECT_EQ(record.rvPreDefeatCount, 1);
    // There was no earlier watch, so this one starts a new day and its time is stored.
    EXPECT_EQ(record.lastWatchRewardedAdDate1, clock->nowMs()) << "a new day is stamped";
    EXPECT_EQ(loc()->continuesUsed, 1);
    // The ad raises both continue counters. The booster test checks just the first.
    EXPECT_EQ(loc()->continuesSecondUsed, 1);
    EXPECT_FALSE(loc()->isPreDefeated);
    // This flag belongs to the booster button, so a paid ad leaves it unset although the countdown
    // is refilled.
    EXPECT_FALSE(d->timeIsSelected());
    tap(d->closeButton());  // locked: only the click
    seconds(0.7);
    EXPECT_FALSE(level->getDialogByClass<PreDefeatDialog>());
    // Had the late tap on close been taken as giving up, the dialog's removal would have marked
    // the level defeated.
    EXPECT_FALSE(loc()->isDefeated);
}

// A booster restores the full time, an ad a share of it: 0.3 unless the remote config gives
// another, and at most 1, so 1.7 acts as 1.
TEST_F(PreDefeatTest, TheWaysOutRefillTheCountdown) {
    enum Way { Booster, Ad };
    struct Case {
        const char* name;
        Way way;
        std::optional<double> remoteShare;
        double share;  // of the full time
    };
    const Case cases[] = {
        {"booster: full", Booster, std::nullopt, 1},
        {"ad, default share", Ad, std::nullopt, 0.3},
        {"ad, remote share", Ad, 0.5, 0.5},
        {"ad, share above 1", Ad, 1.7, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before adsReady() and before the dialog exists, so the share is in place when the ad
        // pays. An empty object means no remote share, which leaves the default.
        Main::REMOTE_CONFIG = c.remoteShare ? nlohmann::json{{"rwRecastPercent", *c.remoteShare}}
                                            : nlohmann::json::object();
        adsReady(true);
        // One booster is held in the ad cases as well, so the count further down can show that an
        // ad does not spend it.
        app().data->setTimeCount(1);
        auto d = offer(11);
        ASSERT_TRUE(d && d->freeButton());
        // The two buttons have different types, so both are cast to their common base for the
        // conditional to compile.
        tap(c.way == Booster
                ? std::static_pointer_cast<project::buttons::TouchButton>(d->useButton())
                : std::static_pointer_cast<project::buttons::TouchButton>(d->freeButton()));
        seconds(0.7);  // closed
        const auto& progress = *loc()->starProgress;
        const int full = progress.oneStarScore();
        // The cast drops the fraction. With a full time of 1001 and a share of 0.3, 300.3 becomes
        // 300.
        EXPECT_EQ(progress.recastTarget(), static_cast<int>(full * c.share));
        EXPECT_TRUE(progress.hasTimeEffect());
        EXPECT_EQ(app().data->timeCount(), c.way == Booster ? 0 : 1);
        level->destroy();
        project::location::GameLocation::destroyInstance();
        app().screenManager->destroy();
        app().screenManager = std::make_shared<project::screen::ScreenManager>();
    }
    // The config is static and would otherwise carry the last share into later tests.
    Main::REMOTE_CONFIG = nullptr;
}

// The clock's 1,900,000,000 seconds fall at 17:46:40 UTC, so a stamp one second older is on the
// same day. The view count then grows from 4 to 5 and the stamp is left alone.
TEST_F(PreDefeatTest, ASecondWatchOnTheSameDayKeepsItsStamp) {
    adsReady(true);
    app().data->rewardedAdsData = std::make_shared<project::data::RewardedAdsSaveData>();
    app().data->rewardedAdsData->lastWatchRewardedAdDate1 = clock->nowMs() - 1000;
    app().data->rewardedAdsData->rvPreDefeatCount = 4;
    auto d = offer(11);
    tap(d->freeButton());
    EXPECT_EQ(app().data->rewardedAdsData->rvPreDefeatCount, 5);
    EXPECT_EQ(app().data->rewardedAdsData->lastWatchRewardedAdDate1, clock->nowMs() - 1000);
}

// An ad closed early counts no view. The dialog stays locked until the message about it is
// removed, and then offers its choices again.
TEST_F(PreDefeatTest, AFailedAdWorksAgainOnceItsMessageHasGone) {
    adsReady(false);
    auto d = offer(11);
    ASSERT_TRUE(d && d->freeButton());
    tap(d->freeButton());
    EXPECT_TRUE(d->isUILocked());
    auto message = level->getDialogByClass<project::dialog::InfoDialog>();
    ASSERT_TRUE(message);
    // The record may not exist when no view was ever counted, so a missing one reads as zero.
    EXPECT_EQ(app().data->rewardedAdsData ? app().data->rewardedAdsData->rvPreDefeatCount : 0, 0);
    tap(d->closeButton());
    EXPECT_FALSE(d->giveUpIsSelected()) << "close is ignored while the ad runs";
    message->removeEvent->dispatch();
    EXPECT_FALSE(d->isUILocked());
    // The level is still waiting for a choice, so the failed ad has not used up the chance.
    EXPECT_TRUE(loc()->isPreDefeated);
    tap(d->closeButton());
    EXPECT_TRUE(d->giveUpIsSelected());
}

// Giving up has two stages: the tap marks the choice, and the level becomes defeated when the
// dialog has been removed. The defeat dialog follows from that.
TEST_F(PreDefeatTest, CloseGivesUpIntoTheDefeatDialog) {
    auto d = offer();
    tap(d->closeButton());
    EXPECT_TRUE(d->giveUpIsSelected());
    EXPECT_FALSE(loc()->isDefeated) << "on removal only";
    seconds(0.7);
    EXPECT_TRUE(loc()->isDefeated);
    EXPECT_TRUE(level->getDialogByClass<DefeatDialog>());
}

// Close asks first on a competition level, and the booster button stays within reach above the
// question.
TEST_F(PreDefeatTest, CloseOnACompetitionLevelAsksAndTheTimeMayStillBeTaken) {
    competition_test::loadCompetitionArt();
    support::game::CompetitionWorld::make({.startLevel = 0});
    app().data->setTimeCount(1);
    auto d = offer();
    // The controller is set on the location after the dialog was built, so it is the tap on close
    // that finds it and asks.
    loc()->competitionController =
        std::make_shared<project::specialEvents::competition::CompetitionGameplayController>();
    const double useY = d->useButton()->y();
    tap(d->closeButton());
    auto ask = level->getDialogByClass<CompetitionPreDefeatExitDialog>();
    ASSERT_TRUE(ask);
    EXPECT_FALSE(d->giveUpIsSelected());
    ASSERT_TRUE(d->overlay());
    // The button moves into the overlay, so that it is drawn over the confirmation and can still
    // be tapped. It then slides down by 40 adapted units, which the next wait covers.
    EXPECT_EQ(d->useButton()->parent(), d->overlay().get());
    seconds(0.35);
    EXPECT_NEAR(d->useButton()->y(), useY + project::location::QuickView::adapt(40), 1e-6);
    seconds(0.5);
    // Taking the time removes the confirmation as well as the offer, and the level goes on without
    // a defeat.
    tap(d->useButton());  // over the confirmation: the time after all
    EXPECT_FALSE(level->getDialogByClass<CompetitionPreDefeatExitDialog>());
    EXPECT_EQ(app().data->timeCount(), 0);
    seconds(0.7);
    EXPECT_FALSE(level->getDialogByClass<PreDefeatDialog>());
    EXPECT_FALSE(loc()->isDefeated);
}

TEST_F(PreDefeatTest, ConfirmingTheCompetitionExitGivesUp) {
    competition_test::loadCompetitionArt();
    support::game::CompetitionWorld::make({.startLevel = 0});
    auto d = offer();
    loc()->competitionController =
        std::make_shared<project::specialEvents::competition::CompetitionGameplayController>();
    tap(d->closeButton());
    auto ask = level->getDialogByClass<CompetitionPreDefeatExitDialog>();
    ASSERT_TRUE(ask);
    // Shown at once, and never responsive: its one button works all the same, once.
    EXPECT_FALSE(ask->isResponsive());
    // Counts the event itself, since the flag on the offer would look the same after one
    // confirmation or two.
    int confirmations = 0;
    ask->ExitLevelConfirm->addListener([&] { ++confirmations; });
    seconds(0.6);
    tap(ask->exitButton());
    tap(ask->exitButton());
    EXPECT_EQ(confirmations, 1);
    EXPECT_TRUE(d->giveUpIsSelected());
    seconds(0.7);
    EXPECT_TRUE(level->getDialogByClass<DefeatDialog>());
}

// Leaving here skips the give-up path: the map opens directly, with ads, and the level is not
// marked defeated.
TEST_F(PreDefeatTest, LeavingAGiftQuestLevelOpensTheMapWithoutADefeat) {
    app().data->santaQuestEventData =
        std::make_shared<project::specialEvents::xmasGift::data::SantaQuestSavableData>();
    app().data->santaQuestEventData->isSantaQuestLevelLaunched = true;
    auto d = offer();
    tap(d->closeButton());
    auto ask = level->getDialogByClass<SantaQuestPreDefeatExitDialog>();
    ASSERT_TRUE(ask);
    seconds(0.6);
    tap(ask->exitButton());
    auto map = std::dynamic_pointer_cast<LevelPack>(screens().incomeScreen());
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->withAds());
    EXPECT_FALSE(d->giveUpIsSelected());
    EXPECT_FALSE(loc()->isDefeated);
    // Neither kind of loss may be recorded. The counts are added, so one check covers both.
    EXPECT_EQ(statistic_test::today(*app().statisticManager).looseCount +
                  statistic_test::today(*app().statisticManager).looseCountEvents,
              0);
}

}  // namespace
