// The player erase against the scripted HTTP client: the account erase's two cloud calls, the
// full erase's 21 classes one after another whatever they answer, and the device side (paid
// state, progress, publisher record, Facebook session, the cleared store).
#include "project/managers/PlayerEraseManager.h"

#include <gtest/gtest.h>

#include "DIZeroroRezor.h"
#include "orrinFramework/managers/AdManager.h"
#include "project/cloud/Parse.h"
#include "project/config/Config.h"
#include "project/data/AppDataFixture.h"
#include "project/facebook/FbManager.h"
#include "support/social/FakeSocialSignIn.h"

using nlohmann::json;
using project::managers::PlayerEraseManager;
using support::net::FakeHttpClient;

namespace {

// Gives each test a player with ids, progress, a score, stars and a purchase, all different from
// the first-launch values, so that an erase is visible in every field checked. One listener counts
// how often the eraser reports completion.
class PlayerEraseTest : public support::appdata::AppDataFixture {
protected:
    void SetUp() override {
        AppDataFixture::SetUp();
        data = start();
        data->setPlayerId("player-1");
        data->deviceId = "device-1";
        data->setMaxDoneLevel(120);
        data->scores[0] = 900;
        data->stars[0] = 3;
        data->wasAnyPurchase = true;
        data->write();
        eraser = PlayerEraseManager::create();
        eraser->completed->addListener([this] { ++completions; });
    }
    // The eraser is disposed while the data it works on still exists. After a test that has
    // disposed it already this is a second call, so dispose() has to bear repetition. The Facebook
    // manager sits in the application singleton and would otherwise stay there past the test.
    void TearDown() override {
        eraser->dispose();
        project::app::Application::instance().fbManager.reset();
        AppDataFixture::TearDown();
    }
    // The cloud functions sent so far: name and parameters, in order.
    std::vector<std::pair<std::string, json>> functions() const {
        std::vector<std::pair<std::string, json>> out;
        const std::string prefix = project::cloud::Parse::baseUrl() + "functions/";
        // Only URLs that begin with the functions address count, and the rest of the URL is the
        // function's name. A request without a body becomes JSON null instead of failing to parse.
        for (const auto& s : http->sent())
            if (s.request.url.rfind(prefix, 0) == 0)
                out.emplace_back(s.request.url.substr(prefix.size()),
                                 json::parse(s.request.body.value_or("null")));
        return out;
    }
    // Answers the one cloud function waiting (a reply or a failure), then delivers it.
    void answerWaiting(bool ok) {
        // The client lists waiting requests by id only, so the ids are matched against the sent
        // requests to pick out cloud functions from other traffic.
        std::vector<platform::net::RequestId> waiting;
        for (const auto id : http->waiting())
            for (const auto& s : http->sent())
                if (s.id == id && s.request.url.find("/functions/") != std::string::npos)
                    waiting.push_back(id);
        // A fatal assertion leaves only this helper, not the calling test. It also keeps
        // waiting[0] from being read when nothing waits.
        ASSERT_EQ(waiting.size(), 1u) << "one class at a time";
        http->complete(waiting[0], ok ? FakeHttpClient::ok(R"({"result":{"found":1}})")
                                      : FakeHttpClient::ioError());
        http->poll();
    }
    // Uses the same match by id as answerWaiting, but only counts and answers nothing.
    std::size_t waitingFunctions() const {
        std::size_t n = 0;
        for (const auto id : http->waiting())
            for (const auto& s : http->sent())
                n += s.id == id && s.request.url.find("/functions/") != std::string::npos;
        return n;
    }
    std::shared_ptr<project::data::AppData> data;
    std::shared_ptr<PlayerEraseManager> eraser;
    int completions = 0;
};

TEST_F(PlayerEraseTest, TheAccountEraseMakesTwoCallsThenClearsTheStore) {
    eraser->deleteUserAccount();
    EXPECT_TRUE(eraser->isBusy());
    // Only the class removal is answered. Its reply sends removePlayer, and the eraser completes
    // without waiting for the answer to that second call.
    answerWaiting(true);
    http->poll();
    const auto calls = functions();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, "removeClassEntries");
    EXPECT_EQ(calls[0].second,
              json({{"className", "Device"}, {"playerId", "player-1"}, {"limit", 0}}));
    EXPECT_EQ(calls[1].first, "removePlayer");
    // The request still carries player-1 although the store is empty at the end, so the id has to
    // be read before the store is cleared.
    EXPECT_EQ(calls[1].second, json({{"playerId", "player-1"}, {"newId", "player-1"}}));
    EXPECT_FALSE(eraser->isBusy());
    EXPECT_EQ(completions, 1);
    // The store is back at its first-launch values, and so is what was flushed.
    EXPECT_EQ(data->playerId(), "");
    EXPECT_EQ(data->deviceId, "");
    EXPECT_EQ(data->maxDoneLevel(), 0);
    EXPECT_EQ(data->scores[0], 0);
    EXPECT_EQ(data->stars[0], 0);
    EXPECT_FALSE(data->wasAnyPurchase);
    // The fallbacks "?", -1 and true differ from the expected values, so a key missing from the
    // record fails the check instead of passing it.
    EXPECT_EQ(stored().value("playerId", "?"), "");
    EXPECT_EQ(stored().value("maxDoneLevel", -1), 0);
    EXPECT_EQ(project::config::Config::CONFIG().value("paid", true), false);
    // With the paid state gone, the bottom ads are switched on again.
    EXPECT_TRUE(project::app::Application::instance().ads->isBottomAds);
}

