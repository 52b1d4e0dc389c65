/*
 * Checks how dialogs slide in, close, scale, scroll and release their listeners, using small
 * subclasses on a bare screen. A test usually creates a dialog through Dialog::create, hands it to
 * the screen, lets the slide-in pass with seconds() and then calls the dialog's handlers or taps
 * it. The social tests put fakes behind sign-in and HTTP and dispatch the managers' events by
 * hand, so every step of a connect can be checked by itself. Much of the state lies in statics and
 * the shared app object, so values changed there can reach later dialogs and tests. Dialogs that
 * are never added to a screen have to be destroyed by the test that made them.
 */
#include "project/dialog/Dialog.h"

#include <gtest/gtest.h>

#include "DIZeroroRezor.h"
#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/managers/AdManager.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/ScrollContainer.h"
#include "project/abstract/viewControllers/BaseViewController.h"
#include "project/buttons/FacebookButton.h"
#include "project/buttons/TouchButton.h"
#include "project/cloud/CloudManager.h"
#include "project/data/AppData.h"
#include "project/dialog/BatchDialog.h"
#include "project/dialog/InfoDialog.h"
#include "project/dialog/InfoWithIconDialog.h"
#include "project/dialog/MoreGamesDialog.h"
#include "project/dialog/NoInternetDialog.h"
#include "project/dialog/NoInternetDialogController.h"
#include "project/facebook/FbManager.h"
#include "support/social/FakeSocialSignIn.h"
#include "project/screen/LevelStandInDialog.h"
#include "project/screen/ScreenFixture.h"
#include "project/sound/SoundAssets.h"
#include "support/net/FakeHttpClient.h"
#include "platform/core/ServiceContext.h"
#include "support/game/PromoPictures.h"

namespace {

using orrinFramework::util::EventSender;
using project::dialog::Dialog;
using project::dialog::InfoDialog;

// The smallest dialog with a full frame. Its build sets width and height before creating any part,
// so that the parts and the slide-in work from the final size; keep that order when adding parts.
class FramedDialog : public Dialog {
protected:
    void build() override {
        _dWidth = static_cast<int>(adapt(1000));
        _dHeight = static_cast<int>(adapt(800));
        createBlackBack();
        createPanel();
        createDialogNew();
        createTitle("title");
        createCloseButton();
    }
};

// A framed dialog with a scroll area, the promotion picture and the Facebook connect pair; its
// hooks are reachable from the tests.
class SocialDialog : public FramedDialog {
public:
    using Dialog::addInvisibleBlock;
    using Dialog::createCrossPromoImage;
    using Dialog::onFbConnectTouched;
    // Every answer handed over by the base class, in order of arrival; a failed request adds a
    // JSON null, so the size counts answers and not successes.
    std::vector<nlohmann::json> scores;
    const std::shared_ptr<project::buttons::FacebookButton>& connectButton() const {
        return _fbConnectBtn;
    }
    const std::shared_ptr<project::buttons::FacebookButton>& shareButton() const {
        return _shareBtn;
    }

protected:
    void build() override {
        // The frame comes first because the buttons below are added to _panel, which the framed
        // build creates.
        FramedDialog::build();
        createScrollingContent();
        // Both buttons go into the base class's own fields, since its connect handling swaps them:
        // connect is hidden and share is shown once the connection is made.
        _fbConnectBtn = project::buttons::FacebookButton::create(platform::display::Point{0, 0},
                                                                 "connect", [] {});
        _shareBtn = project::buttons::FacebookButton::create(platform::display::Point{0, 0},
                                                             "share", [] {});
        // Starts hidden, so the test can see the connect event turn it on.
        _shareBtn->setVisible(false);
        _panel->addChild(_fbConnectBtn);
        _panel->addChild(_shareBtn);
    }
    // Stores the answer untouched, which lets the tests compare it with exactly what the fake
    // server returned.
    void onCloudScoresReceived(const nlohmann::json& data) override { scores.push_back(data); }
};

// A Facebook friend known to the cloud by its player id.
project::cloud::FriendData friendWith(const std::string& playerId) {
    // An empty id makes a friend the cloud does not know, which the scores request has to leave
    // out.
    project::cloud::FriendData f;
    f.playerId = playerId;
    return f;
}

// Gives each test a current screen named "levels" and a fresh service context. The managers and
// the app data start out unset, and a test creates just the ones it needs.
class DialogTest : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        // Runs before the base SetUp, so that the base sets up its services in the fresh context
        // and they are not wiped afterwards.
        platform::core::ServiceContext::resetForTests();
        ScreenFixture::SetUp();
        screen = std::make_shared<project::screen::Screen>("levels");
        screens().changeScreen(screen, false);
        screens().onResourceLoaded();
    }
    void TearDown() override {
        // A static that outlives the test; a height left here would move the panels of later
        // dialogs.
        DIZeroroRezor::BANNERAD_HEIGHT = 0;
        // The managers go before the data, and all of them before the service context and the base
        // fixture are taken down.
        app().fbManager.reset();
        app().cloudManager.reset();
        app().data.reset();
        platform::core::ServiceContext::resetForTests();
        ScreenFixture::TearDown();
    }
    std::shared_ptr<project::screen::Screen> screen;
};

