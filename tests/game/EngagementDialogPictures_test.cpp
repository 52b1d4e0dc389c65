// Pictures of the engagement dialogs over the main menu, drawn with GL by the real dialogs on
// the generated art: the update notice (forced, optional), all levels done, the cross-promotion
// window, the rate-us prompt and its two follow-ups, the free-bonus notice, the Facebook
// invitation and the friends who passed the player. Each is checked by properties that survive
// rasteriser differences: the backdrop dims the menu, the panel is drawn where it should be.
// GF_UPDATE_SCREENS=<folder> writes the pictures there (the README's docs/screens).
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <pugixml.hpp>

#include "Main.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/assets/AssetManager.h"
#include "platform/assets/PictureDecoder.h"
#include "platform/core/Random.h"
#include "platform/core/ServiceContext.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/AppLayers.h"
#include "project/app/Application.h"
#include "project/buttons/ButtonFixture.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/Parse.h"
#include "project/cloud/ParseDB.h"
#include "project/cloud/facebook/friends/FbAvatarUrlFactory.h"
#include "project/config/GamePlayConfig.h"
#include "project/data/AppData.h"
#include "project/dialog/AllLevelsDoneDialog.h"
#include "project/dialog/BatchDialog.h"
#include "project/dialog/BeatenDialog.h"
#include "project/dialog/FacebookDialog.h"
#include "project/dialog/MoreGamesDialog.h"
#include "project/dialog/NoAdsDialog.h"
#include "project/dialog/AwesomeDealDialog.h"
#include "project/dialog/pushSaleDialog/PushSaleDialog.h"
#include "project/dialog/UpdatesDialog.h"
#include "project/dialog/rateUs/RateUsDialog.h"
#include "project/dialog/rateUs/RateUsLowRateDialog.h"
#include "project/dialog/rateUs/RateUsThanksDialog.h"
#include "project/facebook/FbManager.h"
#include "project/facebook/FbProfilePicture.h"
#include "project/localization/Language.h"
#include "project/location/managers/ImageLoader.h"
#include "project/managers/LevelsDecodingManager.h"
#include "project/managers/rateUs/RateUsManager.h"
#include "project/preloader/ResourceManager.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/screen/levelPack/LevelPackFriends.h"
#include "project/screen/levelPack/SyncView.h"
#include "project/screen/mainMenu/MainMenu.h"
#include "project/specialEvents/pot/PotManager.h"
#include "project/util/MobileUtilsHelper.h"
#include "support/net/FakeHttpClient.h"
#include "support/social/FakeSocialSignIn.h"
#include "support/game/PictureFixture.h"
#include "zentrope/display/LibraryLoaderSeparetly.h"

namespace {

namespace fs = std::filesystem;
using project::app::Application;
using project::dialog::Dialog;

using support::game::Mean;
using support::game::meanOf;

// A round face of one colour on white, as PNG bytes (the pictures the scripted back end serves).
std::string facePng(int w, int h, std::array<std::uint8_t, 3> colour) {
    // Filling with 255 makes the picture white and opaque. The loop writes only the three colour
    // bytes, so alpha stays at 255.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4), 255);
    // The face's radius is 45% of the shorter side: 28.8 pixels for a 64 by 64 picture, which
    // leaves a white rim all round.
    const double r = std::min(w, h) * 0.45;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (std::hypot(x - w / 2.0, y - h / 2.0) < r)
                for (int c = 0; c < 3; ++c)
                    rgba[(static_cast<std::size_t>(y) * w + x) * 4 + c] = colour[c];
    // The process id in the name keeps test processes that run at the same time from overwriting
    // each other's file.
    const std::string path =
        (fs::temp_directory_path() / ("gf-face23-" + std::to_string(::getpid()) + ".png")).string();
    std::string error;
    EXPECT_TRUE(platform::assets::PictureDecoder::writePng(path, w, h, rgba, error)) << error;
    // The bytes are read into memory before the file is removed, so nothing is left in the
    // temporary folder.
    std::string bytes = buttons_test::readFile(path);
    fs::remove(path);
    return bytes;
}

// The pictures share a menu whose player has done four levels. Update settings live outside the
// fixture, so its TearDown has to undo them.
class EngagementDialogPictures : public support::game::MenuDialogPictureFixture {
protected:
    // Four done levels keep the hammer locked, which the free-bonus test relies on. The friends in
    // that test are all at higher levels.
    EngagementDialogPictures() { menuMaxDoneLevel = 4; }
    // These two values are global to the process, so a forced update left set would reach the
    // tests that follow.
    void TearDown() override {
        project::util::MobileUtilsHelper::newVersionNum = 0;
        project::util::MobileUtilsHelper::isUpdateForced = false;
        MenuDialogPictureFixture::TearDown();
    }
};

TEST_F(EngagementDialogPictures, UpdateAllLevelsDoneAndCrossPromotion) {
    // Both values are set before the dialog is created, because they decide which form of the
    // notice it builds.
    project::util::MobileUtilsHelper::newVersionNum = 380;
    project::util::MobileUtilsHelper::isUpdateForced = true;
    auto forced = show("dialog-update-forced", Dialog::create<project::dialog::UpdatesDialog>());
    // A forced update must not be dismissable, so the dialog has no close button; the optional one
    // below has it.
    EXPECT_FALSE(forced->closeButton());
    closeAll();
    // Only the flag changes. The version number stays at 380, so the two notices differ in nothing
    // but being forced.
    project::util::MobileUtilsHelper::isUpdateForced = false;
    auto optional = show("dialog-update", Dialog::create<project::dialog::UpdatesDialog>());
    EXPECT_TRUE(optional->closeButton());
    closeAll();
    show("dialog-all-levels-done", Dialog::create<project::dialog::AllLevelsDoneDialog>());
    closeAll();
    // A promoted game's picture: a diagonal band of warm colour.
    std::vector<std::uint8_t> pixels(64 * 40 * 4);
    // Fills the 64 by 40 picture row by row with four bytes to a pixel, all of them opaque.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 64; ++x) {
            auto* p = &pixels[std::size_t(y * 64 + x) * 4];
            // The band's middle moves from the left edge to the right as y grows. In row 20 it is
            // at 20 * 64 / 40 = 32, so pixels 21 to 43 belong to the band.
            const bool band = std::abs(x - y * 64 / 40) < 12;
            p[0] = band ? 240 : 40;
            p[1] = band ? 160 : 90;
            p[2] = band ? 40 : 160;
            p[3] = 255;
        }
    show("dialog-more-games",
         Dialog::create<project::dialog::MoreGamesDialog>(
             platform::display::Texture::fromPixels(64, 40, std::move(pixels))));
}

