#pragma once
// Loads an animation library packed in a zip archive: "library.json" (the library document),
// its atlas pictures (PNG), and optionally "version" (must be "2") and "md5" (ignored); other
// entries are handed on through fileLoaded. The archive comes as bytes or from an address (a
// file of the application directory or storage, or an http(s) URL).
//
// Sections: 1. constants  2. settings  3. signals  4. loading
//
// - A load runs on an executor (a new one-worker executor when none is set) and is answered by
//   a future: the built library, or the load's error (a ZentropeError with its message). A bad
//   archive never takes the game down: "Zip archive could not be read: ...", "library.json
//   missing from zip 11", "Expected an atlas '<file>', but it wasn't in the zip", "Atlas
//   '<file>' is not a picture: ...", the document's own errors.
// - Atlas pictures are decoded on a worker of the load's own and become textures owned by the
//   library (disposed with it).
// - Signals are EventSenders raised on the main thread (between frames) while or after the
//   load runs; nothing waits for them.
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orrinFramework/util/EventSender.h"

namespace platform::assets {
class AssetManager;
}

namespace zentrope::display {
class CreatorFactory;
class LibraryZentrope;
}  // namespace zentrope::display

namespace zentrope::zip {

class Executor;

class LibraryLoader : public std::enable_shared_from_this<LibraryLoader> {
public:
    using LibraryFuture = std::future<std::shared_ptr<display::LibraryZentrope>>;

    // 1. Constants -------------------------------------------------------------------------------
    static constexpr const char* LIBRARY_LOCATION = "library.json";
    static constexpr const char* MD5_LOCATION = "md5";
    static constexpr const char* VERSION_LOCATION = "version";
    static constexpr const char* VERSION = "2";

    static std::shared_ptr<LibraryLoader> create();
    LibraryLoader();
    ~LibraryLoader();

    // 2. Settings --------------------------------------------------------------------------------
    std::shared_ptr<LibraryLoader> setExecutor(std::shared_ptr<Executor> executor);
    // Above 0: the scale factor whose texture group is taken; else the display's content scale.
    std::shared_ptr<LibraryLoader> setScaleFactor(double scaleFactor);
    // Kept for the texture settings; pictures are uploaded without mipmaps on this platform.
    std::shared_ptr<LibraryLoader> setGenerateMipMaps(bool generate);
    std::shared_ptr<LibraryLoader> setCreatorFactory(std::shared_ptr<display::CreatorFactory> f);
    double scaleFactor() const { return _scaleFactor; }
    bool generateMipMaps() const { return _generateMipMaps; }
    // The standard factory until another is set.
    std::shared_ptr<display::CreatorFactory> creatorFactory();

    // 3. Signals ---------------------------------------------------------------------------------
    std::shared_ptr<orrinFramework::util::EventSender> urlLoadProgressed;  // LoadProgress
    std::shared_ptr<orrinFramework::util::EventSender> fileLoaded;         // LoadedFile
    // std::shared_ptr<const mold::LibraryMold>
    std::shared_ptr<orrinFramework::util::EventSender> libraryMoldLoaded;
    std::shared_ptr<orrinFramework::util::EventSender> atfAtlasLoaded;  // LoadedFile
    std::shared_ptr<orrinFramework::util::EventSender> pngAtlasLoaded;  // LoadedPngAtlas

    // 4. Loading ---------------------------------------------------------------------------------
    // The archive's bytes. With `libraryJson`, that document is used in place of the archive's
    // "library.json" (which must still be there); with `assetManager`, each image symbol takes
    // its texture by name from it (it must not change during the load) instead of from the
    // archive's pictures.
    LibraryFuture load(std::vector<std::uint8_t> bytes,
                       std::shared_ptr<platform::assets::AssetManager> assetManager = nullptr,
                       std::shared_ptr<const nlohmann::json> libraryJson = nullptr);
    // The archive at an address: an http(s) URL (fetched by the device's HTTP client, so the
    // main thread must keep polling it) or a path ("app:/", "app-storage:/", relative to the
    // application directory, or absolute).
    LibraryFuture loadFromAddress(const std::string& address);

    static LibraryFuture loadBytes(
        std::vector<std::uint8_t> bytes, std::shared_ptr<Executor> executor = nullptr,
        double scaleFactor = -1,
        std::shared_ptr<platform::assets::AssetManager> assetManager = nullptr,
        std::shared_ptr<const nlohmann::json> libraryJson = nullptr);
    static LibraryFuture loadURL(const std::string& address,
                                 std::shared_ptr<Executor> executor = nullptr,
                                 double scaleFactor = -1);

private:
    // The executor of the next load (made when none is set) and the scale it takes.
    std::shared_ptr<Executor> executorForLoad();
    double effectiveScaleFactor() const;

    std::shared_ptr<Executor> _executor;
    double _scaleFactor = -1;
    bool _generateMipMaps = false;
    std::shared_ptr<display::CreatorFactory> _creatorFactory;
};

}  // namespace zentrope::zip
