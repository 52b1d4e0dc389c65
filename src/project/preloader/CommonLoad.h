#pragma once
// The start-up load of what the whole game needs: the common atlas, the game animation
// library, the localization file and the bitmap font.
//
// A file that fails to load is reported (logged and kept in loadErrors) and the rest goes on;
// loadedEvent follows in every case. A game library that cannot be built is reported and stands
// as an empty library.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orrinFramework/util/EventSender.h"
#include "project/abstract/Controller.h"

namespace platform::assets {
class AssetManager;
}
namespace platform::display {
class BitmapFont;
class Texture;
}  // namespace platform::display
namespace zentrope::display {
class LibraryZentrope;
}

namespace project::preloader {

class CommonLoad : public abstract::Controller {
public:
    static constexpr const char* COMMON_FOLDER = "assets/{0}x/common/";
    static constexpr const char* GAME_LIBRARY = "assets/game/library.json";
    static constexpr const char* LOCALIZATION = "assets/localization.xml";
    // The font description as the art pipeline writes it, loaded when no embedded description
    // is set (setFontDescription).
    static constexpr const char* FONT_DESCRIPTION = "assets/fonts/za_dod_main.xml";
    static constexpr const char* FONT_NAME = "za_dod_main";
    static constexpr const char* COMMON_ATLAS = "common";
    static constexpr const char* LIBRARY_OBJECT = "library";
    static constexpr const char* LOCALIZATION_XML = "localization";

    // Starts the load at once and sets app.commonAssets to its asset manager.
    static std::shared_ptr<CommonLoad> create();
    // Starts decoding the same files, and those of the first screen after them, in the
    // background before the load is made (the scale factor is known): the start-up that comes
    // between runs beside the decoding.
    static void prefetch();
    // The same for the scale factor a display would have, before it is set up (the process
    // entry's guess from the window's size while the window opens; prefetch() then lets the
    // files of a wrong guess go).
    static void prefetchFor(int scaleFactor);
    // What both ask for: the files this load queues, then those of the first screen's load.
    static std::vector<std::string> prefetchFiles(int scaleFactor);
    CommonLoad();
    ~CommonLoad() override;

    // Raised once, with no argument, when the common atlas, the font and the game library are
    // ready (app.commonAtlas is set; the localization document is commonAssets' XML
    // "localization").
    std::shared_ptr<orrinFramework::util::EventSender> loadedEvent;

    // The game animation library (app.gameLib once the application holds it).
    std::shared_ptr<zentrope::display::LibraryZentrope> gameLib;
    std::shared_ptr<platform::display::BitmapFont> font;
    const std::shared_ptr<platform::assets::AssetManager>& assetManager() const { return _assets; }
    // What failed: files that did not load, a font or library that could not be made.
    const std::vector<std::string>& loadErrors() const { return _errors; }
    bool isLoaded() const { return _loaded; }

    void remove() {}
    void destroy() override;

    // The embedded font description (the program's own copy); empty gives the file.
    static void setFontDescription(std::string xml);
    // Registers the bitmap font from a glyph texture and its description, glyph rectangles,
    // offsets and advances scaled by scaleFactor / 4. Fails with std::runtime_error for a broken
    // description.
    static std::shared_ptr<platform::display::BitmapFont> registerFont(
        const std::shared_ptr<platform::display::Texture>& texture, const std::string& xml,
        int scaleFactor);

private:
    // What the load queues, at the scale factor of the display or at the one given.
    static std::vector<std::string> files();
    static std::vector<std::string> files(int scaleFactor);
    void start();
    void onLoaded();
    void report(const std::string& message);

    std::shared_ptr<platform::assets::AssetManager> _assets;
    std::vector<std::string> _errors;
    bool _loaded = false;
};

}  // namespace project::preloader
