// The clear-progress confirmation: "no" and the close button change nothing; "yes" logs the
// reset with the old highest level, resets levels, scores and stars, raises the boosters to
// their start stock (a table), marks the cloud side as owed and sends it, keeps what the reset
// leaves, and goes to a new main menu.
#include "project/dialog/ClearProgressConfirmDialog.h"

#include <gtest/gtest.h>

#include "platform/net/HttpClient.h"
#include "project/buttons/TouchButton.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/Parse.h"
#include "project/data/AppData.h"
#include "project/screen/ScreenFixture.h"
#include "project/screen/mainMenu/MainMenu.h"
#include "support/net/FakeHttpClient.h"
#include "support/store/MemoryStore.h"

using nlohmann::json;
using platform::net::Method;
using project::dialog::ClearProgressConfirmDialog;
using support::net::FakeHttpClient;

namespace {

// The seed mixes what a reset must clear (levels, scores, stars, friends behind) with what it must
// keep (player id, purchase flag, level number, pot), so each test can check both sides from one
// start.
class ClearProgressTest : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        http = FakeHttpClient::create();
        platform::net::HttpClient::setDevice(http);
        store = support::store::MemoryStore::create();
        app().data = std::make_shared<project::data::AppData>(store);
        app().data->initialize();
        app().cloudManager = std::make_shared<project::cloud::CloudManager>();
        auto& d = *app().data;
        d.setPlayerId("player-1");
        d.setMaxDoneLevel(120);
        // Levels are stored from index 0: level 1 is at 0 and level 120, the highest done, is at
        // 119.
        d.scores[0] = 500;
        d.stars[0] = 3;
        d.scores[119] = 800;
        d.stars[119] = 2;
        d.friendsBehindYouIds = {"f1", "f2"};
        d.wasAnyPurchase = true;
        d.levelNum = 118;
        d.potSaveData = json{{"boostersInPot", 12}};
        // Puts the old progress into the store, so a later read of the stored record can tell a
        // reset that was written from one held only in memory.
        d.write();
        screen = std::make_shared<project::screen::Screen>("test");
        screens().changeScreen(screen, false);
        // Finishes the screen change, so the plain screen is current and can take dialogs.
        screens().onResourceLoaded();
    }
    void TearDown() override {
        app().cloudManager.reset();
        app().data.reset();
        ScreenFixture::TearDown();
    }
    std::shared_ptr<ClearProgressConfirmDialog> openDialog() {
        auto d = project::dialog::Dialog::create<ClearProgressConfirmDialog>();
        screen->addDialog(d);
        // Lets the slide-in finish, since a dialog ignores closing until then.
        seconds(0.7);
        return d;
    }
    template <class B>
    void tap(const std::shared_ptr<B>& b) {
        ASSERT_TRUE(b);
        // The pivot is mapped through all parents to global coordinates, so the tap lands on the
        // button whatever the panel's position or scale.
        const auto p = b->localToGlobal({b->pivotX(), b->pivotY()});
        press(p.x, p.y);
        release(p.x, p.y);
    }
    // Keeps the sending order and skips other methods. A request without a body is parsed from
    // "null" and gives a JSON null instead of a parse error.
    std::vector<std::pair<std::string, json>> posts() const {
        std::vector<std::pair<std::string, json>> out;
        for (const auto& s : http->sent())
            if (s.request.method == Method::Post)
                out.emplace_back(s.request.url, json::parse(s.request.body.value_or("null")));
        return out;
    }
    std::shared_ptr<FakeHttpClient> http;
    std::shared_ptr<support::store::MemoryStore> store;
    std::shared_ptr<project::screen::Screen> screen;
};

TEST_F(ClearProgressTest, NoAndCloseChangeNothing) {
    // Both ways out share one fixture. That works because neither may change anything, so the
    // second pass starts from the same state as the first.
    for (const bool byClose : {false, true}) {
        SCOPED_TRACE(byClose ? "close" : "no");
        auto d = openDialog();
        tap(byClose ? d->closeButton() : d->noButton());
        // Long enough for the closing animation of about 0.6 seconds, after which the screen
        // disposes of the dialog.
        seconds(0.8);
        EXPECT_TRUE(d->isDisposed);
        EXPECT_EQ(app().data->maxDoneLevel(), 120);
        EXPECT_EQ(app().data->scores[0], 500);
        EXPECT_EQ(app().data->pendingProgressReset, "");
        EXPECT_TRUE(posts().empty());
        EXPECT_EQ(screens().currentScreen, screen);
    }
}

// The reset gives each booster the larger of its old count and its start stock, which is 3 hammers
// and 2 of each other kind. It never takes boosters away.
TEST_F(ClearProgressTest, BoostersEndAtLeastAtTheirStartStock) {
    struct Case {
        int hammer, bomb1, bomb2, bomb3, time;
        int wantHammer, wantBomb1, wantBomb2, wantBomb3, wantTime;
    };
    // Five counts before, then the five wanted after. In the first row hammer rises from 1 to 3
    // while bomb3 keeps its 7; the row of zeros shows the bare start stock; the last row must stay
    // as it is.
    const Case cases[] = {
        {1, 0, 2, 7, 1, 3, 2, 2, 7, 2},
        {0, 0, 0, 0, 0, 3, 2, 2, 2, 2},
        {9, 5, 3, 2, 4, 9, 5, 3, 2, 4},
    };
    for (const auto& c : cases) {
        auto& d = *app().data;
        // All five counts are set again for each row, so nothing carries over from the reset
        // before.
        d.setHammerCount(c.hammer);
        d.setBomb1Count(c.bomb1);
        d.setBomb2Count(c.bomb2);
        d.setBomb3Count(c.bomb3);
        d.setTimeCount(c.time);
        ClearProgressConfirmDialog::resetProgress();
        EXPECT_EQ(d.hammerCount(), c.wantHammer);
        EXPECT_EQ(d.bomb1Count(), c.wantBomb1);
        EXPECT_EQ(d.bomb2Count(), c.wantBomb2);
        EXPECT_EQ(d.bomb3Count(), c.wantBomb3);
        EXPECT_EQ(d.timeCount(), c.wantTime);
    }
}