TEST_F(DialogTest, CloseIsIgnoredDuringSlideInAndTakes0_6SecondsAfterIt) {
    auto dialog = Dialog::create<FramedDialog>();
    screen->addDialog(dialog);
    int removed = 0, anyRemoved = 0;
    std::shared_ptr<Dialog> anyArgument;
    dialog->removeEvent->addListener([&] { ++removed; });
    // This event is shared by all dialogs, and the listener captures locals by reference. The
    // returned handle is kept so that it can be removed before those locals go out of scope.
    const auto any = Dialog::onAnyDialogRemovedEvent->addListener(
        [&](const EventSender::Sender&, const EventSender::Argument& a) {
            ++anyRemoved;
            EXPECT_EQ(removed, 1);  // right after removeEvent
            anyArgument = std::any_cast<std::shared_ptr<Dialog>>(a);
        });
    // Centred in the stage height; the slide starts a panel's height above the stage.
    const double target = (Main::stageHeight - dialog->dialogHeight()) / 2;
    // The panel's lower edge is above the stage, so nothing of it shows before the first frame.
    EXPECT_LT(dialog->panel()->y() + dialog->dialogHeight(), 0);
    frame();
    EXPECT_LT(dialog->panel()->y(), target);

    // The two waits bracket the end of the slide-in: at 0.45 seconds it is still running, at 0.55
    // it is over. The ignored close must not be remembered either, or the dialog would not be
    // responsive at the second check.
    seconds(0.45);
    dialog->onClose();  // during the slide-in: ignored
    EXPECT_FALSE(dialog->isResponsive());
    seconds(0.1);
    ASSERT_TRUE(dialog->isResponsive());
    EXPECT_NEAR(dialog->panel()->y(), target, 1e-6);
    int late = 0;
    dialog->onDialogReady->addListener([&] { ++late; });  // after the slide-in: never called

    dialog->onClose();
    EXPECT_FALSE(dialog->isResponsive());
    dialog->onClose();  // a second tap changes nothing
    // 0.58 and then 0.04 more bracket the closing time of 0.6 seconds. The counts of exactly 1
    // also show that the second tap did not start a second removal.
    seconds(0.58);
    EXPECT_EQ(removed, 0);
    seconds(0.04);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(anyRemoved, 1);
    EXPECT_EQ(anyArgument, dialog);
    EXPECT_TRUE(dialog->isDisposed);  // the screen destroyed it
    EXPECT_TRUE(screen->dialogs.empty());
    EXPECT_EQ(late, 0);
    // Without this, the next dialog removed in any later test would call a lambda whose captured
    // variables no longer exist.
    Dialog::onAnyDialogRemovedEvent->removeListener(any);
}

