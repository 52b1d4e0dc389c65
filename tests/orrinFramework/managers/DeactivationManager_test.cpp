/*
 * Follows the game into the background and back, and through ads, with sound engine, music and
 * clocks under the test's control. Going away remembers whether music and sound were on, silences
 * them and stops the display; coming back restores what was remembered. Ads use a second pair of
 * calls that takes precedence: a normal activation during an ad is ignored, and the ad's end
 * brings the game back. Two clocks are involved, the sound fixture's advance in milliseconds and
 * the main juggler in seconds.
 */
#include "orrinFramework/managers/DeactivationManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orrinFramework/motion/MainJuggler.h"
#include "project/app/Application.h"
#include "project/sound/ApplicationSound.h"
#include "project/sound/AudioConfig.h"
#include "project/sound/MusicManager.h"
#include "project/sound/SoundAssets.h"
#include "project/sound/SoundFixture.h"
#include "project/sound/SoundManager.h"
#include "support/app/TestRuntime.h"
#include "platform/core/ServiceContext.h"

namespace {

using orrinFramework::managers::DeactivationManager;
using project::app::Application;
using project::sound::AlternativeDroidAudioIntruder;
using project::sound::MusicManager;
using project::sound::SoundManager;
namespace assets = project::sound::assets;

class DeactivationTest : public sound_test::SoundFixture {
protected:
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        SoundFixture::SetUp();
        juggler = std::make_shared<platform::tween::Juggler>();
        // Installed as the main clock, which the delayed return of native music waits on.
        orrinFramework::motion::MainJuggler::install(juggler);
        auto& app = Application::instance();
        app.snd = std::make_shared<SoundManager>(library);
        app.mus = std::make_shared<MusicManager>(app.snd);
        // Callbacks that write to a list instead of touching a real display, so order and number
        // of the calls can be compared.
        DeactivationManager::Display display;
        display.stop = [this] { calls.push_back("stop"); };
        display.start = [this] { calls.push_back("start"); };
        display.setQuality = [this](const char* q) {
            calls.push_back(std::string("quality ") + q);
        };
        dm = std::make_shared<DeactivationManager>(
            display, std::make_shared<project::sound::ApplicationSound>());
        app.deactivateManager = dm;
    }
    void TearDown() override {
        dm.reset();
        platform::core::ServiceContext::resetForTests();
        SoundFixture::TearDown();
    }
    SoundManager& snd() { return *Application::instance().snd; }
    MusicManager& mus() { return *Application::instance().mus; }
    // Music and one effect playing, settled.
    void playBoth() {
        mus().playLoop(assets::MenuS);
        snd().playSound(assets::FailS);
        // The effect has run for 300 ms when a test continues; the pause and resume positions
        // below rest on this number.
        advance(300);
    }

    std::shared_ptr<platform::tween::Juggler> juggler;
    std::shared_ptr<DeactivationManager> dm;
    std::vector<std::string> calls;
};

TEST_F(DeactivationTest, BackgroundMutesPausesAndStopsTheDisplay) {
    playBoth();
    EXPECT_TRUE(dm->deactivate());
    EXPECT_TRUE(mus().muted());
    EXPECT_TRUE(snd().playingSounds().empty());
    // The effect is moved from the playing list to the paused one with its position, not dropped.
    ASSERT_EQ(snd().pausedSounds().size(), 1u);
    EXPECT_NEAR(snd().pausedSounds()[0].pausePosition, 300, 1e-6);
    EXPECT_EQ(calls, (std::vector<std::string>{"stop", "quality low"}));
    EXPECT_TRUE(dm->canChangeActivateState());
    // These two report the state before the background, so they stay true although the music is
    // muted by now.
    EXPECT_TRUE(dm->shouldBeMusic());
    EXPECT_TRUE(dm->shouldBeSound());
}

TEST_F(DeactivationTest, ForegroundRestoresWhatWasOn) {
    playBoth();
    dm->deactivate();
    // Time in the background does not count for the effect: it resumes at 300 and not at 2300.
    advance(2000);
    dm->activate();
    EXPECT_FALSE(mus().muted());
    EXPECT_EQ(mus().channel()->soundName(), "MenuS");
    const auto& plays = engine->plays();
    // Music is restarted before the effect resumes, which fixes the indexes used below.
    ASSERT_EQ(plays.size(), 4u);  // MenuS, FailS, then MenuS again and FailS resumed
    EXPECT_EQ(plays[2].sound, "MenuS");
    EXPECT_DOUBLE_EQ(plays[2].startMs, 0);  // music starts over
    EXPECT_EQ(plays[3].sound, "FailS");
    EXPECT_NEAR(plays[3].startMs, 300, 1e-6);
    ASSERT_EQ(snd().playingSounds().size(), 1u);
    EXPECT_EQ(snd().playingSounds()[0].soundClass, "FailS");
    EXPECT_EQ(calls.back(), "start");
    EXPECT_FALSE(dm->isDeactivated());
    EXPECT_FALSE(dm->canChangeActivateState());
}

TEST_F(DeactivationTest, PlayerMutesSurviveTheRoundTrip) {
    struct Case {
        // Covers the four combinations, so that a mute set by the player is not lifted by the
        // return and one set by the background is.
        bool musicMuted, soundMuted;
    } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    for (const auto& c : cases) {
        mus().setMuted(c.musicMuted);
        snd().setMuted(c.soundMuted);
        dm->deactivate();
        // Read while still in the background: the flags mirror the player's own choice, not the
        // forced mute.
        EXPECT_EQ(dm->shouldBeMusic(), !c.musicMuted);
        EXPECT_EQ(dm->shouldBeSound(), !c.soundMuted);
        dm->activate();
        EXPECT_EQ(mus().muted(), c.musicMuted);
        EXPECT_EQ(snd().muted(), c.soundMuted);
        // The audio managers are shared by the rows, so both mutes are lifted before the next one.
        mus().setMuted(false);
        snd().setMuted(false);
    }
}

