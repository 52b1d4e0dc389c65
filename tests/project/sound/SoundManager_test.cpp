/*
 * Checks how a SoundManager keeps its list of playing effects in step with the engine's channels.
 * Tests start effects, move the manual clock and compare three things: the manager's records, the
 * plays the fake engine noted and the completion events collected by the fixture. An effect that
 * ends by itself raises an event, while one that is stopped, muted or paused raises none. Pausing
 * moves the records to a second list, from which they are started again as new plays.
 */
#include "project/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "platform/audio/SoundChannel.h"
#include "project/sound/AudioEmitter.h"
#include "project/sound/SoundAssets.h"
#include "project/sound/SoundFixture.h"

namespace {

using project::sound::SoundManager;
namespace assets = project::sound::assets;

class SoundManagerTest : public sound_test::SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        snd = std::make_unique<SoundManager>(library);
        // The argument travels as std::any and must hold a std::string, since any_cast throws on
        // another type. The listener writes into this fixture, so the manager is released in
        // TearDown before the fixture goes.
        snd->soundCompletedWithClass()->addListener(
            [this](const orrinFramework::util::EventSender::Sender&,
                   const orrinFramework::util::EventSender::Argument& a) {
                completed.push_back(std::any_cast<std::string>(a));
            });
    }
    void TearDown() override {
        snd.reset();
        SoundFixture::TearDown();
    }
    // Keeps the order of the records, which is the order in which the effects were started.
    std::vector<std::string> playingNames() const {
        std::vector<std::string> out;
        for (const auto& r : snd->playingSounds())
            out.push_back(r.soundClass);
        return out;
    }
    std::unique_ptr<SoundManager> snd;
    std::vector<std::string> completed;
};

TEST_F(SoundManagerTest, ConstructorSetsAmbientPlaybackMode) {
    // The fixture has already built the manager, so there is nothing left to call here.
    EXPECT_EQ(engine->playbackMode(), platform::audio::PlaybackMode::Ambient);
}

TEST_F(SoundManagerTest, PlayRecordsAtVolumeOneFromTheStartOnce) {
    snd->playSound(assets::ClickS);
    ASSERT_EQ(engine->plays().size(), 1u);
    const auto& p = engine->plays()[0];
    EXPECT_EQ(p.sound, "ClickS");
    EXPECT_DOUBLE_EQ(p.startMs, 0);
    EXPECT_EQ(p.loops, 1);
    EXPECT_DOUBLE_EQ(p.volume, SoundManager::MAX_VOLUME);
    EXPECT_EQ(playingNames(), std::vector<std::string>{"ClickS"});
}

TEST_F(SoundManagerTest, VolumeAndPositionArguments) {
    // NaN stands for no volume given, and the manager's own volume is used: 0.6 in the last row. A
    // number such as 0.3 is taken as the effect's volume.
    struct Case {
        double from, volume, managerVolume, expectStart, expectVolume;
    } cases[] = {
        {0, std::numeric_limits<double>::quiet_NaN(), 1, 0, 1},
        {250, 0.3, 1, 250, 0.3},
        {0, std::numeric_limits<double>::quiet_NaN(), 0.6, 0, 0.6},
    };
    for (const auto& c : cases) {
        snd->setVolume(c.managerVolume);
        snd->playSound("BombS", c.from, c.volume);
        // The plays of earlier rows stay in the list, so the last one belongs to this row.
        const auto& p = engine->plays().back();
        EXPECT_DOUBLE_EQ(p.startMs, c.expectStart);
        EXPECT_DOUBLE_EQ(p.volume, c.expectVolume);
    }
}

TEST_F(SoundManagerTest, NaturalEndRemovesRecordAndRaisesCompletion) {
    snd->playSound(assets::ClickS);
    // The effect lasts 1000 ms, so it is still one millisecond from its end. The next 10 ms carry
    // it over.
    advance(999);
    EXPECT_TRUE(completed.empty());
    advance(10);
    EXPECT_EQ(completed, std::vector<std::string>{"ClickS"});
    EXPECT_TRUE(snd->playingSounds().empty());
}

TEST_F(SoundManagerTest, RefusedChannelIsDroppedWithoutRecord) {
    engine->refuseNext(1);
    snd->playSound(assets::ClickS);
    EXPECT_TRUE(snd->playingSounds().empty());
    snd->playSound(assets::ClickS);
    EXPECT_EQ(snd->playingSounds().size(), 1u);
}

