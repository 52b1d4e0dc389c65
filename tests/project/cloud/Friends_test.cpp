// Friends' data: the friendships stored, the refresh with its pictures, the overtaken friends,
// and the sequential picture loader.
//
// Sections: fixture; friendships; refresh; picture loader.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>

#include "DIZeroroRezor.h"
#include "platform/assets/PictureDecoder.h"
#include "platform/device/DeviceFacts.h"
#include "platform/device/Lifecycle.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/facebook/friends/FbAvatarUrlFactory.h"
#include "project/config/BackendSettings.h"
#include "project/data/AppDataFixture.h"
#include "project/location/managers/ImageLoader.h"
#include "support/device/FakeDeviceFacts.h"
#include "platform/core/ServiceContext.h"

using nlohmann::json;
using platform::net::Method;
using project::cloud::CloudManager;
using project::cloud::FriendData;
using project::cloud::Parse;
using project::cloud::facebook::friends::FbAvatarUrlFactory;
using project::location::managers::ImageLoader;
using support::net::FakeHttpClient;

namespace {

// ---- fixture ------------------------------------------------------------------------------
std::string pngBytes(int w, int h) {
    // CTest runs each test of this suite in its own process, side by side: one shared file
    // would be read by one while another rewrites it.
    const std::string path =
        ::testing::TempDir() + "/friend-" + std::to_string(::getpid()) + ".png";
    // The buffer holds four bytes per pixel, each 200, so the 4 by 3 picture the fixture asks for
    // takes 48 bytes. A failed write is reported with the text in error, but the helper goes on.
    std::string error;
    EXPECT_TRUE(platform::assets::PictureDecoder::writePng(
        path, w, h, std::vector<std::uint8_t>(std::size_t(w * h * 4), 200), error))
        << error;
    std::string bytes;
    {
        // The inner block closes the stream before the file is removed.
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::remove(path.c_str());
    return bytes;
}

// Fixture for a player with a cloud manager and a picture loader installed in the application
// singleton. Tests script the HTTP answers with friendsAre and pictures, start an operation, call
// settle to deliver the answers, then check the manager's lists and the event count.
class FriendsTest : public support::appdata::AppDataFixture {
protected:
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        AppDataFixture::SetUp();
        data = start();
        data->setPlayerId("me000001");
        // "100" is the player's own id in the friendship rows below. Level 45 sits between the 40
        // and 50 given to friends, so one starts behind the player and the other ahead.
        data->facebookUserId = "100";
        data->setMaxDoneLevel(45);
        cloud = std::make_shared<CloudManager>();
        auto& app = project::app::Application::instance();
        app.cloudManager = cloud;
        app.imageLoaderForFriends = std::make_shared<ImageLoader>();
        png = pngBytes(4, 3);
    }
    // The application instance and the loader's static token hook outlive a single fixture object,
    // so what SetUp or a test put there is taken out again before the base class tears down.
    void TearDown() override {
        auto& app = project::app::Application::instance();
        app.cloudManager.reset();
        app.imageLoaderForFriends.reset();
        ImageLoader::sessionToken = nullptr;
        AppDataFixture::TearDown();
    }
    // Each pair is (playerFbId, friendId). The player may stand on either side: {"100", "201"} and
    // {"202", "100"} both describe a friendship of player 100.
    static json friendships(const std::vector<std::pair<std::string, std::string>>& rows) {
        json list = json::array();
        for (const auto& [a, b] : rows)
            list.push_back({{"playerFbId", a}, {"friendId", b}});
        return {{"results", list}};
    }
    // A null nickname leaves the key out of the row, while an empty string keeps the key with an
    // empty value. The objectId and name are derived from the id: "201" gives "p201" and
    // "Name201".
    static json player(const std::string& fbId, int level, json nickname = "N") {
        json row = {{"objectId", "p" + fbId}, {"fbId", fbId}, {"maxDoneLevel", level}};
        if (!nickname.is_null())
            row["nickname"] = nickname;
        row["name"] = "Name" + fbId;
        return row;
    }
    // Clears the earlier rules first, so picture or batch answers that a test still needs must be
    // set after this call, not before it.
    void friendsAre(const json& friendshipRows, const json& players) {
        http->clearRules();
        http->respond(Method::Get, Parse::baseUrl() + "classes/Friendship", FakeHttpClient::ok(friendshipRows.dump()));
        http->respond(Method::Post, Parse::baseUrl() + "functions/findPlayersByFbIds",
                      FakeHttpClient::ok(json({{"result", players}}).dump()));
    }
    // Sets a picture answer for each of the four ids the tests draw from: an I/O error for those
    // in failing, the shared PNG for the rest.
    void pictures(const std::set<std::string>& failing) {
        for (const char* id : {"201", "202", "203", "204"}) {
            const std::string url = FbAvatarUrlFactory::getAvatarURL(id);
            http->respond(Method::Get, url,
                          failing.count(id) ? FakeHttpClient::ioError() : FakeHttpClient::ok(png));
        }
    }
    // Answering one request can make the code under test send another, so polling repeats until
    // nothing is pending. The cap of 50 rounds keeps an endless chain from hanging the test.
    void settle() {
        for (int i = 0; i < 50 && http->pending() > 0; ++i)
            http->poll();
    }
    // Starts a new count of refresh-ended events, read through counter. The listener owns its
    // number jointly with the fixture, so after a second call the older listener goes on counting
    // into its own number and the new count starts from zero.
    int eventCount() {
        auto n = std::make_shared<int>(0);
        cloud->friendsAvatarsLoadedEvent->addListener([n] { ++*n; });
        counter = n;
        return 0;
    }
    // Keeps the order of the manager's list, which lets tests check where a friend was appended.
    std::vector<std::string> knownIds() const {
        std::vector<std::string> ids;
        for (const auto& f : cloud->fbFriendsData)
            ids.push_back(f.id);
        return ids;
    }

    std::shared_ptr<project::data::AppData> data;
    std::shared_ptr<CloudManager> cloud;
    std::shared_ptr<int> counter;
    std::string png;
};

// ---- friendships --------------------------------------------------------------------------
TEST_F(FriendsTest, OnlyMissingFriendshipsAreStoredThenTheRefreshRuns) {
    // given is what the caller asks to save, stored what the server already has, and posted the
    // friend ids expected in the batch.
    struct Case {
        std::vector<std::string> given;
        std::vector<std::pair<std::string, std::string>> stored;
        std::vector<std::string> posted;
    };
    // In the first case 201 is stored with the player on the left and 202 with the player on the
    // right. Both count as existing, so only 203 is posted.
    for (const Case& c : {Case{{"201", "202", "203"}, {{"100", "201"}, {"202", "100"}}, {"203"}},
                          Case{{"201"}, {{"100", "201"}}, {}}}) {
        // The sent list keeps growing across both cases, so the scan below starts at the count
        // taken here.
        const std::size_t before = http->sent().size();
        friendsAre(friendships(c.stored), json::array());
        http->respond(Method::Post, Parse::baseUrl() + "batch", FakeHttpClient::ok("[]"));
        eventCount();
        cloud->saveFriendships(c.given);
        settle();
        std::vector<std::string> posted;
        int batches = 0;
        for (std::size_t i = before; i < http->sent().size(); ++i) {
            const auto& r = http->sent()[i].request;
            if (r.url.ends_with("/batch")) {
                ++batches;
                const json sentBody = json::parse(*r.body);
                for (const auto& sub : sentBody["requests"])
                    posted.push_back(sub["body"]["friendId"]);
            }
        }
        EXPECT_EQ(posted, c.posted);
        EXPECT_EQ(batches, c.posted.empty() ? 0 : 1);  // no batch when all are stored
        EXPECT_EQ(*counter, 1);                         // the refresh ran and ended
        // The manager keeps the whole given list, including friends that needed no posting.
        EXPECT_EQ(cloud->friendshipsArray, c.given);
    }
}

// ---- refresh ------------------------------------------------------------------------------
TEST_F(FriendsTest, ThreeFriendsOneFailingPictureAppendsTheOtherTwoInOrder) {
    friendsAre(friendships({{"100", "201"}, {"202", "100"}, {"100", "203"}}),
               json::array({player("201", 40), player("202", 50), player("203", 60)}));
    pictures({"202"});
    eventCount();
    cloud->getAllFriends();
    settle();
    // 202 is missing because its picture failed; 201 and 203 keep their relative order.
    EXPECT_EQ(knownIds(), (std::vector<std::string>{"201", "203"}));
    EXPECT_EQ(*counter, 1);
    ASSERT_TRUE(cloud->fbFriendsData[0].bitmap);
    EXPECT_EQ(cloud->getFriendDataById("203")->maxDoneLevel, 60);
    // The failed one counts as new again and is retried.
    friendsAre(friendships({{"100", "201"}, {"202", "100"}, {"100", "203"}}),
               json::array({player("201", 40), player("202", 50), player("203", 60)}));
    pictures({});
    cloud->getAllFriends();
    settle();
    // 202 joins at the end, behind the friends already known, although the server lists it second.
    // The count below is cumulative: one event for each refresh.
    EXPECT_EQ(knownIds(), (std::vector<std::string>{"201", "203", "202"}));
    EXPECT_EQ(*counter, 2);
}

TEST_F(FriendsTest, EveryPictureFailingStillEndsTheRefresh) {
    friendsAre(friendships({{"100", "201"}, {"100", "202"}}),
               json::array({player("201", 40), player("202", 50)}));
    pictures({"201", "202"});
    eventCount();
    cloud->getAllFriends();
    settle();
    EXPECT_TRUE(cloud->fbFriendsData.empty());
    EXPECT_EQ(*counter, 1);
    // No answer for the friendships: the event all the same.
    http->clearRules();
    http->respond(Method::Get, "", FakeHttpClient::ioError());
    cloud->getAllFriends();
    settle();
    EXPECT_EQ(*counter, 2);
}

TEST_F(FriendsTest, AFriendWhoOvertookThePlayerIsReportedOnlyWhenKnownBehind) {
    friendsAre(friendships({{"100", "201"}, {"100", "202"}}),
               json::array({player("201", 40), player("202", 50)}));
    pictures({});
    cloud->getAllFriends();
    settle();
    // Records are rebuilt into the stored list before new friends join: none yet.
    EXPECT_TRUE(data->friendsBehindYouIds.empty());
    // This second refresh, with the same answers, is what records 201 as behind. Without it the
    // later overtaking would have no earlier state to compare with.
    cloud->getAllFriends();
    settle();
    // 201 (40) is behind the player (45); 202, first seen ahead, is not reported.
    EXPECT_TRUE(cloud->friendsBeatenYouIds.empty());
    EXPECT_EQ(data->friendsBehindYouIds, (std::vector<std::string>{"201"}));
    // Both friends now pass 45. 201 was recorded as behind, so it moves from that list to the
    // reported one; 202 was ahead from the start at 50, so its rise to 55 reports nothing.
    friendsAre(friendships({{"100", "201"}, {"100", "202"}}),
               json::array({player("201", 52), player("202", 55)}));
    cloud->getAllFriends();
    settle();
    EXPECT_EQ(cloud->friendsBeatenYouIds, (std::vector<std::string>{"201"}));
    EXPECT_TRUE(data->friendsBehindYouIds.empty());
    EXPECT_EQ(cloud->getFriendDataById("201")->maxDoneLevel, 52);
}

TEST_F(FriendsTest, TwoOverlappingRefreshesEachEndAndKeepOneRecordPerFriend) {
    friendsAre(friendships({{"100", "201"}, {"100", "202"}}),
               json::array({player("201", 40), player("202", 50)}));
    pictures({});
    eventCount();
    cloud->getAllFriends();
    // Called before any answer is polled, so both refreshes are under way together. Each must
    // raise its own event, yet 201 and 202 may be added only once.
    cloud->getAllFriends();
    settle();
    EXPECT_EQ(*counter, 2);
    EXPECT_EQ(knownIds(), (std::vector<std::string>{"201", "202"}));
}

TEST_F(FriendsTest, ARecordFromACloudRowTakesTheNicknameKeyEvenEmpty) {
    struct Case {
        json nickname;
        std::string name;
    };
    // A nickname key wins even when its value is empty; with the null case the key is absent and
    // the name falls back to "Name201".
    for (const Case& c : {Case{"Ann", "Ann"}, Case{"", ""}, Case{nullptr, "Name201"}}) {
        auto f = FriendData::createFriendDataFromCloudObject(player("201", 7, c.nickname));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->name, c.name);
        EXPECT_EQ(f->playerId, "p201");
        EXPECT_EQ(f->maxDoneLevel, 7);
        EXPECT_EQ(f->pictureURL.value_or(""), FbAvatarUrlFactory::getAvatarURL("201"));
    }
    // A row with nothing but an objectId yields no record.
    EXPECT_FALSE(FriendData::createFriendDataFromCloudObject(json({{"objectId", "x"}})));
}