// Finding the icon shows that the art library was loaded and holds it; a dialog without it would
// still open and could pass a check on brightness alone.
TEST_F(EngagementDialogPictures, NoAdsReminder) {
    auto reminder = show("dialog-no-ads", Dialog::create<project::dialog::NoAdsDialog>());
    EXPECT_TRUE(reminder->icon()) << "the ads icon of the game library";
    EXPECT_TRUE(reminder->closeButton());
}

TEST_F(EngagementDialogPictures, PushSaleAndDeal) {
    auto push = show("dialog-push-sale",
                     Dialog::create<project::dialog::pushSaleDialog::PushSaleDialog>(
                         nlohmann::json{{"product", "gfl_awesome"}, {"timeremaining", 90}}));
    // The 90 in the message is taken as minutes: one hour and thirty minutes, shown as hours,
    // minutes and seconds.
    EXPECT_EQ(push->countdown(), "01:30:00");
    closeAll();
    // The two deals differ in their product id and text, and each gets its own picture.
    show("dialog-deal", Dialog::create<project::dialog::AwesomeDealDialog>(nlohmann::json{
                            {"product", "gfl_colorbomb3_sale"},
                            {"text", "Sixty colour bombs for the price of twenty!"}}));
    closeAll();
    show("dialog-deal-super", Dialog::create<project::dialog::AwesomeDealDialog>(nlohmann::json{
                                  {"product", "gfl_superproposal"}, {"text", "All three bombs."}}));
}

// The three dialogs are created directly, so no rating has to be given to reach the thanks or the
// sorry window. Each is closed before the next, to keep it out of the next picture.
TEST_F(EngagementDialogPictures, RateUsAndItsFollowUps) {
    using namespace project::dialog::rateUs;
    show("dialog-rate-us", Dialog::create<RateUsDialog>());
    closeAll();
    show("dialog-rate-us-thanks", Dialog::create<RateUsThanksDialog>());
    closeAll();
    show("dialog-rate-us-sorry", Dialog::create<RateUsLowRateDialog>());
}

