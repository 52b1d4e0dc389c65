// The road from the cleared board to the complete dialog, with the golden pot as a double.
#include <gtest/gtest.h>

#include "project/abstract/Controller.h"
#include "project/dialog/levelEnd/CompleteDialog.h"
#include "project/dialog/levelEnd/LevelEndFixture.h"
#include "project/dialog/levelEnd/PreCompleteDialog.h"
#include "project/localization/Language.h"
#include "project/location/Engine.h"
#include "project/screen/LevelStandInDialog.h"
#include "project/specialEvents/xmasGift/complete/EventCompleteDialog.h"

namespace {

using project::dialog::levelEnd::CompleteDialog;
using project::dialog::levelEnd::PreCompleteDialog;
using project::specialEvents::pot::PotManager;

// Records the order in which the end of a won level unfolds. The tests compare that log with the
// road they expect.
class WinRoadTest : public level_end_test::LevelEndFixture {
protected:
    // Logs the location's end events, in order, and the pot's showing.
    void watch() {
        // The listeners belong to the present location, so this must be called after each play(),
        // which brings a new one.
        auto* l = loc();
        // Logs whether the countdown was still running when the event arrived, so a late stop
        // shows up as a different entry.
        l->preCompletedEvent->addListener([this] {
            log.push_back(loc()->starProgress->isActive ? "preCompleted(counting)"
                                                        : "preCompleted");
        });
        l->allBombsExplodeEvent->addListener([this] { log.push_back("allBombsExplode"); });
        l->completedEvent->addListener([this] { log.push_back("completed"); });
    }
    // Shared with the pot double, so the pot's entry falls in line with the location's events.
    std::vector<std::string> log;
};

// Shows the pot for one step, then hands over to the final blast as the real one does.
class PotDouble : public project::abstract::Controller {
public:
    // The entry is made on construction, so its place in the log tells when the factory was
    // called.
    explicit PotDouble(std::vector<std::string>& log) : _log(log) { _log.push_back("pot"); }
    void step() override {
        // Without this check, a further step before removal would set off the blast a second time.
        if (shouldDestroy())
            return;
        // Marked before the dispatch, so the pot is already finished if a listener causes another
        // step.
        setShouldDestroy(true);
        project::location::GameLocation::instance()->allBombsExplodeEvent->dispatch();
    }

private:
    // A reference to the fixture's log, which must outlive the pot.
    std::vector<std::string>& _log;
};

// The pot appears on a first win once ten levels are done. With 10 done, level 11 shows it; with 9
// done, level 10 does not. Level 5 with 10 done and level 11 with 11 done are replays, so they go
// straight to the blast.
TEST_F(WinRoadTest, SplashPotAndBlastInTheirOrder) {
    struct Case {
        const char* name;
        int maxDone;
        int levelNum;
        std::vector<std::string> road;
    };
    const std::vector<std::string> straight = {"preCompleted", "allBombsExplode", "completed"};
    const std::vector<std::string> withPot = {"preCompleted", "pot", "allBombsExplode",
                                              "completed"};
    const Case cases[] = {
        {"first win from 10", 10, 11, withPot},
        {"first win from 25", 25, 26, withPot},
        {"first win below 10", 9, 10, straight},
        {"replay", 10, 5, straight},
        {"replay of the level just won", 11, 11, straight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Set before the level is won, because the factory is asked for the pot on the way to the
        // blast.
        PotManager::potElementFactory = [this] { return std::make_shared<PotDouble>(log); };
        app().data->setMaxDoneLevel(c.maxDone);
        play(c.levelNum);
        watch();
        loc()->preCompletedEvent->dispatch();
        EXPECT_FALSE(loc()->starProgress->isActive) << "the countdown stops first";
        auto splash = level->getDialogByClass<PreCompleteDialog>();
        ASSERT_TRUE(splash);
        // Nothing else may happen while the splash is up; the pot and the blast wait for it to go.
        EXPECT_EQ(log, std::vector<std::string>{"preCompleted"});
        const std::string prefix = project::localization::Language::PRECOMPLETE_MESSAGE_PREFIX;
        // Finding the prefix at position 0 means the id starts with it. What remains is the
        // greeting's number, from 1 to 10.
        ASSERT_EQ(splash->greetingId().rfind(prefix, 0), 0u);
        const int n = std::stoi(splash->greetingId().substr(prefix.size()));
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 10);
        // The splash may stay for its whole fallback time, and the extra 0.7 seconds let it close.
        seconds(PreCompleteDialog::MOVIE_FALLBACK_TIME + 0.6 + 0.1);
        EXPECT_FALSE(level->getDialogByClass<PreCompleteDialog>()) << "the splash has gone";
        // Leaves time for the pot's step, the blast and the completed event after it.
        seconds(1);
        EXPECT_EQ(log, c.road);
        EXPECT_TRUE(level->getDialogByClass<CompleteDialog>());
        level->destroy();
        project::location::GameLocation::destroyInstance();
        app().screenManager->destroy();
        app().screenManager = std::make_shared<project::screen::ScreenManager>();
    }
}

// With the game state at 1 the level skips the splash, the pot and the blast, and opens its own
// complete dialog at once.
TEST_F(WinRoadTest, AGiftQuestLevelGoesStraightToItsOwnDialog) {
    project::screen::LevelScreenDialogs::current().gameState = [] { return 1; };
    play(4);
    watch();
    loc()->preCompletedEvent->dispatch();
    // The screen raises completedEvent inside the pre-completed dispatch, before this test's
    // own listener of it hears it.
    const std::vector<std::string> road = {"completed", "preCompleted"};
    EXPECT_EQ(log, road);
    EXPECT_FALSE(level->getDialogByClass<PreCompleteDialog>());
    auto own =
        level->getDialogByClass<project::specialEvents::xmasGift::complete::EventCompleteDialog>();
    ASSERT_TRUE(own);
    EXPECT_EQ(project::screen::LevelScreenDialogs::current().kindOf(*own),
              project::screen::LevelScreenDialogs::Kind::EventComplete);
    // Well past the time a pot or blast would need, so an unchanged log shows that none was on its
    // way.
    seconds(3);
    EXPECT_EQ(log, road) << "no pot and no final blast";
}

}  // namespace
