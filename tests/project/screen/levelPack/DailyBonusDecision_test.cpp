// The level map's daily-bonus decision on a manual clock in chosen time zones: which day of the
// week is given, when nothing is given, the wait for the player's cloud data, the two cloud rows.
#include <gtest/gtest.h>

#include <cmath>

#include "project/config/Config.h"
#include "project/screen/levelPack/StartUpFixture.h"
#include "project/screen/levelPack/StartUpStandInDialog.h"
#include "support/game/CompetitionWorld.h"

namespace startup_test {

namespace {

using project::cloud::CloudManager;

// POSIX zone strings, where the sign counts hours west of Greenwich: CET-1 is one hour ahead of
// UTC and EST5 five hours behind. M3.5.0 means the last Sunday of March and M3.2.0 the second one.
// The rules are in the string itself, so the results don't depend on the machine's zone.
constexpr const char* UTC = "UTC0";
constexpr const char* CET = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr const char* NEW_YORK = "EST5EDT,M3.2.0,M11.1.0";

// One row of the table: when and where the last bonus was given, the present moment, the player's
// state, and what the map should decide.
struct BonusCase {
    const char* name;
    const char* zoneAtLast;  // the zone the last bonus was given in
    const char* zoneNow;
    int y, mo, d, h;     // now, local
    // 1 is yesterday, 0 today, and -1 tomorrow, which is how a clock that was set back looks.
    int lastDaysBefore;  // the last bonus day, in calendar days before today's date
    int lastIndex;
    // Level 7 is the lowest that gets a bonus in the table. With 6 the map neither gives one nor
    // waits for the cloud data.
    int maxDone;
    bool received;
    // 0: no bonus given; else today's day of the week.
    int expectIndex;
    bool expectWaiting;
};

// Yesterday's index goes up by one, so 3 gives 4, while 7 and the out-of-range 9 give 1. A gap
// also restarts at 1. The nights of the clock change show that calendar days count, not hours:
// from 25 October 00:00 to 26 October 23:00 is 48 hours, yet still "yesterday". After the zone
// change, New York's midnight of 9 June is 06:00 in the new zone, which matches no midnight there,
// so the week starts again.
const BonusCase CASES[] = {
    {"yesterday", UTC, UTC, 2026, 6, 10, 12, 1, 3, 20, true, 4, false},
    {"seven then one", UTC, UTC, 2026, 6, 10, 12, 1, 7, 20, true, 1, false},
    {"missed day", UTC, UTC, 2026, 6, 10, 12, 2, 4, 20, true, 1, false},
    {"today already", UTC, UTC, 2026, 6, 10, 23, 0, 4, 20, true, 0, false},
    {"clock set back", UTC, UTC, 2026, 6, 10, 12, -1, 4, 20, true, 0, false},
    {"level 7 is enough", UTC, UTC, 2026, 6, 10, 12, 1, 2, 7, true, 3, false},
    {"level 6: nothing, no wait", UTC, UTC, 2026, 6, 10, 12, 1, 2, 6, false, 0, false},
    {"no cloud data yet", UTC, UTC, 2026, 6, 10, 12, 1, 2, 20, false, 0, true},
    {"index out of the week", UTC, UTC, 2026, 6, 10, 12, 1, 9, 20, true, 1, false},
    {"month boundary", UTC, UTC, 2026, 3, 1, 10, 1, 5, 20, true, 6, false},
    {"year boundary", UTC, UTC, 2027, 1, 1, 9, 1, 6, 20, true, 7, false},
    {"spring night of 23 hours", CET, CET, 2026, 3, 30, 0, 1, 3, 20, true, 4, false},
    {"autumn night of 25 hours", CET, CET, 2026, 10, 26, 23, 1, 3, 20, true, 4, false},
    {"time zone changed", NEW_YORK, CET, 2026, 6, 10, 12, 1, 3, 20, true, 1, false},
};

class DailyBonusDecisionTest : public StartUpFixture,
                               public ::testing::WithParamInterface<BonusCase> {};

TEST_P(DailyBonusDecisionTest, GivesTheDayAfterYesterdaysOrStartsAgain) {
    const auto& c = GetParam();
    std::int64_t lastMs = 0;
    {
        // The inner scope ends this zone before the present one is set, so the old timestamp is a
        // midnight of the zone it was given in.
        ZoneGuard zone(c.zoneAtLast);
        // The day may drop to 0: 1 March less one day is passed as 0 March and has to come out as
        // 28 February.
        lastMs = localMs(c.y, c.mo, c.d - c.lastDaysBefore, 0);
    }
    ZoneGuard zone(c.zoneNow);
    // Clock, stored bonus and cloud flag are set before open(), because the map reads them on
    // entry.
    clock->setNowMs(localMs(c.y, c.mo, c.d, c.h));
    app().data->lastSmartDailyBonusTimestamp = double(lastMs);
    app().data->smartDailyBonusIndex = c.lastIndex;
    app().cloudManager->wasPlayerDataReceivedAtLeastOnce = c.received;

    open(c.maxDone);
    frame();

    const auto today = CloudManager::localDayOf(clock->nowMs());
    // The month goes straight from one CloudManager function to the other. Both count it from 0,
    // unlike localMs() in these tests, which counts from 1.
    const double todayMs =
        double(CloudManager::localMidnightMs(today.year, today.month, today.day));
    EXPECT_EQ(map->isWaitingForPlayerData(), c.expectWaiting);
    // A refusal must leave no trace: the index and timestamp keep their old values and no row is
    // posted.
    if (c.expectIndex == 0) {
        EXPECT_TRUE(map->dialogs.empty());
        EXPECT_EQ(app().data->smartDailyBonusIndex, c.lastIndex);
        EXPECT_EQ(app().data->lastSmartDailyBonusTimestamp, double(lastMs));
        EXPECT_TRUE(sentTo(platform::net::Method::Post, "FreeBonus").empty());
        return;
    }
    ASSERT_EQ(openKinds(), std::vector<std::string>{"SmartDailyBonusDialog"});
    EXPECT_EQ(app().data->smartDailyBonusIndex, c.expectIndex);
    // The day's midnight is stored, not the moment of giving: a bonus at 12:00 is saved as 00:00,
    // the form in which the table sets up earlier bonuses.
    EXPECT_EQ(app().data->lastSmartDailyBonusTimestamp, todayMs);
    const auto* dialog = dynamic_cast<project::dialog::smartDailyBonus::SmartDailyBonusDialog*>(
        map->dialogs.front().get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->todayIndex(), c.expectIndex);
}

INSTANTIATE_TEST_SUITE_P(Days, DailyBonusDecisionTest, ::testing::ValuesIn(CASES),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "level 6: nothing, no wait" becomes "level_6__nothing__no_wait".
                             // Case names must remain distinct after this replacement.
                             std::string n = info.param.name;
                             // The cast below matters because std::isalnum is undefined for
                             // negative char values.
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

class DailyBonusTest : public StartUpFixture {};

TEST_F(DailyBonusTest, APlayerWhoseRowHadNoBonusGetsDayOneOnTheFirstDay) {
    ZoneGuard zone(UTC);
    // What the cloud merge stores for a row without the two fields.
    app().data->lastSmartDailyBonusTimestamp = double(CloudManager::localMidnightMs(2000, 0, 1));
    // The index alone would lead to day 2. The date in 2000 makes it a missed day, so the week
    // starts at 1.
    app().data->smartDailyBonusIndex = 1;
    app().cloudManager->wasPlayerDataReceivedAtLeastOnce = true;
    open(30);
    frame();
    EXPECT_EQ(openKinds(), std::vector<std::string>{"SmartDailyBonusDialog"});
    EXPECT_EQ(app().data->smartDailyBonusIndex, 1);
}

TEST_F(DailyBonusTest, ASecondEntryTheSameDayQueuesNoSecondBonus) {
    ZoneGuard zone(UTC);
    // One day in milliseconds. UTC has no clock changes, so this always lands on the calendar day
    // before.
    bonusGiven(clock->nowMs() - 86400000, 2);
    open(30);
    frame();
    ASSERT_EQ(openKinds(), std::vector<std::string>{"SmartDailyBonusDialog"});
    // One hour later must still be the same day, so the fixture's clock has to start before 23:00
    // UTC.
    clock->advanceMs(3600000);
    open(30);
    frame();
    EXPECT_TRUE(map->dialogs.empty());
    EXPECT_EQ(app().data->smartDailyBonusIndex, 3);
    // The index went from 2 to 3 on the first visit, and the second adds neither a step nor a row.
    EXPECT_EQ(sentTo(platform::net::Method::Post, "FreeBonus").size(), 1u);
}

TEST_F(DailyBonusTest, DataArrivingWhileTheMapShowsGivesTheBonusThenAndOnlyOnce) {
    ZoneGuard zone(UTC);
    bonusGiven(clock->nowMs() - 86400000, 5, false);
    open(30);
    frame();
    EXPECT_TRUE(map->dialogs.empty());
    ASSERT_TRUE(map->isWaitingForPlayerData());
    auto& cloud = *app().cloudManager;
    // Set before the event goes out, so that a listener already sees the data as received.
    cloud.wasPlayerDataReceivedAtLeastOnce = true;
    cloud.ePlayerDataReceivedEvent->dispatch();
    frame();
    EXPECT_FALSE(map->isWaitingForPlayerData());
    EXPECT_EQ(openKinds(), std::vector<std::string>{"SmartDailyBonusDialog"});
    EXPECT_EQ(app().data->smartDailyBonusIndex, 6);
    // A later merge finds today's bonus given (and the map no longer listens).
    cloud.ePlayerDataReceivedEvent->dispatch();
    frame();
    EXPECT_EQ(map->dialogs.size(), 1u);
    EXPECT_EQ(app().data->smartDailyBonusIndex, 6);
}

TEST_F(DailyBonusTest, DataArrivingBehindOtherDialogsJoinsTheEndOfTheQueue) {
    ZoneGuard zone(UTC);
    bonusGiven(clock->nowMs() - 86400000, 1, false);
    rateUs->due = true;
    open(30, project::screen::levelPack::LevelPackInitData::create().setAfterComplete());
    frame();
    ASSERT_EQ(openKinds(), std::vector<std::string>{"RateUsDialog"});
    app().cloudManager->wasPlayerDataReceivedAtLeastOnce = true;
    app().cloudManager->ePlayerDataReceivedEvent->dispatch();
    // The late bonus doesn't open over the dialog on show. It waits behind it, and openOrder()
    // lists it last.
    EXPECT_EQ(openKinds(), std::vector<std::string>{"RateUsDialog"});
    EXPECT_EQ(openOrder(), (std::vector<std::string>{"RateUsDialog", "SmartDailyBonusDialog"}));
}

TEST_F(DailyBonusTest, ACompetitionDialogOpenWhenTheDataArrivesHoldsTheBonusForThisVisit) {
    ZoneGuard zone(UTC);
    bonusGiven(clock->nowMs() - 86400000, 1, false);
    open(30);
    frame();
    auto prize =
        project::screen::levelPack::StartUpDialogs::current().make(Kind::CompetitionPrize, nullptr);
    map->addDialog(prize);
    app().cloudManager->wasPlayerDataReceivedAtLeastOnce = true;
    app().cloudManager->ePlayerDataReceivedEvent->dispatch();
    // The wait ends even though no bonus was given, so closing the prize and sending the event
    // again changes nothing, and the index stays at 1.
    EXPECT_FALSE(map->isWaitingForPlayerData());
    EXPECT_EQ(app().data->smartDailyBonusIndex, 1);
    closeNewest();
    app().cloudManager->ePlayerDataReceivedEvent->dispatch();
    frame();
    EXPECT_TRUE(map->dialogs.empty());
    EXPECT_TRUE(sentTo(platform::net::Method::Post, "FreeBonus").empty());
}

TEST_F(DailyBonusTest, APausedQueueAtEntryGivesNoBonusThisVisit) {
    ZoneGuard zone(UTC);
    bonusGiven(clock->nowMs() - 86400000, 1);
    // The leaderboard request stays unanswered until the test fails it.
    support::game::CompetitionWorld::measureServerTime(*http);
    app().data->setPlayerId("me");
    support::game::CompetitionWorld::make({.startLevel = 10,
                                           .joined = true,
                                           .welcomeShown = true,
                                           .leaguesShown = true,
                                           .grabbed = 3});
    http->poll();
    // Dropped only after poll() has delivered the first answers. From here on a request stays open
    // until the test completes it.
    http->clearRules();
    clock->advanceMs(31000);  // the last score answer is old enough for a new request
    open(30);
    frame();
    EXPECT_TRUE(map->dialogsQueue().isPaused());
    EXPECT_TRUE(map->dialogs.empty());
    EXPECT_EQ(app().data->smartDailyBonusIndex, 1);
    // The ids are taken as a list of their own first, since completing requests changes what is
    // waiting.
    const auto waiting = http->waiting();
    ASSERT_FALSE(waiting.empty());
    for (auto id : waiting)  // the leaderboard request failed
        http->complete(id, support::net::FakeHttpClient::ioError());
    http->poll();
    frame();
    // The failed request lets the queue run again, but the bonus passed over at entry isn't made
    // up for.
    EXPECT_FALSE(map->dialogsQueue().isPaused());
    EXPECT_TRUE(map->dialogs.empty());
}

TEST_F(DailyBonusTest, TheCloudRowsCarryTodayAndTheIndex) {
    ZoneGuard zone(CET);
    clock->setNowMs(localMs(2026, 1, 1, 8));
    bonusGiven(localMs(2025, 12, 31, 9), 6);
    app().data->setPlayerId("pl4y3r");
    open(30);
    frame();
    const auto updates = sentTo(platform::net::Method::Put, "Player");
    ASSERT_FALSE(updates.empty());
    // The last update is the one checked, as entering the map may send more than one.
    const auto& update = updates.back();
    // The month counts from 0, so 1 January has month 0.
    EXPECT_EQ(update["SmartDailyBonusDate"],
              (nlohmann::json{{"fullYear", 2026}, {"month", 0}, {"date", 1}}));
    EXPECT_EQ(update["SmartDailyBonusIndex"], 7);
    const auto rows = sentTo(platform::net::Method::Post, "FreeBonus");
    ASSERT_EQ(rows.size(), 1u);
    // The product ends in the day's index: 6 goes to 7 and gives SDB7. The whole object is
    // compared, so an extra field in the row would fail too.
    EXPECT_EQ(
        rows[0],
        (nlohmann::json{
            {"type", "SmDaBo"},
            {"product", "SDB7"},
            {"version", project::config::Config::VERSION},
            {"playerId", {{"__type", "Pointer"}, {"objectId", "pl4y3r"}, {"className", "Player"}}},
        }));
}

TEST_F(DailyBonusTest, WithoutAPlayerTheFreeBonusRowHasNoPointer) {
    ZoneGuard zone(UTC);
    // Two days back is a missed day, so index 6 restarts at 1 and the product is SDB1.
    bonusGiven(clock->nowMs() - 2 * 86400000, 6);
    open(30);
    frame();
    const auto rows = sentTo(platform::net::Method::Post, "FreeBonus");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["product"], "SDB1");
    EXPECT_FALSE(rows[0].contains("playerId"));
    // No cloud player: no player update either.
    EXPECT_TRUE(sentTo(platform::net::Method::Put, "Player").empty());
}

TEST_F(DailyBonusTest, LeavingTheMapWhileWaitingStopsTheWait) {
    ZoneGuard zone(UTC);
    bonusGiven(clock->nowMs() - 86400000, 1, false);
    open(30);
    auto first = map;
    // No frame has run yet: the wait begins inside open().
    ASSERT_TRUE(first->isWaitingForPlayerData());
    // Destroying the map must also end its listening, or the event below would give a bonus to a
    // screen that is gone.
    first->destroy();
    EXPECT_FALSE(first->isWaitingForPlayerData());
    app().cloudManager->wasPlayerDataReceivedAtLeastOnce = true;
    app().cloudManager->ePlayerDataReceivedEvent->dispatch();
    EXPECT_EQ(app().data->smartDailyBonusIndex, 1);
    EXPECT_TRUE(sentTo(platform::net::Method::Post, "FreeBonus").empty());
}

}  // namespace
}  // namespace startup_test
