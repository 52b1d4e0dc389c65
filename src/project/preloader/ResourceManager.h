#pragma once
// The per-screen assets: at each screen change the incoming screen's folder and animation
// library load and the previous screen's assets are disposed; the level screen gets one of
// three backgrounds.
//
// A file that fails to load is reported (logged and kept in loadErrors) and the rest goes on;
// loadedEvent follows in every case. A screen library that cannot be built is reported and
// stands as an empty library.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orrinFramework/util/EventSender.h"
#include "platform/assets/AssetManager.h"
#include "project/abstract/Controller.h"

namespace platform::assets {
class AssetManager;
}
namespace platform::display {
class DisplayObject;
}
namespace zentrope::display {
class LibraryZentrope;
}

namespace project::preloader {

class ResourceManager : public abstract::Controller {
public:
    // The screen's kind decides what a full load adds beside its folder.
    enum class ScreenKind { MainMenu, LevelPack, LevelScreen, Other };

    // Where the level screen's background names come from. The level screen owns both
    // (reading backgroundTextureName also records it as the last used one); until it is wired
    // in, the names follow the save store's level number.
    struct BackgroundSource {
        std::function<std::string()> lastUsed;  // the background the level screen last showed
        std::function<std::string()> current;   // the current level's background
    };

    ResourceManager();
    ~ResourceManager() override;

    // Raised with no argument when the incoming screen's assets are ready, also when nothing
    // had to be loaded.
    std::shared_ptr<orrinFramework::util::EventSender> loadedEvent;
    // The libraries of the last main menu and level map (kept after their assets are gone).
    std::shared_ptr<zentrope::display::LibraryZentrope> mainMenuAnimationLib;
    std::shared_ptr<zentrope::display::LibraryZentrope> levelMapAnimationLib;

    // Called for each incoming screen once the gate has closed. The screen is known by its
    // display-object name (ScreenNames); the kind follows the name unless given.
    void loadResource(const platform::display::DisplayObject& screen);
    void loadResource(std::string_view screenName, ScreenKind kind);
    static ScreenKind kindOf(std::string_view screenName);
    // What a full load of that screen queues at that scale factor, the level screen's
    // background aside (it follows the save).
    static std::vector<std::string> fullLoadFiles(std::string_view screenName, ScreenKind kind,
                                                  int factor);

    void setBackgroundSource(BackgroundSource source) { _backgrounds = std::move(source); }
    // "back1", "back2" or "back3" for levels 3n, 3n + 1, 3n + 2.
    static std::string backgroundForLevel(int levelNum);
    static constexpr const char* BACKGROUND_PATH = "assets/{0}x/backs/";

    const std::optional<std::string>& currentScreen() const { return _currentScreen; }
    const std::vector<std::string>& loadErrors() const { return _errors; }
    void destroy() override;

private:
    void fullLoad(const std::string& screenName, ScreenKind kind);
    void finish();
    void report(const std::string& message);
    std::string backgroundFile(const std::string& name) const;
    std::string currentBackground();
    std::string lastBackground();
    platform::assets::AssetManager::ErrorHandler errorHandler();

    std::optional<std::string> _currentScreen;
    std::shared_ptr<platform::assets::AssetManager> _newAssets;
    BackgroundSource _backgrounds;
    std::optional<std::string> _lastBackground;  // kept while no level screen is wired in
    std::vector<std::string> _errors;
};

}  // namespace project::preloader
