// Pictures of the competition's views over the main menu, drawn with GL by the real classes on
// the generated art: the welcome, the leagues, the leaderboard before and after the own row's
// climb, the multipliers, the two exit warnings, the in-level counter and the copper prize chest
// opening.
// Each is checked by properties that survive rasteriser differences (the backdrop dims the menu,
// the panel's middle is drawn). GF_UPDATE_SCREENS=<folder> writes the pictures there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <pugixml.hpp>

#include "Main.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/assets/AssetManager.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/PictureDecoder.h"
#include "platform/core/Random.h"
#include "platform/core/ServiceContext.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/net/HttpClient.h"
#include "project/app/AppLayers.h"
#include "project/app/Application.h"
#include "project/buttons/ButtonFixture.h"
#include "project/data/AppData.h"
#include "project/localization/Language.h"
#include "project/managers/rateUs/RateUsManager.h"
#include "project/preloader/ResourceManager.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/mainMenu/MainMenu.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/CompetitionArt.h"
#include "project/specialEvents/competition/CompetitionBonusAnimator.h"
#include "project/specialEvents/competition/CompetitionGameplayBadge.h"
#include "project/specialEvents/competition/CompetitionLeaguesDialog.h"
#include "project/specialEvents/competition/CompetitionMainDialog.h"
#include "project/specialEvents/competition/CompetitionMultipliersDialog.h"
#include "project/specialEvents/competition/CompetitionPauseExitDialog.h"
#include "project/specialEvents/competition/CompetitionPlayerScoreView.h"
#include "project/specialEvents/competition/CompetitionPreDefeatExitDialog.h"
#include "project/specialEvents/competition/CompetitionPrizeDialog.h"
#include "project/specialEvents/competition/CompetitionWelcomeDialog.h"
#include "project/specialEvents/competition/cloud/CompetitionCloud.h"
#include "project/specialEvents/competition/config/CompetitionSettings.h"
#include "support/assets/AssetFixtures.h"
#include "support/game/CompetitionWorld.h"
#include "support/game/PictureFixture.h"
#include "support/net/FakeHttpClient.h"
#include "zentrope/display/LibraryLoaderSeparetly.h"

namespace {

namespace fs = std::filesystem;
using project::app::Application;
using project::dialog::Dialog;
using namespace project::specialEvents::competition;

// The mean of red, green and blue over a region given as fractions of the picture.
double brightness(const platform::assets::DecodedPicture& p, double x0, double y0, double x1,
                  double y1) {
    // Callers give fractions of the width and height, so 0, 0.9, 0.04, 1 is the same corner strip
    // whatever the picture's size in pixels.
    return support::game::meanOf(p, x0, y0, x1, y1).sum();
}

// Each test starts from the menu with a joined competition already set up by beforeMenu. Tests
// that need another state build a second world and overwrite the competition field before they
// create a dialog.
class CompetitionPictures : public support::game::MenuDialogPictureFixture {
protected:
    // Set in the constructor because gtest runs it before SetUp, so the value is in place by the
    // time the fixture builds the menu.
    CompetitionPictures() { menuMaxDoneLevel = 14; }
    // A joined competition of the third league, two hours from its end, behind the menu.
    void beforeMenu() override {
        // Points the asset paths at the build folder before a test requests any art.
        platform::assets::AssetPaths::setApplicationDirectory(GF_BINARY_DIR);
        auto& app = Application::instance();
        app.eventsManager = std::make_shared<project::specialEvents::SpecialEventsManager>();
        // The end lies 7,325,000 ms ahead, which is 2 hours, 2 minutes and 5 seconds. The spare
        // 125 seconds keep the remaining time above two hours while frames are stepped before a
        // picture.
        competition = support::game::CompetitionWorld::make({.startLevel = 0,
                                                             .elementType = 3,
                                                             .endsInMs = 2 * 3600000 + 125000,
                                                             .joined = true,
                                                             .welcomeShown = true,
                                                             .league = 3});
    }
    // PresetTime outlives the fixture object, so it is put back to -1 after every test; a value
    // left there would carry over into the next one.
    void TearDown() override {
        MenuDialogPictureFixture::TearDown();
        config::CompetitionSettings::PresetTime = -1;
    }
    // Turns the asynchronous request into a wait: the callback sets the flag and pumpUntil keeps
    // going until it sees it. The tests call this before creating each dialog, and again after
    // closeAll.
    void loadArt() {
        bool ready = false;
        CompetitionArt::get()->request([&] { ready = true; });
        ASSERT_TRUE(support::assets::pumpUntil([&] { return ready; }));
    }

