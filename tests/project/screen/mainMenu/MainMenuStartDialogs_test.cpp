// The main menu's start dialogs: the update notice when it is due, and the Facebook invitation
// on every third visit of a player who may be invited (its counter written on every such
// visit), never in the same visit as the update; a connection takes the invitation away at once.
#include <gtest/gtest.h>

#include <memory>

#include "project/data/AppData.h"
#include "project/dialog/FacebookDialog.h"
#include "project/dialog/UpdatesDialog.h"
#include "project/facebook/FbManager.h"
#include "project/screen/ScreenFixture.h"
#include "project/screen/mainMenu/MainMenu.h"
#include "project/util/MobileUtilsHelper.h"
#include "support/social/FakeSocialSignIn.h"
#include "support/store/MemoryStore.h"

namespace {

using project::screen::mainMenu::MainMenu;
using project::util::MobileUtilsHelper;

// Gives a test its own in-memory saved data and runs whole menu visits against it. The counter
// lives in app().data, so visits within one test follow on from each other.
class MainMenuStartDialogs : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        store = support::store::MemoryStore::create();
        app().data = std::make_shared<project::data::AppData>(store);
    }
    // The version number and the forced flag are static: left set, they could carry an update
    // notice into the next test.
    void TearDown() override {
        MobileUtilsHelper::newVersionNum = 0;
        MobileUtilsHelper::isUpdateForced = false;
        app().fbManager.reset();
        app().data.reset();
        ScreenFixture::TearDown();
    }
    // One visit of the main menu; the kinds of dialog it opened.
    struct Visit {
        bool update = false, invitation = false;
        // Keeps the menu alive so its dialogs can still be examined after visit() returns.
        std::shared_ptr<MainMenu> menu;
    };
    // Builds a new menu, makes it the current screen and reports its resources loaded, then sorts
    // the open dialogs by type. The menu's own accessors must agree with what the list holds.
    Visit visit() {
        Visit v;
        v.menu = MainMenu::create();
        screens().changeScreen(v.menu, false);
        screens().onResourceLoaded();
        for (const auto& d : v.menu->dialogs) {
            v.update |= dynamic_cast<project::dialog::UpdatesDialog*>(d.get()) != nullptr;
            v.invitation |= dynamic_cast<project::dialog::FacebookDialog*>(d.get()) != nullptr;
        }
        EXPECT_EQ(v.update, v.menu->updateDialog() != nullptr);
        EXPECT_EQ(v.invitation, v.menu->fbDialog() != nullptr);
        return v;
    }
    // Reads the record in the store, not the live object, so an unsaved change shows. A missing
    // record and a missing field both give -1, which no expected count equals.
    int storedCounter() const {
        const auto saved = store->stored(project::data::AppData::RECORD_NAME);
        return saved ? saved->value("fbCounter", -1) : -1;
    }
    std::shared_ptr<support::store::MemoryStore> store;
};

TEST_F(MainMenuStartDialogs, TheInvitationOpensEveryThirdVisit) {
    // The counter runs down from 3: 2, 1, then the visit that would reach 0 invites and sets it
    // back to 3.
    const bool expected[] = {false, false, true, false, false, true};
    const int counters[] = {2, 1, 3, 2, 1, 3};
    for (int i = 0; i < 6; ++i) {
        const auto v = visit();
        EXPECT_EQ(v.invitation, expected[i]) << "visit " << i + 1;
        EXPECT_FALSE(v.update);
        EXPECT_EQ(app().data->fbCounter, counters[i]) << "visit " << i + 1;
        EXPECT_EQ(storedCounter(), counters[i]) << "written on every visit";
    }
}

TEST_F(MainMenuStartDialogs, AnUpdateTakesTheInvitationsTurn) {
    // With 1 left, this visit would invite. The update wins, the counter stays at 0 and the turn
    // is kept for the next visit.
    app().data->fbCounter = 1;
    MobileUtilsHelper::newVersionNum = 380;
    auto v = visit();
    EXPECT_TRUE(v.update);
    EXPECT_FALSE(v.invitation);
    EXPECT_EQ(app().data->fbCounter, 0);
    MobileUtilsHelper::newVersionNum = 0;
    v = visit();
    EXPECT_FALSE(v.update);
    EXPECT_TRUE(v.invitation) << "the next visit invites";
    EXPECT_EQ(app().data->fbCounter, 3);
}

TEST_F(MainMenuStartDialogs, NoInvitationAndNoCountingWhenItMayNotBeShown) {
    struct Case {
        const char* name;
        bool connected, canShow, loaded;
    };
    // Each row departs in one field from a player who is not connected, may see the dialog and has
    // no login attempt recorded.
    const Case cases[] = {
        {"connected", true, true, false},
        {"box ticked", false, false, false},
        {"a login attempt recorded", false, true, true},
    };
    for (const auto& c : cases) {
        app().data->isFacebookConnected = c.connected;
        app().data->canShowFbDialog = c.canShow;
        app().data->wasFbLoaded = c.loaded;
        // One visit short of an invitation, so a missed condition would show both as a dialog and
        // as a changed counter.
        app().data->fbCounter = 1;
        const auto v = visit();
        EXPECT_FALSE(v.invitation) << c.name;
        EXPECT_EQ(app().data->fbCounter, 1) << c.name;
    }
}

TEST_F(MainMenuStartDialogs, AConnectionTakesTheInvitationAwayAtOnce) {
    auto social = std::make_shared<support::social::FakeSocialSignIn>();
    app().fbManager = std::make_shared<project::facebook::FbManager>(social);
    app().data->fbCounter = 1;
    auto v = visit();
    ASSERT_TRUE(v.invitation);
    // Set once the dialog is open, so a close that recorded a refusal would show as false.
    app().data->canShowFbDialog = true;
    app().fbManager->facebookConnectedEvent->dispatch();
    EXPECT_TRUE(v.menu->dialogs.empty()) << "gone without its slide-out";
    EXPECT_TRUE(app().data->canShowFbDialog) << "nothing recorded";
    app().fbManager->facebookConnectedEvent->dispatch();  // once gone: nothing
    EXPECT_TRUE(v.menu->dialogs.empty());
}

}  // namespace