// The scale is 1 off the phone, 1.1 on a phone and 1.2 on a phone after a purchase. Both inputs
// are set before the dialog is created, because the scale is checked straight after creation, with
// no frame in between.
TEST_F(DialogTest, PanelScaleFollowsDeviceAndPurchases) {
    struct Case {
        bool phone;
        bool purchase;
        double scale;
    };
    app().data = std::make_shared<project::data::AppData>();
    for (const Case c : {Case{false, false, 1}, Case{true, false, 1.1}, Case{true, true, 1.2}}) {
        orrinFramework::device::DeviceInfo::isPhone = c.phone;
        app().data->wasAnyPurchase = c.purchase;
        auto dialog = Dialog::create<FramedDialog>();
        EXPECT_DOUBLE_EQ(dialog->iphoneScale, c.scale);
        EXPECT_DOUBLE_EQ(dialog->panel()->scaleX(), c.scale);
        // The dialog was never given to a screen, so nothing else would destroy it.
        dialog->destroy();
    }
    app().data.reset();
}

// This dialog delays its build: at 0.45 seconds there is no content yet, at 0.55 there is. Code
// that reads its texts has to wait for isBuilt().
TEST_F(DialogTest, InfoDialogBuildsAfterHalfASecondAndNotOnADestroyedScreen) {
    auto info = Dialog::create<InfoDialog>("a", "b", false);
    screen->addDialog(info);
    seconds(0.45);
    EXPECT_FALSE(info->isBuilt());
    seconds(0.1);
    ASSERT_TRUE(info->isBuilt());
    EXPECT_EQ(info->titleText()->text(), "a");
    EXPECT_EQ(info->descriptionText()->text(), "b");

    // The screen changes at 0.2 seconds, while the build is still pending. The further second runs
    // past the moment it was due, so a build that fired on the destroyed dialog would be noticed.
    auto early = Dialog::create<InfoDialog>("c", "d", false);
    screen->addDialog(early);
    seconds(0.2);
    screens().changeScreen(std::make_shared<project::screen::Screen>("levels"), false);
    seconds(1);
    EXPECT_TRUE(early->isDisposed);
    EXPECT_FALSE(early->isBuilt());
}

// A close during the slide-in must leave the OK button listening, or the player could not close
// the dialog at all. The button stops listening only when a close is accepted.
TEST_F(DialogTest, InfoWithIconOkWaitsForTheSlideIn) {
    auto dialog = Dialog::create<project::dialog::InfoWithIconDialog>("verbatim text");
    screen->addDialog(dialog);
    int removed = 0;
    dialog->removeEvent->addListener([&] { ++removed; });
    seconds(0.2);
    dialog->onClose();  // OK during the slide-in: nothing
    EXPECT_TRUE(dialog->okButton()->isListening());
    seconds(0.4);
    ASSERT_TRUE(dialog->isResponsive());
    dialog->onClose();
    EXPECT_FALSE(dialog->okButton()->isListening());
    seconds(0.7);
    EXPECT_EQ(removed, 1);
}

TEST_F(DialogTest, NoInternetStepCompletesOnceWhenItsDialogHasGone) {
    auto step = std::make_shared<project::dialog::NoInternetDialogController>();
    int completed = 0;
    step->completed()->addListener([&] { ++completed; });
    // Starting the step puts its dialog on the current screen by itself; the test only looks it up
    // there.
    step->start();
    ASSERT_EQ(screen->dialogs.size(), 1u);
    auto dialog = std::dynamic_pointer_cast<InfoDialog>(screen->dialogs[0]);
    ASSERT_TRUE(dialog);
    // Leaves room for both the half-second build delay and the slide-in, since a close before that
    // would be ignored.
    seconds(1.1);
    dialog->onClose();
    seconds(0.7);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(screen->dialogs.empty());
    // Another second without a change shows that completion is reported once, not again after the
    // dialog has gone.
    seconds(1);
    EXPECT_EQ(completed, 1);
}

