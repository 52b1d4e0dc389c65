/*
 * Loads the files of the screen about to be shown and raises loadedEvent when they are ready. A
 * request either replaces the whole asset manager (fullLoad) or, when the screen's path is
 * unchanged, keeps it and at most swaps the level background. The choice rests on _currentScreen,
 * which a full load sets and finish() clears, and on app.assets. File lists come from a static
 * method, so they can also be asked for ahead of the load.
 */
#include "project/preloader/ResourceManager.h"

#include <filesystem>

#include "platform/assets/AssetPaths.h"
#include "platform/core/Log.h"
#include "platform/display/DisplayObject.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/preloader/AssetPath.h"
#include "project/preloader/LibraryBuild.h"
#include "project/preloader/ResourceMapper.h"
#include "project/preloader/ScreenNames.h"
#include "zentrope/display/LibraryZentrope.h"

namespace project::preloader {

namespace {
// Stands for the old path when no screen is remembered; it differs from the empty string that a
// screen without a mapped path gives.
constexpr const char* NO_PATH = "NONE";
constexpr const char* MAIN_MENU_FOLDER = "assets/{0}x/mainMenu";
constexpr const char* MAIN_MENU_LIBRARY = "assets/mainMenu/library.json";
constexpr const char* LEVEL_MAP_FOLDER = "assets/{0}x/level_map";
constexpr const char* LEVEL_MAP_LIBRARY = "assets/level_map/library.json";

// These two folders are loaded with their screens but nothing in them is read by name; they
// may be empty or absent, which is no fault.
void addFolderIfAny(std::vector<std::string>& files, const std::string& folder) {
    // With the error code overload a failed check gives false instead of throwing, and the folder
    // is then left out of the queue.
    std::error_code ec;
    if (std::filesystem::is_directory(platform::assets::AssetPaths::resolve(folder), ec))
        files.push_back(folder);
}
}  // namespace

std::vector<std::string> ResourceManager::fullLoadFiles(std::string_view screenName,
                                                        ScreenKind kind, int factor) {
    std::vector<std::string> files;
    // The mapped path is joined on with no separator added. Level backgrounds are not part of this
    // list, as they depend on the current level; fullLoad adds them.
    if (auto path = ResourceMapper::getPathByClassRef(screenName))
        files.push_back(AssetPath::forFactor("assets/{0}x", factor) + *path);
    switch (kind) {
        case ScreenKind::MainMenu:
            addFolderIfAny(files, AssetPath::forFactor(MAIN_MENU_FOLDER, factor));
            files.push_back(MAIN_MENU_LIBRARY);
            break;
        case ScreenKind::LevelPack:
            addFolderIfAny(files, AssetPath::forFactor(LEVEL_MAP_FOLDER, factor));
            files.push_back(LEVEL_MAP_LIBRARY);
            break;
        case ScreenKind::LevelScreen:
        case ScreenKind::Other:
            break;
    }
    return files;
}

ResourceManager::ResourceManager() : loadedEvent(orrinFramework::util::EventSender::create(this)) {}

ResourceManager::~ResourceManager() = default;

ResourceManager::ScreenKind ResourceManager::kindOf(std::string_view name) {
    if (name == ScreenNames::MAIN_MENU)
        return ScreenKind::MainMenu;
    if (name == ScreenNames::LEVEL_PACK)
        return ScreenKind::LevelPack;
    if (name == ScreenNames::LEVEL_SCREEN)
        return ScreenKind::LevelScreen;
    return ScreenKind::Other;
}

std::string ResourceManager::backgroundForLevel(int levelNum) {
    // Adding 3 before the second remainder keeps negative levels in range: 7 gives "back2", 3
    // gives "back1", and -1 gives 2 and so "back3".
    int r = ((levelNum % 3) + 3) % 3;
    return "back" + std::to_string(r + 1);
}

std::string ResourceManager::currentBackground() {
    // A name from the hook is returned without touching _lastBackground; only the name worked out
    // below is recorded. With no application data level 1 is assumed, which gives "back2".
    if (_backgrounds.current)
        return _backgrounds.current();
    auto data = app().data;
    auto name = backgroundForLevel(data ? data->levelNum : 1);
    _lastBackground = name;
    return name;
}

std::string ResourceManager::lastBackground() {
    if (_backgrounds.lastUsed)
        return _backgrounds.lastUsed();
    return _lastBackground.value_or("");
}

std::string ResourceManager::backgroundFile(const std::string& name) const {
    return AssetPath::forFactor(BACKGROUND_PATH, scaleFactor()) + name + ".jpg";
}

void ResourceManager::report(const std::string& message) {
    platform::core::Log::error("assets", message);
    _errors.push_back(message);
}

platform::assets::AssetManager::ErrorHandler ResourceManager::errorHandler() {
    // Shared by both kinds of load. The weak reference lets an error that arrives after the
    // manager is gone or destroyed be dropped, and an error without a message is reported by its
    // file name.
    std::weak_ptr<Controller> weak = shared_from_this();
    return [this, weak](const platform::assets::AssetLoadError& e) {
        if (auto self = weak.lock(); self && !isDisposed)
            report(e.message.empty() ? e.file : e.message);
    };
}

void ResourceManager::loadResource(const platform::display::DisplayObject& screen) {
    loadResource(screen.name(), kindOf(screen.name()));
}

void ResourceManager::loadResource(std::string_view screenNameView, ScreenKind kind) {
    if (isDisposed)
        return;
    std::string screenName(screenNameView);
    std::string newPath = ResourceMapper::getPathByClassRef(screenName).value_or("");
    std::string oldPath =
        _currentScreen ? ResourceMapper::getPathByClassRef(*_currentScreen).value_or("") : NO_PATH;
    auto& application = app();

    // Paths are compared, not names, so two screens with the same path, or both without one, share
    // their assets. The old manager is disposed at once but app.assets is replaced only when the
    // new load completes, so wait for loadedEvent before reading it.
    if (newPath != oldPath || !_currentScreen || !application.assets) {
        _currentScreen = screenName;
        if (application.assets)
            application.assets->dispose();
        fullLoad(screenName, kind);
        return;
    }

    if (screenName == ScreenNames::LEVEL_SCREEN) {
        // The order matters: reading the current name records it as the last used one.
        std::string last = lastBackground();
        std::string next = currentBackground();
        // Going from level 4 to 5 removes "back2" and loads "back3"; from 4 to 7 the name stays
        // "back2" and the event follows without any loading.
        if (last != next) {
            auto assets = application.assets;
            if (!last.empty())
                assets->removeTexture(last);
            assets->enqueue(backgroundFile(next));
            std::weak_ptr<Controller> weak = shared_from_this();
            assets->loadQueue(
                [this, weak] {
                    if (auto self = weak.lock(); self && !isDisposed)
                        finish();
                },
                errorHandler());
            return;
        }
    }
    finish();
}

// Forgetting the screen makes the next loadResource a full load. It is cleared before the event,
// so a listener that asks for another screen already sees it so. A full load raises the event
// itself and keeps _currentScreen.
void ResourceManager::finish() {
    _currentScreen.reset();
    loadedEvent->dispatch();
}

void ResourceManager::fullLoad(const std::string& screenName, ScreenKind kind) {
    // A full load still under way is given up when another is asked for.
    if (_newAssets)
        _newAssets->dispose();
    _newAssets = platform::assets::AssetManager::create();
    auto assets = _newAssets;
    for (const auto& file : fullLoadFiles(screenName, kind, scaleFactor()))
        assets->enqueue(file);
    // Queued with the rest so that the background is there when the event comes; asking for its
    // name also records it for the comparison in a later loadResource.
    if (kind == ScreenKind::LevelScreen)
        assets->enqueue(backgroundFile(currentBackground()));
    std::weak_ptr<Controller> weak = shared_from_this();
    // The handler captures the manager of this very load, since _newAssets may point to a later
    // one by the time it runs.
    assets->loadQueue(
        [this, weak, assets, kind] {
            auto self = weak.lock();
            if (!self || isDisposed)
                return;
            // Published before the event, so that listeners find the new assets in place.
            app().assets = assets;
            std::string error;
            if (kind == ScreenKind::MainMenu)
                mainMenuAnimationLib =
                    LibraryBuild::build(*assets, "library", "menu", MAIN_MENU_LIBRARY, &error);
            else if (kind == ScreenKind::LevelPack)
                levelMapAnimationLib =
                    LibraryBuild::build(*assets, "library", "levelMap", LEVEL_MAP_LIBRARY, &error);
            // Already logged by LibraryBuild, so it is stored without report().
            if (!error.empty())
                _errors.push_back(error);
            loadedEvent->dispatch();
        },
        errorHandler());
}

void ResourceManager::destroy() {
    if (isDisposed)
        return;
    loadedEvent = freeEventSender(loadedEvent);
    // _newAssets is kept after a completed load, so this also disposes the manager that was handed
    // to app.assets.
    if (_newAssets)
        _newAssets->dispose();
    _newAssets.reset();
    Controller::destroy();
}

}  // namespace project::preloader