TEST_F(SoundManagerTest, UnknownAssetIsSilentAndUnrecorded) {
    snd->playSound("NoSuchS");
    EXPECT_TRUE(snd->playingSounds().empty());
    // The name fails in the library, so the engine is not even asked for a channel.
    EXPECT_TRUE(engine->plays().empty());
}

TEST_F(SoundManagerTest, StopSoundStopsTheOlderOfTwoInstances) {
    snd->playSound(assets::ClickS);
    // The gap tells the two instances apart: the first would end at 1000 ms, the second at 1100
    // ms.
    advance(100);
    snd->playSound(assets::ClickS);
    // Both channels are taken before the stop, because the older record leaves the list and the
    // younger moves to index 0.
    auto older = snd->playingSounds()[0].channel;
    auto younger = snd->playingSounds()[1].channel;
    snd->stopSound(assets::ClickS);
    EXPECT_TRUE(older->wasStopped());
    EXPECT_TRUE(younger->isPlaying());
    ASSERT_EQ(snd->playingSounds().size(), 1u);
    EXPECT_EQ(snd->playingSounds()[0].channel, younger);
    advance(1000);
    EXPECT_EQ(completed, std::vector<std::string>{"ClickS"});  // only the younger ends by itself
    snd->stopSound("FailS");                                   // not playing: nothing
}

TEST_F(SoundManagerTest, MuteTableOfPlaysAndStops) {
    // muted before play -> nothing; muting stops all without events; unmuting revives nothing.
    snd->setMuted(true);
    snd->playSound(assets::ClickS);
    EXPECT_TRUE(engine->plays().empty());
    snd->setMuted(false);
    EXPECT_TRUE(snd->playingSounds().empty());

    snd->playSound("ClickS");
    snd->playSound("FailS");
    snd->playSound("BombS");
    // Collected before muting, since muting empties the manager's records and the channels could
    // not be reached through them.
    auto channels = engine->liveChannels();
    ASSERT_EQ(channels.size(), 3u);
    snd->setMuted(true);
    for (auto& c : channels)
        EXPECT_TRUE(c->wasStopped());
    EXPECT_TRUE(snd->playingSounds().empty());
    snd->setMuted(false);
    // Twice the length of these effects, so a completion that muting failed to suppress would have
    // arrived by now.
    advance(2000);
    EXPECT_TRUE(completed.empty());
    EXPECT_EQ(engine->plays().size(), 3u);
}

TEST_F(SoundManagerTest, WritingTheSameMuteDoesNothing) {
    snd->playSound("ClickS");
    snd->setMuted(false);
    EXPECT_EQ(snd->playingSounds().size(), 1u);
}

TEST_F(SoundManagerTest, PauseAndResumeKeepPositionsAndOrder) {
    snd->playSound("ClickS");
    advance(200);
    snd->playSound("FailS");
    advance(100);  // ClickS at 300, FailS at 100
    // Deactivation stops the channels and keeps each position in the paused list, which is why no
    // channel stays active.
    snd->onDeActivate();
    EXPECT_TRUE(snd->playingSounds().empty());
    ASSERT_EQ(snd->pausedSounds().size(), 2u);
    EXPECT_EQ(engine->activeChannels(), 0);

    advance(5000);  // time away does not move paused effects
    EXPECT_TRUE(completed.empty());
    snd->onActivate();
    EXPECT_TRUE(snd->pausedSounds().empty());
    EXPECT_EQ(playingNames(), (std::vector<std::string>{"ClickS", "FailS"}));
    // Resuming opens new channels, so the two effects show up as plays 2 and 3, each starting at
    // its saved position.
    const auto& plays = engine->plays();
    ASSERT_EQ(plays.size(), 4u);
    EXPECT_EQ(plays[2].sound, "ClickS");
    EXPECT_NEAR(plays[2].startMs, 300, 1e-6);
    EXPECT_EQ(plays[3].sound, "FailS");
    EXPECT_NEAR(plays[3].startMs, 100, 1e-6);

    advance(710);  // ClickS ends (300 + 700), FailS goes on to 810
    EXPECT_EQ(completed, std::vector<std::string>{"ClickS"});
    // FailS stood at 810 ms, so another 200 ms take it past its end at 1000 ms.
    advance(200);
    EXPECT_EQ(completed, (std::vector<std::string>{"ClickS", "FailS"}));
}