TEST_F(DialogTest, ParentStepDisposesChildrenNewestFirstWithoutCompleting) {
    using project::abstract::viewControllers::BaseViewController;
    std::vector<int> order;
    // Records its id and then passes on to the base dispose, so the vector shows the order in
    // which the parent lets go of its children. The vector is declared before the parent and
    // therefore outlives every child that refers to it.
    struct Child : BaseViewController {
        Child(std::vector<int>& o, int id) : order(o), id(id) {}
        void dispose() override {
            order.push_back(id);
            BaseViewController::dispose();
        }
        std::vector<int>& order;
        int id;
    };
    auto parent = std::make_shared<BaseViewController>();
    int parentCompleted = 0;
    parent->completed()->addListener([&] { ++parentCompleted; });
    // A null child is refused with false instead of being stored, so dispose never meets one.
    EXPECT_FALSE(parent->addController(nullptr));
    EXPECT_TRUE(parent->addController(std::make_shared<Child>(order, 1)));
    EXPECT_TRUE(parent->addController(std::make_shared<Child>(order, 2)));
    parent->dispose();
    // Last added goes first: 1 and then 2 were added, so 2 is disposed before 1. Disposing is not
    // completing, which is why the parent's event stays silent.
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    EXPECT_EQ(parentCompleted, 0);
    EXPECT_TRUE(parent->isDisposed());
}

TEST_F(DialogTest, TheScrollAreaScrollsVerticallyAsFarAsItsInvisibleBlocks) {
    auto dialog = Dialog::create<SocialDialog>();
    const auto& scroll = dialog->scrollContainer();
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->parent(), dialog->panel().get());
    EXPECT_DOUBLE_EQ(scroll->y(), Dialog::adapt(220));
    // The area begins 220 units down and is 332 units shorter than the dialog, which leaves 112
    // units free below it.
    EXPECT_DOUBLE_EQ(scroll->height(), dialog->dialogHeight() - Dialog::adapt(332));
    EXPECT_DOUBLE_EQ(scroll->elasticity(), 0.2);
    EXPECT_TRUE(scroll->hasElasticEdges());
    EXPECT_EQ(scroll->horizontalScrollPolicy(), platform::ui::ScrollPolicy::Off);

    // validate() brings the layout up to date; the scroll range is read only after it, here and
    // again once blocks have been added.
    scroll->validate();
    EXPECT_DOUBLE_EQ(scroll->maxVerticalScrollPosition(), 0);
    // Blocks far down and far right: the range reaches the lower one; sideways nothing scrolls.
    dialog->addInvisibleBlock(0, 3000);
    // This block lies far to the right but only 10 down, so the vertical range must still come
    // from the other one at 3000. Its x of 9000 must not open sideways scrolling.
    dialog->addInvisibleBlock(9000, 10);
    scroll->validate();
    // A lower limit rather than an exact value: the range has to reach at least the point where
    // position 3000 comes into view.
    EXPECT_GE(scroll->maxVerticalScrollPosition(), 3000 - scroll->visibleHeight());
    EXPECT_FALSE(scroll->canScrollHorizontally());
    EXPECT_TRUE(scroll->canScrollVertically());
    // The blocks draw nothing.
    for (int i = 0; i < scroll->content()->numChildren(); ++i)
        EXPECT_DOUBLE_EQ(scroll->content()->getChildAt(i)->width(), 0);
    dialog->destroy();
}

