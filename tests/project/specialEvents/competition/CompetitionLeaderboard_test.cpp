// The competition's leaderboard on the level map: the generated avatars, the rows' rules, the
// order and the climb of the own row on the animation clock, pinning the own row at the list's
// edges, the close routes at the end of an iteration, and the multipliers dialog and badge.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "orrinFramework/display/ExtendedScrollContainer.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "project/app/GameBlocker.h"
#include "project/buttons/TouchButton.h"
#include "project/cloud/CloudManager.h"
#include "project/data/AppData.h"
#include "project/screen/LevelScreen.h"
#include "project/screen/levelPack/StartUpFixture.h"
#include "project/specialEvents/competition/CompetitionArtFixture.h"
#include "project/specialEvents/competition/CompetitionCollectElement.h"
#include "project/specialEvents/competition/CompetitionFreezeController.h"
#include "project/specialEvents/competition/CompetitionIconManager.h"
#include "project/specialEvents/competition/CompetitionLeagueDisplayElement.h"
#include "project/specialEvents/competition/CompetitionLeaguesDialog.h"
#include "project/specialEvents/competition/CompetitionMainDialog.h"
#include "project/specialEvents/competition/CompetitionMultiplierElement.h"
#include "project/specialEvents/competition/CompetitionMultipliersDialog.h"
#include "project/specialEvents/competition/CompetitionPlayerScoreView.h"
#include "project/specialEvents/competition/UserIconFriend.h"
#include "project/specialEvents/competition/cloud/CompetitionCloud.h"
#include "project/specialEvents/competition/config/CompetitionSettings.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "support/game/CompetitionWorld.h"