TEST_F(PlayerEraseTest, TheFullEraseGoesThroughTheClassesInOrderWhateverTheyAnswer) {
    // Every third class fails: the order and the count hold.
    eraser->startErasePlayer();
    const auto& classes = PlayerEraseManager::COMPLETE_DELETION_CLASSES;
    ASSERT_EQ(classes.size(), 21u);
    // The count of calls rises by exactly one per answer: before class i is answered, i + 1 calls
    // have been sent. A version that sent several at once would fail here, as would one that
    // stopped at a failure.
    for (std::size_t i = 0; i < classes.size(); ++i) {
        SCOPED_TRACE(classes[i]);
        const auto calls = functions();
        ASSERT_EQ(calls.size(), i + 1) << "the next class waits for the answer";
        EXPECT_EQ(calls.back().first, "removeClassEntries");
        EXPECT_EQ(calls.back().second.value("className", ""), classes[i]);
        EXPECT_EQ(completions, 0);
        // Indexes 2, 5, 8 and so on to 20 get a connection failure, seven of the 21. The last
        // class is among them, so the final step also has to follow a failure.
        answerWaiting(i % 3 != 2);
    }
    const auto calls = functions();
    // The 21 class removals are followed by the one removePlayer call.
    ASSERT_EQ(calls.size(), 22u);
    EXPECT_EQ(calls.back().first, "removePlayer");
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(data->playerId(), "");
}

TEST_F(PlayerEraseTest, AFacebookPlayerEndsSignedOutWithACleanStoreWithOrWithoutASession) {
    for (const bool sessionOpen : {true, false}) {
        SCOPED_TRACE(sessionOpen ? "session open" : "session already closed");
        // The previous round has emptied the store, so the player and the Facebook fields are set
        // up anew for each value of sessionOpen.
        data = restart();
        data->setPlayerId("player-1");
        data->isFacebookConnected = true;
        data->wasFBConnected = true;
        data->facebookUserId = "fb-7";
        data->setMaxDoneLevel(30);
        data->write();
        auto social = std::make_shared<support::social::FakeSocialSignIn>();
        social->sessionOpen = sessionOpen;
        auto fb = std::make_shared<project::facebook::FbManager>(social);
        // The manager is placed in the application before the eraser is created and run, so the
        // sign-out reaches this round's fake.
        project::app::Application::instance().fbManager = fb;

        auto e = PlayerEraseManager::create();
        int done = 0;
        e->completed->addListener([&done] { ++done; });
        // The client keeps the requests of earlier rounds, so only those from this index on belong
        // to the erase under test.
        const auto before = functions().size();
        e->deleteUserAccount();
        answerWaiting(true);
        http->poll();
        EXPECT_EQ(done, 1);
        // An open session is closed exactly once; with no session open, no log-out is attempted,
        // yet the local Facebook fields are cleared all the same.
        EXPECT_EQ(social->logOuts, sessionOpen ? 1 : 0);
        EXPECT_FALSE(data->isFacebookConnected);
        EXPECT_EQ(data->facebookUserId, "");
        EXPECT_EQ(data->playerId(), "");
        EXPECT_EQ(data->maxDoneLevel(), 0);
        EXPECT_EQ(stored().value("isFacebookConnected", true), false);
        // The cloud unlink is not asked for: it would make a new cloud player at once.
        const auto calls = functions();
        ASSERT_EQ(calls.size() - before, 2u);
        for (std::size_t i = before; i < calls.size(); ++i)
            EXPECT_NE(calls[i].first, "removeFbUser");
        EXPECT_EQ(waitingFunctions(), 1u) << "the player row's removal only, no new player";
        // The eraser is disposed before the remaining request is answered. That request must not
        // stay open, because answerWaiting in the next round accepts exactly one waiting function.
        e->dispose();
        for (const auto id : http->waiting())
            http->complete(id, FakeHttpClient::ok(R"({"result":true})"));
        http->poll();
    }
}

TEST_F(PlayerEraseTest, ADisposedEraserRaisesNothingLater) {
    eraser->deleteUserAccount();
    eraser->dispose();
    // The request is still waiting after dispose(), so disposal does not cancel it. Its answer
    // arrives and must then neither send the next call, clear the data nor raise the event.
    answerWaiting(true);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(data->playerId(), "player-1") << "nothing cleared by a late answer";
    EXPECT_TRUE(eraser->isDisposed());
}

}  // namespace
