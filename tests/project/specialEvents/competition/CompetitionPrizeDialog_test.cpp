// The competition's prize chest: the chest by place band, the one economy row and the credit of
// the prize in one store write before the boosters fly, the end of the iteration and the fresh
// level map when it goes; a kill at any moment of it, and the daily bonus waiting meanwhile.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Main.h"
#include "platform/core/DateText.h"
#include "platform/net/HttpClient.h"
#include "platform/tween/PropertyTweener.h"
#include "project/app/GameBlocker.h"
#include "project/buttons/LargeButton.h"
#include "project/data/AppData.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/screen/levelPack/StartUpFixture.h"
#include "project/specialEvents/competition/CompetitionArtFixture.h"
#include "project/specialEvents/competition/CompetitionBonusAnimator.h"
#include "project/specialEvents/competition/CompetitionDialogAutoOpenManager.h"
#include "project/specialEvents/competition/CompetitionMainDialog.h"
#include "project/specialEvents/competition/CompetitionPrizeDialog.h"
#include "project/specialEvents/competition/cloud/CompetitionCloud.h"
#include "project/specialEvents/competition/data/CompetitionPlayerData.h"
#include "project/specialEvents/competition/data/CompetitionSaveData.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "project/specialEvents/pot/PotManager.h"
#include "project/specialEvents/xmasGift/SantaQuestEventManager.h"
#include "support/game/CompetitionWorld.h"
#include "support/net/FakeHttpClient.h"
#include "support/store/MemoryStore.h"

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
    int economyRows() const { return static_cast<int>(economyBodies().size()); }
    std::vector<nlohmann::json> economyBodies() const {
        return sentTo(platform::net::Method::Post, "GameEconomy");
    }
    // The save store on a "disk" that a restart reads back.
    void useStore() {
        store = support::store::MemoryStore::create();
        app().data = std::make_shared<project::data::AppData>(store);
        app().data->initialize();
        project::specialEvents::pot::PotManager::setSeenEmptyPot(true);
    }
    // The saved prize table of the ended iteration: league 1, this gift for every place band.
    void giftForEveryPlace(const std::vector<project::data::GiftBoosterData>& gift) {
        auto& rewards = app().data->competitionData->iterationConfig.rewardConfig;
        ASSERT_FALSE(rewards.empty());
        for (auto& league : rewards)
            for (auto& band : league.giftWithPlace)
                band = gift;
    }
    // The stock by booster name.
    static std::map<std::string, int> stock() {
        const auto& d = *project::app::Application::instance().data;
        return {{"hammer", d.hammerCount()},
                {"bomb1", d.bomb1Count()},
                {"bomb2", d.bomb2Count()},
                {"bomb3", d.bomb3Count()},
                {"time", d.timeCount()}};
    }
    // The stock with the gift's boosters added (names that are no booster add nothing).
    static std::map<std::string, int> plus(std::map<std::string, int> stock,
                                           const std::vector<project::data::GiftBoosterData>& g) {
        for (const auto& b : g)
            if (const auto it = stock.find(b.bonusName); it != stock.end() && b.count > 0)
                it->second += b.count;
        return stock;
    }
    static std::size_t units(const std::vector<project::data::GiftBoosterData>& g) {
        const auto none =
            plus({{"hammer", 0}, {"bomb1", 0}, {"bomb2", 0}, {"bomb3", 0}, {"time", 0}}, g);
        std::size_t n = 0;
        for (const auto& [name, count] : none)
            n += static_cast<std::size_t>(count);
        return n;
    }
    // The prize dialog of the player's place on the map, opened by a tap after its entrance.
    std::shared_ptr<CompetitionPrizeDialog> openAndTap() {
        competition_test::loadCompetitionArt();
        auto d = Dialog::create<CompetitionPrizeDialog>(competition->prizeChestType());
        map->addDialog(d);
        seconds(0.7);
        tap(d->collectButton());
        return d;
    }
    std::shared_ptr<CompetitionManager> competition;
    std::shared_ptr<support::store::MemoryStore> store;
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

