#pragma once
// One zip library load, run on a worker: reads the archive, picks the texture group of the
// scale factor, decodes its atlas pictures on a worker of its own, and builds the library.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform::assets {
class AssetManager;
}
namespace platform::display {
class Texture;
}

namespace zentrope::mold {
class LibraryMold;
}
namespace zentrope::display {
class CreatorFactory;
class LibraryZentrope;
}  // namespace zentrope::display

namespace zentrope::zip {

class LibraryLoader;

class Loader {
public:
    struct Settings {
        double scaleFactor = 1;
        bool generateMipMaps = false;
        std::shared_ptr<display::CreatorFactory> creatorFactory;
        std::shared_ptr<platform::assets::AssetManager> assetManager;
        std::shared_ptr<const nlohmann::json> libraryJson;
    };
    // Where the signals go (raised on the main thread); may be null.
    Loader(Settings settings, std::shared_ptr<LibraryLoader> signals);
    ~Loader();

    // Reads the archive and builds the library; fails with the load's error.
    std::shared_ptr<display::LibraryZentrope> run(std::vector<std::uint8_t> bytes);

private:
    void onEntry(const std::string& name, std::vector<std::uint8_t> bytes);
    std::shared_ptr<display::LibraryZentrope> build();
    // Posts a signal to the main thread.
    void signal(std::function<void(LibraryLoader&)> raise);

    Settings _settings;
    std::shared_ptr<LibraryLoader> _signals;
    std::shared_ptr<mold::LibraryMold> _mold;
    std::map<std::string, std::shared_ptr<const std::vector<std::uint8_t>>> _atlasBytes;
    std::vector<std::shared_ptr<platform::display::Texture>> _baseTextures;
};

}  // namespace zentrope::zip
