/*
 * Checks the audio double that other tests rely on: its record of plays, its scripted refusals and
 * decoding failures, and its music player. Sounds come either straight from the engine or through
 * a SoundLibrary that asks the engine to decode files. Time moves only when a test advances the
 * shared manual clock, and ends that the clock brings are noticed in the engine's update().
 * Failures are set up before the call they should affect, and music errors arrive only once the
 * main thread queue is drained.
 */
#include "support/audio/FakeAudioEngine.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioError.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "support/audio/TempFolder.h"
#include "support/audio/WavWriter.h"
#include "platform/core/ServiceContext.h"

using namespace platform::audio;
using platform::core::Clock;
using platform::core::ManualClock;
using support::audio::FakeAudioEngine;

namespace {

class FakeEngineTest : public ::testing::Test {
protected:
    // The engine is a member and so is built before this runs. The manual clock must be installed
    // before a test plays anything, or positions would follow another clock.
    void SetUp() override { Clock::setDevice(clock); }
    void TearDown() override {
        platform::core::ServiceContext::resetForTests();
    }
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<FakeAudioEngine> engine = FakeAudioEngine::create();
};

TEST_F(FakeEngineTest, RecordsPlaysAndRefusals) {
    auto click = engine->makeSound("ClickS", 200);
    // Exactly one play is refused. The refused one still enters the record, so the granted play is
    // found at index 1.
    engine->refuseNext(1);
    EXPECT_FALSE(click->play(0, 1, 1));
    auto channel = click->play(50, 2, 0.5);
    ASSERT_TRUE(channel);
    ASSERT_EQ(engine->plays().size(), 2u);
    EXPECT_FALSE(engine->plays()[0].granted);
    const auto& p = engine->plays()[1];
    EXPECT_TRUE(p.granted);
    EXPECT_EQ(p.sound, "ClickS");
    EXPECT_DOUBLE_EQ(p.startMs, 50);
    EXPECT_EQ(p.loops, 2);
    EXPECT_DOUBLE_EQ(p.volume, 0.5);
    // The record holds the channel weakly, so lock() gives it back only while something else keeps
    // it alive.
    EXPECT_EQ(p.channel.lock(), channel);
    // The channel from above is still playing and fills the single place, so the next play is
    // refused without refuseNext.
    engine->setChannelLimit(1);
    EXPECT_FALSE(click->play());
}

TEST_F(FakeEngineTest, TestsEndChannelsOrLetTheClockDoIt) {
    auto sound = engine->makeSound("TimeBackS", 1000);
    // One callback adds 1 and the other 10, so the total shows which ran and how often: 1 after a
    // ends, 11 after b ends too.
    int ends = 0;
    auto a = sound->play();
    auto b = sound->play();
    a->setOnComplete([&] { ++ends; });
    b->setOnComplete([&] { ends += 10; });
    engine->endChannel(a);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(engine->liveChannels().size(), 1u);
    // The clock passes the 1000 ms length, yet update() leaves b running while autoComplete is
    // off. Turning it on lets the next update() end b with no further time passing.
    engine->autoComplete = false;
    clock->advanceMs(2000);
    engine->update();
    EXPECT_EQ(ends, 1);
    engine->autoComplete = true;
    engine->update();
    EXPECT_EQ(ends, 11);
    EXPECT_TRUE(engine->liveChannels().empty());
}

TEST_F(FakeEngineTest, DecodingFromFiles) {
    support::audio::TempFolder folder;
    support::audio::writeWav(folder.path() / "StarOnS.wav", 10);
    support::audio::writeWav(folder.path() / "StarOffS.wav", 10);
    // The file holds 10 ms, so a length of 321 proves that the engine's setting wins over the
    // file. It is set before loading because the sound is made then.
    engine->setLength("StarOnS", 321);
    engine->failDecoding("StarOffS");
    SoundLibrary library(engine);
    auto report = library.loadFolder(folder.path());
    EXPECT_EQ(report.loaded, std::vector<std::string>{"StarOnS"});
    EXPECT_EQ(report.errors.size(), 1u);
    EXPECT_DOUBLE_EQ(library.get("StarOnS")->lengthMs(), 321);
    EXPECT_THROW(engine->decode("Nope", folder.path() / "Nope.wav"), AudioError);
}

TEST_F(FakeEngineTest, ARegisteredFolderDecodesEachSoundAtItsFirstUse) {
    support::audio::TempFolder folder;
    support::audio::writeWav(folder.path() / "StarOnS.wav", 10);
    support::audio::writeWav(folder.path() / "StarOffS.wav", 10);
    support::audio::writeWav(folder.path() / "ClickS.wav", 10);
    support::audio::writeText(folder.path() / "readme.txt", "not a sound");
    engine->setLength("StarOnS", 321);
    engine->failDecoding("StarOffS");
    SoundLibrary library(engine);
    const auto report = library.registerFolder(folder.path());
    // Registering only lists names, in sorted order and without the text file. StarOffS appears
    // although its decoding is set to fail, since nothing has tried it yet.
    EXPECT_EQ(report.loaded, (std::vector<std::string>{"ClickS", "StarOffS", "StarOnS"}));
    EXPECT_TRUE(report.ok()) << "nothing is decoded yet";
    EXPECT_EQ(library.undecoded(), 3u);
    EXPECT_EQ(library.size(), 3u);
    EXPECT_EQ(library.names(), report.loaded);

    const auto on = library.get("StarOnS");
    ASSERT_TRUE(on);
    EXPECT_DOUBLE_EQ(on->lengthMs(), 321);
    EXPECT_EQ(library.undecoded(), 2u);
    EXPECT_EQ(library.get("StarOnS"), on) << "decoded once";

    std::vector<std::string> logged;
    // The sink captures the local `logged` by reference, so it has to be removed before the test
    // returns.
    platform::core::Log::setSink([&](platform::core::LogLevel, std::string_view, std::string_view m) {
        logged.emplace_back(m);
    });
    // has() itself tries to decode. The failure drops the name, so the get() after it does not try
    // again and only one message is logged.
    EXPECT_FALSE(library.has("StarOffS"));
    EXPECT_FALSE(library.get("StarOffS")) << "given up after the first failure";
    platform::core::Log::setSink(nullptr);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("StarOffS"), std::string::npos) << logged[0];
    EXPECT_EQ(library.names(), (std::vector<std::string>{"ClickS", "StarOnS"}));