TEST_F(EngagementDialogPictures, FreeBonusInvitationAndBeatenFriends) {
    auto notice =
        show("dialog-free-bonus",
             Dialog::create<project::dialog::BatchDialog>("HAMMER", 2, "free_bonus_desc"), 1.2);
    EXPECT_FALSE(notice->availabilityText().empty()) << "at level 4 the hammer is still locked";
    closeAll();
    auto invitation = show("dialog-facebook", Dialog::create<project::dialog::FacebookDialog>());
    EXPECT_TRUE(invitation->showsAvailability());
    closeAll();
    auto& app = Application::instance();
    // A fresh manager, so the friends added below are the only ones the dialog can find.
    app.cloudManager = std::make_shared<project::cloud::CloudManager>();
    const char* names[] = {"Alexandrina Winterbourne", "Bo", "Ciarán", "Dmitri"};
    // The friends have done 10, 17, 24 and 31 levels, all beyond the player's four. The first name
    // is long on purpose of layout: it shows how a row copes with one beside the two letters of
    // the second.
    for (int i = 0; i < 4; ++i) {
        project::cloud::FriendData f;
        f.id = "fb" + std::to_string(i);
        f.name = names[i];
        f.maxDoneLevel = 10 + 7 * i;
        std::vector<std::uint8_t> px(32 * 32 * 4, 255);
        // Steps over whole pixels and sets red and green only, so blue and alpha stay at 255.
        // Friend 1 gets 60 red and 160 green, friend 3 gets 180 and 80, which tells the avatars
        // apart.
        for (std::size_t k = 0; k < px.size(); k += 4) {
            px[k] = static_cast<std::uint8_t>(60 * i);
            px[k + 1] = static_cast<std::uint8_t>(200 - 40 * i);
        }
        f.bitmap = platform::display::Texture::fromPixels(32, 32, std::move(px));
        app.cloudManager->fbFriendsData.push_back(f);
        // The id goes into the beaten list and the full record into the friends' data, so the
        // dialog can look up a name and picture for each id.
        app.cloudManager->friendsBeatenYouIds.push_back(f.id);
    }
    auto beaten = show("dialog-beaten", Dialog::create<project::dialog::BeatenDialog>());
    // Four friends are in the list, but the dialog shows at most three rows here.
    EXPECT_EQ(beaten->rows().size(), 3u);
}

