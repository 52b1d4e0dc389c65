// Pictures of the developer windows over the main menu, drawn with GL by the real dialogs on
// the generated art: the person dialog after Save without a choice ("Invalid data" in red) and
// the saved-level note, for a success and for a refused save. Checked by properties that
// survive rasteriser differences. GF_UPDATE_SCREENS=<folder> writes them there.
#include <gtest/gtest.h>

#include "Main.h"
#include "platform/display/TextField.h"
#include "project/dialog/Dialog.h"
#include "project/editor/CheckBox.h"
#include "project/editor/PersonDialog.h"
#include "project/editor/SavedLevelDialog.h"
#include "support/game/PictureFixture.h"

namespace {

using project::dialog::Dialog;
using project::editor::PersonDialog;
using project::editor::SavedLevelDialog;
using support::game::meanOf;

class DeveloperDialogPictures : public support::game::MenuDialogPictureFixture {
protected:
    // The mean colour of a display object's place in the picture.
    support::game::Mean meanOver(const platform::assets::DecodedPicture& p,
                                 const platform::display::DisplayObject& object) {
        const auto b = object.getBounds(root.get());
        return meanOf(p, b.x / Main::stageWidth, b.y / Main::stageHeight,
                      (b.x + b.width) / Main::stageWidth, (b.y + b.height) / Main::stageHeight);
    }
};

TEST_F(DeveloperDialogPictures, ThePersonDialogSaysInvalidDataInRed) {
    auto ask = Dialog::create<PersonDialog>();
    menu->addDialog(ask);
    (*runtime)->stepFrames(40);
    ask->save();
    (*runtime)->stepFrames(6);
    ASSERT_TRUE(ask->errorMessage());
    const auto picture = grab("dev-person-invalid");
    const auto corner = meanOf(picture, 0, 0.9, 0.04, 1);
    const auto bareCorner = meanOf(bare, 0, 0.9, 0.04, 1);
    EXPECT_LT(corner.sum(), 0.8 * bareCorner.sum() + 1) << "the backdrop dims the menu";
    const auto message = meanOver(picture, *ask->errorMessage());
    EXPECT_GT(message.r, message.g + 20) << "a red message";
    EXPECT_GT(message.r, message.b + 20);
    // Each label is drawn in light letters on the dark panel.
    for (const auto& box : ask->checkBoxes()) {
        const auto label = meanOver(picture, *box->label());
        const auto panel = meanOver(picture, *ask->panel());
        EXPECT_GT(label.sum(), panel.sum()) << box->name;
    }
}

TEST_F(DeveloperDialogPictures, TheSavedLevelNoteForASuccessAndForARefusal) {
    struct Case {
        const char* picture;
        const char* result;
    };
    for (const Case c : {Case{"dev-saved-level", "success: 4711"},
                         Case{"dev-saved-level-refused", "error: Wrong game ID!"}}) {
        auto note = Dialog::create<SavedLevelDialog>(std::string(c.result));
        menu->addDialog(note);
        (*runtime)->stepFrames(10);
        const auto picture = grab(c.picture);
        ASSERT_TRUE(note->text());
        // No backdrop: the menu's corner is as bright as without the note.
        EXPECT_NEAR(meanOf(picture, 0, 0.9, 0.04, 1).sum(), meanOf(bare, 0, 0.9, 0.04, 1).sum(), 6)
            << c.picture;
        // Pale yellow letters on the dark strip.
        const auto text = meanOver(picture, *note->text());
        const auto strip = meanOver(picture, *note->panel());
        EXPECT_GT(text.r, text.b) << c.picture;
        EXPECT_GT(text.sum(), strip.sum() * 0.9) << c.picture;
        closeAll();
    }
}

}  // namespace