TEST_F(DeactivationTest, SecondBackgroundIsRefusedAndKeepsTheRememberedFlags) {
    playBoth();
    EXPECT_TRUE(dm->deactivate());
    // Reading the flags again would store music as off, and the activation below would then leave
    // it muted.
    EXPECT_FALSE(dm->deactivate());  // music is muted now, but the first reading stays
    EXPECT_TRUE(dm->shouldBeMusic());
    // Still "stop" and "quality low" from the first call; the refused one does not touch the
    // display.
    EXPECT_EQ(calls.size(), 2u);
    dm->activate();
    EXPECT_FALSE(mus().muted());
}

TEST_F(DeactivationTest, AdsTable) {
    struct Step {
        const char* op;
        bool result;  // for "deactivate"
        bool deactivated, userSeeAds, canChange;
    };
    // Each row gives the state after its step. canChange is true just once, in the plain
    // background without an ad; under an ad the game counts as deactivated too, but a normal
    // activation may not end that.
    const std::vector<std::vector<Step>> tables = {
        // background while an ad shows: refused, and the foreground is ignored too
        {{"adStart", false, true, true, false},
         {"deactivate", false, true, true, false},
         {"activate", false, true, true, false},
         {"adEnd", false, false, false, false}},
        // an ad over a game already in the background: only the ad's end brings it back
        {{"deactivate", true, true, false, true},
         {"adStart", false, true, true, false},
         {"activate", false, true, true, false},
         {"adEnd", false, false, false, false}},
        // an ad that ends while the game runs: activation does nothing
        {{"adEnd", false, false, false, false}, {"activate", false, false, false, false}},
    };
    for (const auto& table : tables) {
        // A new manager for each table, with no display callbacks set, so the steps must also work
        // when there is nothing to call.
        auto m = std::make_shared<DeactivationManager>(DeactivationManager::Display{});
        Application::instance().deactivateManager = m;
        for (const auto& s : table) {
            const std::string op = s.op;
            if (op == "adStart")
                m->deactivateByAds();
            else if (op == "adEnd")
                m->activateByAds();
            else if (op == "deactivate")
                EXPECT_EQ(m->deactivate(), s.result) << op;
            else
                m->activate();
            EXPECT_EQ(m->isDeactivated(), s.deactivated) << op;
            EXPECT_EQ(m->userSeeAds(), s.userSeeAds) << op;
            EXPECT_EQ(m->canChangeActivateState(), s.canChange) << op;
        }
        EXPECT_FALSE(mus().muted());
    }
}

TEST_F(DeactivationTest, AdPausesSoundsAndResumesThemAfterwards) {
    playBoth();
    dm->deactivateByAds();
    EXPECT_TRUE(snd().playingSounds().empty());
    dm->activate();  // a foreground event during the ad
    EXPECT_TRUE(snd().playingSounds().empty());
    dm->activateByAds();
    // The activation during the ad left the effect paused and did not use up the resume, so the
    // ad's end still finds it.
    EXPECT_EQ(snd().playingSounds().size(), 1u);
    EXPECT_FALSE(mus().muted());
}

TEST_F(DeactivationTest, NativeMusicComesBackAfterPointEightSecondsOfTheMainClock) {
    // Comes before playLoop, so that the loop goes to the native player instead of the engine's
    // channels.
    AlternativeDroidAudioIntruder::initialise<project::sound::AudioConfig>();
    auto player = engine->lastMusicPlayer();
    player->addFile("assets_android_only/ogg/MenuS.ogg");
    mus().playLoop(assets::MenuS);
    advance(1000);
    ASSERT_TRUE(player->isPlaying());
    dm->deactivate();
    EXPECT_FALSE(player->isPlaying());  // stopped at once, not after the fade
    dm->activate();
    // The activation only schedules the return: the music stays muted until 0.8 s have passed on
    // the main clock.
    EXPECT_TRUE(mus().muted());
    EXPECT_FALSE(player->isPlaying());
    // 0.7 is still short of 0.8; the further 0.11 makes 0.81 and crosses it.
    juggler->advanceTime(0.7);
    EXPECT_FALSE(player->isPlaying());
    juggler->advanceTime(0.11);
    EXPECT_FALSE(mus().muted());
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->loadedPath(), "assets_android_only/ogg/MenuS.ogg");
}

TEST_F(DeactivationTest, DefaultDisplayDrivesTheRuntime) {
    // Created before the manager, whose default display acts on this runtime.
    support::app::TestRuntime rt;
    DeactivationManager m;
    ASSERT_TRUE(rt->isStarted());
    m.deactivate();
    EXPECT_FALSE(rt->isStarted());
    EXPECT_EQ(rt->stageQuality(), "low");
    m.activate();
    EXPECT_TRUE(rt->isStarted());
    EXPECT_EQ(rt->stageQuality(), "low");  // stays low after activation
}

TEST_F(DeactivationTest, WithoutAudioManagersItStillDeactivates) {
    Application::instance().snd.reset();
    Application::instance().mus.reset();
    // The sound object is passed although both audio managers are gone, so each direction has to
    // cope with finding none.
    DeactivationManager m(DeactivationManager::Display{},
                          std::make_shared<project::sound::ApplicationSound>());
    EXPECT_TRUE(m.deactivate());
    m.activate();
    EXPECT_FALSE(m.isDeactivated());
}

}  // namespace