// A Facebook player at level 13 on the level map with two friends answered by a scripted back
// end: Rosalind was behind and now plays level 21 (she has passed the player), Ned plays level
// 9. While the friends are awaited the sync bubble spins in the corner; their arrival ends it,
// draws both avatars and queues the dialog of the friends who passed the player.
TEST_F(EngagementDialogPictures, FriendsArriveOnTheMapAndOneHasPassedThePlayer) {
    using nlohmann::json;
    using platform::net::Method;
    using project::cloud::Parse;
    using support::net::FakeHttpClient;
    auto& app = Application::instance();
    closeAll();
    // A fatal failure inside a helper returns only from that helper. The macro turns it into one
    // that stops this test too, before the map is built without its art.
    ASSERT_NO_FATAL_FAILURE(loadLevelMapArt());
    const std::string levels =
        buttons_test::readFile(buttons_test::generatedAssets() / "levels.xml");
    ASSERT_FALSE(levels.empty());
    app.gameConfig = std::make_shared<project::config::GamePlayConfig>();
    app.gameConfig->levels = std::make_shared<project::managers::LevelsDecodingManager>();
    // The count is replaced before the levels are loaded, and matches the 4297 entries given to
    // the stars and scores below. Change the three together.
    app.gameConfig->levels->currentLevelCount = [] { return 4297; };
    ASSERT_TRUE(app.gameConfig->levels->loadFromText(levels));
    auto http = FakeHttpClient::create();
    // The fake is installed before the services are reset and the map is created, so the requests
    // they make are answered from the script.
    platform::net::HttpClient::setDevice(http);
    // Drops instances that an earlier test may have left, along with any state they hold.
    platform::core::ServiceContext::reset<Parse>();
    project::cloud::ParseDB::resetInstance();
    auto& data = *app.data;
    // One entry for each level. The first 13, at indexes 0 to 12, get two stars, in line with the
    // done level of 13 set below.
    data.stars.assign(4297, 0);
    data.scores.assign(4297, 0);
    for (int i = 0; i < 13; ++i)
        data.stars[static_cast<std::size_t>(i)] = 2;
    data.setMaxDoneLevel(13);
    project::specialEvents::pot::PotManager::setSeenEmptyPot(true);  // no pot window at entry
    data.setPlayerId("me000001");
    data.isFacebookConnected = true;
    data.facebookUserId = "100";
    // The list remembered from the last visit has friend 201 behind the player. Her new level of
    // 20 is above 13, and this change from behind to ahead is what puts her in the beaten list.
    data.friendsBehindYouIds = {"201"};
    app.cloudManager = std::make_shared<project::cloud::CloudManager>();
    app.imageLoaderForFriends = std::make_shared<project::location::managers::ImageLoader>();
    app.fbProfilePicture = std::make_shared<project::facebook::FbProfilePicture>();
    // The sign-in is a fake, so the player counts as connected without a real account.
    app.fbManager = std::make_shared<project::facebook::FbManager>(
        std::make_shared<support::social::FakeSocialSignIn>());
    // Rosalind was known behind the player.
    project::cloud::FriendData known;
    // Her old record, at level 11, is below the player's 13. The reply from the back end brings
    // the newer level under the same id.
    known.id = "201";
    known.name = "Rosalind";
    known.maxDoneLevel = 11;
    app.cloudManager->fbFriendsData.push_back(known);

    json friendships = json::array(), players = json::array();
    struct Friend {
        const char* fbId;
        const char* name;
        int level;
        std::array<std::uint8_t, 3> colour;
    };
    // The number is the last level done: 20 means she now plays level 21, and 8 means Ned plays
    // level 9.
    const Friend friends[] = {{"201", "Rosalind", 20, {220, 40, 40}},
                              {"202", "Ned", 8, {30, 170, 60}}};
    // Each friend needs three matching answers: a friendship that links the ids, a player record
    // with the level, and a picture. They share fbId, so a mismatch would leave a friend without a
    // level or a face.
    for (const auto& f : friends) {
        friendships.push_back({{"playerFbId", "100"}, {"friendId", f.fbId}});
        players.push_back({{"objectId", std::string("p") + f.fbId},
                           {"fbId", f.fbId},
                           {"maxDoneLevel", f.level},
                           {"nickname", f.name}});
        // The address comes from the same factory the game uses, so the scripted reply fits the
        // request even if the address format changes.
        http->respond(Method::Get,
                      project::cloud::facebook::friends::FbAvatarUrlFactory::getAvatarURL(f.fbId),
                      FakeHttpClient::ok(facePng(64, 64, f.colour)));
    }
    // All replies are registered before the map is created, since its sync starts on entry. The
    // class query wraps its rows in "results", while the function call wraps them in "result".
    http->respond(Method::Get, Parse::baseUrl() + "classes/Friendship",
                  FakeHttpClient::ok(json({{"results", friendships}}).dump()));
    http->respond(Method::Post, Parse::baseUrl() + "functions/findPlayersByFbIds",
                  FakeHttpClient::ok(json({{"result", players}}).dump()));

    auto map = project::screen::levelPack::LevelPack::create();
    app.screenManager->changeScreen(map, false);
    // Called by hand in place of the loader's own signal; the map's art was already loaded at the
    // start of the test.
    app.screenManager->onResourceLoaded();
    // The back end's replies come within the next frames: the picture is of the first one.
    (*runtime)->stepFrames(1);
    // Both checks are fatal because the bubble is dereferenced below, and it exists only while the
    // sync is running.
    ASSERT_TRUE(map->syncView());
    ASSERT_TRUE(map->syncView()->bubble()) << "the sync started";
    const auto waiting = grab("map-sync");
    const auto b = map->syncView()->bubble()->getBounds(root.get());
    const Mean corner =
        meanOf(waiting, b.x / Main::stageWidth, b.y / Main::stageHeight,
               (b.x + b.width) / Main::stageWidth, (b.y + b.height) / Main::stageHeight);
    const Mean under = meanOf(bare, 0.02, 0.02, 0.06, 0.06);
    // The sums of the channels must differ by more than 1, so a rounding difference alone is not
    // taken for a drawn bubble.
    EXPECT_GT(std::abs(corner.sum() - under.sum()), 1) << "the bubble is drawn";

    // Each round lets the fake deliver replies and then steps two frames for the game to act on
    // them. It stops as soon as the sync view is gone, and after 40 rounds, or 80 frames, at the
    // latest.
    for (int i = 0; i < 40 && map->syncView(); ++i) {
        http->poll();
        (*runtime)->stepFrames(2);
    }
    EXPECT_FALSE(map->syncView()) << "the friends' arrival ends the sync";
    // Exactly one id: Ned, at level 8, is still behind the player's 13 and must not appear.
    ASSERT_EQ(app.cloudManager->friendsBeatenYouIds, std::vector<std::string>{"201"});
    ASSERT_TRUE(map->friends()->avatarsContainer());
    // Both friends get an avatar on the map, whether they are ahead of the player or behind.
    EXPECT_EQ(map->friends()->avatarsContainer()->numChildren(), 2);
    // Another 60 frames, with polling, give the queued dialog time to open and any outstanding
    // replies time to arrive.
    for (int i = 0; i < 30; ++i) {
        http->poll();
        (*runtime)->stepFrames(2);
    }
    auto beaten = map->getDialogByClass<project::dialog::BeatenDialog>();
    ASSERT_TRUE(beaten) << "queued for the friend who passed the player";
    EXPECT_EQ(beaten->rows().size(), 1u);
    grab("map-friends-beaten");
    // Closes the dialog through its own handler, then the 60 frames let it leave before the last
    // picture.
    beaten->onClose();
    (*runtime)->stepFrames(60);
    grab("map-friends-after-sync");
    // Takes the scripted device away again, so later tests do not receive these replies.
    platform::net::HttpClient::setDevice(nullptr);
}

}  // namespace
