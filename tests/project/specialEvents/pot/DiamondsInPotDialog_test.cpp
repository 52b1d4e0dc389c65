// The golden pot's fill scene on the level screen, on the test's own animation clock: which wins
// start it, what it adds and shows, its timeline (slide in, the sound and the new total, the
// wait, slide out, the final blast), the pig of the type added, and a scene that cannot start.
#include "project/specialEvents/pot/DiamondsInPotDialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "Main.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/dialog/levelEnd/LevelEndFixture.h"
#include "project/dialog/levelEnd/PreCompleteDialog.h"
#include "project/localization/Language.h"
#include "project/location/Engine.h"
#include "project/location/LevelLayers.h"
#include "project/sound/SoundManager.h"
#include "project/specialEvents/pot/PotManager.h"
#include "support/audio/FakeAudioEngine.h"
#include "zentrope/display/Movie.h"
#include "zentrope/display/StaticMovie.h"

namespace {

using project::specialEvents::pot::DiamondsInPotDialog;
using project::specialEvents::pot::PotManager;
using Phase = DiamondsInPotDialog::Phase;

// Adds a recording audio engine to the level-end fixture, so a test can count the sounds the scene
// starts, and helpers that win a level or start a scene directly and then step the clock frame by
// frame.
class DiamondsInPotTest : public level_end_test::LevelEndFixture {
protected:
    void SetUp() override {
        // The base goes first here and last in TearDown, so the sound manager is installed on an
        // app already set up and removed before it is taken down.
        LevelEndFixture::SetUp();
        audio = support::audio::FakeAudioEngine::create();
        platform::audio::AudioEngine::setShared(audio);
        sounds = std::make_shared<platform::audio::SoundLibrary>(audio);
        for (const char* name : {"pot_1S", "ReplaceFiguresS", "PinkLineS"})
            sounds->add(audio->makeSound(name, 300));
        app().snd = std::make_shared<project::sound::SoundManager>(sounds);
    }
    void TearDown() override {
        app().snd.reset();
        LevelEndFixture::TearDown();
    }

    // The pot filled by its own rotation up to `total`.
    void potHolds(int total) {
        // Starting from an empty save makes `total` the whole count, whatever an earlier case or
        // scene had added.
        app().data->potSaveData = nlohmann::json::object();
        for (int i = 0; i < total; ++i)
            PotManager::winNextBooster();
        // An assertion in a helper only leaves the helper; the calling test records the failure
        // and carries on.
        ASSERT_EQ(PotManager::totalBoostersWonCount(), total);
    }
    // Counts every play since SetUp, so a test with several cases has to compare against a count
    // taken beforehand.
    int plays(const std::string& sound) const {
        int n = 0;
        for (const auto& p : audio->plays())
            n += p.sound == sound;
        return n;
    }
    std::shared_ptr<DiamondsInPotDialog> scene() const {
        // Looks for the scene by its type among the engine's elements. Null means no level, no
        // engine or no scene, which is also how a test sees that the engine has let a finished
        // scene go.
        if (auto* l = project::location::GameLocation::instance(); l && l->engine)
            for (const auto& e : l->engine->elements())
                if (auto s = std::dynamic_pointer_cast<DiamondsInPotDialog>(e))
                    return s;
        return nullptr;
    }
    // Listens to the level's final blast, counting its raises.
    void countBlasts() {
        // The listener belongs to the level now in play, so it must be added again after each
        // play(). The counter is shared by all cases and is set back by the test.
        loc()->allBombsExplodeEvent->addListener([this] { ++blasts; });
    }
    // Frames until `done` holds (at most `limit` seconds); nullopt when it never does.
    template <class Done>
    std::optional<int> framesUntil(Done done, double limit = 12) {
        // The condition is tested before the first frame, so 0 means it held already. At 60 frames
        // a second the default limit of 12 allows 720 frames and 721 tests.
        for (int f = 0; f <= static_cast<int>(limit * 60); ++f) {
            if (done())
                return f;
            frame();
        }
        return std::nullopt;
    }
    // The level won: the splash, then (when it has gone) the pot or the final blast.
    void winAndWaitForTheSplash() {
        // Either outcome ends the wait: a scene appears, or the blast comes without one. The time
        // to the blast can therefore be measured from the scene's first appearance.
        loc()->preCompletedEvent->dispatch();
        ASSERT_TRUE(framesUntil([&] { return scene() || blasts > 0; }));
    }
    // A scene started on its own on the level in play, as the splash adds it.
    std::shared_ptr<DiamondsInPotDialog> start() {
        // Skips the conditions that a real win has to meet, so a test can run a scene for any pot.
        // The booster is still added to the pot on the way.
        auto s = DiamondsInPotDialog::create();
        loc()->engine->addElement(s);
        return s;
    }

