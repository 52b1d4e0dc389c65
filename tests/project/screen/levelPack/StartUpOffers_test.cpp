// The level map's start-up offers: the order the queue opens them in, the level-up handlers, the
// sale and golden-pot rules, rate-us, and the gift-quest dialog after a gift-quest level.
#include <gtest/gtest.h>

#include "Main.h"
#include "project/cloud/Parse.h"
#include "project/data/AppData.h"
#include "project/screen/levelPack/StartUpFixture.h"
#include "project/specialEvents/competition/CompetitionArtFixture.h"
#include "project/specialEvents/levelUp/LevelUpResources.h"
#include "project/dialog/AwesomeDealDialog.h"
#include "project/dialog/pushSaleDialog/PushSaleDialog.h"
#include "project/screen/levelPack/StartUpStandInDialog.h"
#include "project/specialEvents/xmasGift/SantaQuestEventManager.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"
#include "support/game/CompetitionWorld.h"
#include "support/game/LevelUpWorld.h"
#include "support/game/SaleOffers.h"

namespace startup_test {

namespace {

using project::screen::levelPack::LevelPackInitData;
using project::specialEvents::levelUp::LevelUpData;
using project::specialEvents::levelUp::LevelUpManager;
using project::specialEvents::pot::PotManager;

// In milliseconds, the unit of the manual clock and of the saved timestamps.
constexpr std::int64_t MINUTE = 60000;

// Each helper puts the conditions of one offer in place, and a test calls the helpers before
// open(). Times are given as an age against the manual clock, so limits can be tested to the
// millisecond.
class StartUpOffersTest : public StartUpFixture {
protected:
    // The real event in that state, a lost key coming back restoreMs from now (the settings'
    // restore wait is 2 hours).
    std::shared_ptr<LevelUpManager> levelUp(int state, double restoreMs = 0,
                                            bool welcomeShown = true) {
        const auto now = clock->nowMs();
        // The art comes first, because the map would otherwise have to wait for it before the
        // event's dialogs could be built.
        loadLevelUpArt();
        return support::game::LevelUpWorld::make(
            30, support::game::LevelUpWorld::record(state, [&](LevelUpData& d) {
                d.welcomeShowed = welcomeShown;
                d.keyLevel = 30;  // the key on level 35, ahead of the player
                d.keyShowTime = now - MINUTE;
                // Works back from the wanted return: the key comes back 120 minutes after this
                // start. For a return in 10 minutes the start lies 110 minutes in the past.
                d.keyStartRestoreTime = now + static_cast<std::int64_t>(restoreMs) - 120 * MINUTE;
            }));
    }
    // The event's dialogs build at once, as they do once their art has loaded in the game.
    static void loadLevelUpArt() {
        platform::assets::AssetPaths::setApplicationDirectory(GF_BINARY_DIR);
        using project::specialEvents::levelUp::LevelUpResources;
        // A dialog of the last map may still wait for it: it arrives for that one.
        if (!LevelUpResources::isLoading())
            LevelUpResources::load([] {});
        EXPECT_TRUE(support::assets::pumpUntil([] { return LevelUpResources::isLoaded(); }))
            << "no level-up art";
    }
    void TearDown() override {
        // The art is let go before the base fixture ends. The event's configuration is static and
        // is cleared last, so the next test does not find an event it never set up.
        project::specialEvents::levelUp::LevelUpResources::dispose();
        StartUpFixture::TearDown();
        LevelUpManager::ParseConfig = nullptr;
    }
    void sale(int level, const std::string& product, std::int64_t shownAgoMs) {
        // The level is the one from which the offer holds, and the product decides which dialog
        // sells it. The last showing is stored apart from the offer, in the player's data.
        support::game::putDealOffer({{"level", level}, {"product", product}});
        app().data->setLastSaleShown(double(clock->nowMs() - shownAgoMs));
    }
    void pot(int total, bool seenEmpty, bool seenHalf, bool seenFull, std::int64_t fullAgoMs) {
        auto& r = app().data->potSaveData;
        // A fresh record, so a type that gets nothing has no entry at all.
        r = nlohmann::json::object();
        // Spread over the five types as the pot fills them.
        const int caps[] = {5, 7, 7, 7, 9};
        // The caps add up to 35, a full pot. Each type is filled before the next one starts: 25
        // becomes 5, 7, 7 and 6, and the last type stays out.
        for (int t = 0; t < 5 && total > 0; ++t) {
            const int n = std::min(total, caps[t]);
            r["booster" + std::to_string(t + 1)] = n;
            total -= n;
        }
        r["seenEmptyPot"] = seenEmpty;
        r["seenHalfFullPot"] = seenHalf;
        r["seenFullPot"] = seenFull;
        // A negative age leaves the date out of the record, which stands for a full pot never
        // seen.
        if (fullAgoMs >= 0)
            r["seenFullPotDateTS"] = clock->nowMs() - fullAgoMs;
    }
};

using Manager = project::specialEvents::competition::managers::CompetitionManager;

TEST_F(StartUpOffersTest, EveryOfferOpensInTheMapsOrderEachWhenTheOneBeforeHasGone) {
    // Set before the bonus is dated, because that date is the local midnight of its day and
    // depends on the zone.
    ZoneGuard zone("UTC0");
    support::game::CompetitionWorld::make({.startLevel = 10});  // welcome not yet shown
    levelUp(LevelUpData::STATE_CHEST_HIDED);                    // only the find-key handler applies
    project::util::MobileUtilsHelper::isUpdateForced = true;
    sale(0, "gfl_bomb3_sale", 60 * MINUTE);
    // Given one day ago (86400000 ms), so the next daily bonus is due today.
    bonusGiven(clock->nowMs() - 86400000, 2);
    pot(0, false, false, false, -1);
    rateUs->due = true;
    competition_test::loadCompetitionArt();

    // The final level is needed for AllLevelsDoneDialog and the completed level for RateUsDialog,
    // so both marks are set to have every offer due together.
    open(30, LevelPackInitData::create().setIsFinalLevel().setAfterComplete());
    // openOrder() closes each dialog before it reads the next, so the list also shows that none is
    // skipped when its forerunner leaves. The forced update cannot be closed by the player, and
    // the helper sends its removal instead.
    EXPECT_EQ(openOrder(),
              (std::vector<std::string>{"CompetitionWelcomeDialog", "LevelUpFindKeyDialog",
                                        "AllLevelsDoneDialog", "UpdatesDialog", "AwesomeDealDialog",
                                        "SmartDailyBonusDialog", "PotDialog", "RateUsDialog"}));
}

TEST_F(StartUpOffersTest, WithNothingDueTheMapOpensNothing) {
    open(30);
    frame(10);
    EXPECT_TRUE(map->dialogs.empty());
    // An empty list alone could also mean a queue that never started; this shows that it ran and
    // had nothing to open.
    EXPECT_TRUE(map->dialogsQueue().wasLaunched());
    EXPECT_EQ(map->dialogsQueue().size(), 0u);
}

// One row: the event's state on entering the map, the milliseconds until a lost key returns, the
// dialog expected and the state afterwards.
struct LevelUpCase {
    const char* name;
    int state;
    double restoreMs;
    const char* expect;  // "" for none
    int stateAfter;
};

class LevelUpHandlersTest : public StartUpOffersTest,
                            public ::testing::WithParamInterface<LevelUpCase> {};

TEST_P(LevelUpHandlersTest, TheHandlerOfTheStateOpensItsDialogTheOthersHandTheirTurnOn) {
    const auto& c = GetParam();
    auto manager = levelUp(c.state, c.restoreMs);
    // A dialog behind the handlers shows that each turn was handed on.
    rateUs->due = true;
    // Marked as after a completed level, because the rate-us dialog used as the last in the queue
    // opens only then.
    open(30, LevelPackInitData::create().setAfterComplete());
    std::vector<std::string> want;
    // An empty string means that no handler opens anything, so only the rate-us dialog is wanted.
    if (*c.expect)
        want.emplace_back(c.expect);
    want.emplace_back("RateUsDialog");
    EXPECT_EQ(openOrder(), want);
    // Read after all dialogs have closed, so it includes changes made when a dialog opens as well
    // as when it closes.
    EXPECT_EQ(manager->chestState(), c.stateAfter);
}

// State 18 turns to 15 in every row, but the dialog needs more than ten minutes left: 600001 ms
// opens it and 600000 ms does not. State 5 moves on to 7 with its dialog, while 10 and 11 keep
// their state.
const LevelUpCase LEVEL_UP_CASES[] = {
    {"key_gone_with_time_left", 18, 10 * MINUTE + 1, "LevelUpKeyGoneDialog", 15},
    {"key_gone_ten_minutes_left", 18, 10 * MINUTE, "", 15},
    {"key_gone_at_once", 18, 0, "", 15},
    {"open_chest_after_key", 10, 0, "LevelUpChestOpenDialog", 10},
    {"open_chest_opening", 11, 0, "LevelUpChestOpenDialog", 11},
    {"find_key", 5, 0, "LevelUpFindKeyDialog", 7},
    {"nothing_due", 7, 0, "", 7},
};
// The row's name becomes part of the test's name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(States, LevelUpHandlersTest, ::testing::ValuesIn(LEVEL_UP_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartUpOffersTest, TheWelcomeWaitsForAnUnshownWelcomeAndRoomBeforeTheLastLevels) {
    struct Case {
        bool shown;
        int maxDone;
        bool expect;
    };
    // Taken from the game's own constant, so the cases near the end move along when levels are
    // added.
    const int count = project::data::AppData::DefaultMaxLevelsCount;
    // The last two cases lie on either side of the limit: with eight levels left the welcome still
    // opens, with seven it does not. The second case differs from the first only in the welcome
    // having been shown.
    for (const Case c : {Case{false, 30, true}, Case{true, 30, false}, Case{false, count - 8, true},
                         Case{false, count - 7, false}}) {
        // The event is made anew in each round, so a welcome shown in one round does not count in
        // the next.
        levelUp(0, 0, c.shown);
        open(c.maxDone);
        frame();
        EXPECT_EQ(openKinds() == std::vector<std::string>{"LevelUpWelcomeDialog"}, c.expect)
            << c.shown << " " << c.maxDone;
    }
}

// One row: the offer's level and product, how long ago a sale was last shown, the player's last
// completed level and the dialog expected.
struct SaleCase {
    const char* name;
    int level;
    const char* product;
    std::int64_t shownAgoMs;
    int maxDone;
    const char* expect;  // "" for none
};

class SaleOfferTest : public StartUpOffersTest, public ::testing::WithParamInterface<SaleCase> {};

TEST_P(SaleOfferTest, ASaleIsOfferedHalfAnHourApartFromItsLevel) {
    const auto& c = GetParam();
    sale(c.level, c.product, c.shownAgoMs);
    // Kept to show that a sale which is held back does not restart its own waiting time.
    const double before = app().data->lastSaleShown();
    open(c.maxDone);
    frame();
    // A refused sale must leave no trace: no dialog, the old time of showing and no active
    // promotion.
    if (!*c.expect) {
        EXPECT_TRUE(map->dialogs.empty());
        EXPECT_EQ(app().data->lastSaleShown(), before);
        EXPECT_FALSE(app().isIAPPromoActive);
        return;
    }
    ASSERT_EQ(openKinds(), std::vector<std::string>{c.expect});
    // Opening the window notes the time, and from here the next half hour is counted.
    EXPECT_EQ(app().data->lastSaleShown(), double(clock->nowMs()));
    EXPECT_TRUE(app().isIAPPromoActive);
    // The window sells the offer.
    nlohmann::json sold;
    // At most one of the two casts fits the open dialog. If neither does, sold stays null and the
    // product check below fails without a crash.
    if (auto* push = dynamic_cast<project::dialog::pushSaleDialog::PushSaleDialog*>(
            map->dialogs[0].get()))
        sold = push->offer();
    if (auto* deal = dynamic_cast<project::dialog::AwesomeDealDialog*>(map->dialogs[0].get()))
        sold = deal->offer();
    EXPECT_EQ(sold["product"], c.product);
}

// The wait has to be exceeded: 30 minutes exactly is still too early, and 31 is enough. The level
// only has to be reached, so an offer for level 40 is refused at 39 and made at 40.
const SaleCase SALE_CASES[] = {
    {"level_40_at_39", 40, "gfl_starter", 60 * MINUTE, 39, ""},
    {"level_40_at_40", 40, "gfl_starter", 60 * MINUTE, 40, "PushSaleDialog"},
    {"shown_29_minutes_ago", 0, "gfl_starter", 29 * MINUTE, 39, ""},
    {"shown_30_minutes_ago", 0, "gfl_starter", 30 * MINUTE, 39, ""},
    {"shown_31_minutes_ago", 0, "gfl_starter", 31 * MINUTE, 39, "PushSaleDialog"},
    {"push_sale_pack", 0, "gfl_ultimate_sale", 60 * MINUTE, 3, "PushSaleDialog"},
    {"deal", 0, "gfl_bomb3_sale", 60 * MINUTE, 3, "AwesomeDealDialog"},
};
INSTANTIATE_TEST_SUITE_P(Sales, SaleOfferTest, ::testing::ValuesIn(SALE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// One row: the player's level, the boosters in the pot, which of its states were already seen, and
// the age of the last greeting by a full pot.
struct PotCase {
    const char* name;
    int maxDone;
    int total;
    bool seenEmpty, seenHalf, seenFull;
    std::int64_t fullAgoMs;  // -1: never
    bool expect;
};

class PotDecisionTest : public StartUpOffersTest, public ::testing::WithParamInterface<PotCase> {};

TEST_P(PotDecisionTest, ThePotGreetsEachStateOnceAndAFullPotEveryThreeHours) {
    const auto& c = GetParam();
    // Written before open(), as the map decides about the pot while it starts up.
    pot(c.total, c.seenEmpty, c.seenHalf, c.seenFull, c.fullAgoMs);
    open(c.maxDone);
    frame();
    EXPECT_EQ(openKinds() == std::vector<std::string>{"PotDialog"}, c.expect);
    if (!c.expect)
        return;
    // The state that greeted is marked seen; a full pot also notes when.
    if (c.total >= 35) {
        EXPECT_TRUE(PotManager::seenFullPot());
        EXPECT_EQ(PotManager::seenFullPotDate(), clock->nowMs());
    } else if (c.total >= 25) {
        EXPECT_TRUE(PotManager::seenHalfFullPot());
    } else {
        EXPECT_TRUE(PotManager::seenEmptyPot());
    }
    // The next entry at once greets with nothing.
    open(c.maxDone);
    frame();
    EXPECT_TRUE(map->dialogs.empty());
}

// The empty greeting covers 0 to 24, the half-full one 25 to 34, and 35 is full. A seen full pot
// greets again at exactly 180 minutes, not at 179; unlike the sale's wait, this limit itself is
// enough.
const PotCase POT_CASES[] = {
    {"below_level_10", 9, 0, false, false, false, -1, false},
    {"empty_not_seen", 10, 0, false, false, false, -1, true},
    {"empty_seen", 10, 24, true, false, false, -1, false},
    {"half_not_seen", 10, 25, true, false, false, -1, true},
    {"half_seen", 10, 34, true, true, false, -1, false},
    {"full_not_seen", 10, 35, true, true, false, -1, true},
    {"full_seen_2h59", 10, 35, true, true, true, 179 * MINUTE, false},
    {"full_seen_3h", 10, 35, true, true, true, 180 * MINUTE, true},
};
INSTANTIATE_TEST_SUITE_P(Pots, PotDecisionTest, ::testing::ValuesIn(POT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartUpOffersTest, RateUsOnlyAfterACompletedLevelAndWhenDue) {
    struct Case {
        bool afterComplete, due, expect;
    };
    // Each negative case lacks just one of the two conditions, so both are shown to be needed.
    for (const Case c :
         {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        // The manager simply answers what it is told here, which keeps its own rules out of this
        // test.
        rateUs->due = c.due;
        auto init = LevelPackInitData::create();
        if (c.afterComplete)
            init.setAfterComplete();
        open(30, init);
        frame();
        EXPECT_EQ(openKinds() == std::vector<std::string>{"RateUsDialog"}, c.expect)
            << c.afterComplete << c.due;
    }
}

TEST_F(StartUpOffersTest, AnOptionalUpdateIsNotQueuedOnTheMap) {
    // A newer version by itself opens nothing on the map. The number stays set for the second
    // half, so the forced flag alone makes the difference.
    project::util::MobileUtilsHelper::newVersionNum = 400;
    open(30);
    frame();
    EXPECT_TRUE(map->dialogs.empty());
    project::util::MobileUtilsHelper::isUpdateForced = true;
    open(30);
    frame();
    EXPECT_EQ(openKinds(), std::vector<std::string>{"UpdatesDialog"});
}

TEST_F(StartUpOffersTest, TheLeaguesDialogOrTheMainDialogsFetchAfterACompetitionPrize) {
    support::game::CompetitionWorld::measureServerTime(*http);
    // The cloud ranks the player first of its group.
    http->respondFirst(platform::net::Method::Post,
                       project::cloud::Parse::baseUrl() + "functions/competitionUpdate",
                       support::net::FakeHttpClient::ok(
                           R"({"result":[{"playerId":"me","collected":5,"league":1,"group":2,)"
                           R"("index":1}]})"));
    // Has to equal the playerId in the reply, or the player would not be found in the group.
    app().data->setPlayerId("me");
    int mainDialogs = 0;
    // Counts the calls in place of opening the dialog. The hook is static and refers to a local
    // variable, so it is cleared at the end of the test.
    Manager::openMainDialog = [&] { ++mainDialogs; };
    // The score of 5 and the first place agree with what the cloud replies, so the refresh brings
    // no change of rank.
    auto competition = support::game::CompetitionWorld::make(
        {.startLevel = 10, .joined = true, .welcomeShown = true, .grabbed = 5, .place = 1});
    // Shown once this session already.
    competition->needToShowLeadersBySession = false;
    project::screen::levelPack::LevelPackInitData init;
    init.afterCompetitionPrizeAchieved = true;
    open(30, init);
    frame();
    // The answer is delivered only by this poll; the frame before it lets the map send its
    // request.
    http->poll();
    EXPECT_EQ(openKinds(), std::vector<std::string>{"CompetitionLeaguesDialog"});
    EXPECT_EQ(mainDialogs, 0);
    ASSERT_TRUE(competition->lastStateOfLeaders()) << "the map's refresh sent the score";

    // With the leagues dialog marked as shown, the same entry after a prize asks for the main
    // dialog instead.
    competition->progressData()->leaguesDialogShown = true;
    open(30, init);
    frame();
    http->poll();
    EXPECT_EQ(mainDialogs, 1);
    // A queue left paused after the fetch would hold back whatever stands behind it.
    EXPECT_FALSE(map->dialogsQueue().isPaused());
    // Without a prize and with no leaders due, nothing opens by itself.
    open(30);
    frame();
    http->poll();
    EXPECT_EQ(mainDialogs, 1);
    EXPECT_TRUE(map->dialogs.empty());
    Manager::openMainDialog = nullptr;
}

TEST_F(StartUpOffersTest, TheGiftQuestDialogReopensATenthOfASecondAfterAGiftQuestLevel) {
    struct Case {
        int maxDone;
        bool expect;
    };
    auto giftQuest = std::make_shared<project::specialEvents::xmasGift::SantaQuestEventManager>();
    // The configuration is static, so its former value is kept and put back after the last round.
    const nlohmann::json kept = Main::SantaEventConfig;
    Main::SantaEventConfig = {
        {"availableFromLevel", 20}, {"levelsId", {301}}, {"freeGift", nlohmann::json::array()}};
    // The manager builds its event from the configuration, so this call has to follow the
    // assignment above.
    giftQuest->refreshEventDataFromConfig();
    ASSERT_TRUE(giftQuest->CurrentEvent());
    app().santaEventManager = giftQuest;
    // The event is configured from level 20, yet a player whose last completed level is 20 gets no
    // dialog; 21 is the first to get it.
    for (const Case c : {Case{21, true}, Case{20, false}}) {
        // Fresh data for each round, so the launch mark left or cleared by the round before plays
        // no part.
        app().data->santaQuestEventData =
            std::make_shared<project::specialEvents::xmasGift::data::SantaQuestSavableData>();
        app().data->santaQuestEventData->isSantaQuestLevelLaunched = true;
        open(c.maxDone);
        // Still within the tenth of a second, so even the player who will get the dialog must not
        // have it yet.
        frame(3);  // 0.05 s
        EXPECT_TRUE(map->dialogs.empty());
        // Together with the three frames this makes 0.15 s, past the delay.
        seconds(0.1);
        EXPECT_EQ(openKinds() == std::vector<std::string>{"SantaEventDialog"}, c.expect);
        // The mark is used up when the dialog opens, so it does not reopen on the next entry;
        // where nothing opened, the mark stays.
        EXPECT_EQ(app().data->santaQuestEventData->isSantaQuestLevelLaunched, !c.expect);
    }
    Main::SantaEventConfig = kept;
}

}  // namespace
}  // namespace startup_test
