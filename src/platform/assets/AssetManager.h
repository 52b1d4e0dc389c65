#pragma once
// Loads files and folders of the application directory, files of application storage and URLs,
// and keeps what they hold by name: textures, texture atlases, JSON objects, XML documents and
// raw bytes.
//
// Sections: 1. queueing  2. loading  3. reading loaded items  4. removing and disposal
//
// - Every item is named by its file name without folder and extension, so base names are part
//   of the contract between the assets and the code that reads them.
// - A folder stands for every file below it. A picture and an XML "TextureAtlas" description
//   naming it (imagePath, else the same base name) become one texture atlas under that name;
//   getTexture() also finds the atlas's regions by name.
// - URLs are fetched with the device's HTTP client (net::HttpClient::device()).
// - Reading and decoding run on a worker thread; every callback runs on the main thread, from
//   platform::core::MainThread::drain() between frames, never from inside loadQueue().
// - A missing or broken file is reported to the error callback with its file named; the rest
//   of the queue loads and the completion follows.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace pugi {
class xml_document;
}

namespace platform::display {
class Texture;
class TextureAtlas;
}  // namespace platform::display
namespace platform::audio {
class Sound;
}

namespace platform::assets {

struct AssetLoadError {
    std::string file;     // the path or URL as queued (a folder's file as found)
    std::string message;  // names the file and the fault, e.g. "x/a.png: not a readable picture"
};

// The decoded files a prefetch keeps for the next load of them.
struct PrefetchStore;

class AssetManager : public std::enable_shared_from_this<AssetManager> {
public:
    using CompleteHandler = std::function<void()>;
    using ErrorHandler = std::function<void(const AssetLoadError&)>;
    using ProgressHandler = std::function<void(double ratio)>;  // 0 to 1, after each file

    static std::shared_ptr<AssetManager> create();
    ~AssetManager();
    AssetManager(const AssetManager&) = delete;
    AssetManager& operator=(const AssetManager&) = delete;

    // 1. Queueing ---------------------------------------------------------------------------
    // A path of the application directory (file or folder; "app:/" optional), an
    // "app-storage:/" path, an absolute path, or an http(s) URL.
    void enqueue(const std::string& reference);
    // A file or folder of application storage.
    void enqueueFromStorage(const std::string& relativePath);
    std::size_t numQueuedAssets() const { return _queue.size(); }

    // 2. Loading ----------------------------------------------------------------------------
    // Loads everything queued so far; the queue is empty again at once, so files queued from
    // now on wait for the next call. Fails with "AssetManager: the queue is already being
    // loaded" while a load runs.
    void loadQueue(CompleteHandler onComplete, ErrorHandler onError = {},
                   ProgressHandler onProgress = {});
    bool isLoading() const { return _loading != nullptr; }
    // Starts reading and decoding these files or folders of the application directory on the
    // worker at once, for a manager that queues the same references later: its load takes each
    // decoded file instead of reading it again (once; a second load reads the file). Start-up
    // calls it before the work that comes ahead of the load, so that both run together.
    // URLs and sounds are not prefetched. Results no load took go with the service context.
    // A prefetch asks for its files only: a file an earlier one asked for is not decoded again,
    // and those it does not ask for are let go (a guess made before the window was open).
    static void prefetch(const std::vector<std::string>& references);
    // Log each loaded item (off by default).
    void setVerbose(bool verbose) { _verbose = verbose; }

    // 3. Reading ----------------------------------------------------------------------------
    std::shared_ptr<display::TextureAtlas> getTextureAtlas(const std::string& name) const;
    // A texture of its own by that name, else the first atlas region of that name.
    std::shared_ptr<display::Texture> getTexture(const std::string& name) const;
    // Textures and atlas regions whose names start with `prefix`, sorted by name.
    std::vector<std::string> getTextureNames(const std::string& prefix = {}) const;
    // The textures of those names, in the same order.
    std::vector<std::shared_ptr<display::Texture>> getTextures(
        const std::string& prefix = {}) const;
    std::shared_ptr<nlohmann::json> getObject(const std::string& name) const;
    std::shared_ptr<pugi::xml_document> getXml(const std::string& name) const;
    // Sounds (ogg, mp3, wav files), decoded by the audio engine.
    std::shared_ptr<audio::Sound> getSound(const std::string& name) const;
    // Files of any other kind, as read.
    std::shared_ptr<std::vector<std::uint8_t>> getBytes(const std::string& name) const;

    void addTexture(const std::string& name, std::shared_ptr<display::Texture> texture);
    void addTextureAtlas(const std::string& name, std::shared_ptr<display::TextureAtlas> atlas);
    void addObject(const std::string& name, std::shared_ptr<nlohmann::json> object);
    void addXml(const std::string& name, std::shared_ptr<pugi::xml_document> xml);

    // 4. Removing and disposal -------------------------------------------------------------
    // With `dispose` the texture's pixels are released as well.
    void removeTexture(const std::string& name, bool dispose = true);
    void removeTextureAtlas(const std::string& name, bool dispose = true);
    void removeObject(const std::string& name);
    void removeXml(const std::string& name);
    void removeSound(const std::string& name);
    void removeBytes(const std::string& name);
    // Drops and disposes every item and the queue; a running load is abandoned (its callbacks
    // do not come).
    void purge();
    // purge(), then the manager takes no further work. Idempotent.
    void dispose();
    bool isDisposed() const { return _disposed; }

private:
    friend struct PrefetchedFiles;
    friend struct PrefetchStore;
    AssetManager() = default;
    struct Session;
    struct Result;
    void onResult(const std::shared_ptr<Session>& session, Result result);
    void finish(const std::shared_ptr<Session>& session);
    void buildAtlases(Session& session);
    static void decodeOnWorker(Result& result);
    // The files a queued path stands for (a folder's files, else the path itself), named and
    // sorted into kinds.
    static std::vector<Result> filesOf(const std::filesystem::path& path);
    // Moves a prefetched decode of the same file from `store` into `result`; false when there
    // is none.
    static bool takePrefetched(PrefetchStore& store, Result& result);

    struct QueueItem {
        std::string reference;  // as given, for messages
        std::filesystem::path path;
        bool url = false;
    };
    std::vector<QueueItem> _queue;
    std::shared_ptr<Session> _loading;
    bool _verbose = false;
    bool _disposed = false;

    std::map<std::string, std::shared_ptr<display::Texture>> _textures;
    std::map<std::string, std::shared_ptr<display::TextureAtlas>> _atlases;
    std::map<std::string, std::shared_ptr<nlohmann::json>> _objects;
    std::map<std::string, std::shared_ptr<pugi::xml_document>> _xmls;
    std::map<std::string, std::shared_ptr<audio::Sound>> _sounds;
    std::map<std::string, std::shared_ptr<std::vector<std::uint8_t>>> _bytes;
};

}  // namespace platform::assets