namespace {

using namespace project::specialEvents::competition;
using project::dialog::Dialog;
using Row = std::shared_ptr<data::CompetitionPlayerData>;
using Rows = data::CompetitionPlayerData::Rows;
using ScoreView = CompetitionPlayerScoreView;

// ---- avatars' rules -----------------------------------------------------------------------------
TEST(UserIconRules, GroupsOfSymbols) {
    struct Case {
        const char* symbol;
        int groups;
        int group;
    };
    // The group is the symbol's place in a..z0..9 modulo the groups, plus 1; unknown symbols
    // count as "a" and case does not matter.
    const Case cases[] = {{"a", 20, 1},  {"k", 20, 11}, {"K", 20, 11}, {"z", 20, 6},
                          {"3", 19, 11}, {"9", 19, 17}, {"t", 20, 20}, {"u", 20, 1},
                          {"#", 19, 1},  {"é", 20, 1},  {"n", 19, 14}};
    // Worked places: "z" is 25, 25 % 20 = 5, so group 6. Digits follow the letters, so "3" is 26 +
    // 3 = 29, 29 % 19 = 10, group 11. "t" (19) is the last of twenty groups and "u" (20) wraps
    // round to group 1.
    for (const auto& c : cases)
        EXPECT_EQ(UserIconNonFriend::getGroupByCharacterID(c.symbol, c.groups), c.group)
            << c.symbol;
    // Length counts in symbols, not bytes: "é" passes above although UTF-8 stores it in two bytes,
    // while an empty string and two plain symbols are refused.
    for (const char* bad : {"", "ab", "k3"}) {
        try {
            UserIconNonFriend::getGroupByCharacterID(bad, 20);
            // Reached when no exception came. The try block stands in for EXPECT_THROW because the
            // message text is compared too.
            ADD_FAILURE() << "no error for '" << bad << "'";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Input parameter must be one letter, not more and not null");
        }
    }
}

// The background comes from the id's first symbol over 20 groups and the face from its second over
// 19. With an empty id the background stays 1 and the name's second symbol picks the face.
TEST(UserIconRules, BackgroundAndFaceOfOtherPlayers) {
    struct Case {
        const char* playerId;
        const char* name;
        int background, face;
    };
    // "Z9q" gives z = 25 % 20 + 1 = 6 and 9 = 35 % 19 + 1 = 17. "Zoë" without an id gives
    // background 1, not z's 6, and face o = 14 % 19 + 1 = 15. An id wins over the name even when
    // it is one symbol long: "x" with "Anna" has face 1, not the 14 that "n" would give.
    const Case cases[] =
        {
            {"k3Abc", "", 11, 11}, {"K3ABC", "Zed", 11, 11}, {"Z9q", "", 6, 17},
            {"", "Anna", 1, 14},   {"", "A", 1, 1},          {"", "", 1, 1},
            {"x", "Anna", 4, 1},  // one symbol: its group as background, face 1
            {"#!", "", 1, 1},      {"", "Zoë", 1, 15},
        };
    for (const auto& c : cases) {
        const auto [background, face] = UserIconNonFriend::pictureNumbers(c.playerId, c.name);
        EXPECT_EQ(background, c.background) << c.playerId << "/" << c.name;
        EXPECT_EQ(face, c.face) << c.playerId << "/" << c.name;
        // The same id gives the same face every time.
        EXPECT_EQ(UserIconNonFriend::pictureNumbers(c.playerId, c.name),
                  std::make_pair(background, face));
    }
    // Backgrounds 1..20 and faces 1..19 only: face 20 is the player's own.
    for (char a : std::string("abcdefghijklmnopqrstuvwxyz0123456789"))
        for (char b : std::string("abcdefghijklmnopqrstuvwxyz0123456789")) {
            // Runs through all 36 x 36 = 1296 pairs of first symbols. ASSERT ends the test at the
            // first bad pair, so one mistake in the modulo does not print hundreds of failures.
            const auto [bg, face] = UserIconNonFriend::pictureNumbers(std::string{a, b}, "");
            ASSERT_TRUE(bg >= 1 && bg <= 20 && face >= 1 && face <= 19) << a << b;
        }
}

// ---- rows' rules --------------------------------------------------------------------------------
TEST(LeaderboardRowRules, BacksChestsAndBadges) {
    struct Case {
        int place;
        bool isYou;
        const char* back;
        const char* chest;
    };
    // The first three places keep their own backs even for the player; from place 4 on the back
    // tells the own row (bg5) from the others (bg4). Chests depend on the place alone and stop
    // after 10, which is why both 10 and 11 are here.
    const Case cases[] = {{1, false, "place_list_bg1", "chest_gold"},
                          {1, true, "place_list_bg1", "chest_gold"},
                          {2, false, "place_list_bg2", "chest_silver"},
                          {3, true, "place_list_bg3", "chest_bronze"},
                          {4, false, "place_list_bg4", "chest_copper"},
                          {10, true, "place_list_bg5", "chest_copper"},
                          {11, false, "place_list_bg4", ""},
                          {11, true, "place_list_bg5", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(ScoreView::backNameFor(c.place, c.isYou), c.back) << c.place;
        EXPECT_EQ(ScoreView::chestNameFor(c.place), c.chest) << c.place;
    }
    struct Move {
        int place, league, up, down;
        // Empty means that the place leads to no other league and the row gets no target.
        std::optional<int> to;
    };
    // Each row is place, league, last promoted place, first demoted place, result. Both limits are
    // inclusive: 3 goes up and 20 goes down. The result is clamped to leagues 1..6, so a promotion
    // from 6 stays 6 and a demotion from 1 stays 1.
    const Move moves[] = {
        {3, 2, 3, 20, 3},  {4, 2, 3, 20, std::nullopt},
        {20, 2, 3, 20, 1}, {5, 3, 6, 5, 4},  // both: promotion wins
        {1, 6, 3, 20, 6},  {25, 1, 3, 20, 1},
    };
    for (const auto& m : moves)
        EXPECT_EQ(ScoreView::leagueItLeadsTo(m.place, m.league, m.up, m.down), m.to)
            << m.place << " in " << m.league;
    // Listed in league order, so league n is at index n - 1: the three metals of the first step,
    // then the same three of the second.
    const char* badges[] = {"bronze_prize_step_small1", "silver_prize_step_small1",
                            "gold_prize_step_small1",   "bronze_prize_step_small2",
                            "silver_prize_step_small2", "gold_prize_step_small2"};
    for (int league = 1; league <= 6; ++league)
        EXPECT_EQ(ScoreView::badgeNameFor(league), badges[league - 1]);
}

TEST(LeaderboardTestData, HundredRowsAndTheFourNamedOnesInOrder) {
    const auto rows = CompetitionMainDialog::generateTestData();
    ASSERT_EQ(rows.size(), 100u);
    for (const auto& r : rows) {
        ASSERT_GE(r->score, 100);
        ASSERT_LT(r->score, 50000);
    }
    // Sorting works in place, so it is done on a copy and the generated order stays as it was.
    auto sorted = rows;
    data::CompetitionPlayerData::sortRows(sorted);
    // Rows tied on 9000 points that also carry a date. The date check keeps out an undated row
    // that happens to have the same score; among the dated ones the own row has to lead the tie.
    std::vector<std::string> at9000;
    for (const auto& r : sorted)
        if (r->score == 9000 && r->dateOfScore)
            at9000.push_back(r->name);
    EXPECT_EQ(at9000, (std::vector<std::string>{"YOU", "AI LATEST", "AI MIDDLE", "AI EARLIEST"}));
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const Row& r) { return r->isYou; }), 1);
}

