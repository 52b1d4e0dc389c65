/*
 * Runs the real engine against a 1000 ms tone and checks positions, loops, completion, limits,
 * volume, decoding and music. Each fixture test runs once with a device opened on the dummy driver
 * and once without one, and must give the same results, because playback is timed by the manual
 * clock. Position and isPlaying() follow that clock at once, while completion callbacks wait for
 * update(). Music errors take a third path, through the main thread queue, and need a drain.
 */
#include "platform/audio/MixerAudioEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/audio/AudioError.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Clock.h"
#include "platform/core/MainThread.h"
#include "platform/tween/PropertyTweener.h"
#include "support/audio/TempFolder.h"
#include "support/audio/WavWriter.h"
#include "platform/core/ServiceContext.h"

using namespace platform::audio;
using platform::core::Clock;
using platform::core::MainThread;
using platform::core::ManualClock;
using Output = MixerAudioEngine::Output;

namespace {

// Every test runs twice: on the mixer with SDL's dummy driver, and without any mixer.
class MixerEngineTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // Services left by an earlier test are cleared before the new clock is installed; doing it
        // afterwards would risk removing that clock.
        platform::core::ServiceContext::resetForTests();
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);  // never make noise on a developer's machine
        clock = std::make_shared<ManualClock>();
        Clock::setDevice(clock);
        MixerAudioEngine::Options options;
        options.openDevice = GetParam();
        // Relative music paths are resolved against this folder, so the music tests put their
        // files below it.
        options.applicationDirectory = folder.path();
        engine = MixerAudioEngine::create(options);
        support::audio::writeWav(folder.path() / "Tone.wav", 1000);
        sound = engine->decode("Tone", folder.path() / "Tone.wav");
    }
    void TearDown() override {
        platform::core::ServiceContext::resetForTests();
    }
    // One frame: time passes, then the engine looks for ended channels. Tests that call
    // clock->advanceMs alone let time pass without a frame.
    void advance(int ms) {
        clock->advanceMs(ms);
        engine->update();
    }

    // Declared first and therefore destroyed last, so the files outlast the engine and the sound
    // that came from them.
    support::audio::TempFolder folder;
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<MixerAudioEngine> engine;
    std::shared_ptr<Sound> sound;
};

TEST_P(MixerEngineTest, OpensSilentlyWithoutALoudspeaker) {
    EXPECT_EQ(engine->output(), GetParam() ? Output::Dummy : Output::None);
    EXPECT_TRUE(engine->isSilent());
    EXPECT_NEAR(sound->lengthMs(), 1000.0, 1.0);
    EXPECT_EQ(sound->name(), "Tone");
}

TEST_P(MixerEngineTest, PositionFollowsTheClockAndTheEndIsNoticedOnce) {
    int completions = 0;
    auto channel = sound->play();
    ASSERT_TRUE(channel);
    channel->setOnComplete([&] { ++completions; });
    EXPECT_DOUBLE_EQ(channel->position(), 0.0);
    advance(250);
    EXPECT_DOUBLE_EQ(channel->position(), 250.0);
    EXPECT_TRUE(channel->isPlaying());
    // 250 + 800 = 1050 ms is past the end. The position stops at the sound's length and
    // isPlaying() turns false at once, but the callback waits for the next update().
    clock->advanceMs(800);  // past the end, but no frame yet
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_DOUBLE_EQ(channel->position(), channel->soundLengthMs());
    engine->update();
    EXPECT_EQ(completions, 1);
    advance(1000);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(channel->hasCompleted());
}

