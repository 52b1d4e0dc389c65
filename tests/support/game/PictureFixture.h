#pragma once
// The ground of the GL picture tests, drawn by the real screens on the generated art.
//
//   PictureFixture            a GL test runtime of 512×384 pixels showing a 1024×768 stage at
//                             scale factor 2; the game's common atlas, animation library, font
//                             and English texts; the application's layers and a screen manager
//                             that steps its screen every frame; the random generator seeded.
//                             It skips without GL. Pictures go to a temporary folder; a failing
//                             test keeps them (their paths printed), GF_UPDATE_SCREENS=<folder>
//                             copies them there (the README's docs/screens).
//   MenuDialogPictureFixture  the same with a bare main menu up (no invitation, update or
//                             prompt of its own) and its picture, to open dialogs over.
//   meanOf, decodePicture     reading a taken picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/PictureDecoder.h"
#include "platform/display/Sprite.h"
#include "project/data/AppData.h"
#include "project/dialog/Dialog.h"
#include "project/screen/mainMenu/MainMenu.h"
#include "support/app/TempDir.h"
#include "support/app/TestRuntime.h"

namespace support::game {

struct Mean {
    double r = 0, g = 0, b = 0;
    double sum() const { return r + g + b; }
};

// The mean colour of a region given as fractions of the picture.
Mean meanOf(const platform::assets::DecodedPicture& p, double x0, double y0, double x1, double y1);

// A PNG's pixels (a failure of the test when they cannot be read).
platform::assets::DecodedPicture decodePicture(const std::string& bytes);

class PictureFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The atlas and animation library of the main menu / the level map, from the generated
    // assets, added to the application's asset manager and resource manager.
    void loadMenuArt();
    void loadLevelMapArt();

    // Draws the current frame and decodes it; the picture is kept under `name` (see above).
    platform::assets::DecodedPicture shoot(const std::string& name);
    // The same, kept nowhere when `name` is empty.
    platform::assets::DecodedPicture grab(const std::string& name = "");

    std::unique_ptr<support::app::TestRuntime> runtime;
    std::shared_ptr<platform::display::Sprite> root;
    support::app::TempDir temp;
    std::vector<std::pair<std::string, std::filesystem::path>> shots;

    // Copies the pictures taken so far where they are kept or updated (TearDown does it).
    void keepOrUpdate();
};

class MenuDialogPictureFixture : public PictureFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs once the record (at menuMaxDoneLevel) and the rate-us manager are made, before the
    // menu: what a test's menu needs beside them.
    virtual void beforeMenu() {}

    // Opens the dialog over the menu, waits for its slide-in, takes its picture and checks that
    // the backdrop dims the menu and that the panel's middle, in the middle third, is drawn.
    template <class T>
    std::shared_ptr<T> show(const std::string& name, std::shared_ptr<T> dialog,
                            double seconds = 0.7) {
        showDialog(name, dialog, seconds);
        return dialog;
    }
    // Ends every dialog of the menu.
    void closeAll();

    // The highest level done of the record the menu is made over.
    int menuMaxDoneLevel = 4;
    std::shared_ptr<project::screen::mainMenu::MainMenu> menu;
    // The menu alone, before any dialog.
    platform::assets::DecodedPicture bare;

private:
    void showDialog(const std::string& name, const std::shared_ptr<project::dialog::Dialog>& dialog,
                    double seconds);
};

}  // namespace support::game