TEST_F(FriendsTest, PictureAddressesCarryNoTokenAndOnlyDigitIdsGetOne) {
    EXPECT_EQ(FbAvatarUrlFactory::getAvatarURL("1234"),
              project::config::BackendSettings::socialUrl() + "/v10.0/1234/picture?type=large");
    // The last entry consists of digits only but is 33 long, so length is limited as well as the
    // character set.
    for (const std::string& bad : std::vector<std::string>{"", "12a", "../1", "1/2", std::string(33, '1')})
        EXPECT_EQ(FbAvatarUrlFactory::getAvatarURL(bad), "") << bad;
}

// ---- picture loader -----------------------------------------------------------------------
TEST_F(FriendsTest, TheLoaderSendsTheTokenOnlyToTheSignInHostAndWaitsInTheBackground) {
    // The hook is static and so serves the loader created below; TearDown clears it.
    ImageLoader::sessionToken = [] { return std::string("tok-1"); };
    ImageLoader loader;
    FriendData a, b;
    a.id = "201";
    a.pictureURL = FbAvatarUrlFactory::getAvatarURL("201");
    b.id = "9";
    b.pictureURL = "https://elsewhere.example/p.png";
    http->respond(Method::Get, "", FakeHttpClient::ok(png));
    auto& lifecycle = platform::device::Lifecycle::shared();
    std::optional<std::vector<FriendData>> got;
    // Raised before loading starts: the first request still goes out, and only the step to the
    // second picture is held back.
    lifecycle.raise(platform::device::AppEvent::Background);
    loader.loadImages({a, b}, [&](std::vector<FriendData> loaded) { got = std::move(loaded); });
    settle();
    EXPECT_EQ(http->sent().size(), 1u);  // the next step waits for the foreground
    lifecycle.raise(platform::device::AppEvent::Foreground);
    settle();
    // Stops the test here if a request is missing, since both entries are indexed below.
    ASSERT_EQ(http->sent().size(), 2u);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->size(), 2u);
    // Gives the Authorization value, or an empty string when the request has no such header.
    auto auth = [](const platform::net::HttpRequest& r) {
        for (const auto& [k, v] : r.headers)
            if (k == "Authorization")
                return v;
        return std::string();
    };
    EXPECT_EQ(auth(http->sent()[0].request), "Bearer tok-1");
    EXPECT_EQ(auth(http->sent()[1].request), "");
    EXPECT_EQ(http->sent()[0].request.idleTimeoutSeconds, ImageLoader::IDLE_TIMEOUT_SECONDS);
}