    // Shared with the tests so they can change its progress data or cloud rows. Assigning a new
    // world here replaces the one from beforeMenu.
    std::shared_ptr<CompetitionManager> competition;
};

// The first dialog is closed and the art requested again before the second is created, so neither
// window appears in the other's picture. isBuilt and isFilled check the dialogs' own state besides
// the pixels.
TEST_F(CompetitionPictures, WelcomeAndLeagues) {
    loadArt();
    auto welcome = show("competition-welcome", Dialog::create<CompetitionWelcomeDialog>(), 1.0);
    EXPECT_TRUE(welcome->isBuilt());
    closeAll();
    loadArt();
    auto leagues = show("competition-leagues", Dialog::create<CompetitionLeaguesDialog>(), 1.5);
    EXPECT_TRUE(leagues->isFilled());
}

// The body has no expectations of its own: it fails only through loadArt or the checks behind
// show.
TEST_F(CompetitionPictures, ExitWarnings) {
    loadArt();
    show("competition-pause-exit", Dialog::create<CompetitionPauseExitDialog>(nullptr), 1.0);
    closeAll();
    loadArt();
    show("competition-predefeat-exit", Dialog::create<CompetitionPreDefeatExitDialog>(), 1.0);
}

// The badge is put straight onto the screen layer over the menu, so no level has to be started to
// picture it.
TEST_F(CompetitionPictures, TheCounterCountingAndItsFlourish) {
    auto badge = CompetitionGameplayBadge::create([] { return true; }, true);
    badge->setTile("tile3");
    // Starts from a settled zero, so that the count in the first picture comes from the setScore
    // calls below.
    badge->setScoreWithoutAnimation(0);
    badge->content->setPosition(badge->defaultXPos(), project::location::QuickView::adapt(270));
    Application::instance().layers->screen->addChild(badge->content);
    // The totals are 50, 100 and 150, each 50 above the last. All three calls come before any
    // frame is stepped, so the badge has to cope with new scores arriving while a count is
    // pending.
    for (int n = 1; n <= 3; ++n)
        badge->setScore(50 * n, 50);
    (*runtime)->stepFrames(80);
    const auto counting = grab("competition-badge");
    // Bounds are taken in the root's space and divided by the stage size to get the fractions
    // brightness expects. A centre at three quarters of the stage width gives cx = 0.75, and the
    // sampled square then runs from 0.72 to 0.78.
    const auto b = badge->content->getBounds(root.get());
    const double cx = (b.x + b.width / 2) / Main::stageWidth;
    const double cy = (b.y + b.height / 2) / Main::stageHeight;
    EXPECT_GT(cx, 0.5) << "on the time bar's side";
    EXPECT_LT(cx, 1.0);
    // Compares the same small square with the bare menu. Any difference passes, so the check does
    // not depend on the badge's exact colours.
    EXPECT_NE(brightness(counting, cx - 0.03, cy - 0.03, cx + 0.03, cy + 0.03),
              brightness(bare, cx - 0.03, cy - 0.03, cx + 0.03, cy + 0.03));
    // No completion callback is needed: the test steps a fixed 70 frames and takes the picture
    // then.
    badge->animateOnComplete(nullptr);
    (*runtime)->stepFrames(70);
    const auto flourish = grab("competition-badge-flourish");
    // The corner must fall below half its bare brightness. The added 1 matters for a dark corner:
    // with a bare value of 0 the limit is still 1, so a black corner passes; with 200 it is 101.
    EXPECT_LT(brightness(flourish, 0, 0.9, 0.04, 1), 0.5 * brightness(bare, 0, 0.9, 0.04, 1) + 1)
        << "the screen is dimmed";
    // The test created the badge and added it to the layer itself, so it also ends it itself.
    badge->destroy();
}

TEST_F(CompetitionPictures, LeaderboardBeforeAndAfterTheClimbAndTheMultipliers) {
    // League 1 of the settings: places 1 to 3 move up, 20 and below down.
    competition = support::game::CompetitionWorld::make({.startLevel = 0,
                                                         .elementType = 3,
                                                         .endsInMs = 2 * 3600000 + 125000,
                                                         .joined = true,
                                                         .welcomeShown = true,
                                                         .league = 1});
    // The place last shown to the player is 12, while the rows below put the player fifth. This
    // gap is what makes the own row climb, so it must be set before the dialog is created.
    competition->progressData()->currentPlaceShown = 12;
    Application::instance().data->setUserName("Me");
    // Eleven names for twelve rows, because the own row takes none of them.
    const char* names[] = {"Mira", "Oskar", "Lumi",  "Tove",  "Eira", "Nils",
                           "Saga", "Aino",  "Ville", "Frost", "Kaja"};
    CompetitionMainDialog::Rows rows;
    // Scores fall by 600 a row, from 9000 to 2400, so the rows are already in order of place. The
    // own row at index 4 has 6600 points and fifth place.
    for (int i = 0; i < 12; ++i) {
        auto row = std::make_shared<data::CompetitionPlayerData>();
        row->score = 9000 - 600 * i;
        if (i == 4) {
            row->isYou = true;
            row->playerId = "me";
        } else {
            // Closes the gap the own row leaves: row 3 uses name 3, row 5 uses name 4, and row 11
            // uses name 10, the last one.
            const int n = i < 4 ? i : i - 1;
            row->name = names[n];
            // The braces build a two-character string from n, so ids differ from row to row: n = 0
            // gives "b0", n = 1 "e1" and n = 2 "h2".
            row->playerId = std::string{static_cast<char>('b' + 3 * n), static_cast<char>('0' + n)};
        }
        rows.push_back(row);
    }
    // The cloud object gets the same list as the dialog, so the two sources of standings agree.
    competition->competitionCloud()->setLeaders(rows);
    loadArt();
    auto board = show("competition-leaderboard", Dialog::create<CompetitionMainDialog>(rows));
    ASSERT_TRUE(CompetitionPlayerScoreView::you);
    // Rows count from zero, so row 11 is the old place 12. The place reads "?" until the climb is
    // over.
    EXPECT_EQ(CompetitionPlayerScoreView::you->row(), 11);
    EXPECT_EQ(CompetitionPlayerScoreView::you->placeText(), "?");
    (*runtime)->stepFrames(5 * 60);
    grab("competition-leaderboard-climbed");
    // The 300 frames stepped since the first picture let the climb finish. Row 4, counted from
    // zero, is place 5.
    EXPECT_EQ(CompetitionPlayerScoreView::you->row(), 4);
    EXPECT_EQ(CompetitionPlayerScoreView::you->placeText(), "5");
    closeAll();
    loadArt();
    auto multipliers =
        show("competition-multipliers", Dialog::create<CompetitionMultipliersDialog>());
    EXPECT_TRUE(multipliers->isBuilt());
    // The four lines with their multipliers filled in.
    const auto& text = multipliers->shownText();
    // Three line breaks separate four lines. A brace left in the text would be a placeholder that
    // was never filled.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
    EXPECT_EQ(text.find('{'), std::string::npos) << text;
    for (const char* n : {"x50", "x14", "x25"})
        EXPECT_NE(text.find(n), std::string::npos) << n << " in " << text;
}

// Place 7 of an iteration that ended an hour ago: the copper chest, then its opening and the
// boosters on their way to the column.
TEST_F(CompetitionPictures, TheCopperPrizeChestOpening) {
    // The server's time is known: the iteration's end is, and its prize can be taken.
    auto http = support::net::FakeHttpClient::create();
    // The fake has to be the device before the time is measured, so that the request is answered
    // by it and not by a network.
    platform::net::HttpClient::setDevice(http);
    support::game::CompetitionWorld::measureServerTime(*http);
    // The iteration ran from 48 hours ago to one hour ago; the negative endsInMs puts the end in
    // the past. The prize is not yet confirmed, so it is still there to be taken.
    competition = support::game::CompetitionWorld::make({.startLevel = 0,
                                                         .startedAgoMs = 48 * 3600000,
                                                         .endsInMs = -3600000,
                                                         .welcomeShown = true,
                                                         .multiplierShown = true,
                                                         .leaguesShown = true,
                                                         .finalizing = true,
                                                         .grabbed = 500,
                                                         .place = 7,
                                                         .confirmed = false});
    // Fatal, because this type is passed to the dialog and the animation names checked below are
    // those of the copper chest.
    ASSERT_EQ(competition->prizeChestType(), CompetitionPrizeDialog::CHEST_TYPE_COPPER);
    // A reference to the live data, so later hammerCount calls see the credit, while hammers keeps
    // the count from before.
    const auto& data = *Application::instance().data;
    const int hammers = data.hammerCount();
    loadArt();
    auto prize = show("competition-prize",
                      Dialog::create<CompetitionPrizeDialog>(competition->prizeChestType()), 1.2);
    EXPECT_EQ(prize->chestAnimationName(), "copper_chest_animation_mc1");
    ASSERT_TRUE(prize->collectButton());
    // Calls the touch handler directly in place of a tap.
    prize->onOpenTouched();
    (*runtime)->stepFrames(CompetitionPrizeDialog::FRAME_CHEST_OPENS / 2);
    // Halfway to the opening frame the second animation is already playing, but the hammers are
    // still uncredited.
    const auto opening = grab("competition-prize-opening");
    EXPECT_EQ(prize->chestAnimationName(), "copper_chest_animation_mc2");
    EXPECT_EQ(data.hammerCount(), hammers) << "nothing credited while it opens";
    (*runtime)->stepFrames(CompetitionPrizeDialog::FRAME_CHEST_OPENS / 2 + 70);
    // The second half plus 70 more frames carry the dialog past the opening frame, to where the
    // boosters are in flight.
    grab("competition-prize-flight");
    ASSERT_TRUE(prize->bonusAnimator());
    // Asks only for more hammers than before, so the size of the prize can change without breaking
    // the test.
    EXPECT_GT(data.hammerCount(), hammers) << "credited before the boosters fly";
    EXPECT_EQ(prize->bonusAnimator()->icons().size(), 5u) << "the column slid in";
    // The opening chest is drawn where the closed one stood.
    EXPECT_NE(brightness(opening, 0.45, 0.4, 0.55, 0.55), brightness(bare, 0.45, 0.4, 0.55, 0.55));
}

}  // namespace
