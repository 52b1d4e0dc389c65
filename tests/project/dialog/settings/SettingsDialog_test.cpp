// The settings window and its save-progress block on a screen of their own: the privacy label
// by the region check, the language eight steps round with every caption following, the
// clear-progress and delete-account buttons, the save-progress block's button by the Facebook
// state, and the Facebook logout behind the cloud check.
#include "project/dialog/settings/SettingsDialog.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/display/TextField.h"
#include "platform/net/HttpClient.h"
#include "project/buttons/LanguageButton.h"
#include "project/buttons/LargeButton.h"
#include "project/buttons/SoundsIndicators.h"
#include "project/buttons/TouchButton.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/Parse.h"
#include "project/data/AppData.h"
#include "project/dialog/ClearProgressConfirmDialog.h"
#include "project/dialog/InfoDialog.h"
#include "project/dialog/NoInternetDialog.h"
#include "project/dialog/settings/SaveProgressElement.h"
#include "project/facebook/FbManager.h"
#include "project/screen/ScreenFixture.h"
#include "project/sound/SoundManager.h"
#include "support/audio/FakeAudioEngine.h"
#include "support/net/FakeHttpClient.h"
#include "support/social/FakeSocialSignIn.h"
#include "support/store/MemoryStore.h"

using platform::net::Method;
using project::dialog::settings::SaveProgressElement;
using project::dialog::settings::SettingsDialog;
using support::net::FakeHttpClient;

namespace {

// Drives the settings window by real taps on a screen of its own and reads the results from the
// stored data, the captions and the list of open dialogs. Data, HTTP client and screen are
// replaced before a window is opened, and tests needing sound, cloud or Facebook add those
// managers first as well. Network answers arrive only when the fake client is polled, so a tap
// that starts a request has to be followed by settle(). The save-progress block is tested both
// alone and inside the window.
class SettingsDialogTest : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        http = FakeHttpClient::create();
        platform::net::HttpClient::setDevice(http);
        app().data =
            std::make_shared<project::data::AppData>(support::store::MemoryStore::create());
        app().data->initialize();
        screen = std::make_shared<project::screen::Screen>("test");
        screens().changeScreen(screen, false);
        screens().onResourceLoaded();
    }
    // The managers are optional: a test that made none leaves null pointers, and resetting those
    // does nothing. They are released before the data.
    void TearDown() override {
        app().fbManager.reset();
        app().cloudManager.reset();
        app().data.reset();
        ScreenFixture::TearDown();
    }
    // Waits 0.7 s so that the window has finished opening and takes taps. The check is an EXPECT
    // because gtest's ASSERT macros work only in functions returning void.
    std::shared_ptr<SettingsDialog> openSettings() {
        auto d = project::dialog::Dialog::create<SettingsDialog>();
        screen->addDialog(d);
        seconds(0.7);
        EXPECT_TRUE(d->isResponsive());
        return d;
    }
    // A template, since the buttons come in several types. A null button ends only this helper
    // with a failure, not the test that called it.
    template <class B>
    void tap(const std::shared_ptr<B>& b) {
        ASSERT_TRUE(b);
        const auto p = b->localToGlobal({b->pivotX(), b->pivotY()});
        press(p.x, p.y);
        release(p.x, p.y);
    }
    // Counts by dynamic_cast, so classes derived from T are included. A dialog already disposed is
    // left out even if it is still in the screen's list.
    template <class T>
    int count() const {
        int n = 0;
        for (const auto& d : screen->dialogs)
            n += dynamic_cast<T*>(d.get()) != nullptr && !d->isDisposed;
        return n;
    }
    // Null, or a button of another class, gives an empty string, so a wrong button fails the
    // caption check instead of crashing the test.
    static std::string text(const std::shared_ptr<platform::display::DisplayObject>& button) {
        auto large = std::dynamic_pointer_cast<project::buttons::LargeButton>(button);
        return large ? large->text() : std::string();
    }
    // One answer may lead to the next request, so polling and frames alternate. Twenty rounds are
    // an upper bound for such a chain, not an exact count.
    void settle() {
        for (int i = 0; i < 20; ++i) {
            http->poll();
            frame();
        }
    }
    std::shared_ptr<FakeHttpClient> http;
    std::shared_ptr<project::screen::Screen> screen;
};