// ---- the fixture --------------------------------------------------------------------------------
class CompetitionLeaderboardTest : public startup_test::StartUpFixture {
protected:
    // The base fixture goes first because the application object used below comes from it. The
    // directory is set to the build output so that assets resolve from there, and a default
    // competition is ready before each test body.
    void SetUp() override {
        StartUpFixture::SetUp();
        app().gameBlocker = std::make_shared<project::app::GameBlocker>();
        platform::assets::AssetPaths::setApplicationDirectory(GF_BINARY_DIR);
        world({});
    }
    void TearDown() override {
        // These are statics that outlive a test. The prize hook matters most: a test may leave a
        // lambda in it that holds a reference to one of its local vectors.
        CompetitionManager::openPrizeDialog = nullptr;
        ScoreView::destroyStatics();
        CompetitionFreezeController::reset();
        StartUpFixture::TearDown();
    }
    // Replaces the current competition with one built from the options. The start level, the
    // element type and the three "shown" flags are overwritten here, so a caller's values for them
    // have no effect. A competition that is not finalizing counts as joined; a finalizing one
    // keeps what the caller asked for.
    void world(support::game::CompetitionOptions o) {
        o.startLevel = 0;
        o.elementType = 2;
        o.joined = o.joined || !o.finalizing;
        o.welcomeShown = true;
        o.leaguesShown = true;
        o.multiplierShown = true;
        competition = support::game::CompetitionWorld::make(o);
    }
    // n rows; the player's own row scores so that it takes `ownPlace` (0: no own row).
    static Rows group(int n, int ownPlace) {
        // Scores fall by 1000 per row, so there are no ties and place i + 1 belongs to index i. In
        // group(12, 3) the leader has 12000 and the own row, at index 2, has 10000.
        Rows rows;
        for (int i = 0; i < n; ++i) {
            auto r = std::make_shared<data::CompetitionPlayerData>();
            r->playerId = "p" + std::to_string(i) + "x";
            r->name = "Player " + std::to_string(i + 1);
            r->score = 1000 * (n - i);
            rows.push_back(r);
        }
        // The own row replaces the identity of an existing one, so the number of rows stays n.
        // ownPlace must lie in 0..n, since it is used as an index.
        if (ownPlace > 0) {
            auto own = rows[static_cast<std::size_t>(ownPlace - 1)];
            own->isYou = true;
            own->playerId = "me";
        }
        // The cloud answers in any order.
        std::reverse(rows.begin(), rows.end());
        return rows;
    }
    // Sets the place the player last saw, which the leaderboard compares with the new one to
    // decide on a climb. It has to run before openBoard, and it saves so that the store and the
    // memory agree.
    void setShownPlace(int shown) {
        competition->progressData()->currentPlaceShown = shown;
        competition->saveData();
    }
    // Puts the same rows into the cloud and into the dialog, loads the art before the dialog is
    // built and lets the fade finish. The 0.7 s spent here count towards the 1.5 s delay of the
    // climb, so the timings in the tests below start from 0.7.
    std::shared_ptr<CompetitionMainDialog> openBoard(const Rows& rows) {
        competition->competitionCloud()->setLeaders(rows);
        competition_test::loadCompetitionArt();
        auto d = Dialog::create<CompetitionMainDialog>(rows);
        map->addDialog(d);
        seconds(0.7);  // the fade
        return d;
    }
    // Presses and releases at the centre of the button's bounds in global coordinates, so the
    // touch goes through the normal hit test instead of calling a handler. B must derive from
    // DisplayObject. A null button fails the test, but ASSERT leaves just this helper and the
    // caller goes on.
    template <class B>
    void tap(const std::shared_ptr<B>& button) {
        ASSERT_TRUE(button);
        const auto b = std::static_pointer_cast<platform::display::DisplayObject>(button);
        const auto bounds = b->getBounds(nullptr);
        press(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
        release(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    // Looks a view up by the row it stands in now, counted from 0, which during a climb differs
    // from its player's place. Views change rows, so a test that follows one has to keep the
    // pointer. Gives null when no view holds the row.
    static std::shared_ptr<ScoreView> rowAt(const CompetitionMainDialog& d, int index) {
        for (const auto& v : d.playerPanels())
            if (v->row() == index)
                return v;
        return nullptr;
    }

    std::shared_ptr<CompetitionManager> competition;
};

// ---- avatars on screen --------------------------------------------------------------------------
TEST_F(CompetitionLeaderboardTest, TheOwnAvatarTurnsItsFrameAndOthersUsePhotosWhenLoaded) {
    open(10);
    competition_test::loadCompetitionArt();
    // Wider than high on purpose: fitting has to go by the longer side, so 64 x 48 becomes 120 x
    // 90 design units.
    auto photo = platform::display::Texture::fromColor(64, 48, 0x336699);
    project::cloud::FriendData fbFriend;
    fbFriend.playerId = "friend1";
    fbFriend.bitmap = photo;
    app().cloudManager->fbFriendsData = {fbFriend};

    struct Case {
        const char* name;
        const char* playerId;
        bool isYou;
        bool photo;  // the picture is the friend's photo
    };
    const Case cases[] = {{"own without a profile picture", "me", true, false},
                          {"a friend with a loaded photo", "friend1", false, true},
                          {"a player without a photo", "nobody", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = std::make_shared<data::CompetitionPlayerData>();
        record->playerId = c.playerId;
        record->isYou = c.isYou;
        auto avatar = std::make_shared<UserIconFriend>();
        avatar->friendData = record;
        // Both other players are marked as friends, so what separates them is whether a photo is
        // found under their id. The record has to be set before create(), which builds the picture
        // from it.
        avatar->setIsFriend(!c.isYou);
        avatar->create();
        ASSERT_TRUE(avatar->frame());
        const auto filter = std::dynamic_pointer_cast<platform::display::ColorMatrixFilter>(
            avatar->frame()->filter());
        EXPECT_EQ(filter != nullptr, c.isYou);
        if (filter) {
            // The expected matrix is built by the same filter class with the hue turned by -0.5,
            // so no matrix numbers are written down here and any further adjustment of the frame
            // would show up.
            platform::display::ColorMatrixFilter quarterBack;
            quarterBack.adjustHue(-0.5);
            EXPECT_EQ(filter->matrix(), quarterBack.matrix());
        }
        ASSERT_TRUE(avatar->picture());
        // Fitted to 120 design units at (16, 16).
        const auto bounds = avatar->picture()->getBounds(avatar->content.get());
        // Measured in the avatar's own content space, so the scale of the stage does not enter.
        // The longer side is the one that must reach 120.
        EXPECT_NEAR(std::max(bounds.width, bounds.height), ScoreView::adapt(120), 0.5);
        EXPECT_NEAR(avatar->picture()->x(), ScoreView::adapt(16), 1e-9);
        // A photo fills the record's image and a generated avatar fills its mesh; one of the two
        // is set, not both.
        EXPECT_EQ(record->image != nullptr, c.photo);
        EXPECT_EQ(record->mesh != nullptr, !c.photo);
        if (c.photo) {
            EXPECT_EQ(record->bitmap, photo);
            avatar->destroy();
            // The record keeps its image for the next leaderboard.
            ASSERT_TRUE(record->image);
            EXPECT_FALSE(record->image->isDisposed());
            EXPECT_EQ(record->image->parent(), nullptr);
        } else {
            // The own avatar has the fixed pair 14 and 20, and 20 is the face that the generator
            // does not give to others. "nobody" gets n = 13 % 20 + 1 = 14 and o = 14 % 19 + 1 =
            // 15.
            EXPECT_EQ(avatar->generated(), c.isYou
                                               ? std::make_pair(14, 20)
                                               : UserIconNonFriend::pictureNumbers(c.playerId, ""));
            avatar->destroy();
        }
    }
}

// ---- order and climb ----------------------------------------------------------------------------
TEST_F(CompetitionLeaderboardTest, ShownSevenNewThreeClimbsOnceAndSavesTheShownPlace) {
    open(10);
    // The last seen place is 7 and the new one is 3, so the own row has to pass the four rows with
    // places 4 to 7.
    setShownPlace(7);
    auto d = openBoard(group(12, 3));
    const auto you = ScoreView::you;
    ASSERT_TRUE(you);
    // The own row waits at its old place, showing "?", the others in their order.
    EXPECT_EQ(you->row(), 6);
    EXPECT_EQ(you->placeText(), "?");
    // The data already holds the new place; just the view is held back at row 6, which is place 7.
    EXPECT_EQ(you->playerData()->place, 3);
    std::vector<std::shared_ptr<ScoreView>> between;
    // With the own row taken out of place 3, the rows below it close the gap: row 2 holds place 4
    // and row 5 holds place 7. The pointers are kept because the same views are checked again
    // after they have moved.
    for (int i = 2; i <= 5; ++i) {
        between.push_back(rowAt(*d, i));
        ASSERT_TRUE(between.back());
        EXPECT_EQ(between.back()->playerData()->place, i + 2);  // places 4..7 shifted up
    }
    EXPECT_EQ(competition->progressData()->currentPlaceShown, 7);  // not yet
    // 1.5 s after building the climb starts (0.7 s have passed); the whole of it is well under
    // 3 s.
    seconds(0.7);
    // 0.7 + 0.7 = 1.4 s, just short of the delay; the next step reaches 1.6 s, just past it.
    EXPECT_FALSE(you->isAnimating());
    seconds(0.2);
    EXPECT_TRUE(you->isAnimating());
    for (const auto& v : between)
        EXPECT_TRUE(v->isAnimating());
    seconds(3);
    EXPECT_FALSE(you->isAnimating());
    EXPECT_EQ(you->row(), 2);
    EXPECT_EQ(you->placeText(), "3");
    // Row number and position are checked separately, since a row can have its new index while its
    // content is still under way.
    EXPECT_NEAR(you->content->y(), ScoreView::getRightPosition(2), 1e-6);
    // Each passed row ends one lower than it waited, so row 2 is now row 3. The scale must return
    // to exactly 1, or rows would stay slightly enlarged or shrunk after a climb.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(between[static_cast<std::size_t>(i)]->row(), i + 3);
        EXPECT_NEAR(between[static_cast<std::size_t>(i)]->content->y(),
                    ScoreView::getRightPosition(i + 3), 1e-6);
        EXPECT_DOUBLE_EQ(between[static_cast<std::size_t>(i)]->content->scaleX(), 1.0);
    }
    EXPECT_EQ(competition->progressData()->currentPlaceShown, 3);
    // Saved: a manager made afresh from the store reads it.
    auto again = std::make_shared<CompetitionManager>();
    // Reads the progress back from the store into a manager that shares no memory with the first,
    // so a value that was changed but not saved would fail here.
    again->refreshEventDataFromConfig();
    ASSERT_TRUE(again->progressData());
    EXPECT_EQ(again->progressData()->currentPlaceShown, 3);
    // Destroyed before the next one opens because ScoreView::you is static and has to refer to the
    // new board's own row.
    d->destroy();

    // The next opening shows no climb: the own row is at its place with its number.
    auto next = openBoard(group(12, 3));
    ASSERT_TRUE(ScoreView::you);
    EXPECT_EQ(ScoreView::you->row(), 2);
    EXPECT_EQ(ScoreView::you->placeText(), "3");
    // Brings the time to 2.7 s, well past the moment at which a climb would have begun.
    seconds(2);
    EXPECT_EQ(ScoreView::you->row(), 2);
}

TEST_F(CompetitionLeaderboardTest, NoClimbForAFirstAnUnchangedOrAWorsePlace) {
    struct Case {
        int shown, place;
    };
    // In order: no place seen yet, the same place, a worse place, and a negative stored value,
    // which is treated like no place at all. A climb needs a stored place above zero that is worse
    // than the new one.
    for (const auto& c : {Case{0, 5}, Case{5, 5}, Case{3, 8}, Case{-1, 2}}) {
        SCOPED_TRACE(std::to_string(c.shown) + " -> " + std::to_string(c.place));
        open(10);
        setShownPlace(c.shown);
        auto d = openBoard(group(12, c.place));
        ASSERT_TRUE(ScoreView::you);
        EXPECT_EQ(ScoreView::you->row(), c.place - 1);
        EXPECT_EQ(ScoreView::you->placeText(), std::to_string(c.place));
        EXPECT_TRUE(ScoreView::you->hasGlow());
        seconds(0.7);
        // At 1.4 s the old value still stands and at 2.0 s the new one is there: without a climb
        // the shown place is still updated, on the same delay, and a worse place is stored as
        // well.
        EXPECT_EQ(competition->progressData()->currentPlaceShown, c.shown);
        seconds(0.6);
        EXPECT_EQ(competition->progressData()->currentPlaceShown, c.place);
        EXPECT_FALSE(ScoreView::you->isAnimating());
        EXPECT_EQ(ScoreView::you->row(), c.place - 1);
        d->destroy();
    }
}

TEST_F(CompetitionLeaderboardTest, AListWithoutAnOwnRowNeverMovesByItself) {
    open(10);
    setShownPlace(4);
    auto d = openBoard(group(12, 0));
    EXPECT_FALSE(ScoreView::you);
    for (const auto& v : d->playerPanels())
        EXPECT_FALSE(v->hasGlow());
    // The position is noted after opening and compared after 3 s, long past the climb's delay.
    // Without an own row nothing scrolls or animates, and the stored place stays 4 instead of
    // being overwritten.
    const double at = d->list()->verticalScrollPosition();
    seconds(3);
    EXPECT_DOUBLE_EQ(d->list()->verticalScrollPosition(), at);
    for (const auto& v : d->playerPanels())
        EXPECT_FALSE(v->isAnimating());
    EXPECT_EQ(competition->progressData()->currentPlaceShown, 4);
}

TEST_F(CompetitionLeaderboardTest, RowsShowChestsToTenAndTheLeagueRowsMoves) {
    // League 1's row: up to place 3 promoted, from 20 demoted (to league 1 still).
    open(10);
    // 22 rows reach past both limits: 1 to 3 go up, 4 to 19 stay and 20 to 22 go down.
    auto d = openBoard(group(22, 0));
    ASSERT_EQ(d->playerPanels().size(), 22u);
    for (const auto& v : d->playerPanels()) {
        const int place = v->playerData()->place;
        EXPECT_EQ(v->chestName(), ScoreView::chestNameFor(place)) << place;
        // Promotion from league 1 shows the badge of league 2. The lowest places show the red
        // arrow with the badge of league 1, because the demotion target is clamped there.
        if (place <= 3) {
            EXPECT_EQ(v->arrowName(), "arrow_green_up") << place;
            EXPECT_EQ(v->badgeName(), ScoreView::badgeNameFor(2)) << place;
        } else if (place >= 20) {
            EXPECT_EQ(v->arrowName(), "arrow_red_down") << place;
            EXPECT_EQ(v->badgeName(), ScoreView::badgeNameFor(1)) << place;
        } else {
            EXPECT_EQ(v->arrowName(), "") << place;
            EXPECT_EQ(v->badgeName(), "") << place;
        }
    }
    d->destroy();
    // Without a league row for the player's league: neither badges nor arrows.
    world({.league = 5});
    auto other = openBoard(group(22, 0));
    for (const auto& v : other->playerPanels()) {
        EXPECT_EQ(v->arrowName(), "");
        EXPECT_EQ(v->badgeName(), "");
    }
}

TEST_F(CompetitionLeaderboardTest, TheOwnRowIsPinnedAtBothEdgesAndPutBackInSight) {
    open(10);
    setShownPlace(15);
    // The own row is in the middle of a long list, at index 14, so it can be scrolled out of sight
    // in both directions.
    auto d = openBoard(group(30, 15));
    seconds(1.0);  // before any climb could start (none is pending)
    const auto you = ScoreView::you;
    ASSERT_TRUE(you);
    const auto& list = d->list();
    // Opened centred on the own row: in the list.
    EXPECT_FALSE(you->isLifted());
    // At the top of the list the own row lies below the window, so it is lifted out and pinned at
    // the bottom edge. While lifted, its y is the fixed edge position and not its place in the
    // list.
    list->setVerticalScrollPosition(0);
    EXPECT_TRUE(you->isLifted());
    EXPECT_NEAR(you->content->y(), ScoreView::adapt(ScoreView::PINNED_BOTTOM_Y), 1e-6);
    // Only the rows near the window are drawn; the pinned own row always is.
    EXPECT_TRUE(rowAt(*d, 0)->content->visible());
    EXPECT_TRUE(rowAt(*d, 4)->content->visible());
    EXPECT_FALSE(rowAt(*d, 20)->content->visible());
    EXPECT_TRUE(you->content->visible());
    list->setVerticalScrollPosition(list->maxVerticalScrollPosition());
    EXPECT_TRUE(you->isLifted());
    EXPECT_NEAR(you->content->y(), ScoreView::adapt(ScoreView::PINNED_TOP_Y), 1e-6);
    // Scrolling the row back into sight must undo the lift completely: the flag is cleared and y
    // is again the position in the list for index 14.
    ScoreView::centerScrollToRow(14);
    EXPECT_FALSE(you->isLifted());
    EXPECT_NEAR(you->content->y(), ScoreView::getRightPosition(14), 1e-6);
    d->destroy();

    // The own row last: pinned at the bottom edge, the list gets a row's room past its end.
    open(10);
    setShownPlace(30);
    auto last = openBoard(group(30, 30));
    seconds(1.0);
    ASSERT_TRUE(ScoreView::you);
    last->list()->setVerticalScrollPosition(0);
    EXPECT_TRUE(ScoreView::you->isLifted());
    // The extra room exists just while the row is pinned; once it is back in the list the offset
    // has to return to 0, or the list could be scrolled past its end.
    EXPECT_NEAR(last->list()->maxScrollPositionOffsetY, ScoreView::adapt(ScoreView::BACK_HEIGHT),
                1e-6);
    ScoreView::centerScrollToRow(29);
    EXPECT_FALSE(ScoreView::you->isLifted());
    EXPECT_NEAR(last->list()->maxScrollPositionOffsetY, 0, 1e-6);
}

TEST_F(CompetitionLeaderboardTest, AShortListGetsRoomForTheMissingRows) {
    open(10);
    auto d = openBoard(group(2, 1));
    // Two rows are present and the list gets two more heights of 190, that is 380 design units, as
    // extra scroll room.
    EXPECT_NEAR(d->list()->maxScrollPositionOffsetY, ScoreView::adapt(2 * 190), 1e-6);
}

// ---- opening ------------------------------------------------------------------------------------
TEST_F(CompetitionLeaderboardTest, ShowRefusesOffTheMapWithoutRowsOrWithOneOpen) {
    // Not on the level map: no screen of that kind is current.
    competition->competitionCloud()->setLeaders(group(5, 2));
    // The leaders are already set, so the screen is the one reason left for the refusal.
    EXPECT_FALSE(CompetitionMainDialog::show());
    open(10);
    frame(2);
    // No answer from the cloud and an answer with no rows are different states, and both are
    // refused.
    competition->competitionCloud()->setLeaders(std::nullopt);
    EXPECT_FALSE(CompetitionMainDialog::show());
    competition->competitionCloud()->setLeaders(Rows{});
    EXPECT_FALSE(CompetitionMainDialog::show());
    competition->competitionCloud()->setLeaders(group(5, 2));
    competition_test::loadCompetitionArt();
    ASSERT_TRUE(CompetitionMainDialog::show());
    frame(2);
    // From here on the name hides the fixture's open() within this test, so the map cannot be
    // opened again below by that call.
    auto open = map->getDialogByClass<CompetitionMainDialog>();
    ASSERT_TRUE(open);
    EXPECT_EQ(open->playersData().size(), 5u);
    EXPECT_FALSE(CompetitionMainDialog::show());
    // The manager's seam opens it too.
    open->destroy();
    ASSERT_TRUE(CompetitionManager::openMainDialog);
}

TEST_F(CompetitionLeaderboardTest, FrozenWhileShownUnfrozenWhenClosingStarts) {
    // Records the last call it got. It reports itself alive throughout, so the flag changes
    // through freeze() and unfreeze() alone.
    struct Item : IFreezable {
        bool frozen = false;
        bool isAlive() const override { return true; }
        void freeze() override { frozen = true; }
        void unfreeze() override { frozen = false; }
    };
    auto item = std::make_shared<Item>();
    open(10);
    CompetitionFreezeController::add(item);
    competition->competitionCloud()->setLeaders(group(5, 2));
    competition_test::loadCompetitionArt();
    // Built by hand and not through openBoard, whose 0.7 s wait would skip the fade that is
    // checked here.
    auto d = Dialog::create<CompetitionMainDialog>(group(5, 2));
    map->addDialog(d);
    frame(2);
    EXPECT_FALSE(item->frozen);  // not before the fade-in has ended
    tap(d->closeButton());
    EXPECT_FALSE(d->isDisposed);  // a tap during the fade does nothing
    seconds(0.7);
    EXPECT_TRUE(item->frozen);
    // Unfreezing comes with the tap itself, while the dialog is still fading out; it is disposed
    // of within the following 0.8 s.
    tap(d->closeButton());
    EXPECT_FALSE(item->frozen);
    seconds(0.8);
    EXPECT_TRUE(d->isDisposed);
}

// ---- closing ------------------------------------------------------------------------------------
TEST_F(CompetitionLeaderboardTest, ClosingAfterTheEndLeadsToThePrizeOrFinishes) {
    struct Case {
        const char* name;
        int place;
        bool foreground;
        // Counted from 0, so place 1 gives chest 0 and place 4 gives chest 3.
        int chest;              // -1: no prize dialog
        bool finished;          // the iteration was finished
        bool prizeSeam = true;  // a prize dialog can be opened
    };
    // A place without a chest finishes the iteration on closing. A place with one leaves it in
    // finalization, whether the prize dialog opens, the application returns to the foreground or
    // no prize dialog is available, so the prize is not lost.
    const Case cases[] = {
        {"place 4", 4, false, 3, false},
        {"place 1", 1, false, 0, false},
        {"place 11", 11, false, -1, true},
        {"foreground at place 4", 4, true, -1, false},
        {"place 4 without a prize dialog: kept for later", 4, false, -1, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world({.finalizing = true, .grabbed = 500, .place = c.place});
        ASSERT_TRUE(competition->isEventEnded());
        std::vector<int> prizes;
        // Cleared for each case: the lambda of the previous round refers to a vector that no
        // longer exists, and the last case needs the hook to be empty.
        CompetitionManager::openPrizeDialog = nullptr;
        if (c.prizeSeam)
            CompetitionManager::openPrizeDialog = [&](int chest) { prizes.push_back(chest); };
        open(10);
        auto d = openBoard(group(12, c.place));
        // Neither panel carries its question sign once the iteration has ended.
        EXPECT_FALSE(d->collectElement()->questionMark());
        EXPECT_FALSE(d->leagueDisplayElement()->questionMark());
        if (c.foreground)
            app().onActivatedEvent->dispatch();
        else
            tap(d->closeButton());
        // The queue is told to wait only for a prize dialog that opens.
        EXPECT_EQ(map->dialogsQueue().isPaused(), c.chest >= 0);
        seconds(0.8);
        EXPECT_TRUE(d->isDisposed);
        // Comparing the whole list also checks the number of calls: one prize at most, and none
        // for -1.
        EXPECT_EQ(prizes, c.chest < 0 ? std::vector<int>{} : std::vector<int>{c.chest});
        EXPECT_EQ(!competition->progressData()->iterationInFinalizationProcess, c.finished);
    }
}

TEST_F(CompetitionLeaderboardTest, TheTargetAndTheBannerLeadToTheirDialogsAfterRemoval) {
    open(10);
    auto d = openBoard(group(6, 2));
    ASSERT_TRUE(d->collectElement()->questionMark());
    tap(d->collectElement()->tapArea());
    // The queue is paused at the tap, so no waiting dialog can slip in between the leaderboard's
    // fade-out and the dialog it leads to, which is not there yet.
    EXPECT_TRUE(map->dialogsQueue().isPaused());
    EXPECT_FALSE(map->isHaveDialogByClass<CompetitionMultipliersDialog>());
    seconds(0.8);
    EXPECT_TRUE(d->isDisposed);
    auto multipliers = map->getDialogByClass<CompetitionMultipliersDialog>();
    ASSERT_TRUE(multipliers);
    // Removed so that the second half starts without a dialog on the map.
    multipliers->destroy();

    auto again = openBoard(group(6, 2));
    ASSERT_TRUE(again->leagueDisplayElement()->questionMark());
    tap(again->leagueDisplayElement()->tapArea());
    seconds(0.8);
    EXPECT_TRUE(again->isDisposed);
    EXPECT_TRUE(map->isHaveDialogByClass<CompetitionLeaguesDialog>());
}

// ---- multipliers
// ----------------------------------------------------------------------------------
TEST_F(CompetitionLeaderboardTest, TheMultipliersJoinTheIterationOnceAndSetTheirFlags) {
    struct Case {
        const char* name;
        bool iteration;  // a current iteration exists
        bool joined;     // already joined before
        bool icon;       // the map's icon shows once the welcome is marked seen
    };
    for (const auto& c : {Case{"joins", true, false, true}, Case{"joined before", true, true, true},
                          Case{"no iteration", false, false, false}}) {
        SCOPED_TRACE(c.name);
        open(10);
        frame(2);
        // Made after the map's start-up, which would otherwise open the welcome.
        support::game::CompetitionOptions o;
        // The options are filled in directly because world() would force the joined and welcome
        // flags, which are what this test is about.
        o.startLevel = 0;
        o.joined = c.joined;
        o.grabbed = c.joined ? 70 : 0;
        // Without an iteration the competition is unconfirmed and its end lies one second in the
        // past.
        o.confirmed = c.iteration;
        if (!c.iteration)
            o.endsInMs = -1000;
        competition = support::game::CompetitionWorld::make(o);
        // Any icon left from the map's start is taken away, so one found below was put there by
        // creating the dialog. The dialog is not added to the map: its constructor steps alone
        // must have these effects.
        CompetitionIconManager::removeIcon();
        auto d = Dialog::create<CompetitionMultipliersDialog>();
        EXPECT_EQ(CompetitionIconManager::icon() != nullptr, c.icon);
        EXPECT_TRUE(competition->wasWelcomeDialogShown());
        EXPECT_TRUE(competition->progressData()->multiplierDialogShown);
        EXPECT_EQ(competition->progressData()->iterationActivated, c.iteration || c.joined);
        // Joining a second time must not reset the count: 70 stays 70, and a new participant
        // starts from 0.
        EXPECT_EQ(competition->progressData()->grabbedCount, c.joined ? 70 : 0);
        // The flag must be in the store too, or the dialog would count as unseen after a restart.
        auto fresh = std::make_shared<CompetitionManager>();
        fresh->refreshEventDataFromConfig();
        ASSERT_TRUE(fresh->progressData());
        EXPECT_TRUE(fresh->progressData()->multiplierDialogShown);
        d->destroy();
    }
}

TEST_F(CompetitionLeaderboardTest, TheMultipliersExplainTheFourLinesAndPlayStartsTheNextLevel) {
    const auto text = CompetitionMultipliersDialog::explanationText();
    // Three line breaks separate four lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);

    // Every level won first: a started level would stay the incoming screen.
    for (const bool allWon : {true, false}) {
        SCOPED_TRACE(allWon);
        // At the highest level there is no next one to start, so the play button just closes the
        // dialog; at 10 it has to start level 11.
        open(allWon ? app().data->maxLevelCount() : 10);
        competition_test::loadCompetitionArt();
        auto d = Dialog::create<CompetitionMultipliersDialog>();
        map->addDialog(d);
        seconds(0.8);
        EXPECT_EQ(d->shownText(), text);
        tap(d->playButton());
        const bool started = std::dynamic_pointer_cast<project::screen::LevelScreen>(
                                 screens().incomeScreen()) != nullptr;
        EXPECT_EQ(started, !allWon);
        if (!allWon) {
            // The queue is emptied and paused, so no map dialog opens over the level that is
            // coming in.
            EXPECT_EQ(app().data->levelNum, 11);
            EXPECT_EQ(map->dialogsQueue().size(), 0u);
            EXPECT_TRUE(map->dialogsQueue().isPaused());
        }
        seconds(0.8);
        EXPECT_TRUE(d->isDisposed);
    }
}

TEST_F(CompetitionLeaderboardTest, TheBadgeShowsItsValuePulsesAndAppearsAfterItsDelay) {
    open(10);
    auto badge = CompetitionMultiplierElement::create(14);
    ASSERT_TRUE(badge->multiplierText());
    EXPECT_EQ(badge->multiplierText()->text(), "x14");
    // The scale set here is the target of the appearance, not the current scale: appear() starts
    // from 0 and grows to 0.62.
    badge->setScale(0.62);
    badge->appear(0.3);
    EXPECT_DOUBLE_EQ(badge->content->scaleX(), 0.0);
    // 0.25 s is still inside the delay of 0.3 s; the next step reaches 0.45 s, when growth has
    // begun, and 0.95 s is past its end.
    seconds(0.25);
    EXPECT_DOUBLE_EQ(badge->content->scaleX(), 0.0);
    seconds(0.2);
    EXPECT_GT(badge->content->scaleX(), 0.0);
    seconds(0.5);
    EXPECT_NEAR(badge->content->scaleX(), 0.62, 1e-9);
    EXPECT_NEAR(badge->content->rotation(), 0, 1e-9);
    // The start values lie outside the range of the pulse, so the first frame replaces both. The
    // pulse scales the text and not the content, which keeps its 0.62; sixty frames are enough to
    // meet both 0.9 and 1.1.
    double low = 10, high = 0;
    for (int i = 0; i < 60; ++i) {
        frame();
        low = std::min(low, badge->multiplierText()->scaleX());
        high = std::max(high, badge->multiplierText()->scaleX());
    }
    EXPECT_NEAR(high, 1.1, 0.02);
    EXPECT_NEAR(low, 0.9, 0.02);
    try {
        // The alignment is checked even though the list of buttons is empty, so a wrong value
        // fails at once and does not depend on a button being found.
        badge->moveToFirstExistingButton({}, "middle");
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Align most be either Align.LEFT or Align.RIGHT");
    }
    // The badge disposes of itself when its disappearance ends, so no destroy() follows.
    badge->disappear();
    seconds(0.6);
    EXPECT_TRUE(badge->isDisposed);
}

}  // namespace
