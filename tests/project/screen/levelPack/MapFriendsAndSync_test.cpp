// Friends and sync on the level map: the spinning indicator between the sync start and the
// first end, friends drawn beside their next level (not at the player's own), the dialog of
// friends who passed the player queued, one rebuild per cloud update after a picture load, and
// the map's Facebook connection (rewarded the first time, answered by a message later).
#include <gtest/gtest.h>

#include <memory>
#include <numbers>

#include "platform/core/ServiceContext.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "project/cloud/CloudManager.h"
#include "project/dialog/BatchDialog.h"
#include "project/dialog/BeatenDialog.h"
#include "project/dialog/InfoDialog.h"
#include "project/facebook/FbManager.h"
#include "project/facebook/FbProfilePicture.h"
#include "project/screen/levelPack/LevelPackFixture.h"
#include "project/screen/levelPack/LevelPackFriends.h"
#include "project/screen/levelPack/SyncView.h"
#include "support/net/FakeHttpClient.h"
#include "support/social/FakeSocialSignIn.h"

namespace {

using project::screen::levelPack::SyncView;

// Fixture that puts an unanswered HTTP client and a fake sign-in behind real Facebook, cloud and
// picture managers. Nothing completes by itself: a test opens the map, then dispatches the
// managers' events by hand, so it decides whether the friends or the picture come first.
class MapFriendsAndSync : public levelpack_test::LevelPackFixture {
protected:
    // The managers have to be in app() before a test calls open(), because the map takes up their
    // events and starts its sync while opening.
    void SetUp() override {
        LevelPackFixture::SetUp();
        http = support::net::FakeHttpClient::create();  // the cloud's requests stay unanswered
        platform::net::HttpClient::setDevice(http);
        social = std::make_shared<support::social::FakeSocialSignIn>();
        // The manager shares this fake with the fixture, so a test can read from social how many
        // log-ins the map asked for.
        app().fbManager = std::make_shared<project::facebook::FbManager>(social);
        app().cloudManager = std::make_shared<project::cloud::CloudManager>();
        app().fbProfilePicture = std::make_shared<project::facebook::FbProfilePicture>();
    }
    void TearDown() override {
        // The map goes first, while the managers whose events it listens to still exist. A test
        // may have destroyed it already, hence the isDisposed check.
        if (map && !map->isDisposed)
            map->destroy();
        map.reset();
        app().fbProfilePicture.reset();
        app().cloudManager.reset();
        app().fbManager.reset();
        platform::core::ServiceContext::resetForTests();
        LevelPackFixture::TearDown();
    }
    // Builds a friend whose id doubles as the name and who already carries a 50x50 picture, so
    // that drawing the friend waits for no download.
    project::cloud::FriendData friendAt(const std::string& id, int maxDone) {
        project::cloud::FriendData f;
        f.id = id;
        f.name = id;
        f.maxDoneLevel = maxDone;
        f.bitmap = platform::display::Texture::fromColor(50, 50, 0x3366CC);
        return f;
    }
    // The friends' data arrives: these friends, those who passed the player.
    void friendsArrive(std::vector<project::cloud::FriendData> friends,
                       std::vector<std::string> beaten) {
        // Both lists are filled before the dispatch, since the listeners read them from the cloud
        // manager while the event runs.
        auto& cloud = *app().cloudManager;
        cloud.fbFriendsData = std::move(friends);
        cloud.friendsBeatenYouIds = std::move(beaten);
        cloud.friendsAvatarsLoadedEvent->dispatch();
    }
    template <class T>
    int count() const {
        // Counts by dynamic_cast, so a dialog of a class derived from T counts as well.
        int n = 0;
        for (const auto& d : map->dialogs)
            n += dynamic_cast<T*>(d.get()) != nullptr;
        return n;
    }
    std::shared_ptr<support::net::FakeHttpClient> http;
    std::shared_ptr<support::social::FakeSocialSignIn> social;
};

TEST_F(MapFriendsAndSync, ANeverConnectedPlayerSeesNoIndicatorAndTheSantaBesideTheNextLevel) {
    open(13);
    // The view exists even without a sync; it is the missing bubble that shows nothing is
    // spinning. After a finished sync the view itself is gone.
    ASSERT_TRUE(map->syncView());
    EXPECT_FALSE(map->syncView()->bubble()) << "no sync started";
    ASSERT_TRUE(map->friends()->userImageSprite());
    EXPECT_GT(map->friends()->userImageSprite()->numChildren(), 0) << "the own avatar";
    EXPECT_FALSE(map->friends()->isScoresLoading());
    EXPECT_FALSE(app().cloudManager->friendsAvatarsLoadedEvent->isListened())
        << "no friends asked for";
}

TEST_F(MapFriendsAndSync, FriendsBeforeThePictureEndTheIndicatorAndQueueTheBeatenDialog) {
    // Set before open(), which starts the sync only for a connected player.
    app().data->isFacebookConnected = true;
    open(13);
    ASSERT_TRUE(map->syncView());
    const auto bubble = map->syncView()->bubble();
    ASSERT_TRUE(bubble) << "the sync started";
    EXPECT_NEAR(bubble->x(), SyncView::adaptSize(84), 1e-6);
    EXPECT_NEAR(bubble->y(), SyncView::adaptSize(86), 1e-6);
    seconds(0.25);
    // A quarter turn after a quarter second means one turn a second. The tolerance of 0.1 rad is
    // just under the turn of one frame at 60 fps (2π/60, about 0.105).
    EXPECT_NEAR(bubble->rotation(), std::numbers::pi / 2, 0.1) << "a quarter turn";
    EXPECT_TRUE(map->friends()->isProfilePicLoading());
    EXPECT_TRUE(map->friends()->isScoresLoading());

    // With the player at 13, the friends at 20 and 12 are drawn and the one at 13 is left out.
    // Only "ahead" is listed as having passed the player.
    friendsArrive({friendAt("ahead", 20), friendAt("same", 13), friendAt("behind", 12)}, {"ahead"});
    // Two loads are running, and the first to end takes the indicator away, so the later end has
    // to cope with a view that is no longer there.
    EXPECT_FALSE(map->syncView()) << "gone on the first end, the picture still awaited";
    EXPECT_TRUE(map->friends()->isProfilePicLoading());
    EXPECT_FALSE(map->friends()->isScoresLoading());
    ASSERT_TRUE(map->friends()->avatarsContainer());
    EXPECT_EQ(map->friends()->avatarsContainer()->numChildren(), 2)
        << "the friend at the player's own level is not drawn";
    // The map stores each drawn friend's sprite in the friend's own record, so the indexes here
    // follow the order of the arrival: ahead, same, behind.
    const auto& friends = app().cloudManager->fbFriendsData;
    EXPECT_TRUE(friends[0].frameSprite);
    EXPECT_FALSE(friends[1].frameSprite);
    EXPECT_TRUE(friends[2].frameSprite);
    // The dialog goes through the map's queue, so it is looked for after two frames and not
    // straight after the dispatch.
    frame(2);
    EXPECT_EQ(count<project::dialog::BeatenDialog>(), 1);

    // The late picture load clears its own flag; the friends' arrival left that flag alone.
    app().fbManager->profilePictureLoadedEvent->dispatch();
    EXPECT_FALSE(map->friends()->isProfilePicLoading());
}

TEST_F(MapFriendsAndSync, NobodyAheadQueuesNothing) {
    app().data->isFacebookConnected = true;
    open(13);
    friendsArrive({friendAt("behind", 10)}, {});
    // The same two frames in which the dialog appears when somebody is ahead, so its absence is
    // not a matter of looking too early.
    frame(2);
    EXPECT_EQ(count<project::dialog::BeatenDialog>(), 0);
}

TEST_F(MapFriendsAndSync, EachCloudUpdateAfterAPictureLoadRebuildsTheMapOnce) {
    app().data->isFacebookConnected = true;
    open(13);
    friendsArrive({}, {});
    // The end of the picture load is what makes the map listen to the two cloud updates.
    app().fbManager->profilePictureLoadedEvent->dispatch();
    auto& cloud = *app().cloudManager;
    // A rebuild draws a new own avatar, so comparing the sprite before and after an event tells
    // whether the map was rebuilt.
    const auto first = map->friends()->userImageSprite();
    cloud.maxDoneLevelUpdatedEvent->dispatch();
    const auto rebuilt = map->friends()->userImageSprite();
    EXPECT_NE(rebuilt, first) << "rebuilt: the own avatar drawn again";
    // The listener leaves with its first call, so repeated updates do not rebuild the map over and
    // over.
    cloud.maxDoneLevelUpdatedEvent->dispatch();
    EXPECT_EQ(map->friends()->userImageSprite(), rebuilt) << "a second update does not rebuild";
    // The stars have a listener of their own, which the rebuild for the level update has not used
    // up.
    cloud.starsUpdatedEvent->dispatch();
    const auto afterStars = map->friends()->userImageSprite();
    EXPECT_NE(afterStars, rebuilt);
    cloud.starsUpdatedEvent->dispatch();
    EXPECT_EQ(map->friends()->userImageSprite(), afterStars);
    EXPECT_FALSE(cloud.maxDoneLevelUpdatedEvent->isListened());
    // The picture load after the next connection listens again.
    map->friends()->onFbConnectTouched();
    app().fbManager->facebookConnectedEvent->dispatch();
    app().fbManager->profilePictureLoadedEvent->dispatch();
    EXPECT_TRUE(cloud.maxDoneLevelUpdatedEvent->isListened());
    EXPECT_TRUE(cloud.starsUpdatedEvent->isListened());
}

TEST_F(MapFriendsAndSync, AReturnToTheForegroundListensToTheCloudUpdatesAgain) {
    app().data->isFacebookConnected = true;
    // With the picture already in the data no picture load takes place, and so the usual trigger
    // for listening to the cloud updates is absent.
    app().data->profilePictureBitmap = platform::display::Texture::fromColor(40, 40, 0xCC3333);
    open(13);
    auto& cloud = *app().cloudManager;
    EXPECT_FALSE(cloud.maxDoneLevelUpdatedEvent->isListened()) << "no picture load yet";
    app().onActivatedEvent->dispatch();
    EXPECT_TRUE(cloud.maxDoneLevelUpdatedEvent->isListened());
    EXPECT_TRUE(cloud.starsUpdatedEvent->isListened());
    const auto before = map->friends()->userImageSprite();
    // The listeners added on activation serve for one update too, just like those added after a
    // picture load.
    cloud.maxDoneLevelUpdatedEvent->dispatch();
    EXPECT_NE(map->friends()->userImageSprite(), before) << "rebuilt once";
    EXPECT_FALSE(cloud.maxDoneLevelUpdatedEvent->isListened());
}

TEST_F(MapFriendsAndSync, TheFirstConnectionIsRewardedOnceALaterOneGetsTheMessage) {
    open(13);
    const int before = app().data->timeCount();
    // The touch only asks for the log-in; the reward waits for the connected event, which the test
    // dispatches itself.
    map->friends()->onFbConnectTouched();
    EXPECT_EQ(social->logIns, 1);
    app().fbManager->facebookConnectedEvent->dispatch();
    EXPECT_EQ(app().data->timeCount(), before + 2);
    // This flag is what tells a first connection from a later one and keeps the two units of time
    // from being given again.
    EXPECT_TRUE(app().data->wasFBConnected);
    EXPECT_EQ(count<project::dialog::BatchDialog>(), 1) << "the reward's notice";
    EXPECT_TRUE(map->friends()->isScoresLoading());
    EXPECT_TRUE(app().cloudManager->friendsAvatarsLoadedEvent->isListened());
    // Walks a copy, so a dialog that leaves the map's list while being destroyed cannot upset the
    // loop. With the list emptied, the counts below belong to the second connection alone.
    for (const auto& d : std::vector(map->dialogs))
        d->destroy();
    map->dialogs.clear();

    map->friends()->onFbConnectTouched();
    app().fbManager->facebookConnectedEvent->dispatch();
    EXPECT_EQ(app().data->timeCount(), before + 2) << "given once";
    frame(2);
    EXPECT_EQ(count<project::dialog::BatchDialog>(), 0);
    EXPECT_EQ(count<project::dialog::InfoDialog>(), 1) << "connect_successfully";
}

TEST_F(MapFriendsAndSync, LeavingTheMapDropsEveryListener) {
    app().data->isFacebookConnected = true;
    open(13);
    // Touching connect as well brings in the listeners of a log-in under way, so leaving is tested
    // with a connection still pending.
    map->friends()->onFbConnectTouched();
    map->destroy();
    // These events belong to managers that outlive the map; a listener left behind would be called
    // for a map that is gone.
    EXPECT_FALSE(app().fbManager->profilePictureLoadedEvent->isListened());
    EXPECT_FALSE(app().fbManager->facebookConnectedEvent->isListened());
    EXPECT_FALSE(app().fbManager->startSyncEvent->isListened());
    EXPECT_FALSE(app().cloudManager->friendsAvatarsLoadedEvent->isListened());
}

}  // namespace
