// The Facebook invitation (its box decides whether it comes again, the availability line below
// level 7, the reward of a first connection and the message of a later one) and the friends who
// passed the player (three rows at most, names cut at 11 text units, the level each plays now).
#include <gtest/gtest.h>

#include <memory>

#include "platform/display/Image.h"
#include "platform/display/Texture.h"
#include "project/buttons/FacebookButton.h"
#include "project/buttons/LargeButton.h"
#include "project/cloud/CloudManager.h"
#include "project/data/AppData.h"
#include "project/dialog/BatchDialog.h"
#include "project/dialog/BeatenDialog.h"
#include "project/dialog/CheckBox2.h"
#include "project/dialog/FacebookDialog.h"
#include "project/dialog/FriendCell2.h"
#include "project/dialog/InfoDialog.h"
#include "project/facebook/FbManager.h"
#include "project/screen/ScreenFixture.h"
#include "support/social/FakeSocialSignIn.h"

namespace {

using project::dialog::BeatenDialog;
using project::dialog::Dialog;
using project::dialog::FacebookDialog;
using project::dialog::FriendCell2;

// Each test starts on a current "mainMenu" screen with fresh app data. No Facebook or cloud
// manager is set here, so a test that needs one installs it, and TearDown drops both before the
// base fixture goes.
class SocialDialogs : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        app().data = std::make_shared<project::data::AppData>();
        screen = std::make_shared<project::screen::Screen>("mainMenu");
        screens().changeScreen(screen, false);
        // The fixture reports the end of loading itself, since changeScreen alone only asks for
        // the change; tests then add their dialogs to a screen that is already in place.
        screens().onResourceLoaded();
    }
    void TearDown() override {
        app().fbManager.reset();
        app().cloudManager.reset();
        app().data.reset();
        ScreenFixture::TearDown();
    }
    // Presses and releases at the centre of the object's bounds in stage space, so the touch takes
    // the same route as a player's and a dialog may refuse it. The ASSERT leaves only this helper,
    // so the calling test carries on after a null button.
    void tap(const std::shared_ptr<platform::display::DisplayObject>& b) {
        ASSERT_TRUE(b);
        const auto r = b->getBounds(stage.get());
        press(r.x + r.width / 2, r.y + r.height / 2);
        release(r.x + r.width / 2, r.y + r.height / 2);
    }
    std::shared_ptr<FacebookDialog> invite() {
        auto d = Dialog::create<FacebookDialog>();
        screen->addDialog(d);
        return d;
    }
    // Counts by dynamic_cast over the screen's own list, so a subclass of T would count too and a
    // dialog drops out once the screen has removed it.
    template <class T>
    int count() const {
        int n = 0;
        for (const auto& d : screen->dialogs)
            n += dynamic_cast<T*>(d.get()) != nullptr;
        return n;
    }
    project::cloud::FriendData friendOf(const std::string& id, const std::string& name, int level) {
        project::cloud::FriendData f;
        f.id = id;
        f.name = name;
        f.maxDoneLevel = level;
        return f;
    }
    std::shared_ptr<project::screen::Screen> screen;
};

TEST_F(SocialDialogs, ClosingTheInvitationRecordsTheBox) {
    for (const bool ticked : {true, false}) {
        // The flag is put back to true in each round, because the ticked round ends with it false
        // and the unticked round would otherwise prove nothing.
        app().data->canShowFbDialog = true;
        auto d = invite();
        ASSERT_TRUE(d->checkBox());
        EXPECT_FALSE(d->checkBox()->isSelected()) << "unticked at first";
        EXPECT_FALSE(d->checkBox()->isTickShown());
        // Waits out the slide-in, so the taps below meet a dialog that has come to rest.
        seconds(0.6);
        int changes = 0;
        d->checkBox()->onValueChanged->addListener([&] { ++changes; });
        if (ticked)
            tap(d->checkBox()->button());
        EXPECT_EQ(d->checkBox()->isSelected(), ticked);
        EXPECT_EQ(d->checkBox()->isTickShown(), ticked);
        EXPECT_EQ(changes, ticked ? 1 : 0);
        tap(d->laterButton());
        // Read straight after the tap with no frame in between: the box is recorded as closing
        // starts, not when the slide-out ends.
        EXPECT_EQ(app().data->canShowFbDialog, !ticked) << "ticked: never invite again";
        seconds(1);
        EXPECT_EQ(count<FacebookDialog>(), 0);
    }
}