TEST_F(ClearProgressTest, YesResetsTheProgressMarksTheCloudSideAndOpensANewMainMenu) {
    auto d = openDialog();
    // No time passes between the tap and the checks below, so the reset has to happen inside the
    // button's handler and not after the closing animation.
    tap(d->yesButton());
    const auto& data = *app().data;
    EXPECT_EQ(data.maxDoneLevel(), 0);
    // Scores and stars are checked at the same index. The message adds 1 to turn the index into a
    // level number, and FAIL ends the test at the first level that kept something.
    for (std::size_t i = 0; i < data.scores.size(); ++i)
        if (data.scores[i] != 0 || data.stars[i] != 0)
            FAIL() << "level " << i + 1 << " kept its score";
    EXPECT_TRUE(data.friendsBehindYouIds.empty());
    // What the reset leaves.
    EXPECT_EQ(data.playerId(), "player-1");
    EXPECT_TRUE(data.wasAnyPurchase);
    EXPECT_EQ(data.levelNum, 118);
    EXPECT_EQ(data.potSaveData, json({{"boostersInPot", 12}})) << "the golden pot survives";
    // Written at once, with the cloud side owed until it has been applied.
    const auto saved = store->stored(project::data::AppData::RECORD_NAME).value_or(json());
    // The default of -1 keeps a missing field from passing as a level of 0.
    EXPECT_EQ(saved.value("maxDoneLevel", -1), 0);
    // The mark is the id of the player whose cloud data still has to be reset, not a plain flag.
    EXPECT_EQ(saved.value("pendingProgressReset", ""), "player-1");

    http->poll();
    const auto sent = posts();
    // Only the presence of both requests is checked, not their order.
    bool logged = false, applied = false;
    for (const auto& [url, body] : sent) {
        if (url.find("classes/ResetProgress") != std::string::npos) {
            logged = true;
            // The log must carry the level from before the reset, so that value has to be read
            // before the local data is cleared: 120 here, although the data already says 0.
            EXPECT_EQ(body.value("maxDoneLevel", -1), 120) << "the level before the reset";
            EXPECT_EQ(body["playerId"].value("objectId", ""), "player-1");
        }
        if (url.find("functions/applyProgressReset") != std::string::npos) {
            applied = true;
            EXPECT_EQ(body, json({{"playerId", "player-1"}}));
        }
    }
    EXPECT_TRUE(logged);
    EXPECT_TRUE(applied);
    // The change may still be under way, so either a main menu as the current screen or a gate
    // counts as success.
    EXPECT_TRUE(
        std::dynamic_pointer_cast<project::screen::mainMenu::MainMenu>(screens().currentScreen) ||
        screens().gate)
        << "on the way to a new main menu";
}

TEST_F(ClearProgressTest, TheMarkGoesOnlyWhenTheCloudHasAppliedTheReset) {
    // Only the first send fails. The mark has to outlive it, or the cloud would keep progress the
    // device has already dropped.
    http->respondOnce(Method::Post,
                      project::cloud::Parse::baseUrl() + "functions/applyProgressReset",
                      FakeHttpClient::ioError());
    ClearProgressConfirmDialog::resetProgress();
    // Several polls, so that a mark dropped late, after the answer has been handled, would show as
    // well.
    for (int i = 0; i < 5; ++i)
        http->poll();
    EXPECT_EQ(app().data->pendingProgressReset, "player-1") << "a failed send keeps it";

    http->respond(Method::Post, project::cloud::Parse::baseUrl() + "functions/applyProgressReset",
                  FakeHttpClient::ok(R"({"result":{"reset":true}})"));
    // The second send goes through the manager alone, without another local reset, and its
    // successful answer is what empties the mark.
    app().cloudManager->applyProgressReset();
    for (int i = 0; i < 5; ++i)
        http->poll();
    EXPECT_EQ(app().data->pendingProgressReset, "");
}

// With no player id there is nothing to reset in the cloud, so no mark may be left; it could never
// be cleared by an answer.
TEST_F(ClearProgressTest, WithoutACloudPlayerOnlyTheDeviceIsReset) {
    app().data->setPlayerId("");
    ClearProgressConfirmDialog::resetProgress();
    http->poll();
    EXPECT_EQ(app().data->maxDoneLevel(), 0);
    EXPECT_EQ(app().data->pendingProgressReset, "");
    for (const auto& [url, body] : posts()) {
        EXPECT_EQ(url.find("functions/applyProgressReset"), std::string::npos);
        // The log request is optional here, but if one goes out it must leave the playerId field
        // out altogether rather than send an empty reference.
        if (url.find("classes/ResetProgress") != std::string::npos) {
            EXPECT_FALSE(body.contains("playerId"));
        }
    }
}

}  // namespace
