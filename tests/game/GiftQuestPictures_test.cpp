// Pictures of the gift quest drawn with GL by the real views on the generated art: its main
// window over the main menu (with the keys counter over it), a bronze chest's boosters in
// flight, and its icon on the level map with the availability sign and the competition's
// badge. Each is checked by properties that survive rasteriser differences.
// GF_UPDATE_SCREENS=<folder> writes the pictures there (the README's docs/screens).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "Main.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/Clock.h"
#include "platform/core/DateText.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/dialog/bonusAnimator/BonusAnimator.h"
#include "project/dialog/bonusAnimator/FlyingBonus2.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/IconsPanel.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/config/CompetitionSettings.h"
#include "project/specialEvents/pot/PotManager.h"
#include "project/specialEvents/xmasGift/ChestIcon.h"
#include "project/specialEvents/xmasGift/KeysCounter.h"
#include "project/specialEvents/xmasGift/SantaEventDialog.h"
#include "project/specialEvents/xmasGift/SantaEventLevelsMapIcon.h"
#include "project/specialEvents/xmasGift/SantaQuestEventManager.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"
#include "support/game/CompetitionWorld.h"
#include "support/game/PictureFixture.h"

namespace {

using project::app::Application;
using project::dialog::Dialog;
using project::specialEvents::xmasGift::SantaEventDialog;
using project::specialEvents::xmasGift::SantaQuestEventManager;
using support::game::Mean;
using support::game::meanOf;

// Compares two renders of the same screen, one without the gift quest and one with it, by
// averaging the colour of a rectangle where the new art must appear. The two free functions put a
// running quest and a running competition into the application's global state, and both fixtures
// rely on them. The dialog fixture sets that state before the menu is built, while the map test
// photographs a map first, adds the events and builds a second map. As this state is static or
// application-wide, each teardown resets the quest configuration and the competition's preset
// time.
constexpr std::int64_t HOUR = 3'600'000;

// The gift quest's window opened an hour ago; its manager in the application's registry.
void giftQuest() {
    // The start lies one hour before the device clock's present, so the quest has already begun
    // when the manager reads its configuration. The required level, 12, is below the 20 done
    // levels that both fixtures set up.
    auto& app = Application::instance();
    // A registry that is already there is kept: the map fixture makes its own before calling this.
    if (!app.eventsManager)
        app.eventsManager = std::make_shared<project::specialEvents::SpecialEventsManager>();
    const auto now = platform::core::Clock::device().nowMs();
    Main::SantaEventConfig = {{"name", "quest"},
                              {"startTime", platform::core::DateText::localIso(now - HOUR)},
                              {"duration", 12},
                              {"delay", 12},
                              {"availableFromLevel", 12},
                              {"levelsId", {101}},
                              {"freeGift", nlohmann::json::array()},
                              {"levels_delay", 0.5},
                              {"level_repeats", 2},
                              {"chests_delay", 24}};
    auto manager = std::make_shared<SantaQuestEventManager>();
    // Both places hold the same manager object, so code that reaches the quest by either route
    // sees one state.
    app.eventsManager->XmasEvent = manager;
    app.santaEventManager = manager;
    // Must follow the assignment of Main::SantaEventConfig, since the manager takes its event data
    // from there.
    manager->refreshEventDataFromConfig();
    if (app.data && app.data->santaQuestEventData)
        app.data->santaQuestEventData->isTipsShowed = true;
}

void competition() {
    support::game::CompetitionWorld::make({.startLevel = 0,
                                           .elementType = 3,
                                           .endsInMs = 2 * HOUR,
                                           .joined = true,
                                           .welcomeShown = true});
}

class GiftQuestDialogPictures : public support::game::MenuDialogPictureFixture {
protected:
    GiftQuestDialogPictures() { menuMaxDoneLevel = 20; }
    void beforeMenu() override {
        // Set before the two events are prepared and the menu is built.
        platform::assets::AssetPaths::setApplicationDirectory(GF_BINARY_DIR);
        giftQuest();
        competition();
        // Four keys, so that the counter has a known start: it reads 4 when the window opens and 3
        // once a chest is tapped. The saved quest data must exist by now, as it is dereferenced
        // unchecked.
        Application::instance().data->santaQuestEventData->goldKeysCount = 4;
    }
    void TearDown() override {
        // The dialogs go first, while the quest's configuration and the application state they
        // were built on still stand.
        closeAll();
        Main::SantaEventConfig = nullptr;
        MenuDialogPictureFixture::TearDown();
        project::specialEvents::competition::config::CompetitionSettings::PresetTime = -1;
    }
};

TEST_F(GiftQuestDialogPictures, TheMainDialogAndAChestsBoostersInFlight) {
    auto dialog = show("giftquest-main", Dialog::create<SantaEventDialog>(), 1.0);
    ASSERT_TRUE(dialog->keysCounter());
    EXPECT_EQ(dialog->keysCounter()->countText(), "4");
    // Fatal, because the first chest is indexed below.
    ASSERT_EQ(dialog->chestIcons().size(), 3u);
    EXPECT_TRUE(dialog->badge()) << "the level is playable while a competition runs";
    const auto open = grab();
    // The countdown plate stands on the panel's upper edge: the top middle is drawn.
    const Mean plate = meanOf(open, 0.42, 0.02, 0.58, 0.12);
    // The same fractions of the picture are averaged in both shots, so the check holds at any
    // stage size and needs no reference picture.
    const Mean barePlate = meanOf(bare, 0.42, 0.02, 0.58, 0.12);
    EXPECT_NE(plate.sum(), barePlate.sum());

    dialog->chestIcons()[0]->onTap();
    // Steps one frame at a time until the first booster is really in the air, instead of assuming
    // a fixed delay. The animator may still be null or have no units, hence the order of the
    // conditions. The 600 frame limit keeps a flight that never starts from hanging the test.
    for (int i = 0; i < 600; ++i) {
        (*runtime)->stepFrames(1);
        const auto& a = dialog->bonusAnimator();
        if (a && !a->flyingUnits().empty() && a->flyingUnits().front()->isFlying())
            break;
    }
    (*runtime)->stepFrames(10);
    const auto& animator = dialog->bonusAnimator();
    ASSERT_TRUE(animator);
    ASSERT_FALSE(animator->flyingUnits().empty()) << "mid-flight";
    EXPECT_EQ(dialog->keysCounter()->countText(), "3");
    const auto flight = shoot("giftquest-chest-flight");
    // The booster column at the left edge is in.
    const Mean column = meanOf(flight, 0, 0.1, 0.08, 0.9);
    const Mean bareColumn = meanOf(bare, 0, 0.1, 0.08, 0.9);
    EXPECT_NE(column.sum(), bareColumn.sum());
}

class GiftQuestMapPictures : public support::game::PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop by
        // itself.
        if (IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(loadLevelMapArt());
        auto& app = Application::instance();
        app.data = std::make_shared<project::data::AppData>();
        // The first 20 levels get 1, 2, 3, 1, 2, 3 and so on, ending with 2 at index 19; the rest
        // stay at 0, which agrees with a highest done level of 20.
        app.data->stars.assign(4297, 0);
        for (int i = 0; i < 20; ++i)
            app.data->stars[static_cast<std::size_t>(i)] = 1 + i % 3;
        app.data->setMaxDoneLevel(20);
        project::specialEvents::pot::PotManager::setSeenEmptyPot(true);
        app.eventsManager = std::make_shared<project::specialEvents::SpecialEventsManager>();
        platform::assets::AssetPaths::setApplicationDirectory(GF_BINARY_DIR);
    }
    void TearDown() override {
        // The map is null if SetUp stopped early, and a disposed one must not be destroyed twice.
        if (map && !map->isDisposed)
            map->destroy();
        Main::SantaEventConfig = nullptr;
        PictureFixture::TearDown();
        project::specialEvents::competition::config::CompetitionSettings::PresetTime = -1;
    }
    void showMap() {
        // Called twice in one test, so the earlier map is destroyed before its pointer is
        // overwritten.
        if (map && !map->isDisposed)
            map->destroy();
        auto& app = Application::instance();
        map = project::screen::levelPack::LevelPack::create();
        app.screenManager->changeScreen(map, false);
        // Reports the resources as loaded by hand, then 60 frames pass before a picture is taken.
        app.screenManager->onResourceLoaded();
        (*runtime)->stepFrames(60);
    }
    std::shared_ptr<project::screen::levelPack::LevelPack> map;
};

TEST_F(GiftQuestMapPictures, TheIconWithItsSignAndBadge) {
    showMap();
    // Taken before the quest and the competition exist, so the later difference at the left edge
    // comes from what they add.
    const auto bare = grab();
    giftQuest();
    competition();
    // The map is built afresh because the events were registered after the first one was made.
    showMap();
    ASSERT_TRUE(map->iconsPanel());
    const auto& icon = map->iconsPanel()->santaQuestIcon();
    ASSERT_TRUE(icon);
    EXPECT_TRUE(icon->signShown());
    EXPECT_TRUE(icon->badgeShown());
    const auto picture = shoot("giftquest-map-icon");
    // The icon's column at the left, under the Facebook icon, is drawn anew.
    const Mean left = meanOf(picture, 0, 0.2, 0.15, 0.45);
    const Mean bareLeft = meanOf(bare, 0, 0.2, 0.15, 0.45);
    EXPECT_NE(left.sum(), bareLeft.sum());
}

}  // namespace
