/*
 * Runs the library loader on a document and atlas taken from an asset manager and returns what its
 * callback delivers. An exception from the loader becomes a logged message and an empty library.
 */
#include "project/preloader/LibraryBuild.h"

#include <nlohmann/json.hpp>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Log.h"
#include "platform/display/TextureAtlas.h"
#include "zentrope/display/LibraryImpl.h"
#include "zentrope/display/LibraryLoaderSeparetly.h"

namespace project::preloader {

std::shared_ptr<zentrope::display::LibraryZentrope> LibraryBuild::build(
    const platform::assets::AssetManager& assets, const std::string& objectName,
    const std::string& atlasName, const std::string& what, std::string* error) {
    // Held in a local so that the raw pointer handed to the loader stays valid during the call.
    auto document = assets.getObject(objectName);
    auto atlas = assets.getTextureAtlas(atlasName);
    std::shared_ptr<zentrope::display::LibraryZentrope> library;
    try {
        zentrope::display::LibraryLoaderSeparetly::loadLibrary(
            document.get(), atlas, orrinFramework::util::DeviceAdapt::multiply(),
            [&library](const orrinFramework::util::EventSender::Sender&,
                       const orrinFramework::util::EventSender::Argument& a) {
                library = zentrope::display::LibraryLoaderSeparetly::libraryOf(a);
            });
    } catch (const std::exception& e) {
        std::string message = what + ": " + e.what();
        platform::core::Log::error("assets", message);
        // Written on failure alone: a caller passes in an empty string and tests whether it is
        // still empty.
        if (error)
            *error = message;
        library = std::make_shared<zentrope::display::LibraryImpl>(
            std::vector<std::shared_ptr<platform::display::Texture>>{},
            zentrope::display::LibraryImpl::CreatorMap{}, false);
    }
    return library;
}

}  // namespace project::preloader
