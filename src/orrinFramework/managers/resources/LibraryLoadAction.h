#pragma once
// One pending library build of a feature load: which atlas and which parsed document make the
// library, and whom to tell when it is built.
#include <functional>
#include <memory>
#include <string>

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

    // Builds the library now from the asset manager's atlas and parsed document of the two
    // names, at the position multiplier `mult`. Fails with "RM: Resource manager action is
    // without required names: <atlas name>", "RM: No atlas with name <name>", or the library
    // builder's error.
    void load(double mult);
    // Keeps the library, hands it on, marks the build resolved, runs the resolve check, then
    // lets go of everything it held.
    void handleZentropeLoadingSuccess(std::shared_ptr<zentrope::display::LibraryZentrope> library);
};

}  // namespace orrinFramework::managers::resources
