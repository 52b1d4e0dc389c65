// Pictures of the settings window and the account windows over the main menu, drawn with GL by
// the real dialogs on the generated art: the settings (in English and after a language step),
// clear progress, the three deletion explanations and the confirmation, the save-progress choice
// and the Apple messages. Each is checked by properties that survive rasteriser differences:
// the backdrop dims the menu, the panel is drawn where it should be.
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
#include "project/abstract/Controller.h"
#include "project/app/AppLayers.h"
#include "project/app/Application.h"
#include "project/buttons/ButtonFixture.h"
#include "project/buttons/LanguageButton.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/Parse.h"
#include "project/cloud/ParseDB.h"
#include "project/cloud/facebook/friends/FbAvatarUrlFactory.h"
#include "project/common/accountDeletion/dialogs/AccountDeletionConfirmDialog.h"
#include "project/common/accountDeletion/dialogs/AccountDeletionInfoDialog.h"
#include "project/config/GamePlayConfig.h"
#include "project/data/AppData.h"
#include "project/dialog/AllLevelsDoneDialog.h"
#include "project/dialog/BatchDialog.h"
#include "project/dialog/BeatenDialog.h"
#include "project/dialog/ClearProgressConfirmDialog.h"
#include "project/dialog/FacebookDialog.h"
#include "project/dialog/MoreGamesDialog.h"
#include "project/dialog/UpdatesDialog.h"
#include "project/dialog/apple/AppleConnectErrorDialog.h"
#include "project/dialog/apple/AppleSuccessConnectDialog.h"
#include "project/dialog/rateUs/RateUsDialog.h"
#include "project/dialog/rateUs/RateUsLowRateDialog.h"
#include "project/dialog/rateUs/RateUsThanksDialog.h"
#include "project/dialog/settings/SaveProgressDialog.h"
#include "project/dialog/settings/SettingsDialog.h"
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

// Adds to the menu picture fixture what these windows need: a player's progress, a language store
// and a cleanup of static state. The tests share one pattern: create a dialog, let show put it up
// under a picture name, look at its parts where the layout matters, and call closeAll before the
// next window so that two dialogs do not end up in one picture.
class AccountDialogPictures : public support::game::MenuDialogPictureFixture {
protected:
    // Set in the constructor, which GoogleTest runs before SetUp, so the value is there when the
    // fixture's set-up begins.
    AccountDialogPictures() { menuMaxDoneLevel = 4; }
    // The texts follow the language the record holds.
    void beforeMenu() override {
        // Language reads from the application's own data record, the same object on which the
        // language test calls setCurrLangNum.
        project::localization::Language::setStore(Application::instance().data);
    }
    void TearDown() override {
        // Both are static and outlive the test, so they are put back for whichever test runs next
        // in the process. GoogleTest calls TearDown even after a failed ASSERT has ended the test
        // body.
        project::util::MobileUtilsHelper::newVersionNum = 0;
        project::util::MobileUtilsHelper::isUpdateForced = false;
        MenuDialogPictureFixture::TearDown();
    }
};

// Takes two pictures of one open settings window, so the second shows that captions already on
// screen follow a change of language, not just that a new window is built in it.
TEST_F(AccountDialogPictures, SettingsInEnglishAndAfterALanguageStep) {
    using project::dialog::settings::SettingsDialog;
    // Fixes the starting language before the dialog is created, whatever the record held.
    Application::instance().data->setCurrLangNum(0);
    auto settings = show("dialog-settings", Dialog::create<SettingsDialog>());
    // ASSERT rather than EXPECT, because both buttons are dereferenced below and a null one would
    // crash the run instead of failing the test.
    ASSERT_TRUE(settings->deleteAccountButton());
    ASSERT_TRUE(settings->clearProgressButton());
    // The third column's buttons stand inside the panel, one under the other.
    const auto clear = settings->clearProgressButton()->getBounds(root.get());
    // All three rectangles are taken in the root's coordinates; bounds in each object's own parent
    // could not be compared.
    const auto del = settings->deleteAccountButton()->getBounds(root.get());
    const auto panel = settings->panel()->getBounds(root.get());
    // y grows downwards. The delete button has to start below the middle of the clear button: with
    // clear at y 300 and 60 high, delete must lie beyond 330. Half a height of tolerance leaves
    // room for differences in the art.
    EXPECT_LT(clear.y + clear.height / 2, del.y);
    // One button is checked against the panel's middle and the other against its right edge, which
    // together place the column in the right half.
    EXPECT_GT(clear.x, panel.x + panel.width / 2);
    EXPECT_LT(del.x + del.width, panel.x + panel.width);
    // One language step: German captions.
    Application::instance().data->setCurrLangNum(1);
    // Dispatched by hand once the number is set, so that listeners reading the record find the new
    // language. The frames stepped afterwards let the window settle before the picture is taken.
    Application::instance().data->languageIsChangedEvent->dispatch();
    (*runtime)->stepFrames(10);
    grab("dialog-settings-second-language");
    EXPECT_EQ(settings->languageLabel()->text(), "Deutsch");
    // A failed EXPECT above does not stop the test, so the language number is put back in that
    // case too.
    Application::instance().data->setCurrLangNum(0);
}