TEST_F(SoundManagerTest, ResumeWhileMutedEmptiesThePausedList) {
    snd->playSound("ClickS");
    snd->onDeActivate();
    snd->setMuted(true);
    // The paused effect is discarded, not held back until the sound is unmuted.
    snd->onActivate();
    EXPECT_TRUE(snd->pausedSounds().empty());
    EXPECT_TRUE(snd->playingSounds().empty());
}

TEST_F(SoundManagerTest, ResumedEffectPlaysAtDefaultVolume) {
    snd->playSound("ClickS", 0, 0.2);
    snd->onDeActivate();
    snd->onActivate();
    // Only the position survives a pause. The 0.2 given at the start is not kept, and the effect
    // returns at 1.0.
    EXPECT_DOUBLE_EQ(engine->plays().back().volume, 1.0);
}

TEST_F(SoundManagerTest, FadeOutLowersTheOldestInstanceOverOneSecond) {
    // The other effects last 1000 ms and would end together with the fade. Five seconds leave the
    // channel playing after it.
    library->add(engine->makeSound("LongS", 5000));
    snd->playSound("LongS");
    auto channel = snd->playingSounds()[0].channel;
    snd->fadeOutSound("LongS");
    advance(500);
    // The volume moves by 0.05 for each 50 ms step, so the tolerance allows for about one step.
    EXPECT_NEAR(channel->volume(), 0.5, 0.06);
    advance(500);
    EXPECT_DOUBLE_EQ(channel->volume(), 0.0);
    EXPECT_TRUE(channel->isPlaying());  // faded, not stopped
    EXPECT_EQ(snd->playingSounds().size(), 1u);
}

TEST_F(SoundManagerTest, StopAllAndStopByIdAndInstances) {
    auto sound = engine->makeSound("Voice", 1000);
    std::vector<std::string> ids;
    snd->soundCompletedWithId()->addListener(
        [&ids](const orrinFramework::util::EventSender::Sender&,
               const orrinFramework::util::EventSender::Argument& a) {
            ids.push_back(std::any_cast<std::string>(a));
        });
    // Both instances share one sound, so the id alone tells them apart when stopping and when
    // completion is raised.
    snd->playSoundInstance(sound, "a");
    snd->playSoundInstance(sound, "b");
    snd->playSound("ClickS");
    snd->stopSoundById("a");
    EXPECT_EQ(snd->playingSounds().size(), 2u);
    advance(1100);
    // The stopped "a" raises nothing. Instances report on the id event and named effects on the
    // class event, so neither list holds the other's entry.
    EXPECT_EQ(ids, std::vector<std::string>{"b"});
    EXPECT_EQ(completed, std::vector<std::string>{"ClickS"});

    snd->playSound("ClickS");
    snd->playSound("FailS");
    snd->stopAllSounds();
    EXPECT_TRUE(snd->playingSounds().empty());
    EXPECT_EQ(engine->activeChannels(), 0);
}

TEST_F(SoundManagerTest, ChannelOutlivingTheManagerDoesNotCallBack) {
    snd->playSound("ClickS");
    // The manager goes while its channel is still playing. The channel's end must then find no
    // callback that leads into the destroyed object.
    snd.reset();
    advance(1500);  // the channel's end reaches no destroyed manager
    EXPECT_TRUE(completed.empty());
}

TEST(AudioEmitterTest, ClassNameIsTheBareAssetName) {
    using project::sound::AudioEmitter;
    EXPECT_EQ(AudioEmitter::getClassName("MenuS"), "MenuS");
    // Both the dotted and the double-colon form are cut down to what follows the last separator.
    EXPECT_EQ(AudioEmitter::getClassName("project.sound.MenuS"), "MenuS");
    EXPECT_EQ(AudioEmitter::getClassName("project::sound::GamePlayS"), "GamePlayS");
}

TEST(SoundManagerSilentTest, NoSoundFolderStillStartsAndStaysSilent) {
    auto engine = support::audio::FakeAudioEngine::create();
    engine->setApplicationDirectory("/nonexistent-gf-sound-dir");
    // This test has no fixture, so it installs its own engine, whose folder does not exist, before
    // building a manager without a library. The engine is withdrawn at the end because it is
    // shared by the whole process.
    platform::audio::AudioEngine::setShared(engine);
    SoundManager snd;
    snd.playSound("ClickS");
    EXPECT_TRUE(snd.playingSounds().empty());
    platform::audio::AudioEngine::setShared(nullptr);
}

}  // namespace
