/*
 * Drives a MusicManager with a hand-moved clock and checks what reached the audio engine. Most
 * tests take the embedded path, where music plays on sound channels and the fake engine's list of
 * plays is the evidence. The NativeMusicTest cases initialise the bridge first, after which the
 * same manager calls act on a media player and leave that list empty. Fades move only inside
 * advance(), so a volume read directly after a call shows the state before a tween step. The
 * bridge is shared state that keeps its first availability answer, so it has to be reset between
 * configurations.
 */
#include "platform/core/ServiceContext.h"
#include "project/sound/MusicManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/audio/MixerAudioEngine.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/audio/SoundChannel.h"
#include "platform/audio/SoundLibrary.h"
#include "project/sound/AlternativeDroidAudioIntruder.h"
#include "project/sound/AudioConfig.h"
#include "project/sound/SoundAssets.h"
#include "project/sound/SoundFixture.h"
#include "project/sound/SoundManager.h"

namespace {

using project::sound::AlternativeDroidAudioIntruder;
using project::sound::MusicManager;
using project::sound::SoundManager;
namespace assets = project::sound::assets;

// Sections: 1. embedded path (sound channels)  2. native path (the media player)  3. the bridge

class MusicTest : public sound_test::SoundFixture {
protected:
    void SetUp() override {
        // The base set-up comes first: it installs the clock and the engine and fills the library
        // that the SoundManager takes.
        SoundFixture::SetUp();
        snd = std::make_shared<SoundManager>(library);
        mus = std::make_shared<MusicManager>(snd);
    }
    void TearDown() override {
        // Released in the reverse order of creation, and before the base tear-down removes the
        // tweens and resets the services.
        mus.reset();
        snd.reset();
        SoundFixture::TearDown();
    }
    // The engine also records requests it refused, so those are filtered out and the names left
    // are the starts that were really heard, in order.
    std::vector<std::string> grantedPlays() const {
        std::vector<std::string> out;
        for (const auto& p : engine->plays())
            if (p.granted)
                out.push_back(p.sound);
        return out;
    }
    std::shared_ptr<SoundManager> snd;
    std::shared_ptr<MusicManager> mus;
};

// 1. Embedded path ---------------------------------------------------------------------------

TEST_F(MusicTest, StartFadesInLinearlyFromSilenceToHalfOverOneSecond) {
    mus->playLoop(assets::MenuS);
    ASSERT_TRUE(mus->channel());
    EXPECT_EQ(engine->plays().back().sound, "MenuS");
    EXPECT_DOUBLE_EQ(engine->plays().back().startMs, 0);
    // The volume is read with no time passed, so it shows that the channel itself is opened at 0
    // and not lowered afterwards.
    EXPECT_DOUBLE_EQ(engine->plays().back().volume, 0);
    // Each ms is a step from the previous row, not a time since the start. A rise of 0.5 over 1000
    // ms gives 0.125 for each 250 ms, and the last row shows that the volume then holds at 0.5.
    struct Step {
        int ms;
        double volume;
    } steps[] = {{250, 0.125}, {250, 0.25}, {250, 0.375}, {250, 0.5}, {500, 0.5}};
    for (const auto& s : steps) {
        advance(s.ms);
        EXPECT_NEAR(mus->channel()->volume(), s.volume, 1e-6) << s.ms;
    }
    EXPECT_TRUE(mus->isPlaying());
}

TEST_F(MusicTest, SameTrackAgainKeepsPlayingWithoutRestart) {
    mus->playLoop(assets::MenuS);
    // Two seconds are past the fade-in but far from the 10000 ms end of MenuS, so a second play in
    // the list could not be put down to a new loop.
    advance(2000);
    auto channel = mus->channel();
    mus->playLoop(assets::MenuS);
    advance(100);
    EXPECT_EQ(mus->channel(), channel);
    EXPECT_EQ(grantedPlays(), std::vector<std::string>{"MenuS"});
}

TEST_F(MusicTest, ChangingTrackFadesOutThenStartsTheNewOneFromItsBeginning) {
    mus->playLoop(assets::MenuS);
    advance(2000);
    // Kept here because the manager hands out the new track's channel once the change is done.
    auto menu = mus->channel();
    mus->playLoop(assets::GamePlayS);
    // A change has two phases: the old track stays current while it fades out, and the new one
    // only waits. Halfway through the second the old volume is 0.25, and at its end the waiting
    // track becomes current and gets a channel of its own.
    EXPECT_EQ(mus->currentMusic(), "MenuS");
    EXPECT_EQ(mus->waitingMusic(), "GamePlayS");
    advance(500);
    EXPECT_NEAR(menu->volume(), 0.25, 1e-6);
    advance(500);
    EXPECT_TRUE(menu->wasStopped());
    EXPECT_EQ(mus->currentMusic(), "GamePlayS");
    ASSERT_TRUE(mus->channel());
    EXPECT_EQ(mus->channel()->soundName(), "GamePlayS");
    EXPECT_DOUBLE_EQ(engine->plays().back().startMs, 0);
    advance(1000);
    EXPECT_NEAR(mus->channel()->volume(), 0.5, 1e-6);
}

TEST_F(MusicTest, CurrentTrackNamedDuringAChangeDoesNotStopTheChange) {
    mus->playLoop(assets::MenuS);
    advance(1000);
    mus->playLoop(assets::GamePlayS);
    advance(300);
    // MenuS is still the current track at this point, 300 ms into its fade-out. Naming it again
    // must not drop the waiting GamePlayS: 300 + 800 ms pass the one-second fade and the change
    // goes through.
    mus->playLoop(assets::MenuS);
    advance(800);
    EXPECT_EQ(mus->currentMusic(), "GamePlayS");
    EXPECT_EQ(mus->channel()->soundName(), "GamePlayS");
}

TEST_F(MusicTest, MutedPlayLoopOnlyRemembersAndUnmuteStartsOver) {
    mus->setMuted(true);
    mus->playLoop(assets::MenuS);
    EXPECT_TRUE(engine->plays().empty());
    EXPECT_EQ(mus->currentMusic(), "MenuS");
    mus->playLoop(assets::GamePlayS);  // a change while muted: current at once
    EXPECT_EQ(mus->currentMusic(), "GamePlayS");
    EXPECT_TRUE(engine->plays().empty());
    mus->setMuted(false);
    // Just one start: MenuS was replaced while muted, so unmuting has only the last remembered
    // track to play.
    ASSERT_EQ(grantedPlays(), std::vector<std::string>{"GamePlayS"});
    EXPECT_DOUBLE_EQ(engine->plays().back().startMs, 0);
}

TEST_F(MusicTest, MuteFadesOutOverOneSecondWhateverTheFadeDuration) {
    // The 2.0 is a fade of two seconds, so 3000 ms bring the track to its full 0.5. If the mute
    // used this duration too, the volume 500 ms later would be 0.375 and not the 0.25 expected
    // below.
    mus->playLoop(assets::MenuS, 2.0);
    advance(3000);
    // The manager drops its channel when the mute fade ends, so the test needs its own pointer to
    // see that the channel was stopped.
    auto channel = mus->channel();
    mus->setMuted(true);
    advance(500);
    EXPECT_NEAR(channel->volume(), 0.25, 1e-6);
    EXPECT_TRUE(channel->isPlaying());
    advance(500);
    EXPECT_TRUE(channel->wasStopped());
    EXPECT_FALSE(mus->channel());
    EXPECT_FALSE(mus->isPlaying());
    // Unmuting never resumes a position.
    advance(100);
    mus->setMuted(false);
    EXPECT_DOUBLE_EQ(engine->plays().back().startMs, 0);
    EXPECT_EQ(grantedPlays().size(), 2u);
}

TEST_F(MusicTest, MuteDuringAChangeKeepsTheIncomingTrackAsCurrent) {
    mus->playLoop(assets::MenuS);
    advance(1000);
    mus->playLoop(assets::GamePlayS);
    advance(300);
    // The mute arrives while GamePlayS is still waiting. It has to take over as the current track
    // even though it never sounded, or unmuting would bring back MenuS.
    mus->setMuted(true);
    advance(1000);
    EXPECT_EQ(mus->currentMusic(), "GamePlayS");
    EXPECT_FALSE(mus->isPlaying());
    mus->setMuted(false);
    EXPECT_EQ(mus->channel()->soundName(), "GamePlayS");
}

TEST_F(MusicTest, EachLoopStartsAgainWithAFadeInAndRaisesCompleted) {
    int completed = 0;
    mus->onCompleted()->addListener([&completed] { ++completed; });
    mus->playLoop(assets::GamePlayS);  // 8 s
    // One 50 ms step past the 8000 ms of the track. The fade-in adds 0.025 for each such step, so
    // a volume under 0.1 means that the new pass has only just begun.
    advance(8050);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(grantedPlays(), (std::vector<std::string>{"GamePlayS", "GamePlayS"}));
    EXPECT_LT(mus->channel()->volume(), 0.1);  // the new pass fades in from silence
    advance(1000);
    EXPECT_NEAR(mus->channel()->volume(), 0.5, 1e-6);
}

TEST_F(MusicTest, OldTrackDoesNotRestartWhileFadingOut) {
    mus->playLoop(assets::GamePlayS);
    // This leaves 500 ms of the track, less than the one-second fade-out. The end of a fading
    // track must not start another pass, so GamePlayS appears once in the list.
    advance(7500);
    mus->playLoop(assets::MenuS);
    advance(1000);  // GamePlayS reaches its end inside the fade
    EXPECT_EQ(grantedPlays(), (std::vector<std::string>{"GamePlayS", "MenuS"}));
}

TEST_F(MusicTest, LoweringForLevelEndDialogs) {
    mus->playLoop(assets::MenuS);
    advance(300);  // fade-in still running
    mus->fadeOut();
    // No time has passed since fadeOut(), so the lowered volume is set at once and takes the place
    // of the fade-in, which stood near 0.15.
    EXPECT_DOUBLE_EQ(mus->volume(), MusicManager::LOWERED_VOLUME);
    advance(200);
    mus->fadeIn();
    advance(1000);
    EXPECT_NEAR(mus->volume(), 0.5, 1e-6);
    EXPECT_NEAR(mus->channel()->volume(), 0.5, 1e-6);
}

TEST_F(MusicTest, RefusedChannelIsSilenceUntilTheNextStart) {
    // Only the next request is refused. The manager still remembers the track, which is why muting
    // and unmuting is enough to start it with a new request.
    engine->refuseNext(1);
    mus->playLoop(assets::MenuS);
    EXPECT_FALSE(mus->isPlaying());
    advance(2000);
    mus->setMuted(true);
    mus->setMuted(false);
    EXPECT_TRUE(mus->isPlaying());
}

TEST_F(MusicTest, StopCurrentMusicForgetsTheTrack) {
    mus->playLoop(assets::MenuS);
    advance(1000);
    mus->stopCurrentMusic();
    advance(1000);
    EXPECT_FALSE(mus->isPlaying());
    EXPECT_EQ(mus->currentMusic(), "");
    // Unmuting starts a remembered track again, so this pair shows that stopping has left nothing
    // to start.
    mus->setMuted(true);
    mus->setMuted(false);
    EXPECT_FALSE(mus->isPlaying());
}

TEST_F(MusicTest, ReplayOnTheEmbeddedPathOnlyClearsTheMute) {
    mus->setMuted(true);
    mus->playLoop(assets::MenuS);
    // The bridge is not initialised in this test, so replay has no player to start. Unlike
    // setMuted(false), it lifts the mute without opening a sound channel.
    mus->replayCurrentMusic();
    EXPECT_FALSE(mus->muted());
    EXPECT_TRUE(engine->plays().empty());
}

// 2. Native path -----------------------------------------------------------------------------

class NativeMusicTest : public MusicTest {
protected:
    void SetUp() override {
        MusicTest::SetUp();
        // Nothing may ask the bridge whether music is available before this call, because the
        // first answer is kept and would be false. The manager already exists here, yet the tests
        // below see it use the player.
        AlternativeDroidAudioIntruder::initialise<project::sound::AudioConfig>();
        player = engine->lastMusicPlayer();
        ASSERT_TRUE(player);
        // The fake player is told which files exist. A track that is not listed here stays silent,
        // as the missing file test shows.
        player->addFile("assets_android_only/ogg/MenuS.ogg");
        player->addFile("assets_android_only/ogg/GamePlayS.ogg");
    }
    std::shared_ptr<support::audio::FakeMusicPlayer> player;
};

TEST_F(NativeMusicTest, TrackPlaysItsOggFileEndlesslyWithAFadeIn) {
    ASSERT_TRUE(AlternativeDroidAudioIntruder::isMusicAvailable());
    mus->playLoop(assets::MenuS);
    EXPECT_TRUE(engine->plays().empty());  // no sound channel on this path
    EXPECT_EQ(player->loadedPath(), "assets_android_only/ogg/MenuS.ogg");
    EXPECT_TRUE(player->isPlaying());
    // The player repeats the file by itself, with -1 for endless, whereas the embedded path opens
    // a new channel for each pass.
    EXPECT_EQ(player->lastLoops(), -1);
    EXPECT_DOUBLE_EQ(player->volume(), 0);
    advance(500);
    EXPECT_NEAR(player->volume(), 0.25, 1e-6);
    advance(500);
    EXPECT_NEAR(player->volume(), 0.5, 1e-6);
    EXPECT_TRUE(mus->isPlaying());
}

TEST_F(NativeMusicTest, VolumeIsCappedAndNotAppliedWhileNothingPlays) {
    mus->setVolume(0.9);
    EXPECT_DOUBLE_EQ(player->volume(), 1.0);  // untouched: nothing plays
    mus->playLoop(assets::MenuS);
    advance(1000);
    // The requested 0.9 is above the ceiling of 0.5, so the player stays at 0.5.
    mus->setVolume(0.9);
    EXPECT_DOUBLE_EQ(player->volume(), 0.5);
}

TEST_F(NativeMusicTest, ChangeAndMuteStopThePlayer) {
    mus->playLoop(assets::MenuS);
    advance(1000);
    mus->playLoop(assets::GamePlayS);
    // The old track needs this whole second to fade out, so GamePlayS has only just been loaded
    // when the mute comes.
    advance(1000);
    EXPECT_EQ(player->loadedPath(), "assets_android_only/ogg/GamePlayS.ogg");
    EXPECT_TRUE(player->isPlaying());
    mus->setMuted(true);
    // One millisecond short of the one-second mute fade, so the player must still run. The next 10
    // ms pass the end and stop it.
    advance(999);
    EXPECT_TRUE(player->isPlaying());
    advance(10);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(AlternativeDroidAudioIntruder::isMusicPlaying());
}

TEST_F(NativeMusicTest, ReplayStartsTheCurrentTrackAfresh) {
    mus->playLoop(assets::MenuS);
    advance(1000);
    mus->setMuted(true);
    AlternativeDroidAudioIntruder::stopMusic();
    advance(1000);
    // The first playLoop has already loaded this file, so the test compares the counts before and
    // after. One more load proves a fresh start and not a resumed player.
    const auto loadsBefore = std::count(player->calls.begin(), player->calls.end(),
                                        "load assets_android_only/ogg/MenuS.ogg");
    mus->replayCurrentMusic();
    EXPECT_FALSE(mus->muted());
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(std::count(player->calls.begin(), player->calls.end(),
                         "load assets_android_only/ogg/MenuS.ogg"),
              loadsBefore + 1);
    advance(1000);
    EXPECT_NEAR(player->volume(), 0.5, 1e-6);
}

TEST_F(NativeMusicTest, MissingOggFileIsSilentNotAnError) {
    mus->playLoop("NoSuchTrackS");
    advance(1000);
    EXPECT_FALSE(player->isPlaying());
}

// 3. The bridge ------------------------------------------------------------------------------

TEST_F(MusicTest, BridgeAvailabilityTable) {
    // Both answers of the configuration can be set freely, which lets the table go through the
    // four combinations.
    struct Config : orrinFramework::sound::IAudioConfig {
        bool ext, media;
        Config(bool e, bool m) : ext(e), media(m) {}
        bool useNativeAudioExtensions() const override { return ext; }
        bool useMediaPlayerForMusic() const override { return media; }
    };
    // Being allowed follows ext alone, while music is available only with both flags: media
    // without ext gives neither.
    struct Case {
        bool ext, media, available, allowed;
    } cases[] = {
        {true, true, true, true},
        {true, false, false, true},
        {false, true, false, false},
        {false, false, false, false},
    };
    for (const auto& c : cases) {
        // The bridge keeps its first availability answer, so without this reset the later rows
        // would read the result of the first.
        platform::core::ServiceContext::reset<AlternativeDroidAudioIntruder>();
        AlternativeDroidAudioIntruder::initialise(std::make_shared<Config>(c.ext, c.media));
        EXPECT_EQ(AlternativeDroidAudioIntruder::isAllowed(), c.allowed);
        EXPECT_EQ(AlternativeDroidAudioIntruder::isMusicAvailable(), c.available);
        // Unavailable: every call of the bridge is a no-op.
        AlternativeDroidAudioIntruder::playMusicFromClass(assets::MenuS);
        EXPECT_EQ(AlternativeDroidAudioIntruder::isMusicPlaying(), c.available);
        AlternativeDroidAudioIntruder::stopMusic();
        EXPECT_FALSE(AlternativeDroidAudioIntruder::isMusicPlaying());
    }
}

TEST_F(MusicTest, FirstAvailabilityReadingBeforeInitialiseFixesTheAnswer) {
    // This reading is the point of the test: it settles the answer as false, and the initialise
    // call after it can no longer change that.
    EXPECT_FALSE(AlternativeDroidAudioIntruder::isMusicAvailable());
    AlternativeDroidAudioIntruder::initialise<project::sound::AudioConfig>();
    EXPECT_FALSE(AlternativeDroidAudioIntruder::isMusicAvailable());
}

TEST_F(MusicTest, MusicFileIsFormedFromTheBareName) {
    // The qualifier before the last dot is dropped, so a full class name and a bare name lead to
    // the same file.
    EXPECT_EQ(AlternativeDroidAudioIntruder::musicFile("project.sound.MenuS"),
              std::filesystem::path("assets_android_only/ogg/MenuS.ogg"));
}

}  // namespace

