// The competition from the level map, in the whole game against the local back end: the game
// (Main on a headless GL runtime, the device clock at the real date, as the back end's
// iteration runs now) plays the script docs/screens/competition-run.script over a save of a
// player at level 20 in a group of twelve seeded on the back end, last shown at place 12.
//
// The map's session rule opens the group's leaderboard by itself on the first visit (place 12,
// nothing to climb); the script closes it. Then the player's score rises on the back end, as
// from another device of the player, and more than 30 s later (the icon reuses the last answer
// within them) the script taps the competition icon: the leaderboard opens with the own row
// still last, its place a "?", climbs to 5, and the script closes it. The script's pictures are
// the README's (GF_UPDATE_SCREENS=<folder> copies them there).
//
// Sections: the group and the save; the run; what the run showed.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/CompetitionIcon.h"
#include "project/specialEvents/competition/CompetitionIconManager.h"
#include "project/specialEvents/competition/CompetitionMainDialog.h"
#include "project/specialEvents/competition/CompetitionPlayerScoreView.h"
#include "project/specialEvents/competition/config/CompetitionIterationConfig.h"
#include "project/specialEvents/competition/data/CompetitionProgressData.h"
#include "project/specialEvents/competition/data/CompetitionSaveData.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "project/specialEvents/pot/PotManager.h"
#include "support/game/LocalBackend.h"
#include "support/game/LocalBackendTest.h"
#include "support/game/WholeGameRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using platform::net::Method;
using project::specialEvents::competition::CompetitionMainDialog;
using project::specialEvents::competition::config::CompetitionIterationConfig;
using support::game::LocalBackend;
using ScoreView = project::specialEvents::competition::CompetitionPlayerScoreView;

const fs::path SCRIPT = fs::path(GF_SOURCE_DIR) / "docs" / "screens" / "competition-run.script";
// The pictures the script takes, by the names the README shows them under.
const char* const PICTURES[] = {"competition-run-map", "competition-run-before-climb",
                                "competition-run-after-climb"};

// ---- the group and the save -------------------------------------------------------------------
// Eleven others of the group, best first; the player's 100 puts it last (12), 4000 fifth.
struct Other {
    const char* name;
    int collected;
};
constexpr Other OTHERS[] = {{"Lumi", 9000}, {"Tove", 7600}, {"Eira", 6100}, {"Kaja", 4800},
                            {"Aino", 3900}, {"Sami", 3000}, {"Noor", 2400}, {"Liv", 1800},
                            {"Otso", 1200}, {"Vesa", 700},  {"Ilse", 300}};
constexpr int OWN_BEFORE = 100;
constexpr int OWN_AFTER = 4000;
constexpr int PLAYER_LEVEL = 20;

class CompetitionRun : public support::game::WholeGameRun {
protected:
    CompetitionRun() : WholeGameRun("gf_competition_run") {}

    // The iteration the back end runs now (it seeds one when it starts).
    static json runningIteration() {
        const auto reply = LocalBackend::shared().master(Method::Get, "classes/CompetitionConfig");
        const auto now = realNowMs();
        for (const auto& row : reply.body.value("results", json::array()))
            if (CompetitionIterationConfig::fromObject(row).runsAt(now))
                return row;
        return nullptr;
    }

