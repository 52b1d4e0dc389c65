// The competition's configuration records: the settings, the iteration rows and their
// validation, the gift parser and the place bands, the leaderboard rows' order, the saved
// progress, and the level multiplier.
#include <gtest/gtest.h>

#include "project/data/AppDataFixture.h"
#include "project/dialog/bonusAnimator/BonusAnimator.h"
#include "project/location/GameLocation.h"
#include "project/specialEvents/competition/config/CommonGiftParser.h"
#include "project/specialEvents/competition/config/CompetitionConfigValidator.h"
#include "project/specialEvents/competition/config/CompetitionEventConfig.h"
#include "project/specialEvents/competition/config/CompetitionIterationConfig.h"
#include "project/specialEvents/competition/config/CompetitionLeagueRewardConfig.h"
#include "project/specialEvents/competition/config/CompetitionSettings.h"
#include "project/specialEvents/competition/data/CompetitionPlayerData.h"
#include "project/specialEvents/competition/data/CompetitionProgressData.h"
#include "project/specialEvents/competition/data/CompetitionSaveData.h"
#include "support/game/CompetitionWorld.h"

namespace {

using nlohmann::json;
using namespace project::specialEvents::competition;
using config::CompetitionIterationConfig;
using config::CompetitionLeagueRewardConfig;
using support::game::CompetitionWorld;

// One hour in milliseconds, the unit of the instants in these tests.
constexpr std::int64_t HOUR = 3600000;
constexpr std::int64_t T0 = 1'800'000'000'000;  // a day in 2027

// The event counts as enabled only when three things hold together: the flag is set, maxDoneLevel
// is present and the list has at least one league. A missing part turns it off without losing the
// leagues that were read.
TEST(CompetitionEventConfig, OnOnlyWithAStartLevelAndALeague) {
    struct Case {
        const char* name;
        json object;
        bool enabled;
        std::size_t leagues;
    };
    // Only two keys are given, so the other league fields show what a missing key turns into.
    const json league = {{"league", 2}, {"groupMaxCount", 30}};
    const Case cases[] = {
        {"complete", {{"enabled", true}, {"maxDoneLevel", 12}, {"leagues", {league}}}, true, 1},
        {"no maxDoneLevel", {{"enabled", true}, {"leagues", {league}}}, false, 1},
        {"empty leagues",
         {{"enabled", true}, {"maxDoneLevel", 12}, {"leagues", json::array()}},
         false,
         0},
        {"no leagues", {{"enabled", true}, {"maxDoneLevel", 12}}, false, 0},
        {"not enabled", {{"maxDoneLevel", 12}, {"leagues", {league}}}, false, 1},
        {"leagues not a list", {{"enabled", true}, {"maxDoneLevel", 1}, {"leagues", 3}}, false, 0},
        {"null", nullptr, false, 0},
    };
    for (const auto& c : cases) {
        const auto s = config::CompetitionEventConfig::fromObject(c.object);
        EXPECT_EQ(s.enabled, c.enabled) << c.name;
        // Must stop the test on a mismatch, because the first league is read right after it.
        ASSERT_EQ(s.leagues.size(), c.leagues) << c.name;
        if (c.leagues) {
            EXPECT_EQ(s.leagues[0].league, 2);
            EXPECT_EQ(s.leagues[0].groupMaxCount, 30);
            EXPECT_EQ(s.leagues[0].upgradePlace, 0) << "a missing key reads as 0";
        }
        // The saved copy reads back the same.
        const auto back = config::CompetitionEventConfig::fromObject(s.toObject());
        // The saved form has to give the same enabled state again, including for the rows that
        // were switched off by a missing part.
        EXPECT_EQ(back.enabled, s.enabled) << c.name;
        EXPECT_EQ(back.maxDoneLevel, s.maxDoneLevel) << c.name;
        EXPECT_EQ(back.leagues.size(), s.leagues.size()) << c.name;
    }
}

// Starts from one good row and spoils a single key for each case, so a refusal can be traced to
// that key.
TEST(CompetitionIterationConfig, RowRulesInTheirOrder) {
    const json good = CompetitionWorld::row(3, T0, T0 + HOUR);
    struct Case {
        const char* name;
        const char* key;
        json value;  // discarded: the key goes
        bool valid;
    };
    // The ids and versions must be real whole numbers: text, fractions and null are refused, and
    // an id may be 0 but not negative. For the dates the check only asks that the key is there, so
    // "soon" passes here. Such a row gets no start when it is read, and so it never runs.
    const Case cases[] = {
        {"as given", nullptr, nullptr, true},
        {"eventId as text", "eventId", "3", false},
        {"eventId negative", "eventId", -1, false},
        {"eventId with a fraction", "eventId", 3.5, false},
        {"eventId 0", "eventId", 0, true},
        {"no iosMinVersion", "iosMinVersion", json(json::value_t::discarded), false},
        {"null androidMinVersion", "androidMinVersion", nullptr, false},
        {"elementType as text", "elementType", "1", false},
        {"no startAt", "startAt", json(json::value_t::discarded), false},
        {"no endAt", "endAt", json(json::value_t::discarded), false},
        {"startAt that does not parse", "startAt", "soon", true},
        {"empty reward", "reward", json::array(), false},
        {"reward entry without leagueId", "reward", json::array({{{"giftData", {{{"bomb1", 1}}}}}}),
         false},
        {"reward entry with empty giftData", "reward",
         json::array({{{"leagueId", 1}, {"giftData", json::array()}}}), false},
    };
    for (const auto& c : cases) {
        json row = good;
        if (c.key) {
            // Null is itself one of the tested values, so the discarded state marks the cases in
            // which the key has to be removed.
            if (c.value.is_discarded())
                row.erase(c.key);
            else
                row[c.key] = c.value;
        }
        EXPECT_EQ(CompetitionIterationConfig::isObjectValidAsConfig(row), c.valid) << c.name;
    }
    EXPECT_FALSE(CompetitionIterationConfig::isObjectValidAsConfig(nullptr));
    EXPECT_FALSE(CompetitionIterationConfig::isObjectValidAsConfig(json::array()));
}

TEST(CompetitionIterationConfig, ReadsCloudRowsAndSavedCopies) {
    json cloudRow = CompetitionWorld::row(9, T0, T0 + HOUR, 4);
    // The cloud can send a date as a typed object. Only startAt is changed to that form and endAt
    // stays a text, so one row covers both ways of reading.
    cloudRow["startAt"] = {{"__type", "Date"}, {"iso", CompetitionIterationConfig::isoText(T0)}};
    const auto it = CompetitionIterationConfig::fromObject(cloudRow);
    EXPECT_EQ(it.eventId, 9);
    EXPECT_EQ(it.elementType, 4);
    EXPECT_EQ(it.startAt, T0) << "a date value";
    EXPECT_EQ(it.endAt, T0 + HOUR) << "a text";
    ASSERT_EQ(it.rewardConfig.size(), 1u);
    EXPECT_TRUE(it.isEmpty);
    EXPECT_TRUE(it.isOffline);

    auto saved = it;
    // A freshly read row has isEmpty true. Turning it to false shows that the saved copy really
    // carries the flag and does not fall back to the default.
    saved.isEmpty = false;
    // The saved copy writes its instants as UTC text with milliseconds and puts the rewards under
    // rewardConfig, while a cloud row has them under reward. fromObject has to understand both.
    const json copy = saved.toObject();
    EXPECT_EQ(copy["startAt"], "2027-01-15T08:00:00.000Z");
    const auto back = CompetitionIterationConfig::fromObject(copy);
    EXPECT_EQ(back.startAt, T0);
    EXPECT_EQ(back.endAt, T0 + HOUR);
    EXPECT_FALSE(back.isEmpty);
    ASSERT_EQ(back.rewardConfig.size(), 1u) << "a saved copy keeps its rewards under rewardConfig";
    EXPECT_EQ(back.rewardConfig[0].giftWithPlace.size(), 4u);

    // Null gives a usable object with default values: id -1, the default end and no start. Without
    // a start runsAt is false.
    const auto none = CompetitionIterationConfig::fromObject(nullptr);
    EXPECT_EQ(none.eventId, -1);
    EXPECT_EQ(none.endAt, CompetitionIterationConfig::DEFAULT_END_AT);
    EXPECT_FALSE(none.startAt);
    EXPECT_FALSE(none.runsAt(0));

    auto bad = CompetitionIterationConfig::fromObject(
        {{"startAt", "not a date"}, {"endAt", CompetitionIterationConfig::isoText(T0)}});
    EXPECT_FALSE(bad.startAt);
    // T0 - 1 lies before the end, so only the missing start can make the answer false.
    EXPECT_FALSE(bad.runsAt(T0 - 1)) << "an instant that does not parse is never current";
}

// Rows that are invalid or meant for a newer build are dropped first and cannot harm the others. A
// conflict among the remaining rows refuses the whole list.
TEST(CompetitionConfigValidator, TheWholeListGoesOnARepeatedIdOrTouchingWindows) {
    using config::CompetitionConfigValidator;
    const auto row = [](int id, std::int64_t start, std::int64_t end) {
        return CompetitionWorld::row(id, start, end);
    };
    // This window, hours 10 to 11, lies inside the 9 to 12 window of the row it is listed with. If
    // the newer build's row were counted, the overlap would refuse the list.
    json newer = row(5, T0 + 10 * HOUR, T0 + 11 * HOUR);
    newer["androidMinVersion"] = 375;  // for a later build
    json textId = row(6, T0 + 20 * HOUR, T0 + 21 * HOUR);
    textId["eventId"] = "6";
    struct Case {
        const char* name;
        json rows;
        // An empty vector and no value differ: an empty list is a valid configuration without
        // iterations, while no value means that the list was refused.
        std::optional<std::vector<int>> ids;  // the kept iterations; none: refused
    };
    // A window that starts at the very instant another ends already counts as a conflict, so two
    // windows need a gap between them. A repeated id is refused however far apart the windows are.
    const Case cases[] = {
        {"two apart",
         {row(1, T0, T0 + HOUR), row(2, T0 + 2 * HOUR, T0 + 3 * HOUR)},
         std::vector<int>{1, 2}},
        {"10 to 12 and 12 to 14",
         {row(1, T0, T0 + 2 * HOUR), row(2, T0 + 2 * HOUR, T0 + 4 * HOUR)},
         std::nullopt},
        {"one inside the other",
         {row(1, T0, T0 + 5 * HOUR), row(2, T0 + HOUR, T0 + 2 * HOUR)},
         std::nullopt},
        {"same id far apart",
         {row(1, T0, T0 + HOUR), row(1, T0 + 50 * HOUR, T0 + 51 * HOUR)},
         std::nullopt},
        {"a newer build's row does not count",
         {row(1, T0 + 9 * HOUR, T0 + 12 * HOUR), newer, row(2, T0, T0 + HOUR)},
         std::vector<int>{1, 2}},
        {"invalid rows between good ones are skipped",
         {row(1, T0, T0 + HOUR), textId, nullptr, row(2, T0 + 2 * HOUR, T0 + 3 * HOUR)},
         std::vector<int>{1, 2}},
        {"empty", json::array(), std::vector<int>{}},
        {"not a list", {{"results", 1}}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = CompetitionConfigValidator::getValidConfigList(c.rows);
        ASSERT_EQ(got.has_value(), c.ids.has_value()) << c.name;
        if (!got)
            continue;
        std::vector<int> ids;
        for (const auto& it : *got)
            ids.push_back(it.eventId);
        // The ids come in the order of the given rows, not by start time: in the newer build case
        // iteration 2 starts first but is still listed second.
        EXPECT_EQ(ids, *c.ids) << c.name;
    }
    EXPECT_FALSE(CompetitionConfigValidator::getValidConfigList(nullptr));
}

TEST(CommonGiftParser, BoostersInTheFixedOrderAtTheLayoutOfTheirCount) {
    using project::dialog::bonusAnimator::BonusAnimator;
    // The expected pairs are in output order: the three bombs, then hammer, then time.
    struct Case {
        json gift;
        std::vector<std::pair<std::string, int>> expect;
    };
    // Counts of zero or below and unknown names are left out, and a gift that is not an object
    // gives an empty list.
    const Case cases[] = {
        {{{"hammer", 2}, {"bomb1", 0}, {"time", 1}}, {{"hammer", 2}, {"time", 1}}},
        {{{"time", 1}, {"bomb3", 4}, {"bomb2", 1}, {"bomb1", 2}, {"hammer", 1}},
         {{"bomb1", 2}, {"bomb2", 1}, {"bomb3", 4}, {"hammer", 1}, {"time", 1}}},
        {{{"bomb1", -3}, {"mitten", 5}}, {}},
        {json::array({1, 2}), {}},
        {nullptr, {}},
    };
    for (const auto& c : cases) {
        const auto gifts = config::CommonGiftParser::parseGiftFromConfig(c.gift);
        ASSERT_EQ(gifts.size(), c.expect.size()) << c.gift;
        for (std::size_t i = 0; i < gifts.size(); ++i) {
            EXPECT_EQ(gifts[i].bonusName, c.expect[i].first);
            EXPECT_EQ(gifts[i].count, c.expect[i].second);
            // The layout is chosen by the number of gifts and the slot by the position in the
            // list: two gifts use row 1 of the table, slots 0 and 1. With no gifts the loop does
            // not run, so the index size() - 1 is never formed from zero.
            const auto& slot = BonusAnimator::REWARD_ELEMENTS_POSITIONS[gifts.size() - 1][i];
            EXPECT_EQ(gifts[i].startPosX, slot.x);
            EXPECT_EQ(gifts[i].startPosY, slot.y);
        }
    }
}

// Places 1, 2 and 3 each have a band of their own, 4 to 10 share band 3, and a place outside 1 to
// 10 gives -1.
TEST(CompetitionLeagueRewardConfig, PlaceBandsAndPrizes) {
    struct Case {
        int place, band;
    };
    for (const auto c : {Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{4, 3}, Case{7, 3}, Case{10, 3},
                         Case{11, -1}, Case{0, -1}, Case{-1, -1}})
        EXPECT_EQ(CompetitionLeagueRewardConfig::getIndexByPlace(c.place), c.band) << c.place;

    // A reward for league 2 with three entries, so the bands 0 to 2 have a prize and band 3 has
    // none.
    const auto three = CompetitionLeagueRewardConfig::fromObject(CompetitionWorld::reward(2, 3));
    EXPECT_EQ(three.leagueId, 2);
    ASSERT_EQ(three.giftWithPlace.size(), 3u);
    const auto first = CompetitionLeagueRewardConfig::getPrizeByPlace(1, three.giftWithPlace);
    // The result can be empty, so this has to stop the test before the prize is read.
    ASSERT_TRUE(first);
    EXPECT_EQ(first->front().bonusName, "hammer");
    EXPECT_EQ(first->front().count, 4);
    EXPECT_EQ(CompetitionLeagueRewardConfig::getPrizeByPlace(3, three.giftWithPlace)->front().count,
              2);
    // Place 5 falls in band 3, but the last entry has index 2. The lookup must return nothing and
    // not read past the list.
    EXPECT_FALSE(CompetitionLeagueRewardConfig::getPrizeByPlace(5, three.giftWithPlace))
        << "three entries give nothing to places 4 to 10";
    EXPECT_FALSE(CompetitionLeagueRewardConfig::getPrizeByPlace(11, three.giftWithPlace));
    EXPECT_EQ(CompetitionLeagueRewardConfig::fromObject(nullptr).leagueId, -1);
}

TEST(CompetitionPlayerData, RowsReadRankAndNumber) {
    using data::CompetitionPlayerData;
    // Builds a row as the cloud sends it. A null iso leaves updatedAt out, which gives the sorting
    // cases a row without a date.
    const auto row = [](const char* id, int collected, const char* iso) {
        json r = {{"playerId", id},
                  {"playerName", std::string("n-") + id},
                  {"collected", collected},
                  {"league", 2},
                  {"group", 4},
                  {"index", 9}};
        if (iso)
            r["updatedAt"] = {{"__type", "Date"}, {"iso", iso}};
        return CompetitionPlayerData::fromObject(r);
    };
    auto a = row("a", 50, "2026-12-01T18:30:00.000Z");
    EXPECT_EQ(a->score, 50);
    EXPECT_EQ(a->name, "n-a");
    // The place is not read from the row. It stays at -1 until the sorted list is numbered.
    EXPECT_EQ(a->place, -1);
    EXPECT_EQ(a->league, 2);
    EXPECT_TRUE(a->dateOfScore);
    // A date that does not parse only leaves the row without one. The rest of the row is still
    // read.
    EXPECT_FALSE(row("x", 1, "yesterday")->dateOfScore);

    struct Case {
        const char* name;
        std::vector<std::shared_ptr<CompetitionPlayerData>> rows;
        int youAt;  // which row is the player's; -1 none
        std::vector<std::string> order;
    };
    // Score decides first. Among equal scores the player's own row leads, then the later date. The
    // date only counts when both rows have one, so in the last case the undated row keeps its
    // position ahead of the dated one.
    const Case cases[] = {
        {"higher score first",
         {row("a", 10, nullptr), row("b", 30, nullptr), row("c", 20, nullptr)},
         -1,
         {"b", "c", "a"}},
        {"equal scores: the later date first",
         {row("a", 10, "2026-12-01T10:00:00.000Z"), row("b", 10, "2026-12-01T11:00:00.000Z")},
         -1,
         {"b", "a"}},
        {"equal scores: the player first, even when earlier",
         {row("a", 10, "2026-12-01T12:00:00.000Z"), row("b", 10, "2026-12-01T09:00:00.000Z")},
         1,
         {"b", "a"}},
        {"equal scores without dates keep their order",
         {row("a", 10, nullptr), row("b", 10, "2026-12-01T11:00:00.000Z")},
         -1,
         {"a", "b"}},
    };
    // Taken by copy because the cases are const while sorting rearranges the list.
    for (auto c : cases) {
        if (c.youAt >= 0)
            c.rows[std::size_t(c.youAt)]->isYou = true;
        CompetitionPlayerData::sortRows(c.rows);
        // Numbering goes by position alone, so it has to follow the sort.
        CompetitionPlayerData::setPlacesByArrayPosition(c.rows);
        std::vector<std::string> order;
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            order.push_back(c.rows[i]->playerId);
            EXPECT_EQ(c.rows[i]->place, int(i + 1));
        }
        EXPECT_EQ(order, c.order) << c.name;
    }
    // An unknown league id is an error for the caller, not an empty name.
    EXPECT_THROW(CompetitionPlayerData::getLeagueLocalizedNameByID(7), std::invalid_argument);
}

// A long name from the cloud is cut between letters: the row's name stays writable text.
TEST(CompetitionPlayerData, ALongNameIsCutBetweenLetters) {
    using data::CompetitionPlayerData;
    // The single "a" shifts the two-byte letters so that one of them lies across byte 256. With
    // 127 letters the text has 1 + 254 = 255 bytes, and one more would make 257. The kept name is
    // therefore 255 bytes long, one below the limit, and not cut inside a letter.
    std::string accented = "a", accentedCut = "a";
    for (int i = 0; i < 200; ++i)
        accented += "\u00EB";
    for (int i = 0; i < 127; ++i)  // 1 + 127 x 2 bytes: the next letter would pass 256
        accentedCut += "\u00EB";
    struct Case {
        const char* name;
        std::string sent;
        std::string kept;
    };
    const Case cases[] = {
        {"short", "Anna", "Anna"},
        {"long plain", std::string(300, 'k'), std::string(256, 'k')},
        {"long, a letter across the cut", accented, accentedCut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto row = CompetitionPlayerData::fromObject(
            json{{"playerId", "p1"}, {"playerName", c.sent}, {"collected", 3}});
        // The name is held in two fields, and both must have the shortened text.
        EXPECT_EQ(row->playerName, c.kept);
        EXPECT_EQ(row->name, c.kept);
        // dump() throws on text that is not valid UTF-8, so a name cut in the middle of a letter
        // would fail here.
        EXPECT_NO_THROW((void)json(row->name).dump());
    }
}

// The player's row is first put where the player last saw it, while its place field already holds
// the new rank.
TEST(CompetitionPlayerData, TheClimbingPlayerStandsAtTheShownPlaceFirst) {
    using data::CompetitionPlayerData;
    struct Case {
        const char* name;
        int youPlace, shown, youAt;  // youAt: position after the move (0-based)
    };
    // A shown place of 7 means index 6. With 0 or -1 nothing was shown before, so the row stays at
    // its real index, 2 for place 3. A shown place of 40 is limited to the last of the ten rows,
    // index 9.
    const Case cases[] = {
        {"climbed from 7 to 3", 3, 7, 6},    {"fell from 3 to 7", 7, 3, 6},
        {"nothing shown yet (0)", 3, 0, 2},  {"nothing shown yet (-1)", 3, -1, 2},
        {"shown beyond the list", 3, 40, 9},
    };
    for (const auto& c : cases) {
        CompetitionPlayerData::Rows rows;
        for (int i = 0; i < 10; ++i) {
            auto r = std::make_shared<CompetitionPlayerData>();
            r->score = 100 - i;
            // Places count from 1 and the index from 0.
            r->isYou = i + 1 == c.youPlace;
            rows.push_back(r);
        }
        // The places are given before the move. Numbering afterwards would overwrite the player's
        // real place with the shown one.
        CompetitionPlayerData::setPlacesByArrayPosition(rows);
        CompetitionPlayerData::changeYouRowToPrevious(rows, c.shown);
        ASSERT_TRUE(rows[std::size_t(c.youAt)]->isYou) << c.name;
        EXPECT_EQ(rows[std::size_t(c.youAt)]->place, c.youPlace) << c.name << ": keeps its place";
    }
}

TEST(CompetitionProgressData, TheResetKeepsTheLeagueAndTheFirstLevel) {
    // The fields are filled with values that a reset or a lost key would visibly change.
    data::CompetitionProgressData p;
    p.currentLeague = 4;
    p.currentIterationId = 12;
    p.grabbedCount = 300;
    p.group = 3;
    p.iterationActivated = p.iterationInFinalizationProcess = true;
    p.currentPlace = 2;
    p.previousPlace = 5;
    p.currentPlaceShown = 5;
    p.multiplierDialogShown = p.leaguesDialogShown = p.wasWelcomeDialogShown = true;
    p.wasWelcomeDialogLogged = true;
    p.levelEventStarted = 31;
    p.elementId = 2;
    p.prizeTaken = true;
    p.playedLevelData = {{3, 0, 2}};
    const auto back = data::CompetitionProgressData::fromObject(p.toObject());
    // Compares the two saved forms, which covers the keys that toObject writes.
    EXPECT_EQ(back->toObject(), p.toObject()) << "the saved form reads back whole";

    p.resetCurrentEventIteration();
    const data::CompetitionProgressData fresh;
    // The expectation starts from a fresh object and puts back four values, so every other saved
    // key must return to its default. The welcome dialog has two flags that behave differently:
    // the shown one is cleared and the logged one stays.
    json expect = fresh.toObject();
    expect["currentLeague"] = 4;
    expect["currentPlaceShown"] = 5;
    expect["wasWelcomeDialogLogged"] = true;
    expect["levelEventStarted"] = 31;
    EXPECT_EQ(p.toObject(), expect);

    // Saved data of the wrong kind is tolerated: the text "3" is read as the number 3, a list that
    // is not a list becomes empty and an unknown key is ignored.
    const auto odd = data::CompetitionProgressData::fromObject(
        {{"currentLeague", "3"}, {"playedLevelData", 5}, {"unknown", 1}});
    EXPECT_EQ(odd->currentLeague, 3);
    EXPECT_TRUE(odd->playedLevelData.empty());
}

// ---- the level multiplier ------------------------------------------------------------------
class CompetitionMultiplierTest : public support::appdata::AppDataFixture {};

TEST_F(CompetitionMultiplierTest, FiftyOnTheFirstTryFourteenAfterOneForAWonLevel) {
    using config::CompetitionSettings;
    auto data = start();
    // The number of tries includes an attempt that is in play, so the same count can mean
    // different things depending on playing and defeated.
    struct Case {
        const char* name;
        int level, tries;
        bool playing, defeated;
        int multiplier;
    };
    // The last won level is 20 in each case, so 21 is the next one. One try gives 50 while that
    // first attempt is still running, but 14 once it is lost or the player is back on the map. A
    // won level gives 1, and a level beyond the next gives 50 whatever the count of tries.
    const Case cases[] = {
        {"a won level", 15, 0, false, false, 1},
        {"the last won level", 20, 3, false, false, 1},
        {"next level, never tried", 21, 0, false, false, 50},
        {"next level, first attempt in play", 21, 1, true, false, 50},
        {"next level on the map after one attempt", 21, 1, false, false, 14},
        {"next level, second attempt in play", 21, 2, true, false, 14},
        {"next level, first attempt just lost", 21, 1, true, true, 14},
        {"a level beyond the next", 23, 4, false, false, 50},
    };
    for (const auto& c : cases) {
        // Set again for each row, so that a row does not depend on what the one before it left in
        // the data.
        data->setMaxDoneLevel(20);
        data->maxDonePlayCount = c.tries;
        data->levelNum = c.level;
        // A location instance exists only for the rows that are in play. Its absence is what
        // places the other rows on the map.
        if (c.playing) {
            project::location::GameLocation::createInstance();
            project::location::GameLocation::instance()->isDefeated = c.defeated;
        }
        EXPECT_EQ(CompetitionSettings::getMultiplierForNormalLevel(c.level), c.multiplier)
            << c.name;
        // Without this a row on the map would still find the location of the previous row and
        // count as being in play.
        project::location::GameLocation::destroyInstance();
    }
    // The event multiplier is 25 for an argument of 1 and 0 when the argument is left out.
    EXPECT_EQ(CompetitionSettings::getMultiplierForEvent(1), 25);
    EXPECT_EQ(CompetitionSettings::getMultiplierForEvent(), 0);
}

}  // namespace