namespace {

// The game's own generated sounds on the platform's mixer engine without any audio device: the
// game starts, keeps time and stays silent.
TEST(SilentDeviceTest, GeneratedSoundsPlayWithoutAnAudioDevice) {
    auto clock = std::make_shared<platform::core::ManualClock>();
    platform::core::Clock::setDevice(clock);
    platform::audio::MixerAudioEngine::Options options;
    // The engine mixes without opening a device, so the test can run on a machine that has no
    // sound output.
    options.openDevice = false;
    options.applicationDirectory = GF_BINARY_DIR;
    auto engine = platform::audio::MixerAudioEngine::create(options);
    platform::audio::AudioEngine::setShared(engine);
    // An availability answer left by an earlier test would otherwise still hold here.
    platform::core::ServiceContext::reset<AlternativeDroidAudioIntruder>();
    {
        // The managers live in this inner block so that they are gone before the shared engine and
        // clock are withdrawn below.
        auto snd = std::make_shared<SoundManager>();
        ASSERT_TRUE(snd->library());
        // Nothing is decoded before it is asked for.
        const auto registered = snd->library()->size();
        EXPECT_GT(registered, 2u);
        EXPECT_EQ(snd->library()->undecoded(), registered);
        EXPECT_TRUE(snd->library()->has("ClickS"));
        // Asking for a sound by name decodes that one sound and no other, so the count falls by
        // exactly one.
        EXPECT_EQ(snd->library()->undecoded(), registered - 1);
        EXPECT_TRUE(snd->library()->has("GamePlayS"));
        snd->playSound(assets::ClickS);
        ASSERT_EQ(snd->playingSounds().size(), 1u);
        EXPECT_GT(snd->playingSounds()[0].channel->soundLengthMs(), 0);

        AlternativeDroidAudioIntruder::initialise();
        ASSERT_TRUE(AlternativeDroidAudioIntruder::isMusicAvailable());
        auto mus = std::make_shared<MusicManager>(snd);
        mus->playLoop(assets::MenuS);
        EXPECT_TRUE(mus->isPlaying());
        ASSERT_TRUE(AlternativeDroidAudioIntruder::player());
        EXPECT_TRUE(AlternativeDroidAudioIntruder::player()->isPlaying());
        // playLoop has started a fade on the shared tweener. Removing it here keeps it from
        // running on into later tests.
        platform::tween::PropertyTweener::shared().removeAll();
    }
    platform::core::ServiceContext::reset<AlternativeDroidAudioIntruder>();
    platform::audio::AudioEngine::setShared(nullptr);
    platform::core::Clock::setDevice(nullptr);
}

}  // namespace
