/*
 * Ties the editor model's life to the screen's: add() creates the instance and then fills it,
 * step() drives its engine, and destroy() removes it after turning the cheats back on. A screen
 * made by open() always gets isExistEditLevel false.
 */
#include "project/editor/EditorScreen.h"

#include "project/app/Application.h"
#include "project/cheats/Cheats.h"
#include "project/data/AppData.h"
#include "project/editor/EditorLocation.h"
#include "project/location/Engine.h"
#include "project/preloader/ScreenNames.h"

namespace project::editor {

EditorScreen::EditorScreen(bool isExistEditLevel)
    : Screen(preloader::ScreenNames::LEVEL_EDITOR), _isExistEditLevel(isExistEditLevel) {}

void EditorScreen::open(bool newLevel) {
    auto& app = app::Application::instance();
    // Both are cleared before the screen changes, so the new editor does not find the previous
    // level; with newLevel false they are left alone.
    if (newLevel && app.data) {
        app.data->editingLevelData.reset();
        app.data->levelServerID = -1;
    }
    app.changeScreen(create(false));
}

void EditorScreen::add() {
    Screen::add();
    if (const auto& cheats = app().cheats)
        cheats->setEnabled(false);
    createBackGround();
    EditorLocation::createInstance();
    if (auto* location = EditorLocation::instance())
        location->create(_isExistEditLevel);
}

void EditorScreen::step() {
    if (isDisposed)
        return;
    if (auto* location = EditorLocation::instance(); location && location->engine)
        location->engine->step();
    Screen::step();
}

void EditorScreen::destroy() {
    if (isDisposed)
        return;
    if (const auto& cheats = app().cheats)
        cheats->setEnabled(true);
    EditorLocation::destroyInstance();
    Screen::destroy();
}

}  // namespace project::editor
