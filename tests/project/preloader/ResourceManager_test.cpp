// The per-screen loads: folders and libraries of the main menu and the level map, the level
// backgrounds, and the disposal of the previous screen's assets.
#include <gtest/gtest.h>

#include <algorithm>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/assets/AssetManager.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "project/app/Application.h"
#include "platform/assets/DecodeWorker.h"
#include "project/preloader/CommonLoad.h"
#include "project/preloader/PreloaderFixture.h"
#include "project/preloader/ResourceManager.h"
#include "project/preloader/ResourceMapper.h"
#include "project/preloader/ScreenNames.h"
#include "zentrope/display/LibraryZentrope.h"
#include "platform/core/ServiceContext.h"

using namespace preloader_test;
using orrinFramework::util::DeviceAdapt;
using project::app::Application;
using project::preloader::ResourceManager;
using project::preloader::ResourceMapper;
using project::preloader::ScreenNames;

namespace {

// Gives each test a full set of files at scale factor 4: an atlas and a library for the menu and
// for the level map, and three small backgrounds. The count in `loaded` is how the tests learn
// that a change of screen has finished.
class ResourceManagerTest : public testing::Test {
protected:
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        dir.install();
        DeviceAdapt::setScaleFactor(4);
        atlas(dir / "assets/4x/menu", "menu");
        atlas(dir / "assets/4x/levelMap", "levelMap");
        write(dir / "assets/mainMenu/library.json", library("lamps"));
        write(dir / "assets/level_map/library.json", library("santa1"));
        for (int i = 1; i <= 3; ++i)
            picture(dir / ("assets/4x/backs/back" + std::to_string(i) + ".jpg"), 4, 4);
        manager = std::make_shared<ResourceManager>();
        manager->loadedEvent->addListener([this] { ++loaded; });
        // What the level screen does: reading the current background records it as last used.
        manager->setBackgroundSource({[this] { return lastUsed; },
                                      [this] {
                                          // The first function only reads lastUsed, while this one
                                          // works out the name from `level` and overwrites
                                          // lastUsed. Once it has been called, the old name is
                                          // lost, so a comparison of the two has to read the old
                                          // one first.
                                          lastUsed = ResourceManager::backgroundForLevel(level);
                                          return lastUsed;
                                      }});
    }
    void TearDown() override {
        // The manager is destroyed while the services it was using still stand; the reset
        // afterwards takes them away.
        manager->destroy();
        platform::core::ServiceContext::resetForTests();
    }
    // Changes to a screen and waits for its assets.
    void change(const char* screen, int levelNum = 1) {
        // Set before loadResource, because the background source reads `level` when the manager
        // asks it for the current background.
        level = levelNum;
        int before = loaded;
        auto s = platform::display::Sprite::create();
        s->setName(screen);
        manager->loadResource(*s);
        // A failed ASSERT leaves only this helper, not the test that called it. The wait compares
        // with the count taken before the call, so it works for a change that finishes at once as
        // well as for one that needs the queue.
        ASSERT_TRUE(drainUntil([&] { return loaded > before; }));
        // One change must raise the event exactly once.
        ASSERT_EQ(loaded, before + 1);
    }
    // Asks the application each time, as a full load puts a new manager there. A test that wants
    // to look at the old one has to keep its own pointer.
    std::shared_ptr<platform::assets::AssetManager> assets() {
        return Application::instance().assets;
    }

    AppDir dir;
    std::shared_ptr<ResourceManager> manager;
    int loaded = 0;
    int level = 1;
    std::string lastUsed;
};

}  // namespace

// Only the two screens with a folder of their own give a path; the level screen and a plain screen
// name give nullopt. The class cannot be instantiated: its constructor throws, and FAIL is reached
// only if it does not.
TEST(ResourceMapper, MapsScreensToFolders) {
    EXPECT_EQ(ResourceMapper::getPathByClassRef(ScreenNames::LEVEL_PACK), "/levelMap");
    EXPECT_EQ(ResourceMapper::getPathByClassRef(ScreenNames::MAIN_MENU), "/menu");
    EXPECT_EQ(ResourceMapper::getPathByClassRef(ScreenNames::LEVEL_SCREEN), std::nullopt);
    EXPECT_EQ(ResourceMapper::getPathByClassRef("levels"), std::nullopt);
    try {
        ResourceMapper mapper;
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Static class");
    }
}

