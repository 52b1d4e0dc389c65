// The map's answers to the level-up event: the chest and the key hidden when the player has
// reached them, with touches blocked and the start-up dialogs held until the hide animation ends;
// the level-up button on the column's bottom left in the states that show it; the event's map
// layer made on the map's overlay and let go with the map.
#include <gtest/gtest.h>

#include <memory>

#include "platform/display/Sprite.h"
#include "project/app/GameBlocker.h"
#include "project/screen/levelPack/IconsPanel.h"
#include "project/screen/levelPack/LevelPackFixture.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/levelUp/LevelUpEventController.h"
#include "project/specialEvents/levelUp/LevelUpManager.h"
#include "project/specialEvents/levelUp/LevelUpMapElement.h"
#include "project/specialEvents/levelUp/LevelUpResources.h"
#include "platform/assets/AssetPaths.h"
#include "support/assets/AssetFixtures.h"
#include "support/game/LevelUpWorld.h"

namespace {

using project::specialEvents::levelUp::LevelUpData;
using project::specialEvents::levelUp::LevelUpManager;
using support::game::LevelUpWorld;
using D = LevelUpData;

class LevelPackLevelUpTest : public levelpack_test::LevelPackFixture {
protected:
    void SetUp() override {
        LevelPackFixture::SetUp();
        app().eventsManager = std::make_shared<project::specialEvents::SpecialEventsManager>();
        app().gameBlocker =
            std::make_shared<project::app::GameBlocker>(platform::display::Sprite::create());
    }
    void TearDown() override {
        LevelPackFixture::TearDown();
        if (app().gameBlocker)
            app().gameBlocker->destroy();
        LevelUpManager::ParseConfig = nullptr;
    }
    // The event's dialogs' art in memory, so a dialog the queue opens builds at once.
    static void artInMemory() {
        using project::specialEvents::levelUp::LevelUpResources;
        platform::assets::AssetPaths::setApplicationDirectory(GF_BINARY_DIR);
        if (!LevelUpResources::isLoading())
            LevelUpResources::load([] {});
        ASSERT_TRUE(support::assets::pumpUntil([] { return LevelUpResources::isLoaded(); }));
    }
    // The real event in that state (the player at level 30), with doubles for its views.
    void event(int state, bool enabled = true) {
        manager = LevelUpWorld::make(30, LevelUpWorld::record(state, [](D& d) { d.welcomeShowed = true; }),
                                     LevelUpWorld::settings({.enabled = enabled}));
    }
    bool blocked() { return app().gameBlocker->isBlocking(); }