TEST_P(MixerEngineTest, StartPositionAndLoops) {
    // `at` is the time in ms after play(), and `position` and `playing` are what the channel must
    // report then.
    struct Case {
        double start;
        int loops;
        int at;
        double position;
        bool playing;
    };
    const double len = sound->lengthMs();
    // Every pass begins at the start offset, not at 0. With start 600 and 2 loops, the first pass
    // takes 400 ms, so after 500 ms the second has run 100 ms and stands at 700. A start beyond
    // the end still gives a channel, already finished at the full length.
    const Case cases[] = {
        {300, 1, 0, 300, true},   {300, 1, 500, 800, true},     {300, 1, 701, len, false},
        {0, 3, 1200, 200, true},  {0, 3, 2999, 999, true},      {0, 3, 3001, len, false},
        {600, 2, 500, 700, true}, {0, 0, 999, 999, true},  // 0 loops play once
        {0, 0, 1001, len, false}, {len + 50, 1, 0, len, false},
    };
    for (const auto& c : cases) {
        auto channel = sound->play(c.start, c.loops);
        ASSERT_TRUE(channel);
        clock->advanceMs(c.at);
        EXPECT_NEAR(channel->position(), c.position, 0.01)
            << c.start << "/" << c.loops << "@" << c.at;
        EXPECT_EQ(channel->isPlaying(), c.playing) << c.start << "/" << c.loops << "@" << c.at;
        // Gives the place back, so the rows do not add up towards the channel limit.
        channel->stop();
    }
}

TEST_P(MixerEngineTest, StopKeepsThePositionAndNeverNotifies) {
    int completions = 0;
    auto channel = sound->play(100);
    ASSERT_TRUE(channel);
    channel->setOnComplete([&] { ++completions; });
    advance(200);
    channel->stop();
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_TRUE(channel->wasStopped());
    advance(5000);
    // 100 + 200 = 300 at the stop. The 5000 ms afterwards neither move the position nor count as
    // reaching the end.
    EXPECT_DOUBLE_EQ(channel->position(), 300.0);
    EXPECT_EQ(completions, 0);
    channel->stop();  // a second stop is harmless
    EXPECT_EQ(engine->activeChannels(), 0);
}

TEST_P(MixerEngineTest, PausingIsPositionThenPlayFromThere) {
    int completions = 0;
    auto first = sound->play();
    advance(300);
    const double paused = first->position();
    first->stop();
    advance(10'000);  // in the background
    auto resumed = sound->play(paused);
    ASSERT_TRUE(resumed);
    resumed->setOnComplete([&] { ++completions; });
    // 700 ms are left from position 300, so 699 ms is just short of the end and 2 ms more passes
    // it.
    advance(699);
    EXPECT_EQ(completions, 0);
    advance(2);
    EXPECT_EQ(completions, 1);
}

TEST_P(MixerEngineTest, RefusesChannelsOverTheLimit) {
    engine->setChannelLimit(2);
    auto a = sound->play();
    auto b = sound->play();
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
    EXPECT_FALSE(sound->play());
    EXPECT_EQ(engine->activeChannels(), 2);
    // A stop frees its place at once, with no update() in between.
    a->stop();
    auto c = sound->play();
    EXPECT_TRUE(c);
    EXPECT_FALSE(sound->play());
    advance(1001);  // b and c end by themselves
    EXPECT_EQ(engine->activeChannels(), 0);
    EXPECT_TRUE(sound->play());
    // A limit below 1 is raised to 1, so the engine cannot be set to refuse everything.
    engine->setChannelLimit(0);
    EXPECT_EQ(engine->channelLimit(), 1);
}

TEST_P(MixerEngineTest, VolumeIsClampedAndTweenableByName) {
    auto channel = sound->play(0, 1, 0.8);
    ASSERT_TRUE(channel);
    EXPECT_DOUBLE_EQ(channel->volume(), 0.8);
    channel->setVolume(1.7);
    EXPECT_DOUBLE_EQ(channel->volume(), 1.0);
    channel->setVolume(-1);
    EXPECT_DOUBLE_EQ(channel->volume(), 0.0);
    double v = -1;
    // "volume" is the one name tried here that a channel answers to. Other names return false
    // instead of throwing.
    EXPECT_FALSE(channel->getTweenProperty("alpha", v));
    EXPECT_FALSE(channel->setTweenProperty("pan", 1));

    channel->setVolume(1.0);
    platform::tween::PropertyTweener tweener(clock);
    // The duration is in seconds: 500 ms is half of 1.0, which takes the volume from 1.0 to 0.5,
    // and the second 500 ms takes it to 0.
    tweener.tween(channel, 1.0, {{"volume", 0.0}});
    tweener.update();
    clock->advanceMs(500);
    tweener.update();
    EXPECT_NEAR(channel->volume(), 0.5, 1e-6);
    ASSERT_TRUE(channel->getTweenProperty("volume", v));
    EXPECT_NEAR(v, 0.5, 1e-6);
    clock->advanceMs(500);
    tweener.update();
    EXPECT_NEAR(channel->volume(), 0.0, 1e-6);
}

TEST_P(MixerEngineTest, ACompletionMayStartTheNextPlay) {
    std::shared_ptr<SoundChannel> next;
    auto channel = sound->play();
    // This runs inside update(), so the engine gains a channel while it is handling ended ones.
    // The new play starts at the current time and must not be ended by the same update().
    channel->setOnComplete([&] { next = sound->play(); });
    advance(1001);
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->isPlaying());
    EXPECT_DOUBLE_EQ(next->position(), 0.0);
}