    // A sound played by name is decoded on the way.
    auto channel = library.play("ClickS");
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->soundName(), "ClickS");
    // One sound was decoded by get(), one was given up and one was decoded by play(), so none of
    // the three is waiting.
    EXPECT_EQ(library.undecoded(), 0u);

    // Registering again forgets what was decoded; removing a registered name drops it.
    library.registerFolder(folder.path());
    // All three count again, including StarOffS, which had been given up.
    EXPECT_EQ(library.undecoded(), 3u);
    EXPECT_TRUE(library.remove("ClickS"));
    EXPECT_FALSE(library.has("ClickS"));
    EXPECT_EQ(library.size(), 2u);
}

TEST_F(FakeEngineTest, MusicPlayerDouble) {
    auto player =
        std::dynamic_pointer_cast<support::audio::FakeMusicPlayer>(engine->createMusicPlayer());
    ASSERT_TRUE(player);
    EXPECT_EQ(engine->lastMusicPlayer(), player);
    std::vector<std::string> errors;
    player->setOnError([&](const std::string& m) { errors.push_back(m); });
    // Paths are only announced to the double and no file is written. The third path below was
    // never announced and so fails as a missing one.
    player->addFile("assets_android_only/ogg/MenuS.ogg");
    player->addBrokenFile("assets_android_only/ogg/GamePlayS.ogg");
    EXPECT_TRUE(player->load("assets_android_only/ogg/MenuS.ogg"));
    EXPECT_TRUE(player->play(-1));
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->lastLoops(), -1);
    // A failed load also ends the music that was playing.
    EXPECT_FALSE(player->load("assets_android_only/ogg/GamePlayS.ogg"));
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->load("assets_android_only/ogg/Other.ogg"));
    // Errors are queued for the main thread. The broken and the unknown path give one each.
    platform::core::MainThread::drain();
    EXPECT_EQ(errors.size(), 2u);
}

}  // namespace