    std::shared_ptr<LevelUpManager> manager;
};

TEST_F(LevelPackLevelUpTest, ReachingTheChestOrTheKeyHoldsTheQueueUntilItsHideAnimationEnds) {
    struct Case {
        int entered;
        int hiding;
        int hidden;
    };
    for (const auto& c : {Case{D::STATE_CHEST_READY_TO_HIDE, D::STATE_CHEST_START_HIDE,
                               D::STATE_CHEST_HIDED},
                          Case{D::STATE_KEY_FOUND, D::STATE_KEY_START_HIDE, D::STATE_KEY_HIDED}}) {
        event(c.entered);
        open(30);
        EXPECT_EQ(manager->chestState(), c.hiding) << c.entered;
        EXPECT_TRUE(blocked()) << c.entered;
        EXPECT_FALSE(map->dialogsQueue().wasLaunched()) << c.entered;
        artInMemory();
        // The element reports the end of the animation.
        if (c.hidden == D::STATE_CHEST_HIDED)
            manager->controller()->chestHided();
        else
            manager->controller()->keyHided();
        EXPECT_FALSE(blocked()) << c.entered;
        EXPECT_TRUE(map->dialogsQueue().wasLaunched()) << c.entered;
        EXPECT_FALSE(map->dialogsQueue().isPaused()) << c.entered;
    }
}

TEST_F(LevelPackLevelUpTest, WithoutAReadyEventTheQueueStartsAtOnce) {
    for (int variant = 0; variant < 2; ++variant) {
        event(D::STATE_CHEST_READY_TO_HIDE, variant != 0);
        if (variant == 1)
            app().eventsManager->levelUp = nullptr;
        open(30);
        EXPECT_TRUE(map->dialogsQueue().wasLaunched()) << variant;
        EXPECT_FALSE(blocked()) << variant;
        EXPECT_EQ(manager->chestState(), D::STATE_CHEST_READY_TO_HIDE) << variant;
    }
}

TEST_F(LevelPackLevelUpTest, AChestReachedWhileTheMapShowsPausesTheQueue) {
    event(D::STATE_CHEST_ON_STAGE);
    manager->eventData()->levelStartNum = 21;
    manager->saveData();
    open(29);
    ASSERT_TRUE(map->dialogsQueue().wasLaunched());
    app().data->setMaxDoneLevel(30);
    manager->controller()->nextLevelReached();
    EXPECT_EQ(manager->chestState(), D::STATE_CHEST_READY_TO_HIDE);
    EXPECT_TRUE(map->dialogsQueue().isPaused());
}

TEST_F(LevelPackLevelUpTest, TheButtonGrowsInWhenTheKeyShowsOrWasLost) {
    for (int state : {D::STATE_KEY_START_SHOW, D::STATE_KEY_LOST_INFO}) {
        event(D::STATE_NORMAL);
        open(30);
        ASSERT_TRUE(map->iconsPanel());
        EXPECT_FALSE(map->iconsPanel()->levelUpButton()) << "not offered in 0";
        manager->eventData()->changeState(state);
        ASSERT_TRUE(map->iconsPanel()->levelUpButton()) << state;
        EXPECT_DOUBLE_EQ(map->iconsPanel()->levelUpButton()->scaleX(), 0) << state;
    }
    // A state that offers the button but is not one of the two leaves the column alone.
    event(D::STATE_NORMAL);
    open(30);
    manager->eventData()->changeState(D::STATE_KEY_ON_STAGE);
    EXPECT_TRUE(manager->isLevelMapIconAvailable());
    EXPECT_FALSE(map->iconsPanel()->levelUpButton());
}

TEST_F(LevelPackLevelUpTest, AButtonNoLongerOfferedLeavesTheColumn) {
    event(D::STATE_CHEST_HIDED);
    open(30);
    ASSERT_TRUE(map->iconsPanel()->levelUpButton());
    manager->eventData()->chestState = D::STATE_NORMAL;
    EXPECT_FALSE(map->tryToChangeLevelUpState());
    EXPECT_FALSE(map->iconsPanel()->levelUpButton());
}

TEST_F(LevelPackLevelUpTest, TheElementLiesOnTheOverlayAndGoesWithTheMap) {
    event(D::STATE_NORMAL);
    open(30);
    const auto first = map->levelUpElement();
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->scrollUIContainer());
    EXPECT_EQ(first->scrollUIContainer()->parent(), map->scrollSprite()->parent());
    EXPECT_EQ(first->content->parent(), first->scrollUIContainer().get());
    // A rebuild makes a new one; the foreground return makes one only when it is missing.
    map->updateLevelButtons();
    EXPECT_TRUE(first->isDisposed);
    const auto second = map->levelUpElement();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    app().onActivatedEvent->dispatch();
    EXPECT_EQ(map->levelUpElement(), second);
    map->destroy();
    EXPECT_TRUE(second->isDisposed);
    EXPECT_FALSE(map->levelUpElement());
    // The map no longer answers the event.
    manager->eventData()->changeState(D::STATE_CHEST_HIDED);
    EXPECT_FALSE(blocked());
}

TEST_F(LevelPackLevelUpTest, NoElementWhileTheEventIsNotReady) {
    event(D::STATE_CHEST_ON_STAGE, false);
    open(30);
    EXPECT_FALSE(map->levelUpElement());
}

}  // namespace