// The picture is shrunk by one factor until its longer side fits 380, and never enlarged: 760x380
// is halved to 380x190, 200x500 takes 380 / 500 = 0.76 and becomes 152x380, and 300x200 already
// fits and keeps its size.
TEST_F(DialogTest, PromotionPictureFitsInto380UnitsAndOpensTheOfferOnATap) {
    struct Case {
        double w, h, shownW, shownH;
    };
    for (const Case c :
         {Case{760, 380, 380, 190}, Case{200, 500, 152, 380}, Case{300, 200, 300, 200}}) {
        support::game::installPromo(
            platform::display::Texture::fromColor(static_cast<int>(Dialog::adapt(c.w)),
                                                  static_cast<int>(Dialog::adapt(c.h)), 0x3366AA),
            nullptr);
        auto dialog = Dialog::create<SocialDialog>();
        dialog->createCrossPromoImage({Dialog::adapt(600), Dialog::adapt(700)});
        const auto& picture = dialog->promoImage();
        ASSERT_TRUE(picture);
        // It pulses between 0.97 and 1.03 of its size; its proportions stay.
        EXPECT_NEAR(picture->width(), Dialog::adapt(c.shownW), Dialog::adapt(c.shownW) * 0.031)
            << c.w << "x" << c.h;
        EXPECT_NEAR(picture->height(), Dialog::adapt(c.shownH), Dialog::adapt(c.shownH) * 0.031)
            << c.w << "x" << c.h;
        // The pulse scales both sides alike, so the proportions can be checked tightly although
        // the size cannot.
        EXPECT_NEAR(picture->width() / picture->height(), c.w / c.h, 1e-9);
        // Centred on the point, with an invisible button of its size over it.
        const auto bounds = picture->getBounds(dialog->content.get());
        EXPECT_NEAR(bounds.x + bounds.width / 2, Dialog::adapt(600), 1e-6);
        EXPECT_NEAR(bounds.y + bounds.height / 2, Dialog::adapt(700), 1e-6);
        const auto& button = dialog->promoImageButton();
        ASSERT_TRUE(button);
        EXPECT_DOUBLE_EQ(button->alpha(), 0);
        const auto over = button->getBounds(dialog->content.get());
        // Picture and button may differ by the whole width of the pulse, from 0.97 to 1.03, hence
        // a tolerance just over 6 percent instead of 3.
        EXPECT_NEAR(over.width, bounds.width, bounds.width * 0.061);
        EXPECT_NEAR(over.height, bounds.height, bounds.height * 0.061);
        EXPECT_NEAR(over.x + over.width / 2, Dialog::adapt(600), 1e-6);
        // The button has to come later in the child list than the picture, so that it lies on top
        // and receives the tap.
        EXPECT_GT(dialog->content->getChildIndex(button.get()),
                  dialog->content->getChildIndex(picture.get()));
        dialog->destroy();
    }

    // Without a picture of the publisher's: nothing.
    support::game::clearPromo();
    auto plain = Dialog::create<SocialDialog>();
    // This dialog stays on the screen and takes index 0, so the next one is at 1 and the offer
    // opened by the tap is at 2.
    screen->addDialog(plain);
    plain->createCrossPromoImage({100, 100});
    EXPECT_FALSE(plain->promoImage());
    EXPECT_FALSE(plain->promoImageButton());

    // A tap on the picture opens the offer with the full-screen picture, on the current screen.
    const auto interstitial = platform::display::Texture::fromColor(800, 1200, 0xAA6633);
    support::game::installPromo(platform::display::Texture::fromColor(400, 400, 0x3366AA),
                                interstitial);
    auto dialog = Dialog::create<SocialDialog>();
    screen->addDialog(dialog);
    // Waits for the slide-in, so the panel has stopped moving before the picture is placed and
    // tapped.
    seconds(0.6);
    dialog->createCrossPromoImage({Dialog::adapt(1024), Dialog::adapt(1300)});
    // The tap uses the very point the picture was centred on, so it falls on the invisible button.
    press(Dialog::adapt(1024), Dialog::adapt(1300));
    release(Dialog::adapt(1024), Dialog::adapt(1300));
    EXPECT_EQ(DIZeroroRezor::promoImpressions, 2) << "the spot's and the full-screen picture's";
    ASSERT_EQ(screen->dialogs.size(), 3u);
    auto offer = std::dynamic_pointer_cast<project::dialog::MoreGamesDialog>(screen->dialogs[2]);
    ASSERT_TRUE(offer);
    ASSERT_TRUE(offer->picture());
    // The offer must show the full-screen texture, not the small 400x400 one that was tapped.
    EXPECT_EQ(offer->picture()->texture(), interstitial);

    // Closing takes the picture off at once.
    dialog->onClose();
    EXPECT_FALSE(dialog->promoImage());
    EXPECT_FALSE(dialog->promoImageButton());
}