// Two ways of changing the box are told apart: setSelected moves the tick silently, while
// onTouched flips the state and raises the event. Here the box goes from true to false by touch,
// so exactly one change is counted.
TEST_F(SocialDialogs, TheCheckBoxSetFromCodeRaisesNothing) {
    auto box = project::dialog::CheckBox2::create({0, 0});
    int changes = 0;
    box->onValueChanged->addListener([&] { ++changes; });
    box->setSelected(true);
    EXPECT_TRUE(box->isTickShown());
    EXPECT_EQ(changes, 0);
    box->onTouched();
    EXPECT_FALSE(box->isSelected());
    EXPECT_FALSE(box->isTickShown());
    EXPECT_EQ(changes, 1);
    // The box was never put on a dialog or screen, so the test ends it by hand.
    box->destroy();
}

TEST_F(SocialDialogs, TheInvitationIsSmallerAndEndsLower) {
    auto d = invite();
    seconds(0.6);
    // The scale belongs to the panel, so dialogHeight and dialogWidth are unscaled sizes and have
    // to be multiplied by SCALE before they are compared with the stage.
    EXPECT_DOUBLE_EQ(d->panel()->scaleX(), FacebookDialog::SCALE);
    const double h = d->dialogHeight() * FacebookDialog::SCALE;
    // The panel's y is its top edge: the scaled height is centred on the stage and then moved 70
    // design units down.
    EXPECT_NEAR(d->panel()->y(), (Main::stageHeight - h) / 2 + Dialog::adapt(70), 1e-6);
    // The x is the left edge in the same way, so adding half the scaled width must give the middle
    // of the stage.
    EXPECT_NEAR(d->panel()->x() + d->dialogWidth() * FacebookDialog::SCALE / 2,
                Main::stageWidth / 2, 1e-6);
}

TEST_F(SocialDialogs, TheAvailabilityLineShowsBelowLevelSeven) {
    // Level 7 is the first without the line: 6 still shows it and 7 does not. Level 0 stands for a
    // player who has finished nothing and must see it as well.
    for (const auto& [level, shows] :
         {std::pair{6, true}, std::pair{7, false}, std::pair{0, true}}) {
        app().data->setMaxDoneLevel(level);
        auto d = invite();
        EXPECT_EQ(d->showsAvailability(), shows) << level;
        // The dialog is destroyed without its closing animation and the list is emptied by hand,
        // so the next level is tried on a screen without dialogs.
        d->destroy();
        screen->dialogs.clear();
    }
}

TEST_F(SocialDialogs, AFirstConnectionIsRewardedOnceALaterOneAnsweredByAMessage) {
    // The fake sign-in only counts its logIn calls here. The connection is played by the test,
    // which dispatches the manager's event when it wants one.
    auto social = std::make_shared<support::social::FakeSocialSignIn>();
    auto fb = std::make_shared<project::facebook::FbManager>(social);
    app().fbManager = fb;
    app().cloudManager = std::make_shared<project::cloud::CloudManager>();
    auto d = invite();
    seconds(0.6);
    const int before = app().data->timeCount();
    tap(d->connectButton());
    EXPECT_EQ(social->logIns, 1);
    // The place the login was started from is noted in the app by the tap itself, before any
    // answer arrives.
    EXPECT_EQ(app().fbLocation, "fbDialog");
    fb->facebookConnectedEvent->dispatch();
    // The first connection gives two time boosters and sets wasFBConnected; that flag is how the
    // second dispatch below can be told from this one.
    EXPECT_EQ(app().data->timeCount(), before + 2);
    EXPECT_TRUE(app().data->wasFBConnected);
    EXPECT_EQ(count<project::dialog::BatchDialog>(), 1) << "the free-bonus notice";
    EXPECT_EQ(count<FacebookDialog>(), 1) << "the invitation stays open";

    // A later connection (after a logout): the message, nothing given.
    d->onFbConnectTouched();
    // With wasFBConnected now true, the same event takes the other branch: the stock stays at
    // before + 2, the BatchDialog count stays at the one already open, and an InfoDialog is added.
    fb->facebookConnectedEvent->dispatch();
    EXPECT_EQ(app().data->timeCount(), before + 2);
    EXPECT_EQ(count<project::dialog::BatchDialog>(), 1);
    EXPECT_EQ(count<project::dialog::InfoDialog>(), 1);
    // Removed (not closed): the box is not recorded and nothing listens any more.
    app().data->canShowFbDialog = true;
    // The box is ticked on purpose. Had removal gone through the closing path, canShowFbDialog
    // would have turned false; it stays true because only closing records the box.
    d->checkBox()->setSelected(true);
    d->removeEvent->dispatch();
    EXPECT_TRUE(app().data->canShowFbDialog);
    // The invitation was listening to an event of the manager, which can outlive it, so it has to
    // take its listener off when it is removed.
    EXPECT_FALSE(fb->facebookConnectedEvent->isListened());
}