    // A group of its own in that iteration: a group number nobody else draws, the others' rows
    // and the player's, written with the master key as earlier updates would have left them.
    void seedGroup(int eventId, const std::string& playerId) {
        static std::mt19937 rng{std::random_device{}()};
        group = 100000 + static_cast<int>(rng() % 1'000'000'000);
        const auto row = [&](const std::string& id, const std::string& name, int collected) {
            const auto made =
                LocalBackend::shared().master(Method::Post, "classes/CompetitionScore",
                                              {{"playerId", id},
                                               {"eventId", eventId},
                                               {"collected", collected},
                                               {"league", 1},
                                               {"group", group},
                                               {"level", PLAYER_LEVEL},
                                               {"playerName", name},
                                               {"facebookId", ""}});
            EXPECT_EQ(made.status, 201) << made.body.dump();
            return made.body.value("objectId", "");
        };
        for (const auto& o : OTHERS)
            row(support::game::freshId("bot"), o.name, o.collected);
        ownRow = row(playerId, "Me", OWN_BEFORE);
    }

    // The save of a player at level 20 who joined the iteration, saw its dialogs and was last
    // shown place 12. The level-up event waits for its next chest, the daily bonus was taken today
    // and the empty pot was seen, so no other dialog comes.
    void fillSave(project::data::AppData& data, const json& iteration,
                  const std::string& playerId) {
        data.setPlayerId(playerId);
        data.stars.assign(static_cast<std::size_t>(data.maxLevelCount()), 0);
        for (int level = 1; level <= PLAYER_LEVEL; ++level)
            data.stars[static_cast<std::size_t>(level - 1)] = 3;
        data.setMaxDoneLevel(PLAYER_LEVEL);
        data.wasTip1 = data.wasTip4 = data.wasTip6 = data.wasTip8 = data.wasTip10 = true;
        data.wasTip11 = data.wasTip12 = data.wasTip14 = true;
        markDailyBonusTaken(data, playerId);

        auto saved =
            project::specialEvents::competition::data::CompetitionSaveData::fromObject(nullptr);
        saved->iterationConfig = CompetitionIterationConfig::fromObject(iteration);
        saved->iterationConfig.isEmpty = false;
        auto& p = *saved->progressData;
        p.currentLeague = 1;
        p.currentIterationId = iteration.value("eventId", -1);
        p.elementId = iteration.value("elementType", 1);
        p.iterationActivated = true;
        p.grabbedCount = OWN_BEFORE;
        p.group = group;
        p.currentPlace = 12;
        p.currentPlaceShown = 12;
        p.wasWelcomeDialogShown = p.wasWelcomeDialogLogged = true;
        p.multiplierDialogShown = p.leaguesDialogShown = true;
        data.competitionData = saved;

        levelUpWaitsForItsNextChest(data);
        // The pot was seen empty.
        project::specialEvents::pot::PotManager::setSeenEmptyPot(true);
    }

    int group = 0;
    std::string ownRow;
};

// ---- the run ------------------------------------------------------------------------------------
// What one frame showed of the competition.
struct Seen {
    std::int64_t frame = 0;
    const CompetitionMainDialog* board = nullptr;
    std::string place;  // the own row's place as shown
    int row = -1;       // the own row's index in the list
};

TEST_F(CompetitionRun, TheIconOpensTheGroupsLeaderboardAndTheOwnRowClimbsFromTwelveToFive) {
    auto& backend = LocalBackend::shared();
    const json iteration = runningIteration();
    ASSERT_TRUE(iteration.is_object()) << "the back end runs no iteration now";
    const int eventId = iteration.value("eventId", -1);

    // A player of this installation, its group on the back end, its save.
    writeSave([&](project::data::AppData& data) {
        const std::string playerId = newCloudPlayer();
        ASSERT_FALSE(playerId.empty());
        seedGroup(eventId, playerId);
        ASSERT_FALSE(ownRow.empty());
        fillSave(data, iteration, playerId);
    });
    if (HasFatalFailure() || !startGame(SCRIPT))
        return;

    std::vector<Seen> seen;
    bool raised = false;
    playScript([&] {
        const auto board = dialogOf<CompetitionMainDialog>();
        if (board && ScoreView::you)
            seen.push_back({rt()->frameCount(), board.get(), ScoreView::you->placeText(),
                            ScoreView::you->row()});
        // Once the first board has gone, the player's score rises elsewhere.
        if (!raised && !board && !seen.empty()) {
            const auto bumped = backend.master(Method::Put, "classes/CompetitionScore/" + ownRow,
                                               {{"collected", OWN_AFTER}});
            ASSERT_EQ(bumped.status, 200) << bumped.body.dump();
            raised = true;
        }
    });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(checkCleanRun());

    // ---- what the run showed ----------------------------------------------------------------
    // Two boards, one after the other: the map's own, then the icon's.
    ASSERT_FALSE(seen.empty()) << "no leaderboard opened";
    std::vector<std::vector<Seen>> boards;
    for (const auto& s : seen) {
        if (boards.empty() || boards.back().back().board != s.board ||
            s.frame != boards.back().back().frame + 1)
            boards.emplace_back();
        boards.back().push_back(s);
    }
    ASSERT_EQ(boards.size(), 2u) << "the map's leaderboard, then the icon's";
    for (const auto& s : boards[0]) {
        EXPECT_EQ(s.place, "12") << "frame " << s.frame << ": nothing to climb the first time";
        EXPECT_EQ(s.row, 11);
    }
    const auto& climb = boards[1];
    // The icon's board opens with the own row where it was shown last, its place a question
    // until it climbs.
    EXPECT_EQ(climb.front().place, "?");
    EXPECT_EQ(climb.front().row, 11);
    EXPECT_EQ(climb.back().place, "5") << "and climbs";
    EXPECT_EQ(climb.back().row, 4);
    EXPECT_TRUE(raised);
    EXPECT_FALSE(dialogOf<CompetitionMainDialog>()) << "the script closed it";

    // The place shown is kept; the icon's update brought the score from the back end.
    const auto& competitions = project::app::Application::instance().eventsManager->competitions;
    ASSERT_TRUE(competitions && competitions->progressData());
    const auto& progress = *competitions->progressData();
    EXPECT_EQ(progress.currentPlaceShown, 5);
    EXPECT_EQ(progress.currentPlace, 5);
    EXPECT_EQ(progress.grabbedCount, OWN_AFTER);
    const auto icon = project::specialEvents::competition::CompetitionIconManager::icon();
    ASSERT_TRUE(icon) << "the icon stays on the map";
    EXPECT_TRUE(icon->isConnected());

    keepPictures({std::begin(PICTURES), std::end(PICTURES)});
}

}  // namespace