TEST(ResourceManagerBackgrounds, FollowTheLevelNumber) {
    // The number is the remainder of the level by 3, plus 1: level 1 gives back2, level 2 gives
    // back3, level 3 gives back1. For 4297 = 3 * 1432 + 1 the remainder is 1, so back2 again.
    EXPECT_EQ(ResourceManager::backgroundForLevel(1), "back2");
    EXPECT_EQ(ResourceManager::backgroundForLevel(2), "back3");
    EXPECT_EQ(ResourceManager::backgroundForLevel(3), "back1");
    EXPECT_EQ(ResourceManager::backgroundForLevel(4297), "back2");
}

TEST_F(ResourceManagerTest, MainMenuThenLevelMapSwapsTheAssets) {
    change(ScreenNames::MAIN_MENU);
    auto menuAssets = assets();
    ASSERT_TRUE(menuAssets);
    EXPECT_TRUE(menuAssets->getTextureAtlas("menu"));
    ASSERT_TRUE(manager->mainMenuAnimationLib);
    EXPECT_TRUE(manager->mainMenuAnimationLib->containsAnimation("lamps"));
    // Kept across the change so that the disposal of a texture already handed out can be seen, not
    // only that of its manager.
    auto menuRegion = menuAssets->getTexture("a");

    change(ScreenNames::LEVEL_PACK);
    EXPECT_TRUE(menuAssets->isDisposed());
    EXPECT_TRUE(menuRegion->isDisposed());
    EXPECT_NE(assets(), menuAssets);
    EXPECT_TRUE(assets()->getTextureAtlas("levelMap"));
    EXPECT_FALSE(assets()->getTextureAtlas("menu"));
    EXPECT_TRUE(manager->levelMapAnimationLib->containsAnimation("santa1"));
    // The menu's library stays, though its atlas is gone.
    EXPECT_TRUE(manager->mainMenuAnimationLib->containsAnimation("lamps"));
    EXPECT_TRUE(manager->loadErrors().empty());
}

// The start-up's prefetch decodes the first screen's files behind the common ones: the main
// menu's load then takes what was decoded (files changed on disk since are not read again).
TEST_F(ResourceManagerTest, TheStartUpsPrefetchDecodesTheMainMenusFilesForItsLoad) {
    // The second pass adds one picture in a mainMenu folder, which raises the menu's file count
    // from 2 to 3. Both passes run on one manager, so each has to leave the files and the current
    // screen as the next one needs them.
    for (const bool withExtraFolder : {false, true}) {
        SCOPED_TRACE(withExtraFolder ? "with the mainMenu folder" : "without it");
        if (withExtraFolder)
            picture(dir / "assets/4x/mainMenu/glow.png", 6, 6);
        const auto files = project::preloader::CommonLoad::prefetchFiles(4);
        const std::vector<std::string> menuFiles =
            ResourceManager::fullLoadFiles(ScreenNames::MAIN_MENU,
                                           ResourceManager::ScreenKind::MainMenu, 4);
        EXPECT_EQ(menuFiles.size(), withExtraFolder ? 3u : 2u);
        ASSERT_GE(files.size(), menuFiles.size());
        // The menu's files must be the tail of the prefetch list, in the same order, so that the
        // common files are decoded first. The size check above keeps the iterator arithmetic
        // inside the list.
        EXPECT_TRUE(std::equal(menuFiles.begin(), menuFiles.end(), files.end() - menuFiles.size()));

        project::preloader::CommonLoad::prefetchFor(4);
        // The decoding must be over before the files are overwritten; otherwise the worker could
        // read the new ones and the result would depend on timing.
        platform::assets::DecodeWorker::shared().waitIdle();
        // Each replaced file differs in something the test can read back: the atlas is 48 wide and
        // no longer 64, the movie is "deer" and no longer "lamps", and the extra picture is 3 wide
        // and no longer 6.
        picture(dir / "assets/4x/menu/menu.png", 48, 48);
        write(dir / "assets/mainMenu/library.json", library("deer"));
        if (withExtraFolder)
            picture(dir / "assets/4x/mainMenu/glow.png", 3, 3);

        change(ScreenNames::MAIN_MENU);
        EXPECT_TRUE(manager->loadErrors().empty());
        ASSERT_TRUE(assets()->getTextureAtlas("menu"));
        EXPECT_DOUBLE_EQ(assets()->getTextureAtlas("menu")->texture()->width(), 64)
            << "decoded ahead";
        ASSERT_TRUE(manager->mainMenuAnimationLib);
        EXPECT_TRUE(manager->mainMenuAnimationLib->containsAnimation("lamps"));
        EXPECT_FALSE(manager->mainMenuAnimationLib->containsAnimation("deer"));
        if (withExtraFolder) {
            ASSERT_TRUE(assets()->getTexture("glow"));
            EXPECT_DOUBLE_EQ(assets()->getTexture("glow")->width(), 6);
        }
        // Taken once: the next full load of the menu reads the files as they are now.
        change(ScreenNames::LEVEL_PACK);
        change(ScreenNames::MAIN_MENU);
        EXPECT_DOUBLE_EQ(assets()->getTextureAtlas("menu")->texture()->width(), 48);
        EXPECT_TRUE(manager->mainMenuAnimationLib->containsAnimation("deer"));
        // Puts back the 64-wide atlas and the "lamps" movie, which the second pass expects its
        // prefetch to find.
        atlas(dir / "assets/4x/menu", "menu");
        write(dir / "assets/mainMenu/library.json", library("lamps"));
        change(ScreenNames::LEVEL_PACK);  // the next menu is a full load again
    }
}

