// The map's answers to the level-up event: the chest and the key hidden when the player has
// reached them, with touches blocked and the start-up dialogs held until the hide animation ends;
// the level-up button on the column's bottom left in the states that show it; the event's map
// element made on the map's overlay and let go with the map.
#include <gtest/gtest.h>

#include <memory>

#include "orrinFramework/interfaces/IDestroyable.h"
#include "platform/display/Sprite.h"
#include "project/app/GameBlocker.h"
#include "project/screen/levelPack/IconsPanel.h"
#include "project/screen/levelPack/LevelPackFixture.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/levelUp/LevelUpManager.h"

namespace {

using project::specialEvents::levelUp::LevelUpManager;

struct ElementDouble : orrinFramework::interfaces::IDestroyable {
    void destroy() override { ++destroyed; }
    std::shared_ptr<platform::display::DisplayObjectContainer> overlay;
    int destroyed = 0;
};

class LevelPackLevelUpTest : public levelpack_test::LevelPackFixture {
protected:
    void SetUp() override {
        LevelPackFixture::SetUp();
        app().eventsManager = std::make_shared<project::specialEvents::SpecialEventsManager>();
        manager = std::make_shared<LevelUpManager>();
        manager->eventReady = true;
        manager->hasData = true;
        manager->levelReached = true;
        manager->mapElementFactory = [this](const auto& overlay) {
            element = std::make_shared<ElementDouble>();
            element->overlay = overlay;
            ++elements;
            return element;
        };
        manager->mapButtonFactory = [] {
            return std::static_pointer_cast<platform::display::DisplayObject>(
                platform::display::Sprite::create());
        };
        app().eventsManager->levelUp = manager;
        app().gameBlocker =
            std::make_shared<project::app::GameBlocker>(platform::display::Sprite::create());
    }
    void TearDown() override {
        LevelPackFixture::TearDown();
        if (app().gameBlocker)
            app().gameBlocker->destroy();
    }
    bool blocked() { return app().gameBlocker->isBlocking(); }

    std::shared_ptr<LevelUpManager> manager;
    std::shared_ptr<ElementDouble> element;
    int elements = 0;
};

TEST_F(LevelPackLevelUpTest, ReachingTheChestOrTheKeyHoldsTheQueueUntilItsHideAnimationEnds) {
    struct Case {
        int entered;
        int hiding;
        int hidden;
    };
    for (const auto& c :
         {Case{LevelUpManager::STATE_CHEST_READY_TO_HIDE, LevelUpManager::STATE_CHEST_START_HIDE,
               LevelUpManager::STATE_CHEST_HIDED},
          Case{LevelUpManager::STATE_KEY_FOUND, LevelUpManager::STATE_KEY_START_HIDE,
               LevelUpManager::STATE_KEY_HIDED}}) {
        manager->chestState = c.entered;
        open(30);
        EXPECT_EQ(manager->chestState, c.hiding) << c.entered;
        EXPECT_TRUE(blocked()) << c.entered;
        EXPECT_FALSE(map->dialogsQueue().wasLaunched()) << c.entered;
        // The element reports the end of the animation.
        manager->setChestState(c.hidden);
        EXPECT_FALSE(blocked()) << c.entered;
        EXPECT_TRUE(map->dialogsQueue().wasLaunched()) << c.entered;
        EXPECT_FALSE(map->dialogsQueue().isPaused()) << c.entered;
    }
}

TEST_F(LevelPackLevelUpTest, WithoutAReadyEventTheQueueStartsAtOnce) {
    for (int variant = 0; variant < 3; ++variant) {
        manager->chestState = LevelUpManager::STATE_CHEST_READY_TO_HIDE;
        manager->eventReady = variant != 0;
        manager->hasData = variant != 1;
        if (variant == 2)
            app().eventsManager->levelUp = nullptr;
        open(30);
        EXPECT_TRUE(map->dialogsQueue().wasLaunched()) << variant;
        EXPECT_FALSE(blocked()) << variant;
        EXPECT_EQ(manager->chestState, LevelUpManager::STATE_CHEST_READY_TO_HIDE) << variant;
    }
}

TEST_F(LevelPackLevelUpTest, AChestReachedWhileTheMapShowsPausesTheQueue) {
    manager->chestState = 0;
    open(30);
    ASSERT_TRUE(map->dialogsQueue().wasLaunched());
    manager->setChestState(LevelUpManager::STATE_CHEST_READY_TO_HIDE);
    EXPECT_TRUE(map->dialogsQueue().isPaused());
}

TEST_F(LevelPackLevelUpTest, TheButtonGrowsInWhenTheKeyShowsOrWasLost) {
    for (int state : {LevelUpManager::STATE_KEY_START_SHOW, LevelUpManager::STATE_KEY_LOST_INFO}) {
        manager->chestState = 0;
        manager->levelMapIconAvailable = false;
        open(30);
        ASSERT_TRUE(map->iconsPanel());
        EXPECT_FALSE(map->iconsPanel()->levelUpButton());
        manager->levelMapIconAvailable = true;
        manager->setChestState(state);
        ASSERT_TRUE(map->iconsPanel()->levelUpButton()) << state;
        EXPECT_DOUBLE_EQ(map->iconsPanel()->levelUpButton()->scaleX(), 0) << state;
    }
    // A state that shows nothing leaves the column alone.
    manager->chestState = 0;
    manager->levelMapIconAvailable = false;
    open(30);
    manager->levelMapIconAvailable = true;
    manager->setChestState(7);
    EXPECT_FALSE(map->iconsPanel()->levelUpButton());
}

TEST_F(LevelPackLevelUpTest, AButtonNoLongerOfferedLeavesTheColumn) {
    manager->chestState = 0;
    manager->levelMapIconAvailable = true;
    open(30);
    ASSERT_TRUE(map->iconsPanel()->levelUpButton());
    manager->levelMapIconAvailable = false;
    EXPECT_FALSE(map->tryToChangeLevelUpState());
    EXPECT_FALSE(map->iconsPanel()->levelUpButton());
}

TEST_F(LevelPackLevelUpTest, TheElementLiesOnTheOverlayAndGoesWithTheMap) {
    manager->chestState = 0;
    open(30);
    ASSERT_EQ(elements, 1);
    auto first = element;
    EXPECT_TRUE(first->overlay);
    EXPECT_EQ(first->overlay->parent(), map->scrollSprite()->parent());
    // A rebuild makes a new one; the foreground return makes one only when it is missing.
    map->updateLevelButtons();
    EXPECT_EQ(first->destroyed, 1);
    EXPECT_EQ(elements, 2);
    app().onActivatedEvent->dispatch();
    EXPECT_EQ(elements, 2);
    auto second = element;
    map->destroy();
    EXPECT_EQ(second->destroyed, 1);
    // The map no longer answers the event.
    manager->setChestState(LevelUpManager::STATE_CHEST_HIDED);
    EXPECT_FALSE(blocked());
}

}  // namespace
