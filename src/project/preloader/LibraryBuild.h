#pragma once
// Builds an animation library from a loaded document and atlas for the asset loaders. A
// library that cannot be built is reported (with its reason) and replaced by an empty one, so
// that every later lookup fails with the library's own clear error ("No such id") instead of
// the game stopping at start-up or at a screen change.
#include <memory>
#include <string>

namespace platform::assets {
class AssetManager;
}
namespace zentrope::display {
class LibraryZentrope;
}

namespace project::preloader {

class LibraryBuild {
public:
    LibraryBuild() = delete;
    // The object `objectName` and the atlas `atlasName` of the manager, with the position
    // multiplier of the current scale factor. `what` names the library in a report.
    static std::shared_ptr<zentrope::display::LibraryZentrope> build(
        const platform::assets::AssetManager& assets, const std::string& objectName,
        const std::string& atlasName, const std::string& what, std::string* error = nullptr);
};

}  // namespace project::preloader