TEST_P(MixerEngineTest, ChannelsPlayOnWithoutAHolder) {
    int completions = 0;
    // The returned pointer is gone at the end of this statement, so the engine itself must keep
    // the channel alive until its end.
    sound->play()->setOnComplete([&] { ++completions; });
    advance(1001);
    EXPECT_EQ(completions, 1);
}

TEST_P(MixerEngineTest, FilesThatAreNotSoundsGiveAClearError) {
    support::audio::writeText(folder.path() / "Broken.wav", "this is not a sound at all");
    try {
        engine->decode("Broken", folder.path() / "Broken.wav");
        FAIL() << "decoded a text file";
    } catch (const AudioError& e) {
        // The message must name the sound, so that a bad file can be found among many.
        EXPECT_NE(std::string(e.what()).find("Broken"), std::string::npos) << e.what();
    }
    EXPECT_THROW(engine->decode("Missing", folder.path() / "Missing.wav"), AudioError);
    support::audio::writeText(folder.path() / "Empty.wav", "");
    EXPECT_THROW(engine->decode("Empty", folder.path() / "Empty.wav"), AudioError);
}

TEST_P(MixerEngineTest, LibraryLoadsAFolderAndSkipsBadFiles) {
    // A folder of its own keeps the fixture's Tone.wav out of the report.
    auto sounds = folder.path() / "sounds";
    std::filesystem::create_directories(sounds);
    support::audio::writeWav(sounds / "ClickS.wav", 120);
    support::audio::writeWav(sounds / "GateBeginS.wav", 640, 44100, 2);
    support::audio::writeText(sounds / "BadMoveS.wav", "RIFF....garbage");
    support::audio::writeText(sounds / "readme.txt", "not a sound file name");
    SoundLibrary library(engine);
    auto report = library.loadFolder(sounds);
    EXPECT_EQ(report.loaded, (std::vector<std::string>{"ClickS", "GateBeginS"}));
    // Only BadMoveS counts as an error. The text file is passed over and shows up in neither list.
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("BadMoveS"), std::string::npos);
    EXPECT_FALSE(report.ok());
    EXPECT_TRUE(library.has("ClickS"));
    EXPECT_FALSE(library.has("BadMoveS"));
    EXPECT_NEAR(library.get("GateBeginS")->lengthMs(), 640.0, 1.0);
    auto channel = library.play("ClickS");
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->soundName(), "ClickS");
    EXPECT_FALSE(library.play("NoSuchS"));
    // A missing folder becomes one entry in the report, whereas load() of a single bad file throws
    // and leaves the name unknown.
    auto missing = library.loadFolder(folder.path() / "nowhere");
    EXPECT_EQ(missing.errors.size(), 1u);
    EXPECT_THROW(library.load("BadMoveS", sounds / "BadMoveS.wav"), AudioError);
    EXPECT_FALSE(library.has("BadMoveS"));
}