    std::shared_ptr<support::audio::FakeAudioEngine> audio;
    std::shared_ptr<platform::audio::SoundLibrary> sounds;
    int blasts = 0;
};

TEST_F(DiamondsInPotTest, OnlyAFirstWinOfANewLevelFromTheEleventhRunsTheScene) {
    struct Case {
        const char* name;
        // The highest level done before the win; the win counts as new only when `level` lies
        // above it.
        int maxDone;
        int level;
        int potBefore;
        bool scene;
        int potAfter;
        double seconds;  // from the splash's end to the final blast
    };
    // A scene needs both a new level and at least 10 done: level 10 with 9 done is new but too
    // early, level 5 with 10 done is a replay. A full pot still gets its scene but stays at 35.
    // Six seconds are a 0.5 slide in, a wait of 5 and a 0.5 slide out; the full pot waits only
    // 2.5, which makes 3.5.
    const Case cases[] = {
        {"level 11 with 10 done", 10, 11, 0, true, 1, 6},
        {"a replay of an old level", 10, 5, 0, false, 0, 0},
        {"a replay of the level just won", 11, 11, 3, false, 3, 0},
        {"fewer than 10 done", 9, 10, 0, false, 0, 0},
        {"a pot one short of full", 40, 41, 34, true, 35, 6},
        {"a full pot", 60, 61, 35, true, 35, 3.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, since the tally would otherwise include the blast of the level
        // before.
        blasts = 0;
        app().data->setMaxDoneLevel(c.maxDone);
        potHolds(c.potBefore);
        play(c.level);
        countBlasts();
        winAndWaitForTheSplash();
        // Holding the pointer keeps the scene alive after the engine drops it, so its disposed
        // flag can still be read.
        const auto s = scene();
        EXPECT_EQ(static_cast<bool>(s), c.scene);
        EXPECT_EQ(PotManager::totalBoostersWonCount(), c.potAfter) << "the booster goes in at once";
        EXPECT_EQ(loc()->potStartedShowing, c.scene) << "the board's input is blocked meanwhile";
        if (s) {
            EXPECT_EQ(blasts, 0) << "the final blast waits for the scene";
            // Six seconds come to about 360 frames; the tolerance below allows four frames either
            // way.
            const auto took = framesUntil([&] { return blasts > 0; });
            ASSERT_TRUE(took);
            // A step of the scene begun inside a clock's advance starts on the next one.
            EXPECT_NEAR(*took / 60.0, c.seconds, 4.0 / 60);
            // The blast is raised before the engine has cleared its list, so one more frame passes
            // before the scene is looked for.
            frame();
            EXPECT_FALSE(scene()) << "the engine dropped it";
            EXPECT_TRUE(s->isDisposed);
        }
        // One blast with or without a scene: the win completes exactly once on either path.
        EXPECT_EQ(blasts, 1);
        // Takes down the level, the location and the screens, then puts in a new screen manager,
        // so that the next case can start a level of its own.
        level->destroy();
        project::location::GameLocation::destroyInstance();
        app().screenManager->destroy();
        app().screenManager = std::make_shared<project::screen::ScreenManager>();
    }
}

TEST_F(DiamondsInPotTest, TheSceneFollowsItsTimeline) {
    // Checkpoints in seconds from the start: the phase, the count shown, the sounds so far.
    struct Check {
        // Times are absolute and the sound counts are running totals, so a sound played twice
        // would show up at every later checkpoint.
        double at;
        Phase phase;
        std::string shown;
        int potSounds;
        int fullSounds;
    };
    struct Case {
        const char* name;
        int pot;
        std::vector<Check> checks;
    };
    // The checkpoints stand about 0.05 seconds on either side of each change, so a slip of a frame
    // or two does no harm. While filling, the sound falls between 2.10 and 2.20 and the new total
    // between 2.45 and 2.55. A full pot shows no number, and its own sound comes as the panel
    // arrives.
    const Case cases[] = {
        {"filling (34 to 35)",
         34,
         {{0.05, Phase::SlidingIn, "34", 0, 0},
          {0.55, Phase::Waiting, "34", 0, 0},
          {2.10, Phase::Waiting, "34", 0, 0},
          {2.20, Phase::Waiting, "34", 1, 0},
          {2.45, Phase::Waiting, "34", 1, 0},
          {2.55, Phase::Waiting, "35", 1, 0},
          {5.45, Phase::Waiting, "35", 1, 0},
          {5.55, Phase::SlidingOut, "35", 1, 0},
          {5.95, Phase::SlidingOut, "35", 1, 0},
          {6.05, Phase::Removed, "35", 1, 0}}},
        {"full",
         35,
         {{0.05, Phase::SlidingIn, "", 0, 0},
          {0.45, Phase::SlidingIn, "", 0, 0},
          {0.55, Phase::Waiting, "", 0, 1},
          {2.95, Phase::Waiting, "", 0, 1},
          {3.05, Phase::SlidingOut, "", 0, 1},
          {3.55, Phase::Removed, "", 0, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        blasts = 0;
        app().data->setMaxDoneLevel(40);
        potHolds(c.pot);
        play(41);
        countBlasts();
        // The recorded plays carry over from the first case to the second, so only the differences
        // count.
        const int soundsBefore = plays("pot_1S"), fullBefore = plays("ReplaceFiguresS");
        const auto s = start();
        // Tells how the pot stood before this scene's booster: with 34 it is false, although the
        // pot then holds 35.
        EXPECT_EQ(s->wasFull(), c.pot >= 35);
        ASSERT_TRUE(s->content && s->content->parent() == loc()->layers->gameMenu.get())
            << "on the level's top layer";
        ASSERT_TRUE(s->panel() && s->countText());
        EXPECT_LT(s->panel()->y(), 0) << "it starts above the top";
        int elapsed = 0;
        for (const auto& check : c.checks) {
            SCOPED_TRACE(check.at);
            // Each time is turned into a frame number from the start and only the difference is
            // stepped, so rounding does not add up. For example, 0.05 is frame 3 and 0.55 is frame
            // 33, which steps 30 frames.
            const int to = static_cast<int>(std::lround(check.at * 60));
            frame(to - elapsed);
            elapsed = to;
            EXPECT_EQ(s->phase(), check.phase);
            EXPECT_EQ(s->shownCount(), check.shown);
            EXPECT_EQ(plays("pot_1S") - soundsBefore, check.potSounds);
            EXPECT_EQ(plays("ReplaceFiguresS") - fullBefore, check.fullSounds);
            // The blast must come with the removal, neither earlier during the slide out nor more
            // than once.
            EXPECT_EQ(blasts, check.phase == Phase::Removed ? 1 : 0);
            if (check.phase == Phase::Waiting) {
                // Sliding in has ended by now, so the panel must rest exactly in the middle and
                // the backdrop must be fully opaque.
                EXPECT_NEAR(s->panel()->y(), Main::stageHeight / 2, 1e-6) << "in the middle";
                EXPECT_NEAR(s->back()->alpha(), 1, 1e-6);
            }
        }
        EXPECT_TRUE(s->isDisposed);
        EXPECT_FALSE(s->content && s->content->parent()) << "nothing of it stays on the level";
        // A second destroy must not raise the blast again, which the count below confirms.
        s->destroy();  // harmless again
        EXPECT_EQ(blasts, 1);
        level->destroy();
        project::location::GameLocation::destroyInstance();
        app().screenManager->destroy();
        app().screenManager = std::make_shared<project::screen::ScreenManager>();
    }
}

// Compares a filling scene with a full one on the same level, one after the other.
TEST_F(DiamondsInPotTest, TheFullPotShowsItsWordItsGlowAndTheLoopingPig) {
    app().data->setMaxDoneLevel(40);
    potHolds(20);
    play(41);
    const auto filling = start();
    ASSERT_TRUE(filling->panelBack());
    // Measured before the scene is destroyed, as the reference for the full panel. Both are
    // measured right after starting, so they are at the same point of the timeline.
    const double fillingWidth = filling->panelBack()->getBounds(nullptr).width;
    filling->destroy();
    // The scene above brought the pot from 20 to 21; refilling starts from an empty save, so the
    // total is 35 and not more.
    potHolds(35);
    const auto full = start();
    ASSERT_TRUE(full->panelBack() && full->countText() && full->pig());
    EXPECT_GT(full->panelBack()->getBounds(nullptr).width, fillingWidth * 1.2)
        << "the full panel carries its glow";
    EXPECT_EQ(full->countText()->text(), project::localization::Language::getText("full_word"));
    EXPECT_EQ(full->pigName(), "pig_pot");
    EXPECT_TRUE(full->pig()->isPlaying());
    // Two seconds on, the full scene is still in its wait, which ends at about 3 seconds, so the
    // pig can be seen to go on playing.
    frame(120);
    EXPECT_EQ(full->pigName(), "pig_pot") << "it keeps looping";
    EXPECT_TRUE(full->pig()->isPlaying());
    EXPECT_EQ(PotManager::totalBoostersWonCount(), 35) << "a full pot takes nothing";
    full->destroy();
}

TEST_F(DiamondsInPotTest, ThePigShowsTheTypeTheRotationAdded) {
    // The type added last before the win; the win adds the next one of the round, whose movie
    // the pig plays once before it loops.
    struct Case {
        // The type put in just before the scene starts; the rotation goes on from it.
        int lastAdded;  // 0: none yet
        int added;
        const char* movie;
    };
    // The rotation runs 1 to 5 and then back to 1, and begins at 1 for an empty pot. The movie
    // numbers are shifted by one against the types: type 2 plays boost1, while type 1 wraps round
    // to boost5.
    const Case cases[] = {{0, 1, "pig_pot_boost5"}, {1, 2, "pig_pot_boost1"},
                          {2, 3, "pig_pot_boost2"}, {3, 4, "pig_pot_boost3"},
                          {4, 5, "pig_pot_boost4"}, {5, 1, "pig_pot_boost5"}};
    app().data->setMaxDoneLevel(40);
    play(41);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastAdded);
        // Emptied for each case so that the last booster is the one set here. For 0 nothing is
        // added, which leaves the pot without a last type.
        app().data->potSaveData = nlohmann::json::object();
        if (c.lastAdded > 0)
            PotManager::winBooster(c.lastAdded);
        // Taken before the scene starts, because starting it changes the counts. Type n is held at
        // index n - 1, so the loop below checks that one type grew by one and the other four
        // stayed.
        const auto before = PotManager::boostersWonCounts();
        const auto s = start();
        const auto after = PotManager::boostersWonCounts();
        for (int type = 1; type <= 5; ++type)
            EXPECT_EQ(after[type - 1] - before[type - 1], type == c.added ? 1 : 0) << type;
        EXPECT_EQ(PotManager::lastBoosterWon(), c.added);
        EXPECT_EQ(s->pigName(), c.movie);
        ASSERT_TRUE(s->pig());
        EXPECT_TRUE(s->pig()->isPlaying());
        // Played once, then the looping pig takes its place.
        ASSERT_TRUE(framesUntil([&] { return s->pigName() == "pig_pot"; }, 3));
        // Checked again because the pig was exchanged: the looping movie has to be in place and
        // already running.
        ASSERT_TRUE(s->pig());
        EXPECT_TRUE(s->pig()->isPlaying());
        // Ends the scene early, during its wait, so the next case can start another on the same
        // level.
        s->destroy();
    }
}

TEST_F(DiamondsInPotTest, AnyOtherBoosterTypeIsAnError) {
    const std::pair<int, const char*> known[] = {{1, "pig_pot_boost5"},
                                                 {2, "pig_pot_boost1"},
                                                 {3, "pig_pot_boost2"},
                                                 {4, "pig_pot_boost3"},
                                                 {5, "pig_pot_boost4"}};
    for (const auto& [type, movie] : known)
        EXPECT_EQ(DiamondsInPotDialog::boosterMovieName(type), movie);
    // 0 and 6 lie just outside the valid range of 1 to 5; the others lie further off on both
    // sides.
    for (int type : {0, -1, 6, 100}) {
        SCOPED_TRACE(type);
        try {
            DiamondsInPotDialog::boosterMovieName(type);
            // Records the failure without leaving the loop, so the remaining types are still
            // tried.
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "Wrong pot booster gained");
        }
    }
}

TEST_F(DiamondsInPotTest, ASceneThatCannotStartStillLetsTheWinComplete) {
    // The win gets its scene from this replaceable factory. Throwing here stands for a scene that
    // fails while being made, and the win has to absorb the error.
    PotManager::potElementFactory = []() -> std::shared_ptr<project::abstract::Controller> {
        throw std::logic_error(DiamondsInPotDialog::WRONG_BOOSTER_MESSAGE);
    };
    // The same win as level 11 with 10 done above, which would normally start the scene, so its
    // absence below comes from the factory alone.
    app().data->setMaxDoneLevel(10);
    play(11);
    countBlasts();
    winAndWaitForTheSplash();
    EXPECT_FALSE(scene());
    EXPECT_EQ(blasts, 1) << "the final blast at once";
    // The input block must not stay on, because there is no scene whose end could lift it.
    EXPECT_FALSE(loc()->potStartedShowing);
}

}  // namespace