TEST_F(DialogTest, FacebookConnectRewardsTheFirstTimeThenAsksFriendsScores) {
    app().data = std::make_shared<project::data::AppData>();
    app().data->levelNum = 12;
    auto social = std::make_shared<support::social::FakeSocialSignIn>();
    auto fb = std::make_shared<project::facebook::FbManager>(social);
    auto cloud = std::make_shared<project::cloud::CloudManager>();
    app().fbManager = fb;
    app().cloudManager = cloud;
    auto http = support::net::FakeHttpClient::create();
    // Installed before the connect, because connecting already sends a request of its own.
    platform::net::HttpClient::setDevice(http);

    auto dialog = Dialog::create<SocialDialog>();
    screen->addDialog(dialog);
    seconds(0.6);
    const int timeBefore = app().data->timeCount();
    // This only starts the log-in and begins to listen; the fake counts the call, and the test
    // dispatches the connected event itself to play the answer.
    dialog->onFbConnectTouched();
    EXPECT_EQ(social->logIns, 1);
    EXPECT_TRUE(fb->facebookConnectedEvent->isListened());

    fb->facebookConnectedEvent->dispatch();
    // The listener is good for one event and is dropped as it fires, so a repeated event cannot
    // give the reward twice.
    EXPECT_FALSE(fb->facebookConnectedEvent->isListened());
    EXPECT_FALSE(dialog->connectButton()->visible());
    EXPECT_TRUE(dialog->shareButton()->visible());
    // First connect: the reward and its free-bonus notice, not the message.
    EXPECT_TRUE(app().data->wasFBConnected);
    // The first connect adds 2 to the time booster and sets wasFBConnected, which is what marks
    // later connects as repeats.
    EXPECT_EQ(app().data->timeCount(), timeBefore + 2);
    ASSERT_EQ(screen->dialogs.size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<project::dialog::BatchDialog>(screen->dialogs[1]));

    // Avatars loaded: the cloud is asked for the friends' scores of this level (index 11).
    cloud->fbFriendsData = {friendWith("friendA"), friendWith(""), friendWith("friendB")};
    cloud->friendsAvatarsLoadedEvent->dispatch();
    EXPECT_FALSE(cloud->friendsAvatarsLoadedEvent->isListened());
    // (The connect itself was logged to the cloud before.)
    std::optional<support::net::FakeHttpClient::Sent> asked;
    // The request is found by its address and not by position, since the connect's own log is in
    // the same list. It is copied out, so it stays valid while the fake goes on working.
    for (const auto& sent : http->sent())
        if (sent.request.url.find("classes/LevelData") != std::string::npos)
            asked = sent;
    ASSERT_TRUE(asked);
    const auto& request = asked->request;
    EXPECT_EQ(request.method, platform::net::Method::Get);
    nlohmann::json where;
    // The filter travels as JSON text in the "where" query parameter and has to be parsed before
    // its parts can be compared.
    for (const auto& [name, value] : request.query)
        if (name == "where")
            where = nlohmann::json::parse(value);
    // The cloud numbers levels from 0, so level 12 is asked for as 11.
    EXPECT_EQ(where["num"], 11);
    ASSERT_EQ(where["playerId"]["$in"].size(), 2u);
    EXPECT_EQ(where["playerId"]["$in"][1]["objectId"], "friendB");
    // The answer is attached to that one request by its id, and poll() then delivers it to the
    // dialog's hook.
    http->complete(asked->id, support::net::FakeHttpClient::ok(R"({"results":[]})"));
    http->poll();
    ASSERT_EQ(dialog->scores.size(), 1u);
    EXPECT_EQ(dialog->scores[0], nlohmann::json::parse(R"({"results":[]})"));

    // A later connect (the reward was given before): the notice, no second reward.
    dialog->onFbConnectTouched();
    fb->facebookConnectedEvent->dispatch();
    // Still only 2 above the start. The notice of the first connect was never closed, so the new
    // one comes third on the screen.
    EXPECT_EQ(app().data->timeCount(), timeBefore + 2);
    ASSERT_EQ(screen->dialogs.size(), 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<InfoDialog>(screen->dialogs[2]));

    // Closing drops the friends' listener a connect left behind.
    EXPECT_TRUE(cloud->friendsAvatarsLoadedEvent->isListened());
    // The second connect began to wait for avatars that never load here. Without the removal on
    // close, the manager's event would outlive the dialog and still point to it.
    dialog->onClose();
    seconds(0.7);
    EXPECT_TRUE(dialog->isDisposed);
    EXPECT_FALSE(cloud->friendsAvatarsLoadedEvent->isListened());
    EXPECT_FALSE(fb->facebookConnectedEvent->isListened());
}

