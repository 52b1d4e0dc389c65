// The cheat panel in the whole game of a developer build, against the local back end: the game
// (Main on a headless GL runtime, started as with --dev-tools) plays
// docs/screens/dev-tools-actions.script over a save of a player at level 10. Each frame the test
// notes what the panel's taps did: "open 72" opens levels 1 to 72, "Welcome Dialog" brings
// the level-up welcome half a second later, "mainDialog" refreshes the map and shows the
// leaderboard with the generated test rows on the new one, "Add 1 Day" moves the online time a
// day on once it is measured again, and the QA tab opens the two event cheat windows. The
// script's pictures are the README's (GF_UPDATE_SCREENS=<folder> copies them there).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>

#include "platform/core/Clock.h"
#include "project/app/Application.h"
#include "project/cheats/EndlessLevelsCheatDialog.h"
#include "project/cheats/SantaQuestCheatDialog.h"
#include "project/data/AppData.h"
#include "project/managers/OnlineTimeManager.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/specialEvents/competition/CompetitionMainDialog.h"
#include "project/specialEvents/levelUp/LevelUpWelcomeDialog.h"
#include "project/specialEvents/pot/PotManager.h"
#include "support/game/WholeGameRun.h"

namespace {

namespace fs = std::filesystem;
using project::cheats::EndlessLevelsCheatDialog;
using project::cheats::SantaQuestCheatDialog;
using project::specialEvents::competition::CompetitionMainDialog;
using project::specialEvents::levelUp::LevelUpWelcomeDialog;

const fs::path SCRIPT = fs::path(GF_SOURCE_DIR) / "docs" / "screens" / "dev-tools-actions.script";
// The pictures the README shows.
const char* const PICTURES[] = {"cheats-welcome", "cheats-competition", "cheats-leaderboard",
                                "cheats-santa", "cheats-endless"};
constexpr int SAVE_LEVEL = 10;
// "open 72" below level 72 opens levels 1 to 72.
constexpr int OPENED_TO = 72;
constexpr std::int64_t DAY_MS = 24 * 3600 * 1000LL;

// The frames of the script's taps (docs/screens/dev-tools-actions.script).
constexpr std::int64_t OPEN_72 = 340, NEXT_TAB = 380, WELCOME = 420, MAIN_DIALOG = 610,
                       ADD_DAY = 860, MENU_CLOSED = 980, SANTA = 1100, ENDLESS = 1280;

class DevToolsRun : public support::game::WholeGameRun {
protected:
    DevToolsRun() : WholeGameRun("gf_dev_tools_run") {}
    void TearDown() override {
        WholeGameRun::TearDown();
        project::app::Application::withDevTools = false;
    }