TEST_F(SettingsDialogTest, ThePrivacyLabelNamesTheSettingsOnlyInsideACheckedRegion) {
    struct Case {
        bool checked, inside;
        const char* id;
    };
    // All four combinations, because both flags are needed: "inside" without a finished check
    // still gives the plain policy label.
    for (const Case c :
         {Case{true, true, "TXT_privacy_setings"}, Case{true, false, "privacy_policy"},
          Case{false, true, "privacy_policy"}, Case{false, false, "privacy_policy"}}) {
        SCOPED_TRACE(std::string(c.checked ? "checked" : "not checked") +
                     (c.inside ? ", inside" : ", outside"));
        app().data->PRIVACY_wasCheckedForGDPRRegion = c.checked;
        app().data->PRIVACY_isUserInsideGDPRRegion = c.inside;
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(SettingsDialog::privacyTextId(), c.id);
        auto d = openSettings();
        ASSERT_TRUE(d->privacyLabel());
        EXPECT_EQ(d->privacyLabel()->text(), project::abstract::Controller::getText(c.id));
        // Each window is closed and given time to go, so the next case opens a new one that reads
        // the new flags.
        d->onClose();
        seconds(0.8);
    }
}

TEST_F(SettingsDialogTest, EightLanguageStepsComeBackWithEveryCaptionRebuiltEachTime) {
    // Starting from 0 makes the expected number simply step % 8: 1 to 7, then 0 again after the
    // eighth tap.
    app().data->setCurrLangNum(0);
    auto d = openSettings();
    const auto firstLabel = d->languageLabel()->text();
    for (int step = 1; step <= 8; ++step) {
        SCOPED_TRACE(step);
        // Holding the old buttons keeps their memory in use. Without that, a new button could land
        // at the same address and the inequality checks below would fail by chance.
        const auto oldClear = d->clearProgressButton();
        const auto oldDelete = d->deleteAccountButton();
        tap(d->languageButton());
        frame();
        EXPECT_EQ(app().data->currLangNum(), step % 8);
        // The label names the language now in use, and the buttons are new ones.
        EXPECT_EQ(d->languageLabel()->text(), project::abstract::Controller::getText("language"));
        EXPECT_NE(d->clearProgressButton(), oldClear);
        EXPECT_NE(d->deleteAccountButton(), oldDelete);
        EXPECT_EQ(text(d->clearProgressButton()),
                  project::abstract::Controller::getText("clear_progress"));
        EXPECT_EQ(text(d->deleteAccountButton()),
                  project::abstract::Controller::getText("contact_support_problem5_mail"));
        ASSERT_TRUE(d->saveProgress()->fbConnectButton());
        EXPECT_TRUE(d->saveProgress()->fbConnectButton()->visible());
    }
    EXPECT_EQ(d->languageLabel()->text(), firstLabel);
}

TEST_F(SettingsDialogTest, MutingTheSoundPlaysNoClickUnmutingDoes) {
    auto engine = support::audio::FakeAudioEngine::create();
    platform::audio::AudioEngine::setShared(engine);
    auto library = std::make_shared<platform::audio::SoundLibrary>(engine);
    library->add(engine->makeSound("ClickS", 100));
    // Must be in place before the window is opened and tapped, as the sound button acts on this
    // manager.
    app().snd = std::make_shared<project::sound::SoundManager>(library);
    // Only granted plays count: a click that was requested but refused by the engine is not one
    // the player hears.
    const auto clicks = [&engine] {
        int n = 0;
        for (const auto& p : engine->plays())
            n += p.sound == "ClickS" && p.granted;
        return n;
    };
    auto d = openSettings();
    // Taken after opening, so sounds made by the opening itself do not disturb the comparison.
    const int before = clicks();
    tap(d->sounds()->soundBtn);
    EXPECT_TRUE(app().snd->muted());
    EXPECT_EQ(clicks(), before) << "muting: no click";
    tap(d->sounds()->soundBtn);
    EXPECT_FALSE(app().snd->muted());
    EXPECT_EQ(clicks(), before + 1) << "unmuting: the click";
    EXPECT_FALSE(app().data->sndMuted()) << "stored at once";
    d->onClose();
    seconds(0.8);
    // Reset by hand, because this class's TearDown does not touch the sound manager.
    app().snd.reset();
}

TEST_F(SettingsDialogTest, ClearProgressOpensItsConfirmationOverTheSettings) {
    auto d = openSettings();
    tap(d->clearProgressButton());
    frame();
    EXPECT_EQ(count<project::dialog::ClearProgressConfirmDialog>(), 1);
    // The settings must still be there underneath: the confirmation is added, it does not replace
    // them.
    EXPECT_EQ(count<SettingsDialog>(), 1);
}

