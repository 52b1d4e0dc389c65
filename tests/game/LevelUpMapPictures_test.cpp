// Pictures of the level-up event on the level map, drawn with GL by the real map and its views
// on the generated art: the chest two levels ahead of the player, and the key five levels ahead
// with its countdown and the pop-up of the icon column's button. Each is checked by properties
// that survive rasteriser differences: where an icon stands the map looks different from the
// same map without the event. GF_UPDATE_SCREENS=<folder> writes the pictures there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "Main.h"
#include "platform/core/Clock.h"
#include "platform/display/TextField.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/IconsPanel.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/general/TimerElement.h"
#include "project/specialEvents/levelUp/LevelUpChestElement.h"
#include "project/specialEvents/levelUp/LevelUpKeyElement.h"
#include "project/specialEvents/levelUp/LevelUpManager.h"
#include "project/specialEvents/levelUp/LevelUpMapButton.h"
#include "project/specialEvents/levelUp/LevelUpMapElement.h"
#include "project/specialEvents/levelUp/LevelUpPopUp.h"
#include "project/specialEvents/pot/PotManager.h"
#include "support/game/LevelUpWorld.h"
#include "support/game/PictureFixture.h"
#include "zentrope/display/Movie.h"

namespace {

using project::app::Application;
using project::screen::levelPack::LevelPack;
using project::specialEvents::levelUp::LevelUpData;
using project::specialEvents::levelUp::LevelUpManager;
using support::game::LevelUpWorld;
using support::game::meanOf;
using D = LevelUpData;

constexpr int PLAYER_LEVEL = 30;

class LevelUpMapPictures : public support::game::PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(loadLevelMapArt());
        auto& app = Application::instance();
        app.data = std::make_shared<project::data::AppData>();
        app.data->stars.assign(4297, 0);
        for (int i = 0; i < PLAYER_LEVEL; ++i)
            app.data->stars[static_cast<std::size_t>(i)] = 1 + i % 3;
        project::specialEvents::pot::PotManager::setSeenEmptyPot(true);  // no pot window
        app.eventsManager = std::make_shared<project::specialEvents::SpecialEventsManager>();
    }
    void TearDown() override {
        if (map && !map->isDisposed)
            map->destroy();
        LevelUpManager::ParseConfig = nullptr;
        PictureFixture::TearDown();
    }

    // The map at PLAYER_LEVEL with the event saved in that state (the welcome shown, the chest
    // two levels ahead, the key five ahead) and the key sought for keyLeftMs more.
    void showMap(int state, std::int64_t keyLeftMs = 0) {
        if (map && !map->isDisposed)
            map->destroy();
        const auto now = platform::core::Clock::device().nowMs();
        manager = LevelUpWorld::make(PLAYER_LEVEL, LevelUpWorld::record(state, [&](D& d) {
                                         d.welcomeShowed = true;
                                         d.levelStartNum = PLAYER_LEVEL;
                                         d.keyLevel = PLAYER_LEVEL;
                                         if (keyLeftMs > 0) {
                                             d.keyShowTime = now - (2 * 3'600'000 - keyLeftMs);
                                             d.keyStartRestoreTime = d.keyShowTime + 2 * 3'600'000;
                                         }
                                     }));
        auto& app = Application::instance();
        map = LevelPack::create();
        app.screenManager->changeScreen(map, false);
        app.screenManager->onResourceLoaded();
    }
    // The share of pixels around a stage point (r stage units each side) that differ clearly
    // between two pictures.
    static double changedAround(const platform::assets::DecodedPicture& a,
                                const platform::assets::DecodedPicture& b,
                                platform::display::Point at, double r) {
        const auto px = [&](double x, int size, double stage) {
            return std::clamp(static_cast<int>(x / stage * size), 0, size - 1);
        };
        const int x0 = px(at.x - r, a.width, Main::stageWidth);
        const int x1 = px(at.x + r, a.width, Main::stageWidth);
        const int y0 = px(at.y - r, a.height, Main::stageHeight);
        const int y1 = px(at.y + r, a.height, Main::stageHeight);
        int changed = 0, all = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x, ++all) {
                const auto i = (static_cast<std::size_t>(y) * a.width + x) * 4;
                int d = 0;
                for (int k = 0; k < 3; ++k)
                    d += std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k]));
                changed += d > 60 ? 1 : 0;
            }
        return all ? static_cast<double>(changed) / all : 0;
    }

    std::shared_ptr<LevelPack> map;
    std::shared_ptr<LevelUpManager> manager;
};

TEST_F(LevelUpMapPictures, TheChestAheadAndTheKeyWithItsCountdownAndPopUp) {
    // The map without the event, to compare with.
    showMap(D::STATE_NORMAL);
    (*runtime)->stepFrames(40);
    const auto bare = grab();

    // The chest grows in two levels ahead of the player.
    showMap(D::STATE_ACTIVE);
    (*runtime)->stepFrames(60);
    ASSERT_TRUE(map->levelUpElement() && map->levelUpElement()->chest());
    EXPECT_EQ(manager->chestState(), D::STATE_CHEST_ON_STAGE);
    const auto chestPicture = shoot("level-up-chest");
    const auto chest = map->levelUpElement()->chest()->content;
    const auto chestAt = chest->localToGlobal({0, 0});
    ASSERT_GT(chestAt.y, 0);
    ASSERT_LT(chestAt.y, Main::stageHeight);
    EXPECT_GT(changedAround(chestPicture, bare, chestAt, 40), 0.3) << "the chest is drawn";

    // The key five levels ahead with 1 h 25 min left, and the button's pop-up.
    showMap(D::STATE_KEY_ON_STAGE, (85 * 60 + 30) * 1000);
    (*runtime)->stepFrames(20);
    ASSERT_TRUE(map->levelUpElement() && map->levelUpElement()->key());
    const auto key = map->levelUpElement()->key();
    ASSERT_TRUE(key->timer());
    EXPECT_EQ(key->timer()->textField()->text().substr(0, 5), "01:25");
    ASSERT_TRUE(map->iconsPanel() && map->iconsPanel()->levelUpView());
    const auto button = map->iconsPanel()->levelUpView();
    button->onTouched();
    (*runtime)->stepFrames(30);
    ASSERT_TRUE(button->popUp());
    EXPECT_FALSE(button->popUp()->isDisposed);
    const auto keyPicture = shoot("level-up-key");
    ASSERT_TRUE(key->keyMovie());
    const auto keyBounds = key->keyMovie()->getBounds(root.get());
    const platform::display::Point keyAt{keyBounds.x + keyBounds.width / 2,
                                         keyBounds.y + keyBounds.height / 2};
    ASSERT_GT(keyAt.y, 0);
    ASSERT_LT(keyAt.y, Main::stageHeight);
    EXPECT_GT(changedAround(keyPicture, bare, keyAt, keyBounds.width / 4), 0.3)
        << "the key is drawn";
    const auto timerAt = key->timer()->content->localToGlobal({0, 0});
    EXPECT_GT(changedAround(keyPicture, bare, timerAt, 15), 0.2) << "the countdown is drawn";
    const auto popUpBounds = button->popUp()->content->getBounds(root.get());
    const platform::display::Point popUpAt{popUpBounds.x + popUpBounds.width / 2,
                                           popUpBounds.y + popUpBounds.height / 2};
    EXPECT_LT(popUpAt.y, button->content->localToGlobal({0, 0}).y) << "above the button";
    EXPECT_GT(changedAround(keyPicture, bare, popUpAt, 30), 0.5) << "the pop-up is drawn";
}

}  // namespace