TEST_F(SocialDialogs, FourFriendsWhoPassedThePlayerGiveThreeRows) {
    auto cloud = std::make_shared<project::cloud::CloudManager>();
    app().cloudManager = cloud;
    // Friends f0 to f3 have finished levels 40 to 43. The beaten list holds ids only, so each row
    // has to find its name and level in fbFriendsData by that id.
    for (int i = 0; i < 4; ++i) {
        cloud->fbFriendsData.push_back(
            friendOf("f" + std::to_string(i), "Friend" + std::to_string(i), 40 + i));
        cloud->friendsBeatenYouIds.push_back("f" + std::to_string(i));
    }
    auto d = Dialog::create<BeatenDialog>();
    screen->addDialog(d);
    // An ASSERT, because the loop below indexes three rows. The fourth friend gets none.
    ASSERT_EQ(d->rows().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(d->rows()[i]->nameText(), "Friend" + std::to_string(i)) << "in list order";
        // Rows stand 132 design units apart from 388 down, that is at 388, 520 and 652.
        EXPECT_NEAR(d->rows()[i]->content->y(), Dialog::adapt(388 + 132 * double(i)), 1e-6);
    }
    // Friend f1 has finished 41, and the level being played is one more, so the row says 42.
    EXPECT_EQ(d->rows()[1]->levelText(), Dialog::getText("level_num") + " 42")
        << "the level the friend plays now";
    seconds(0.6);
    tap(d->okButton());
    seconds(1);
    EXPECT_TRUE(screen->dialogs.empty());
}

TEST_F(SocialDialogs, NamesAreCutAtElevenTextUnitsNeverInsideACharacter) {
    struct Case {
        const char* name;
        const char* shown;
    };
    // The limit counts UTF-16 units, not bytes or characters. Ten letters and an emoji make 12
    // units, so the name is too long; a cut after 11 would split the emoji's pair, so the cut
    // moves back to 10. An empty name is shown as "..." alone.
    const Case cases[] = {
        {"Alexandrina", "Alexandrina"},                   // 11 units: whole
        {"Alexandrinas", "Alexandrina..."},               // 12: the first 11 and "..."
        {"Alexandrin\xF0\x9F\x98\x80", "Alexandrin..."},  // 10 + a pair: the pair is left out
        {"Zo\xC3\xAB", "Zo\xC3\xAB"},
        {"", "..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FriendCell2::shownName(c.name), c.shown) << c.name;
}

TEST_F(SocialDialogs, ARowTakesTheSavedFirstNameAndACopyOfThePicture) {
    auto cloud = std::make_shared<project::cloud::CloudManager>();
    app().cloudManager = cloud;
    auto f = friendOf("f1", "", 9);
    // Four bytes a pixel for a 50 by 25 picture. It is twice as wide as high, so the width check
    // below tests the longer side.
    f.bitmap =
        platform::display::Texture::fromPixels(50, 25, std::vector<std::uint8_t>(50 * 25 * 4, 99));
    cloud->fbFriendsData.push_back(f);
    // The same id may be saved more than once, and the last entry wins: f1 gives "Newest", not
    // "Old". The cloud's own name for f1 is empty here.
    app().data->friendsNames = {{"f1", "Old"}, {"f2", "Other"}, {"f1", "Newest"}};
    auto row = FriendCell2::create("f1");
    EXPECT_EQ(row->nameText(), "Newest") << "the last entry of the id";
    EXPECT_EQ(row->levelText(), Dialog::getText("level_num") + " 10");
    ASSERT_TRUE(row->picture());
    EXPECT_NEAR(row->picture()->width(), Dialog::adapt(100), 1e-6) << "the longer side";
    EXPECT_NE(row->picture(), cloud->fbFriendsData[0].image) << "a copy of its own";
    // Destroying the row lets go of its picture, so the accessor gives null afterwards.
    row->destroy();
    EXPECT_FALSE(row->picture());
    app().data->friendsNames.clear();
    // With the saved names gone and an empty name in the cloud data, nothing is left to show but
    // the dots.
    EXPECT_EQ(FriendCell2::create("f1")->nameText(), "...");
}

}  // namespace
