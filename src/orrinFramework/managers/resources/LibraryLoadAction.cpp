/*
 * Builds one animation library within the call and passes it on. load() checks its inputs, runs
 * the builder and gives the result to the success handler, which notifies and then empties the
 * action, so an action serves one build.
 */
#include "orrinFramework/managers/resources/LibraryLoadAction.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetManager.h"
#include "platform/display/TextureAtlas.h"

namespace orrinFramework::managers::resources {

void LibraryLoadAction::load(double mult) {
    if (atlasName.empty() || zentropeLibraryName.empty())
        throw std::runtime_error("RM: Resource manager action is without required names: " +
                                 atlasName);
    atlas = assetManager ? assetManager->getTextureAtlas(atlasName) : nullptr;
    if (!atlas)
        throw std::runtime_error("RM: No atlas with name " + atlasName);
    if (!builder)
        throw std::runtime_error("RM: No library builder for " + zentropeLibraryName);
    // Held here so the document outlives the builder call, which gets only a raw pointer.
    std::shared_ptr<nlohmann::json> document = assetManager->getObject(zentropeLibraryName);
    handleZentropeLoadingSuccess(builder(document.get(), atlas, mult));
}

void LibraryLoadAction::handleZentropeLoadingSuccess(
    std::shared_ptr<zentrope::display::LibraryZentrope> library) {
    zentropeLibrary = std::move(library);
    if (zentropeLoadedHandler)
        zentropeLoadedHandler(zentropeLibraryName, zentropeLibrary);
    // Set before the check, which can then count this build as done.
    wasResolved = true;
    // The check may end the whole load; hold the callback while it runs.
    auto check = std::move(callbackForResolveCheck);
    if (check)
        check();
    // Cleared after the callbacks, so the action must still exist when the check returns. With its
    // names empty, another load() throws.
    atlasName.clear();
    zentropeLibraryName.clear();
    atlas.reset();
    zentropeLibrary.reset();
    zentropeLoadedHandler = nullptr;
    assetManager.reset();
}

}  // namespace orrinFramework::managers::resources
