// Pictures of the level-up event's four dialogs over the main menu, drawn with GL by the real
// dialogs on the generated level-up art: the welcome, the find-key dialog with its countdown,
// the key-gone notice and the chest-open dialog in mid-flight of its gift. Each is checked by
// properties that survive rasteriser differences (the backdrop dims the menu, the panel is
// drawn; in mid-flight boosters are on their way into the column at the left edge).
// GF_UPDATE_SCREENS=<folder> writes the pictures there (the README's docs/screens).
#include <gtest/gtest.h>

#include "Main.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/Clock.h"
#include "platform/display/TextField.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/dialog/bonusAnimator/BonusAnimator.h"
#include "project/dialog/bonusAnimator/FlyingBonus2.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/general/TimerElement.h"
#include "project/specialEvents/levelUp/LevelUpChestOpenDialog.h"
#include "project/specialEvents/levelUp/LevelUpData.h"
#include "project/specialEvents/levelUp/LevelUpFindKeyDialog.h"
#include "project/specialEvents/levelUp/LevelUpKeyGoneDialog.h"
#include "project/specialEvents/levelUp/LevelUpManager.h"
#include "project/specialEvents/levelUp/LevelUpResources.h"
#include "project/specialEvents/levelUp/LevelUpWelcomeDialog.h"
#include "support/assets/AssetFixtures.h"
#include "support/game/LevelUpWorld.h"
#include "support/game/PictureFixture.h"

namespace {

using namespace project::specialEvents::levelUp;
using project::app::Application;
using project::dialog::Dialog;
using support::game::LevelUpWorld;
using support::game::Mean;
using support::game::meanOf;
using D = LevelUpData;

class LevelUpDialogPictures : public support::game::MenuDialogPictureFixture {
protected:
    LevelUpDialogPictures() { menuMaxDoneLevel = 30; }
    void TearDown() override {
        closeAll();
        LevelUpResources::dispose();
        LevelUpManager::ParseConfig = nullptr;
        MenuDialogPictureFixture::TearDown();
    }
    void event(int state, std::int64_t keyLeftMs = 0) {
        auto remote = LevelUpWorld::settings();
        remote["giftConfig"] = {{"bomb1", 2}, {"bomb3", 1}, {"hammer", 2}, {"time", 2}};
        remote.erase("giftConfig2");
        remote.erase("giftConfig3");
        const auto now = platform::core::Clock::device().nowMs();
        LevelUpWorld::make(
            30,
            LevelUpWorld::record(state,
                                 [&](D& d) {
                                     d.keyLevel = 30;
                                     d.keyShowTime = now - (2 * 3'600'000 - keyLeftMs);
                                     d.keyStartRestoreTime = d.keyShowTime + 2 * 3'600'000;
                                 }),
            remote);
    }
    void loadArt() {
        platform::assets::AssetPaths::setApplicationDirectory(GF_BINARY_DIR);
        bool ready = false;
        LevelUpResources::load([&ready] { ready = true; });
        ASSERT_TRUE(support::assets::pumpUntil([&] { return ready; })) << "no level-up art";
    }
};

TEST_F(LevelUpDialogPictures, TheFourDialogs) {
    event(D::STATE_NORMAL);
    loadArt();
    auto welcome = show("levelup-welcome", Dialog::create<LevelUpWelcomeDialog>());
    EXPECT_TRUE(welcome->isResponsive());
    closeAll();

    event(D::STATE_CHEST_HIDED, 95 * 60'000 + 30'000);
    loadArt();
    auto findKey = show("levelup-find-key", Dialog::create<LevelUpFindKeyDialog>());
    ASSERT_TRUE(findKey->timer());
    EXPECT_EQ(findKey->timer()->textField()->text().substr(0, 3), "01:");
    closeAll();

    event(D::STATE_KEY_LOST_INFO);
    loadArt();
    auto keyGone = show("levelup-key-gone", Dialog::create<LevelUpKeyGoneDialog>());
    ASSERT_TRUE(keyGone->dialogBackMovie()) << "its panel back comes from the level-up library";
    closeAll();

    event(D::STATE_KEY_HIDED);
    loadArt();
    auto chest = Dialog::create<LevelUpChestOpenDialog>();
    menu->addDialog(chest);
    (*runtime)->stepFrames(42);
    chest->open();
    // On until the first booster has left its bubble.
    for (int i = 0; i < 600; ++i) {
        (*runtime)->stepFrames(1);
        const auto& a = chest->bonusAnimator();
        if (a && !a->flyingUnits().empty() && a->flyingUnits().front()->isFlying())
            break;
    }
    (*runtime)->stepFrames(12);
    const auto& animator = chest->bonusAnimator();
    ASSERT_TRUE(animator);
    ASSERT_FALSE(animator->flyingUnits().empty()) << "mid-flight";
    ASSERT_EQ(animator->icons().size(), 5u);
    const auto flight = grab("levelup-chest-open-flight");
    // The booster column at the left edge is in; the open chest is drawn in the middle.
    const Mean column = meanOf(flight, 0, 0.1, 0.08, 0.9);
    const Mean bareColumn = meanOf(bare, 0, 0.1, 0.08, 0.9);
    EXPECT_NE(column.sum(), bareColumn.sum());
    const Mean middle = meanOf(flight, 0.45, 0.3, 0.55, 0.5);
    EXPECT_GT(middle.sum(), 60);
}

}  // namespace
