/*
 * Prepares the save store for a test play and clears it afterwards. Both starting methods fill
 * editingLevelData and levelNum before the level screen is created, so that the screen can find
 * them. With openScreen false only the store is prepared.
 */
#include "project/editor/TestPlay.h"

#include "project/app/Application.h"
#include "project/config/GamePlayConfig.h"
#include "project/data/AppData.h"
#include "project/data/EditingLevelData.h"
#include "project/managers/LevelsDecodingManager.h"
#include "project/screen/LevelScreen.h"

namespace project::editor {

namespace {
void openLevelScreen() {
    app::Application::instance().changeScreen(screen::LevelScreen::create());
}
}  // namespace

void TestPlay::fromEditor(std::shared_ptr<data::EditingLevelData> level, bool openScreen) {
    const auto& data = app::Application::instance().data;
    if (!data || !level)
        return;
    // `level` is empty after the move, so the number is read back through the store.
    data->editingLevelData = std::move(level);
    data->levelNum = data->editingLevelData->num;
    data->editorLevelNum = data->editingLevelData->num;
    data->isLevelLaunchedFromEditor = true;
    if (openScreen)
        openLevelScreen();
}

// Unlike fromEditor(), this leaves editorLevelNum and isLevelLaunchedFromEditor as they were.
void TestPlay::fromServerLevel(std::int32_t serverId, std::int32_t num, bool openScreen) {
    const auto& data = app::Application::instance().data;
    if (!data)
        return;
    // Set before the lookup below, which takes no argument and goes by the store's state.
    data->levelServerID = serverId;
    data->levelNum = num;
    auto level = std::make_shared<data::EditingLevelData>();
    level->author = data->personId;
    level->num = num;
    // Without a record the level keeps only its author and number.
    if (const auto record = data->getCurrentLevelDataByServerID()) {
        level->colorCount = record->colorCount;
        // A server list gives seconds; the level files give ticks of 1/60 s.
        const auto& config = app::Application::instance().gameConfig;
        const bool seconds = config && config->levels && config->levels->holdsServerList();
        // A level file's 5400 ticks become 90 seconds; a server list's 90 stays 90.
        level->treeStarTime = seconds ? record->treeStarTime : record->treeStarTime / 60;
        level->moves = record->moves;
        level->levelScore = record->score;
    }
    data->editingLevelData = std::move(level);
    if (openScreen)
        openLevelScreen();
}

void TestPlay::end() {
    const auto& data = app::Application::instance().data;
    if (!data)
        return;
    data->editingLevelData.reset();
    data->isLevelLaunchedFromEditor = false;
}

}  // namespace project::editor