// Place band, gift and gift quest decide the chest, the flights and the one economy row.
TEST_F(CompetitionPrizeDialogTest, TheRowIsWrittenOnceBeforeTheFirstFlightAndEachUnitFlies) {
    using Gift = project::data::GiftBoosterData;
    struct Case {
        const char* name;
        int place;
        std::vector<Gift> gift;
        bool giftQuest;  // a valid gift-quest event runs
        int chest;
        int itemType;
        int levelMode;
    };
    const Case cases[] = {
        {"place 7", 7, {Gift("hammer", 1), Gift("time", 1)}, false, 3, 34, 31},
        {"place 3, two hammers and a time",
         3,
         {Gift("hammer", 2), Gift("time", 1)},
         false,
         2,
         33,
         31},
        {"place 2, only one usable name", 2, {Gift("gold", 5), Gift("bomb1", 2)}, false, 1, 32, 31},
        // Last: the quest's settings stay installed for the rest of the loop.
        {"place 1, the gift quest running", 1, {Gift("bomb3", 1)}, true, 0, 31, 32},
    };
    const nlohmann::json keptQuest = Main::SantaEventConfig;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(10);
        frame(2);
        endedAt(c.place);
        giftForEveryPlace(c.gift);
        auto quest = std::make_shared<project::specialEvents::xmasGift::SantaQuestEventManager>();
        if (c.giftQuest) {
            const std::int64_t now = clock->nowMs();
            Main::SantaEventConfig = {
                {"name", "quest"},
                {"startTime", platform::core::DateText::localIso(now - 3'600'000)},
                {"duration", 12},
                {"delay", 12},
                {"availableFromLevel", 1},
                {"levelsId", {101}},
                {"freeGift", {{{"name", "hammer"}, {"count", 1}}}}};
            quest->refreshEventDataFromConfig();
            ASSERT_TRUE(quest->IsEventReady());
            ASSERT_TRUE(quest->CurrentEvent() && quest->CurrentEvent()->IsEventValid());
        }
        app().eventsManager->XmasEvent = quest;
        const auto before = stock();
        const int rowsBefore = economyRows();
        auto d = openAndTap();
        EXPECT_EQ(d->chestType(), c.chest);
        frame(CompetitionPrizeDialog::FRAME_CHEST_OPENS + 1);
        ASSERT_TRUE(d->bonusAnimator());
        // The row went before anything flew, once.
        ASSERT_EQ(economyRows(), rowsBefore + 1);
        const auto row = economyBodies().back();
        EXPECT_EQ(row["itemType"], c.itemType);
        EXPECT_EQ(row["itemAmount"], 1);
        EXPECT_EQ(row["action"], 3);
        EXPECT_EQ(row["levelMode"], c.levelMode);
        EXPECT_EQ(row["location"], "compet_league1_7");
        EXPECT_EQ(stock(), plus(before, c.gift)) << "credited with the mark";
        // One flight per unit of the usable boosters, each unit once.
        std::size_t mostInFlight = 0;
        for (std::size_t i = 0; i < 300 && !d->isDisposed; ++i) {
            if (d->bonusAnimator())
                mostInFlight = std::max(mostInFlight, d->bonusAnimator()->flyingUnits().size());
            fly(1.0 / 60);
        }
        EXPECT_EQ(mostInFlight, units(c.gift));
        fly(2);
        EXPECT_TRUE(d->isDisposed);
        EXPECT_EQ(stock(), plus(before, c.gift));
        EXPECT_EQ(economyRows(), rowsBefore + 1);
        EXPECT_FALSE(competition->isEventEnded());
    }
    Main::SantaEventConfig = keptQuest;
}

// Nothing usable in the gift: the chest opens and the dialog goes; no row, no credit, and the
// iteration is still finished.
TEST_F(CompetitionPrizeDialogTest, AGiftOfZeroCountsClosesRightAfterTheChestOpens) {
    using Gift = project::data::GiftBoosterData;
    open(10);
    frame(2);
    endedAt(5);
    giftForEveryPlace({Gift("hammer", 0), Gift("time", 0)});
    const auto before = stock();
    const int rows = economyRows();
    auto d = openAndTap();
    frame(CompetitionPrizeDialog::FRAME_CHEST_OPENS + 1);
    seconds(0.8);
    EXPECT_TRUE(d->isDisposed);
    EXPECT_EQ(stock(), before);
    EXPECT_EQ(economyRows(), rows);
    EXPECT_FALSE(competition->isEventEnded());
    EXPECT_TRUE(
        std::dynamic_pointer_cast<project::screen::levelPack::LevelPack>(screens().incomeScreen()));
}