TEST_F(SettingsDialogTest, TheDeleteButtonRaisesItsEventAndLeavesTheSettingsOpen) {
    auto d = openSettings();
    int raised = 0;
    d->deleteAccountEvent->addListener([&raised] { ++raised; });
    tap(d->deleteAccountButton());
    // Long enough for a wrongly started closing to show in the two checks at the end.
    seconds(0.7);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(d->isResponsive());
    EXPECT_EQ(count<SettingsDialog>(), 1);
}

TEST_F(SettingsDialogTest, TheSaveProgressBlockShowsOneButtonByTheFacebookState) {
    for (const bool connected : {false, true}) {
        SCOPED_TRACE(connected ? "connected" : "not connected");
        app().data->isFacebookConnected = connected;
        auto block = SaveProgressElement::create();
        // Creating the buttons before a connect callback is set must throw. The inner catch checks
        // the message and throws on, so that EXPECT_THROW still sees the exception and can check
        // its type.
        EXPECT_THROW(
            {
                try {
                    block->createButtons();
                } catch (const std::logic_error& e) {
                    EXPECT_STREQ(e.what(), SaveProgressElement::NO_CONNECT_ACTION);
                    throw;
                }
            },
            std::logic_error);
        // The same block is used again: the failed attempt above must leave it in a state where
        // the buttons can still be created.
        block->setConnectCallback([] {});
        block->createButtons();
        EXPECT_EQ(block->fbConnectButton()->visible(), !connected);
        EXPECT_EQ(block->fbLogoutButton()->visible(), connected);
        EXPECT_FALSE(block->appleLogoutButton()->visible()) << "no Apple sign-in here";
        EXPECT_FALSE(block->saveProgressButton()->visible());
        // A rebuild (a language change) keeps the state's button.
        block->updateButtons();
        EXPECT_EQ(block->fbLogoutButton()->visible(), connected);
        // The block was never put into a window, so the test destroys it itself.
        block->destroy();
    }
}

TEST_F(SettingsDialogTest, AFacebookLogoutNeedsTheCloudFirst) {
    app().cloudManager = std::make_shared<project::cloud::CloudManager>();
    auto social = std::make_shared<support::social::FakeSocialSignIn>();
    social->sessionOpen = true;
    app().fbManager = std::make_shared<project::facebook::FbManager>(social);
    // The same id as in the cloud's answers further down, which is how the logout finds its player
    // there.
    app().data->setPlayerId("player-1");
    app().data->isFacebookConnected = true;
    app().data->facebookUserId = "fb-1";
    auto d = openSettings();
    auto block = d->saveProgress();
    ASSERT_TRUE(block->fbLogoutButton()->visible());

    // The cloud cannot be reached: the no-internet window, and nothing is unlinked.
    http->respondOnce(Method::Get, project::cloud::Parse::baseUrl() + "classes/Player",
                      FakeHttpClient::ioError());
    tap(block->fbLogoutButton());
    settle();
    EXPECT_EQ(count<project::dialog::NoInternetDialog>(), 1);
    // The session, the stored link and the visible button are all checked, because a logout that
    // failed halfway would leave them disagreeing.
    EXPECT_EQ(social->logOuts, 0);
    EXPECT_TRUE(app().data->isFacebookConnected);
    EXPECT_TRUE(block->fbLogoutButton()->visible());

    // Reached: the session ends, the link goes, the connect button is back, and the message.
    http->respond(Method::Get, project::cloud::Parse::baseUrl() + "classes/Player",
                  FakeHttpClient::ok(R"({"results":[{"objectId":"player-1"}]})"));
    // The query above answers with a list of matches, this address with the single object. Both
    // replies are lasting ones, unlike the single error used for the first tap.
    http->respond(Method::Get, project::cloud::Parse::baseUrl() + "classes/Player/player-1",
                  FakeHttpClient::ok(R"({"objectId":"player-1"})"));
    tap(block->fbLogoutButton());
    settle();
    // Exactly one for two taps: the first attempt stopped at the cloud check.
    EXPECT_EQ(social->logOuts, 1);
    EXPECT_FALSE(app().data->isFacebookConnected);
    EXPECT_EQ(app().data->facebookUserId, "");
    EXPECT_TRUE(block->fbConnectButton()->visible());
    EXPECT_FALSE(block->fbLogoutButton()->visible());
    // Counted by hand instead of with count(), so that the no-internet window from the first
    // attempt is not mistaken for the logout message.
    int messages = 0;
    for (const auto& dialog : screen->dialogs)
        if (auto info = std::dynamic_pointer_cast<project::dialog::InfoDialog>(dialog);
            info && !std::dynamic_pointer_cast<project::dialog::NoInternetDialog>(dialog))
            ++messages;
    EXPECT_EQ(messages, 1);
}

}  // namespace
