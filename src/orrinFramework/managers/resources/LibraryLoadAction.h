#pragma once
// One pending library build of a feature load: which atlas and which parsed document make the
// library, and whom to tell when it is built.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace platform::assets {
class AssetManager;
}
namespace platform::display {
class TextureAtlas;
}
namespace zentrope::display {
class LibraryZentrope;
}

namespace orrinFramework::managers::resources {

class LibraryLoadAction {
public:
    // Builds a library from a parsed document and its atlas at a position multiplier. The
    // animation runtime sits above the framework, so the game hands its builder in
    // (zentrope::display::LibraryLoaderSeparetly::build).
    using Builder = std::function<std::shared_ptr<zentrope::display::LibraryZentrope>(
        const nlohmann::json* document, std::shared_ptr<::platform::display::TextureAtlas> atlas,
        double mult)>;
    using LoadedHandler = std::function<void(
        const std::string& name, std::shared_ptr<zentrope::display::LibraryZentrope> library)>;

    bool wasResolved = false;
    std::shared_ptr<::platform::assets::AssetManager> assetManager;
    std::string atlasName;
    std::shared_ptr<::platform::display::TextureAtlas> atlas;
    std::string zentropeLibraryName;
    std::shared_ptr<zentrope::display::LibraryZentrope> zentropeLibrary;
    LoadedHandler zentropeLoadedHandler;
    std::function<void()> callbackForResolveCheck;
    Builder builder;

    // Builds the library now from the asset manager's atlas and parsed document of the two
    // names, at the position multiplier `mult`. Fails with "RM: Resource manager action is
    // without required names: <atlas name>", "RM: No atlas with name <name>", "RM: No library
    // builder for <library name>", or the library builder's error.
    void load(double mult);
    // Keeps the library, hands it on, marks the build resolved, runs the resolve check, then
    // lets go of everything it held.
    void handleZentropeLoadingSuccess(std::shared_ptr<zentrope::display::LibraryZentrope> library);
};

}  // namespace orrinFramework::managers::resources