TEST_F(DialogTest, AFailedScoresRequestHandsNull) {
    app().data = std::make_shared<project::data::AppData>();
    auto cloud = std::make_shared<project::cloud::CloudManager>();
    app().cloudManager = cloud;
    app().fbManager = std::make_shared<project::facebook::FbManager>();
    auto http = support::net::FakeHttpClient::create();
    http->respond(platform::net::Method::Get, "", support::net::FakeHttpClient::ioError());
    platform::net::HttpClient::setDevice(http);
    auto dialog = Dialog::create<SocialDialog>();
    screen->addDialog(dialog);
    seconds(0.6);
    dialog->onFbConnectTouched();
    app().fbManager->facebookConnectedEvent->dispatch();
    cloud->fbFriendsData = {friendWith("friendA")};
    cloud->friendsAvatarsLoadedEvent->dispatch();
    http->poll();
    ASSERT_EQ(dialog->scores.size(), 1u);
    // The hook is called on failure too, with a JSON null instead of being skipped, so every
    // override has to cope with null.
    EXPECT_TRUE(dialog->scores[0].is_null());
}

// The screen change destroys the dialog without onClose ever running, so the clean-up of listeners
// must also happen on destruction. The manager lives on, and its event would otherwise call into a
// dialog that is gone.
TEST_F(DialogTest, ADialogDestroyedWithItsScreenLeavesNoSocialListener) {
    auto fb = std::make_shared<project::facebook::FbManager>();
    app().fbManager = fb;
    auto dialog = Dialog::create<SocialDialog>();
    screen->addDialog(dialog);
    seconds(0.6);
    dialog->onFbConnectTouched();
    screens().changeScreen(std::make_shared<project::screen::Screen>("levels"), false);
    EXPECT_TRUE(dialog->isDisposed);
    EXPECT_FALSE(fb->facebookConnectedEvent->isListened());
}

TEST_F(DialogTest, TheCompleteDialogSitsHigherOverTheBannerOfAPlayerWhoSeesAds) {
    using project::screen::LevelScreenDialogs;
    using project::screen::LevelStandInDialog;
    app().data = std::make_shared<project::data::AppData>();
    const double savedScaleY = Main::scaleY;
    // With a scale of 1 the banner's height counts unchanged in the expected position. The old
    // value is kept and put back at the end, since it is shared by all tests.
    Main::scaleY = 1;
    struct Case {
        int banner;
        bool purchase;
        double lift;
    };
    // The lift of 80 units needs both a banner and a player without purchases; taking away either
    // one gives 0.
    for (const Case c : {Case{200, false, 80}, Case{200, true, 0}, Case{0, false, 0}}) {
        DIZeroroRezor::BANNERAD_HEIGHT = c.banner;
        app().ads->isBottomAds = c.banner > 0;
        app().data->wasAnyPurchase = c.purchase;
        auto complete = Dialog::create<LevelStandInDialog>(LevelScreenDialogs::Kind::Complete);
        auto defeat = Dialog::create<LevelStandInDialog>(LevelScreenDialogs::Kind::Defeat);
        seconds(0.6);  // both have slid in
        // Both dialogs are built under the same conditions, so the difference of their positions
        // is the lift alone. y grows downwards, so a positive difference means the complete dialog
        // sits higher.
        EXPECT_NEAR(defeat->panel()->y() - complete->panel()->y(), Dialog::adapt(c.lift), 1e-6)
            << c.banner << " " << c.purchase;
        if (c.banner > 0) {  // centred above the banner
            // The panel is centred in what the banner and the bottom offset leave. For example, a
            // stage of 2000, a dialog of 800 at scale 1, a banner of 200 and no offset give (2000
            // - 800 - 200) / 2 = 500, where it would be 600 without the banner. A purchase does
            // not change this for the defeat dialog.
            EXPECT_NEAR(defeat->panel()->y(),
                        (Main::stageHeight - defeat->dialogHeight() * defeat->iphoneScale -
                         c.banner - Main::iOSBottomOffset()) /
                            2,
                        1e-6);
        }
        // Neither dialog belongs to a screen, so both are destroyed here before the next case sets
        // a new banner.
        complete->destroy();
        defeat->destroy();
    }
    // The last case turned this off, and the flag is put back on for whatever uses the shared ads
    // object next.
    app().ads->isBottomAds = true;
    Main::scaleY = savedScaleY;
}

}  // namespace
