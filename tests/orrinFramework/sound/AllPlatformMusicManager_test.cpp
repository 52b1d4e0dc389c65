/*
 * Drives the music manager against a fake player while the test moves the time forward, and
 * follows playing, fading, switching, muting and stopping. The set-up order matters: the service
 * context is reset, the base fixture is set up and the native player initialised before the fake
 * player is fetched from the engine. The manager is reached through a singleton, so each test
 * stops and unmutes it at the end.
 */
#include "orrinFramework/sound/AllPlatformMusicManager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "orrinFramework/sound/AllPlatformNativePlayer.h"
#include "project/sound/SoundFixture.h"
#include "platform/core/ServiceContext.h"

namespace {

using orrinFramework::sound::AllPlatformMusicManager;
using orrinFramework::sound::AllPlatformNativePlayer;

class AllPlatformMusicTest : public sound_test::SoundFixture {
protected:
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        SoundFixture::SetUp();
        AllPlatformNativePlayer::initMediaPlayer();
        player = engine->lastMusicPlayer();
        ASSERT_TRUE(player);
        // The files a test may play have to be made known to the fake player; a name that was not
        // added counts as missing.
        player->addFile("music/a.ogg");
        player->addFile("music/b.ogg");
    }
    void TearDown() override {
        auto& m = AllPlatformMusicManager::getInstance();
        // Done first, while the services and the fixture beneath the manager are still up.
        m.stopCurrent();
        m.setMuted(false);
        platform::core::ServiceContext::resetForTests();
        SoundFixture::TearDown();
    }
    std::shared_ptr<support::audio::FakeMusicPlayer> player;
};

TEST_F(AllPlatformMusicTest, PlaysFadesSwitchesAndMutes) {
    auto& m = AllPlatformMusicManager::getInstance();
    m.playLoop("music/a.ogg");
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->loadedPath(), "music/a.ogg");
    advance(500);
    // The fade-in rises evenly to 0.5: half way after 500, complete after 1000.
    EXPECT_NEAR(player->volume(), 0.25, 1e-6);
    advance(500);
    EXPECT_NEAR(player->volume(), 0.5, 1e-6);
    m.setVolume(0.9);
    EXPECT_DOUBLE_EQ(player->volume(), 0.5);  // capped

    m.playLoop("music/a.ogg");  // the current file: nothing
    EXPECT_NEAR(player->volume(), 0.5, 1e-6);
    m.playLoop("music/b.ogg");  // another: the present one stops at once
    EXPECT_EQ(player->loadedPath(), "music/b.ogg");

    m.setMuted(true);
    // The time is moved on before looking, so muting may fade the music out instead of cutting it.
    advance(1010);
    EXPECT_FALSE(player->isPlaying());
    m.playLoop("music/a.ogg");  // muted: only remembered
    EXPECT_FALSE(player->isPlaying());
    m.replayCurrentMusic();  // clears the mute; the current file is asked for again: no change
    EXPECT_FALSE(m.muted());
    EXPECT_FALSE(player->isPlaying());
    // Playback restarts on the change from muted to unmuted, and the replay has already cleared
    // the flag, so it has to be set once more.
    m.setMuted(true);
    m.setMuted(false);  // unmuting starts the current file again
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->loadedPath(), "music/a.ogg");
}

TEST_F(AllPlatformMusicTest, MissingFileIsForgottenAndStopOnlyTheCurrent) {
    auto& m = AllPlatformMusicManager::getInstance();
    // If the name were kept as current, a later request for the same file would be ignored as
    // already playing.
    m.playLoop("music/none.ogg");
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(m.currentFile().empty());
    m.playLoop("music/a.ogg");
    // Naming a file that is not the current one has no effect, even after the wait that is enough
    // for a real stop.
    m.stop("music/b.ogg");
    advance(1100);
    EXPECT_TRUE(player->isPlaying());
    m.stop("music/a.ogg");
    advance(1100);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(m.currentFile().empty());
}

TEST_F(AllPlatformMusicTest, SecondInstanceBreaksTheSingletonRule) {
    // Makes sure that the one instance exists, so that the constructor below is the second.
    AllPlatformMusicManager::getInstance();
    EXPECT_THROW(AllPlatformMusicManager(), std::logic_error);
}

}  // namespace