    // A player at level 10 who has seen the tips, taken today's daily bonus, seen the empty pot
    // and whose level-up event waits for its next chest: no dialog of its own comes on the map.
    static void fillSave(project::data::AppData& data) {
        data.stars.assign(static_cast<std::size_t>(data.maxLevelCount()), 0);
        data.scores.assign(static_cast<std::size_t>(data.maxLevelCount()), 0);
        for (int level = 1; level <= SAVE_LEVEL; ++level)
            data.stars[static_cast<std::size_t>(level - 1)] = 3;
        data.setMaxDoneLevel(SAVE_LEVEL);
        data.wasTip1 = data.wasTip4 = data.wasTip6 = data.wasTip8 = data.wasTip10 = true;
        markDailyBonusTaken(data);
        levelUpWaitsForItsNextChest(data);
        project::specialEvents::pot::PotManager::setSeenEmptyPot(true);
    }
};

// What the frames showed, by the frame it was first seen at (-1: never).
struct Seen {
    std::int64_t opened = -1;       // maxDoneLevel 82
    std::int64_t welcome = -1;      // the level-up welcome
    std::int64_t leaderboard = -1;  // the leaderboard with the test rows, on a new map
    std::size_t leaderboardRows = 0;
    std::int64_t santa = -1, santaGone = -1, endless = -1;
    std::optional<std::int64_t> shiftBefore, shiftAfter;  // online minus device time
};

TEST_F(DevToolsRun, EachTapOfTheScriptDoesWhatItsButtonSays) {
    writeSave(fillSave);
    // As --dev-tools.
    if (!startGame(SCRIPT, [] { project::app::Application::withDevTools = true; }))
        return;
    auto& app = project::app::Application::instance();
    ASSERT_TRUE(app.cheats) << "the panel of a developer build started with --dev-tools";

    Seen seen;
    std::shared_ptr<project::screen::Screen> mapBeforeRefresh;
    const auto shift = [&]() -> std::optional<std::int64_t> {
        const auto& time = app.onlineTimeManager;
        if (!time || !time->isOnlineTimeReceived())
            return std::nullopt;
        return time->getTimeNow() - platform::core::Clock::device().nowMs();
    };
    playScript([&] {
        const std::int64_t frame = rt()->frameCount();
        if (seen.opened < 0 && app.data && app.data->maxDoneLevel() == OPENED_TO)
            seen.opened = frame;
        if (seen.welcome < 0 && dialogOf<LevelUpWelcomeDialog>())
            seen.welcome = frame;
        if (frame == MAIN_DIALOG - 1)
            mapBeforeRefresh = app.screenManager->currentScreen;
        if (seen.leaderboard < 0 && frame >= MAIN_DIALOG)
            if (const auto board = dialogOf<CompetitionMainDialog>()) {
                seen.leaderboard = frame;
                seen.leaderboardRows = board->playersData().size();
                EXPECT_NE(app.screenManager->currentScreen, mapBeforeRefresh)
                    << "the leaderboard stands on the refreshed map";
                EXPECT_TRUE(std::dynamic_pointer_cast<project::screen::levelPack::LevelPack>(
                    app.screenManager->currentScreen));
            }
        if (frame == ADD_DAY - 1)
            seen.shiftBefore = shift();
        if (frame == MENU_CLOSED)
            seen.shiftAfter = shift();
        if (seen.santa < 0 && dialogOf<SantaQuestCheatDialog>())
            seen.santa = frame;
        if (seen.santa >= 0 && seen.santaGone < 0 && !dialogOf<SantaQuestCheatDialog>())
            seen.santaGone = frame;
        if (seen.endless < 0 && dialogOf<EndlessLevelsCheatDialog>())
            seen.endless = frame;
    });
    ASSERT_NO_FATAL_FAILURE(checkCleanRun());

    // "open 72" right at its tap, before the next tab's.
    EXPECT_GE(seen.opened, OPEN_72);
    EXPECT_LT(seen.opened, NEXT_TAB);
    for (int level = 1; level <= OPENED_TO; ++level) {
        EXPECT_EQ(app.data->scores[static_cast<std::size_t>(level - 1)], 500) << level;
        const int stars = app.data->stars[static_cast<std::size_t>(level - 1)];
        EXPECT_TRUE(stars >= 1 && stars <= 3) << level;
    }
    // The welcome half a second after its tap.
    EXPECT_GE(seen.welcome, WELCOME + 25);
    EXPECT_LT(seen.welcome, WELCOME + 60);
    // The leaderboard with the generated rows (a new player has no answer of the back end), in
    // the refreshed map's queue: after the map's own competition welcome, which the script's
    // later taps close.
    EXPECT_GE(seen.leaderboard, MAIN_DIALOG);
    EXPECT_LT(seen.leaderboard, MENU_CLOSED);
    EXPECT_EQ(seen.leaderboardRows, CompetitionMainDialog::generateTestData().size());
    // A day on; the rest of the two measured offsets differs by how far the frames ran ahead of
    // or behind the real clock in between.
    ASSERT_TRUE(seen.shiftBefore) << "the online time was measured before the tap";
    ASSERT_TRUE(seen.shiftAfter) << "and again after it";
    EXPECT_NEAR(static_cast<double>(*seen.shiftAfter - *seen.shiftBefore),
                static_cast<double>(DAY_MS), 60000.0);
    // The two event cheat windows, the first closed by the tap above it before the second.
    EXPECT_GE(seen.santa, SANTA);
    EXPECT_GT(seen.santaGone, seen.santa);
    EXPECT_LT(seen.santaGone, ENDLESS);
    EXPECT_GE(seen.endless, ENDLESS);

    keepPictures({std::begin(PICTURES), std::end(PICTURES)});
}

}  // namespace