// Has no assertions in its own body: it puts up four windows in turn and leaves the checking to
// show. The last one stays open for the fixture to deal with.
TEST_F(AccountDialogPictures, ClearProgressAndSaveProgress) {
    show("dialog-clear-progress", Dialog::create<project::dialog::ClearProgressConfirmDialog>());
    closeAll();
    show("dialog-save-progress", Dialog::create<project::dialog::settings::SaveProgressDialog>(),
         0.2);
    closeAll();
    // The two Apple windows receive finished text, not a text id, so getText is called here and
    // the wording depends on the language current at that moment.
    show("dialog-apple-signed-in",
         Dialog::create<project::dialog::apple::AppleSuccessConnectDialog>(
             project::abstract::Controller::getText("apple_sign_in_login")));
    closeAll();
    show("dialog-apple-error",
         Dialog::create<project::dialog::apple::AppleConnectErrorDialog>(
             project::abstract::Controller::getText("apple_sign_in_not_connected")));
}

// One dialog class serves three explanations that differ only in texts, action caption and close
// button, so they run from a table; the confirmation is a class of its own and follows after the
// loop.
TEST_F(AccountDialogPictures, TheAccountDeletionWindows) {
    using project::abstract::Controller;
    using project::common::accountDeletion::dialogs::AccountDeletionConfirmDialog;
    using project::common::accountDeletion::dialogs::AccountDeletionInfoDialog;
    // One row of the table: the picture's name, text ids for title, body and action, and whether
    // the window has a close button.
    struct Window {
        const char* name;
        const char* title;
        std::array<const char*, 3> texts;
        const char* action;
        // Used twice, as the argument given to the dialog and as the expected result.
        bool close;
    };
    // Only the last row goes without a close button, so both outcomes of that check are covered.
    const Window windows[] = {
        {"dialog-account-deletion-info",
         "account_deletion_title",
         {"account_deletion_desc1", "account_deletion_desc2", "account_deletion_desc3"},
         "play_on_for",
         true},
        {"dialog-account-deletion-request",
         "account_deletion_title",
         {"account_deletion_desc4", "account_deletion_desc5", "account_deletion_desc6"},
         "account_deletion_btn_delete",
         true},
        {"dialog-account-deletion-restart",
         "account_deletion_information_title",
         {"account_deletion_information_desc1", "account_deletion_information_desc2",
          "account_deletion_information_desc3"},
         "account_deletion_btn_delete",
         false},
    };
    for (const auto& w : windows) {
        // Adds the picture's name to each failure inside the loop, which otherwise would not tell
        // the windows apart.
        SCOPED_TRACE(w.name);
        std::vector<std::string> texts;
        // Ids become texts here because the dialog takes the strings themselves.
        for (const char* id : w.texts)
            texts.push_back(Controller::getText(id));
        auto d =
            show(w.name,
                 Dialog::create<AccountDeletionInfoDialog>(Controller::getText(w.title), texts,
                                                           Controller::getText(w.action), w.close),
                 0.2);
        // closeButton() is compared as present or absent: it must be null exactly when the row
        // says false.
        EXPECT_EQ(static_cast<bool>(d->closeButton()), w.close);
        // The texts stack from the top without overlapping, above the buttons.
        ASSERT_EQ(d->texts().size(), 3u);
        // Compares the top edges of neighbours, starting at 1 so that i - 1 is valid: three texts
        // give the pairs 0 and 1, then 1 and 2.
        for (std::size_t i = 1; i < d->texts().size(); ++i) {
            const auto above = d->texts()[i - 1]->getBounds(root.get());
            const auto below = d->texts()[i]->getBounds(root.get());
            EXPECT_GT(below.y, above.y) << i;
        }
        // Also runs after the last row, so the confirmation below opens over the menu alone.
        closeAll();
    }
    show("dialog-account-deletion-confirm", Dialog::create<AccountDeletionConfirmDialog>(), 0.2);
}

}  // namespace
