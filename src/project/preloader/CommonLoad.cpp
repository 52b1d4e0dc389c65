/*
 * Queues the shared files on an asset manager of its own and, once the queue is done, publishes
 * the atlas, registers the bitmap font and builds the game library, in that order. The font's
 * glyphs are cut from the atlas, so a missing atlas costs the font too, while the library is still
 * attempted. Prefetching goes through the same file list as the load itself, which keeps the two
 * in step. Problems are collected along the way and do not hold back the final event.
 */
#include "project/preloader/CommonLoad.h"

#include <sstream>

#include <pugixml.hpp>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Log.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/Application.h"
#include "project/preloader/AssetPath.h"
#include "project/preloader/LibraryBuild.h"
#include "project/preloader/ResourceManager.h"
#include "project/preloader/ScreenNames.h"
#include "zentrope/display/LibraryZentrope.h"

namespace project::preloader {

namespace {
std::string& embeddedFont() {
    static std::string xml;
    return xml;
}
}  // namespace

// Call this before a prefetch or load begins: files() looks at the text when the list is made, and
// queues the description file if it is still empty.
void CommonLoad::setFontDescription(std::string xml) {
    embeddedFont() = std::move(xml);
}

// The load starts here and not in the constructor because start() calls shared_from_this(), which
// needs a shared_ptr that already owns the object.
std::shared_ptr<CommonLoad> CommonLoad::create() {
    auto load = std::make_shared<CommonLoad>();
    load->start();
    return load;
}

CommonLoad::CommonLoad() : loadedEvent(orrinFramework::util::EventSender::create(this)) {}

CommonLoad::~CommonLoad() = default;

std::vector<std::string> CommonLoad::files() {
    return files(orrinFramework::util::DeviceAdapt::scaleFactor());
}

std::vector<std::string> CommonLoad::files(int scaleFactor) {
    std::vector<std::string> files = {AssetPath::forFactor(COMMON_FOLDER, scaleFactor),
                                      GAME_LIBRARY, LOCALIZATION};
    if (embeddedFont().empty())
        files.push_back(FONT_DESCRIPTION);
    return files;
}

std::vector<std::string> CommonLoad::prefetchFiles(int scaleFactor) {
    auto all = files(scaleFactor);
    // The first screen, the main menu, is asked for as soon as this load is done: its files
    // decode right behind these instead of after that request.
    for (auto& file : ResourceManager::fullLoadFiles(
             ScreenNames::MAIN_MENU, ResourceManager::ScreenKind::MainMenu, scaleFactor))
        all.push_back(std::move(file));
    return all;
}

void CommonLoad::prefetch() {
    platform::assets::AssetManager::prefetch(
        prefetchFiles(orrinFramework::util::DeviceAdapt::scaleFactor()));
}

void CommonLoad::prefetchFor(int scaleFactor) {
    platform::assets::AssetManager::prefetch(prefetchFiles(scaleFactor));
}

void CommonLoad::start() {
    _assets = platform::assets::AssetManager::create();
    for (const auto& file : files())
        _assets->enqueue(file);
    // The handlers hold the object weakly, so a pending load does not keep it alive. Locking gives
    // them a strong reference for the length of the call, which makes the captured this valid
    // there; after destroy() they do nothing.
    std::weak_ptr<Controller> weak = shared_from_this();
    _assets->loadQueue(
        [this, weak] {
            if (auto self = weak.lock(); self && !isDisposed)
                onLoaded();
        },
        [this, weak](const platform::assets::AssetLoadError& e) {
            if (auto self = weak.lock(); self && !isDisposed)
                report(e.message.empty() ? e.file : e.message);
        });
    app().commonAssets = _assets;
}

void CommonLoad::report(const std::string& message) {
    platform::core::Log::error("assets", message);
    _errors.push_back(message);
}

std::shared_ptr<platform::display::BitmapFont> CommonLoad::registerFont(
    const std::shared_ptr<platform::display::Texture>& texture, const std::string& xml,
    int scaleFactor) {
    // Dividing by 4.0 keeps the fraction: factor 2 gives 0.5, where integer division would give 0.
    auto font = platform::display::BitmapFont::fromXml(texture, xml, scaleFactor / 4.0, FONT_NAME);
    platform::display::TextField::registerBitmapFont(font, FONT_NAME);
    return font;
}

void CommonLoad::onLoaded() {
    auto& application = app();
    application.commonAtlas = _assets->getTextureAtlas(COMMON_ATLAS);
    if (!application.commonAtlas)
        report("the atlas 'common' is missing");

    std::string description = embeddedFont();
    if (description.empty()) {
        // Without an embedded description the parsed document is turned back into text, because
        // registerFont takes a string.
        if (auto doc = _assets->getXml(FONT_NAME)) {
            std::ostringstream out;
            doc->save(out, "", pugi::format_raw);
            description = out.str();
        }
    }
    auto glyphs =
        application.commonAtlas ? application.commonAtlas->getTexture(FONT_NAME) : nullptr;
    if (!glyphs)
        report("the glyph texture 'za_dod_main' is missing from the atlas 'common'");
    else if (description.empty())
        report("the font description of 'za_dod_main' is missing");
    else {
        try {
            font = registerFont(glyphs, description, scaleFactor());
        } catch (const std::exception& e) {
            report(e.what());
        }
    }

    std::string error;
    gameLib = LibraryBuild::build(*_assets, LIBRARY_OBJECT, COMMON_ATLAS, GAME_LIBRARY, &error);
    // LibraryBuild has already logged this message, so it is only stored; report() would log it a
    // second time.
    if (!error.empty())
        _errors.push_back(error);
    // Set before the event, so that a listener asking isLoaded() gets true.
    _loaded = true;
    loadedEvent->dispatch();
}

void CommonLoad::destroy() {
    if (isDisposed)
        return;
    loadedEvent = freeEventSender(loadedEvent);
    Controller::destroy();
}

}  // namespace project::preloader