TEST_P(MixerEngineTest, MusicPlayerReportsMissingAndBrokenFiles) {
    auto player = engine->createMusicPlayer();
    std::vector<std::string> errors;
    player->setOnError([&](const std::string& m) { errors.push_back(m); });
    EXPECT_TRUE(player->isSupported());
    EXPECT_FALSE(player->load("assets_android_only/ogg/MenuS.ogg"));
    EXPECT_TRUE(errors.empty());  // notices come on the main thread, between frames
    MainThread::drain();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("MenuS.ogg"), std::string::npos);

    std::filesystem::create_directories(folder.path() / "assets_android_only/ogg");
    support::audio::writeText(folder.path() / "assets_android_only/ogg/Broken.ogg", "garbage!");
    EXPECT_FALSE(player->load("assets_android_only/ogg/Broken.ogg"));
    EXPECT_FALSE(player->play(-1));
    MainThread::drain();
    // One error for the missing file, one for the broken file and one for play() with nothing
    // loaded.
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_FALSE(player->isPlaying());
}

TEST_P(MixerEngineTest, MusicPlayerPlaysALoadedFile) {
    std::filesystem::create_directories(folder.path() / "music");
    support::audio::writeWav(folder.path() / "music/MenuS.wav", 500);
    auto player = engine->createMusicPlayer();
    int errors = 0;
    player->setOnError([&](const std::string&) { ++errors; });
    ASSERT_TRUE(player->load("music/MenuS.wav"));
    EXPECT_EQ(player->loadedPath(), folder.path() / "music/MenuS.wav");
    player->setVolume(0.7);
    EXPECT_TRUE(player->play(-1));
    EXPECT_TRUE(player->isPlaying());
    // 60 seconds is 120 times the length of the 500 ms file, so only endless looping can still be
    // playing.
    clock->advanceMs(60'000);
    EXPECT_TRUE(player->isPlaying());  // endless
    player->setVolume(2);
    EXPECT_DOUBLE_EQ(player->volume(), 1.0);
    player->stop();
    EXPECT_FALSE(player->isPlaying());
    // Queued errors would go unseen without this drain, and the count of 0 would prove nothing.
    MainThread::drain();
    EXPECT_EQ(errors, 0);
}

// For the tests outside the fixture, which need an engine but no device.
MixerAudioEngine::Options noMixer() {
    MixerAudioEngine::Options o;
    o.openDevice = false;
    return o;
}

// The second argument turns the flag into a readable suffix for the test names.
INSTANTIATE_TEST_SUITE_P(Outputs, MixerEngineTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Dummy" : "NoMixer"; });

TEST(PlaybackMode, NamesAndRecording) {
    EXPECT_EQ(playbackModeFromName("ambient"), PlaybackMode::Ambient);
    EXPECT_EQ(playbackModeFromName("media"), PlaybackMode::Media);
    EXPECT_EQ(playbackModeFromName("voice"), PlaybackMode::Voice);
    // Names are matched with their case, and an unknown or empty one gives no mode.
    EXPECT_FALSE(playbackModeFromName("Ambient"));
    EXPECT_FALSE(playbackModeFromName(""));
    EXPECT_EQ(playbackModeName(PlaybackMode::Ambient), "ambient");
    auto engine = MixerAudioEngine::create(noMixer());
    EXPECT_EQ(engine->playbackMode(), PlaybackMode::Media);
    engine->setPlaybackMode(PlaybackMode::Ambient);
    EXPECT_EQ(engine->playbackMode(), PlaybackMode::Ambient);
}

TEST(SoundWithoutEngine, PlaysNothing) {
    std::shared_ptr<Sound> sound;
    {
        // The engine's pointer ends with this block while the sound lives on. The sound must not
        // keep the engine alive, and playing it then gives no channel.
        auto engine = MixerAudioEngine::create(noMixer());
        sound = std::make_shared<Sound>("Lone", 100, engine);
    }
    EXPECT_FALSE(sound->play());
}

}  // namespace