TEST_F(FriendsTest, ACallDuringAChainWaitsAndBothCallersAreAnswered) {
    ImageLoader loader;
    FriendData a;
    a.id = "201";
    a.pictureURL = FbAvatarUrlFactory::getAvatarURL("201");
    // The transfer itself succeeds, so the failure can only come from decoding the body.
    http->respond(Method::Get, "", FakeHttpClient::ok("not a picture"));
    // Starting at -1 tells a callback that never ran from one that delivered zero pictures.
    int first = -1, second = -1, empty = -1;
    // The same friend listed twice is fetched twice: two requests here and one for the second call
    // make the three counted below.
    loader.loadImages({a, a}, [&](std::vector<FriendData> l) { first = int(l.size()); });
    loader.loadImages({a}, [&](std::vector<FriendData> l) { second = int(l.size()); });
    EXPECT_EQ(http->sent().size(), 1u);  // one at a time
    settle();
    EXPECT_EQ(first, 0);  // undecodable pictures are failures
    EXPECT_EQ(second, 0);
    EXPECT_EQ(http->sent().size(), 3u);
    // An empty list is answered within the call itself, as no polling happens before the check.
    loader.loadImages({}, [&](std::vector<FriendData> l) { empty = int(l.size()); });
    EXPECT_EQ(empty, 0);
}

}  // namespace