// Levels 3 and 6 both leave remainder 0 and so share back1. The second change calls loadResource
// directly, without draining the queue, to show that the event is raised inside the call.
TEST_F(ResourceManagerTest, LevelsOfOneBackgroundLoadNothing) {
    change(ScreenNames::LEVEL_SCREEN, 3);
    auto first = assets();
    EXPECT_TRUE(first->getTexture("back1"));
    int before = loaded;
    level = 6;
    auto s = platform::display::Sprite::create();
    s->setName(ScreenNames::LEVEL_SCREEN);
    manager->loadResource(*s);
    EXPECT_EQ(loaded, before + 1);  // at once, nothing to load
    EXPECT_EQ(assets(), first);
    EXPECT_FALSE(manager->currentScreen());
}

// Level 3 uses back1 and level 4 uses back2. The asset manager stays the same object; only the old
// background is removed from it and disposed.
TEST_F(ResourceManagerTest, ANewBackgroundReplacesOnlyTheBackground) {
    change(ScreenNames::LEVEL_SCREEN, 3);
    auto first = assets();
    auto back1 = first->getTexture("back1");
    change(ScreenNames::LEVEL_SCREEN, 4);
    EXPECT_EQ(assets(), first);
    EXPECT_FALSE(first->getTexture("back1"));
    EXPECT_TRUE(back1->isDisposed());
    EXPECT_TRUE(first->getTexture("back2"));
}

// Levels 3, 6 and 9 all use back1. The change to 6 loads nothing and leaves no current screen, so
// the change to 9 is not taken as a repeat: it builds a new manager and loads back1 again.
TEST_F(ResourceManagerTest, TheChangeAfterAnEmptyOneIsAFullLoad) {
    change(ScreenNames::LEVEL_SCREEN, 3);
    change(ScreenNames::LEVEL_SCREEN, 6);
    auto second = assets();
    change(ScreenNames::LEVEL_SCREEN, 9);
    EXPECT_TRUE(second->isDisposed());
    EXPECT_NE(assets(), second);
    EXPECT_TRUE(assets()->getTexture("back1"));
}

// Going from the menu's folder to no folder is still a change, so the menu's assets are disposed
// and the new manager does not have its atlas.
TEST_F(ResourceManagerTest, DeveloperScreensLoadNothingOfTheirOwn) {
    change(ScreenNames::MAIN_MENU);
    auto menu = assets();
    change(ScreenNames::LEVELS);
    EXPECT_TRUE(menu->isDisposed());
    EXPECT_FALSE(assets()->getTextureAtlas("menu"));
    change(ScreenNames::LEVEL_EDITOR);  // same (no) folder: nothing to do
    EXPECT_FALSE(manager->currentScreen());
}

TEST_F(ResourceManagerTest, AMissingFileIsReportedAndTheScreenStillOpens) {
    // Removed after SetUp wrote it and before the first change, so the load meets a missing
    // library beside a good atlas.
    std::filesystem::remove(dir / "assets/level_map/library.json");
    change(ScreenNames::LEVEL_PACK);
    EXPECT_TRUE(assets()->getTextureAtlas("levelMap"));
    ASSERT_GE(manager->loadErrors().size(), 1u);
    ASSERT_TRUE(manager->levelMapAnimationLib);
    EXPECT_FALSE(manager->levelMapAnimationLib->containsAnimation("santa1"));
    // The library's report is the last one; earlier entries are allowed, which is why only a
    // minimum count is asserted. The text is compared whole, so its wording has to stay as it is.
    EXPECT_EQ(manager->loadErrors().back(),
              "assets/level_map/library.json: library.json no have library");
}
