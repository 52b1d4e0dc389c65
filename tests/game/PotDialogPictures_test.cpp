// Pictures of the golden pot's window over the main menu, drawn with GL by the real dialog on
// the generated art: the three looks (filling, buyable, full) and the how-to-play overlay.
// Each is checked by properties that survive rasteriser differences: the backdrop dims the
// menu, the panel is drawn where it should be, the overlay darkens the panel away.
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
#include "project/app/AppLayers.h"
#include "project/app/Application.h"
#include "project/buttons/ButtonFixture.h"
#include "project/buttons/TouchButton.h"
#include "project/data/AppData.h"
#include "project/localization/Language.h"
#include "project/managers/rateUs/RateUsManager.h"
#include "project/preloader/ResourceManager.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/mainMenu/MainMenu.h"
#include "project/specialEvents/pot/PotDialog.h"
#include "project/specialEvents/pot/PotManager.h"
#include "project/specialEvents/pot/PotTutorial.h"
#include "support/game/PictureFixture.h"
#include "zentrope/display/LibraryLoaderSeparetly.h"
#include "zentrope/display/Movie.h"

namespace {

namespace fs = std::filesystem;
using project::app::Application;
using project::dialog::Dialog;

using support::game::Mean;
using support::game::meanOf;

class PotDialogPictures : public support::game::MenuDialogPictureFixture {
protected:
    PotDialogPictures() { menuMaxDoneLevel = 12; }
};


TEST_F(PotDialogPictures, TheThreeLooksAndTheHowToPlay) {
    using project::specialEvents::pot::PotDialog;
    using project::specialEvents::pot::PotManager;
    auto& data = *Application::instance().data;
    struct Look {
        const char* name;
        int total;
        int state;
        int frame;
    };
    const Look looks[] = {{"dialog-pot-filling", 11, 1, 30},
                          {"dialog-pot-buyable", 25, 2, 70},
                          {"dialog-pot-full", 35, 3, 99}};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        data.potSaveData = nlohmann::json::object();
        for (int i = 0; i < look.total; ++i)
            PotManager::winNextBooster();
        auto d = show(look.name, Dialog::create<PotDialog>());
        EXPECT_EQ(d->shownState(), look.state);
        ASSERT_TRUE(d->progressMovie());
        EXPECT_EQ(d->progressMovie()->frame(), look.frame);
        ASSERT_TRUE(d->dialogBackMovie());
        closeAll();
    }
    // The how-to-play overlay over the buyable pot: the panel fades away under a dark layer.
    data.potSaveData = nlohmann::json::object();
    for (int i = 0; i < 25; ++i)
        PotManager::winNextBooster();
    auto d = Dialog::create<PotDialog>();
    menu->addDialog(d);
    (*runtime)->stepFrames(42);
    const auto before = grab();
    d->onInfoTouched();
    // Its three steps are up and the prompt is pulsing.
    (*runtime)->stepFrames(300);
    const auto overlay = grab("dialog-pot-how-to-play");
    ASSERT_TRUE(d->tutorial());
    EXPECT_EQ(d->tutorial()->steps().size(), 3u);
    EXPECT_DOUBLE_EQ(d->panel()->alpha(), 0);
    const Mean panelBefore = meanOf(before, 0.45, 0.45, 0.55, 0.55);
    const Mean panelAfter = meanOf(overlay, 0.45, 0.45, 0.55, 0.55);
    EXPECT_LT(panelAfter.sum(), panelBefore.sum()) << "the panel is gone under the overlay";
}

}  // namespace