// The daily bonus due on a map where the prize is up waits: the map the prize opens when it
// goes offers it.
TEST_F(CompetitionPrizeDialogTest, TheDailyBonusWaitsWhileThePrizeIsUp) {
    startup_test::ZoneGuard zone("UTC0");
    bonusGiven(clock->nowMs() - 86'400'000, 1, false);
    open(30);
    frame(2);
    endedAt(7);
    auto d = openAndTap();
    // The player's data arrives while the chest opens: no bonus yet.
    app().cloudManager->wasPlayerDataReceivedAtLeastOnce = true;
    app().cloudManager->ePlayerDataReceivedEvent->dispatch();
    frame();
    EXPECT_EQ(app().data->smartDailyBonusIndex, 1);
    EXPECT_TRUE(sentTo(platform::net::Method::Post, "FreeBonus").empty());
    fly(10);
    ASSERT_TRUE(d->isDisposed);
    auto next =
        std::dynamic_pointer_cast<project::screen::levelPack::LevelPack>(screens().incomeScreen());
    ASSERT_TRUE(next);
    map = next;
    screens().onResourceLoaded();
    frame(2);
    EXPECT_EQ(openKinds(), std::vector<std::string>{"SmartDailyBonusDialog"});
    EXPECT_EQ(sentTo(platform::net::Method::Post, "FreeBonus").size(), 1u);
}

// The process killed at any moment of the prize and started again: the stock holds the gift
// exactly once, one economy row was written, and once the prize was taken the iteration is
// finished without its dialog or leaderboard again.
TEST_F(CompetitionPrizeDialogTest, AKillAtAnyLandingGivesThePrizeExactlyOnce) {
    using Gift = project::data::GiftBoosterData;
    const std::vector<Gift> gift = {Gift("hammer", 2), Gift("time", 1)};
    struct Case {
        const char* name;
        int landings;  // landed units when killed; -1 while the chest still opens
    };
    const Case cases[] = {{"while the chest opens", -1},
                          {"credited, nothing landed", 0},
                          {"first landing", 1},
                          {"second landing", 2},
                          {"last landing", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useStore();
        open(10);
        frame(2);
        endedAt(3);
        giftForEveryPlace(gift);
        app().data->write();
        const auto start = stock();
        const int rowsBefore = economyRows();
        auto d = openAndTap();
        if (c.landings < 0) {
            frame(CompetitionPrizeDialog::FRAME_CHEST_OPENS / 2);
        } else {
            frame(CompetitionPrizeDialog::FRAME_CHEST_OPENS + 1);
            ASSERT_TRUE(d->bonusAnimator());
            std::size_t total = 0;
            int landed = -1;
            for (int i = 0; i < 600 && landed < c.landings; ++i) {
                const std::size_t flying = d->bonusAnimator()->flyingUnits().size();
                total = std::max(total, flying);
                if (total > 0)
                    landed = static_cast<int>(total - flying);
                else if (c.landings == 0)
                    landed = 0;
                if (landed < c.landings)
                    fly(1.0 / 60);
            }
            ASSERT_EQ(landed, c.landings);
        }
        // Killed here: what the store flushed is all the next process has.
        const auto onDisk = store->stored(project::data::AppData::RECORD_NAME);
        ASSERT_TRUE(onDisk);
        const int rowsAtKill = economyRows() - rowsBefore;
        map->destroy();  // the old process's objects go (their writes reach the old disk only)
        map.reset();

        store = support::store::MemoryStore::create();
        store->putStored(project::data::AppData::RECORD_NAME, *onDisk);
        app().data = std::make_shared<project::data::AppData>(store);
        app().data->initialize();
        project::specialEvents::pot::PotManager::setSeenEmptyPot(true);
        const std::int64_t now = clock->nowMs();
        http->respond(
            platform::net::Method::Get,
            project::cloud::Parse::baseUrl() + "classes/CompetitionConfig",
            support::net::FakeHttpClient::ok(
                nlohmann::json(
                    {{"results",
                      {support::game::CompetitionWorld::row(7, now - 48 * HOUR, now - HOUR)}}})
                    .dump()));
        app().eventsManager = std::make_shared<project::specialEvents::SpecialEventsManager>();
        app().eventsManager->init();
        app().eventsManager->refreshData();
        http->poll();
        const auto restarted = app().eventsManager->competitions;
        ASSERT_TRUE(restarted->IsEventReady());

        const bool taken = c.landings >= 0;
        EXPECT_EQ(stock(), taken ? plus(start, gift) : start);
        EXPECT_EQ(rowsAtKill, taken ? 1 : 0);
        EXPECT_EQ(restarted->isEventEnded(), !taken);
        EXPECT_EQ(restarted->isNeedToShowPrizeDialog(), !taken);
        // The map would ask for the final leaderboard only while the prize is still owed.
        EXPECT_EQ(CompetitionDialogAutoOpenManager::shouldAnyOpen(false), !taken);
        EXPECT_EQ(economyRows() - rowsBefore, rowsAtKill);
    }
}

}  // namespace
