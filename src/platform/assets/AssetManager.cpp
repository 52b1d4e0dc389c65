/*
 * Loads queued files, folders and URLs into maps by name. loadQueue() turns the queue into Result
 * records, the worker reads and decodes them, and each is posted to the main thread, where
 * onResult() stores it, reports errors and progress, and calls finish() after the last. Atlas
 * descriptions wait in the Session until then, because their pictures may arrive later. prefetch()
 * decodes files ahead into a store shared with the worker under a mutex. A flag on the Session
 * makes late results of a cancelled load fall away.
 */
#include "platform/assets/AssetManager.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <stdexcept>

#include "platform/assets/AssetPaths.h"
#include "platform/assets/DecodeWorker.h"
#include "platform/assets/PictureDecoder.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/BoundedJson.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/ServiceContext.h"
#include "platform/device/UncaughtErrors.h"
#include "platform/display/PixelRuns.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/net/HttpClient.h"

namespace platform::assets {

namespace {

constexpr const char* TAG = "assets";

// The kind decides how the worker decodes a file and which map it ends in.
enum class FileKind { Picture, Object, Xml, Sound, Bytes };

FileKind kindOf(const std::string& ext) {
    if (ext == "png" || ext == "jpg" || ext == "jpeg")
        return FileKind::Picture;
    if (ext == "ogg" || ext == "mp3" || ext == "wav")
        return FileKind::Sound;
    if (ext == "json")
        return FileKind::Object;
    if (ext == "xml" || ext == "fnt")
        return FileKind::Xml;
    // Unknown extensions are not an error: the file is kept as raw bytes.
    return FileKind::Bytes;
}

// Returns false with a short reason; onResult() puts the file's name in front of it.
bool readFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out,
              std::string& error) {
    // The overload with an error code does not throw, so a failed lookup also ends as "file not
    // found".
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        error = "file not found";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file does not set the bad bit, so an empty file reads as zero bytes
    // and succeeds.
    if (in.bad()) {
        error = "cannot read the file";
        return false;
    }
    return true;
}

// A callback that throws is a fault of its caller: it goes to the uncaught-error hook, and the
// load goes on, so one bad handler does not leave a queue half loaded for good.
template <class F>
void guardedCall(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        device::UncaughtErrors::report(e);
    } catch (...) {
        device::UncaughtErrors::reportUnknown();
    }
}

// A file's own path, spelled one way whichever way its folder was queued.
std::string fileKey(const std::filesystem::path& path) {
    // Works on the text of the path alone: "a/./b.png" and "a/x/../b.png" both become "a/b.png".
    // The prefetch store uses the result as its key.
    return path.lexically_normal().string();
}

// The last value under a name wins. Nothing is disposed here, so the functions that add textures
// and atlases dispose of the old one before they call this.
template <class Map, class Value>
void put(Map& map, const std::string& kind, const std::string& name, Value value) {
    if (map.count(name))
        core::Log::warning(TAG, "replacing " + kind + " '" + name + "'");
    map[name] = std::move(value);
}

}  // namespace

// One file on its way: filled in on the worker, taken over on the main thread.
struct AssetManager::Result {
    // The name shown in messages. filesOf() leaves it empty for a path that is not a folder, and
    // loadQueue() then fills in the reference as queued.
    std::string file;
    std::filesystem::path path;
    bool url = false;
    std::string name;
    FileKind kind = FileKind::Bytes;
    bool fetched = false;  // bytes already there (a URL's body)
    std::vector<std::uint8_t> bytes;
    DecodedPicture picture;
    // The picture's runs, found with its decoding so that the main thread need not.
    std::optional<display::PixelRuns> runs;
    std::shared_ptr<nlohmann::json> object;
    std::shared_ptr<pugi::xml_document> xml;
    std::string text;   // an XML file's text
    std::string error;  // set when the file failed
};

// One run of loadQueue().
struct AssetManager::Session {
    CompleteHandler onComplete;
    ErrorHandler onError;
    ProgressHandler onProgress;
    // Fixed before any job is submitted, while done counts failed files as well, so a load reaches
    // its end even when no file can be read.
    std::size_t total = 0;
    std::size_t done = 0;
    // Set by purge() and by the destructor. It is tested when a result arrives and again after
    // each error or progress handler, since a handler may itself purge.
    bool cancelled = false;
    struct AtlasXml {
        std::string file;
        std::string name;
        std::shared_ptr<pugi::xml_document> xml;
        std::string text;  // the atlas reads its own document
    };
    std::vector<AtlasXml> atlasXmls;
};

// Decoded files waiting for the load that queues them.
struct PrefetchStore {
    // Guards both containers below: the worker adds decoded files while the main thread takes and
    // trims them.
    std::mutex mutex;
    // The files the last prefetch asked for and no load took yet, and those decoded.
    std::set<std::string> wanted;
    // Each key here is also in wanted: the worker checks that before adding, and prefetch() and
    // takePrefetched() keep the two in step.
    std::map<std::string, std::shared_ptr<AssetManager::Result>> done;
};

// The context's store. A job on the worker holds the store it was started for, taken on the
// main thread, so a reset of the context never pulls it from under the job.
struct PrefetchedFiles {
    std::shared_ptr<PrefetchStore> store = std::make_shared<PrefetchStore>();
};

std::shared_ptr<AssetManager> AssetManager::create() {
    // The manager has to be owned by a shared pointer, because loadQueue() reaches it through
    // weak_from_this() and drops results when that is empty.
    return std::shared_ptr<AssetManager>(new AssetManager());
}

AssetManager::~AssetManager() {
    // The weak pointer already stops results on their way to the main thread; the flag also stops
    // a download reply from starting a decoding job.
    if (_loading)
        _loading->cancelled = true;
}

// 1. Queueing -------------------------------------------------------------------------------

void AssetManager::enqueue(const std::string& reference) {
    if (_disposed)
        return;
    QueueItem item;
    item.reference = reference;
    // A path is resolved when it is queued, not when it is loaded; a URL keeps just its reference.
    item.url = AssetPaths::isUrl(reference);
    if (!item.url)
        item.path = AssetPaths::resolve(reference);
    _queue.push_back(std::move(item));
}

void AssetManager::enqueueFromStorage(const std::string& relativePath) {
    enqueue("app-storage:/" + relativePath);
}

// 2. Loading --------------------------------------------------------------------------------

void AssetManager::decodeOnWorker(Result& r) {
    // Works on the Result alone and touches neither the manager nor the session, so it needs no
    // lock. Failures are left in r.error for onResult() to report.
    if (r.kind == FileKind::Sound) {
        // The audio engine reads the file itself, on the main thread.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(r.path, ec))
            r.error = "file not found";
        return;
    }
    // A downloaded body is already in r.bytes and has no path, so only files are read here.
    if (!r.fetched && !readFile(r.path, r.bytes, r.error))
        return;
    switch (r.kind) {
        case FileKind::Picture:
            if (!PictureDecoder::decode(r.bytes, r.picture, r.error))
                return;
            r.runs =
                display::PixelRuns::find(r.picture.width, r.picture.height, r.picture.rgba, false);
            // clear() alone would keep the memory; shrink_to_fit() asks for it back, so the
            // encoded picture need not sit beside the decoded one.
            r.bytes.clear();
            r.bytes.shrink_to_fit();
            return;
        case FileKind::Object: {
            std::string why;
            auto value = core::BoundedJson::parse(
                std::string_view(reinterpret_cast<const char*>(r.bytes.data()), r.bytes.size()),
                why);
            if (value)
                r.object = std::make_shared<nlohmann::json>(std::move(*value));
            else
                r.error = "not valid JSON (" + why + ")";
            r.bytes.clear();
            return;
        }
        case FileKind::Xml: {
            auto doc = std::make_shared<pugi::xml_document>();
            pugi::xml_parse_result pr = doc->load_buffer(r.bytes.data(), r.bytes.size());
            if (!pr) {
                r.error = std::string("not valid XML (") + pr.description() + " at offset " +
                          std::to_string(pr.offset) + ")";
            } else if (!doc->document_element()) {
                // Later steps read the root's name without a check of their own, so a document
                // without a root is refused here.
                r.error = "not valid XML (no root element)";
            } else {
                r.xml = std::move(doc);
                // The text is kept for each XML file because whether it is an atlas is decided
                // later, in onResult().
                r.text.assign(r.bytes.begin(), r.bytes.end());
            }
            r.bytes.clear();
            return;
        }
        case FileKind::Sound:
        // Raw bytes stay as they were read.
        case FileKind::Bytes:
            return;
    }
}

// A folder gives one Result for each listed file and any other path gives exactly one, even if
// nothing exists there. A missing file therefore fails when it is read and is reported like other
// load errors.
std::vector<AssetManager::Result> AssetManager::filesOf(const std::filesystem::path& path) {
    std::vector<Result> files;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        for (const auto& f : AssetPaths::listFiles(path)) {
            Result r;
            r.file = f.string();
            r.path = f;
            files.push_back(std::move(r));
        }
    } else {
        Result r;
        r.path = path;
        files.push_back(std::move(r));
    }
    for (auto& r : files) {
        r.name = AssetPaths::nameOf(r.path.string());
        r.kind = kindOf(AssetPaths::extensionOf(r.path.string()));
    }
    return files;
}

void AssetManager::prefetch(const std::vector<std::string>& references) {
    auto store = core::ServiceContext::current().get<PrefetchedFiles>().store;
    std::vector<Result> files;
    std::set<std::string> wanted;
    for (const auto& reference : references) {
        if (AssetPaths::isUrl(reference))
            continue;
        for (auto& file : filesOf(AssetPaths::resolve(reference))) {
            // Sounds have nothing to decode ahead, since the audio engine reads them on the main
            // thread. The insert fails for a file met before, such as one named both directly and
            // through its folder.
            if (file.kind == FileKind::Sound || !wanted.insert(fileKey(file.path)).second)
                continue;
            files.push_back(std::move(file));
        }
    }
    {
        // Files an earlier prefetch asked for are decoded once; those this one does not ask
        // for are let go (decoded or when their decoding ends).
        std::lock_guard lock(store->mutex);
        // This has to come before wanted is replaced, or each file would find itself in the new
        // set and none would be decoded. If the last call asked for a and b and this one asks for
        // b and c, then a is dropped, b is kept and only c is submitted.
        std::erase_if(files, [&](const Result& f) { return store->wanted.count(fileKey(f.path)); });
        std::erase_if(store->done, [&](const auto& entry) { return !wanted.count(entry.first); });
        store->wanted = std::move(wanted);
    }
    for (auto& file : files) {
        auto r = std::make_shared<Result>(std::move(file));
        std::string description = "prefetching " + r->path.string();
        DecodeWorker::shared().submit(
            [store, r] {
                // Decoding runs outside the lock, so the main thread does not wait for it. A newer
                // prefetch may have dropped the file meanwhile; the check below then lets the
                // result go.
                decodeOnWorker(*r);
                const std::string key = fileKey(r->path);
                std::lock_guard lock(store->mutex);
                if (store->wanted.count(key))
                    store->done[key] = r;
            },
            std::move(description));
    }
}

// Moves a decoded file out of the store into the result. False means the caller has to decode the
// file itself.
bool AssetManager::takePrefetched(PrefetchStore& store, Result& result) {
    if (result.url || result.fetched)
        return false;
    std::shared_ptr<Result> ready;
    {
        std::lock_guard lock(store.mutex);
        const auto it = store.done.find(fileKey(result.path));
        if (it == store.done.end() || it->second->kind != result.kind)
            return false;
        ready = std::move(it->second);
        // The key belongs to the entry in done, so it has to be used before that entry is erased.
        // Once taken, the file is decoded afresh if a later prefetch asks for it.
        store.wanted.erase(it->first);
        store.done.erase(it);
    }
    // Only the content and the error move over; file and name stay those of this load. A failure
    // met while prefetching is thus reported by the load that wanted the file.
    result.bytes = std::move(ready->bytes);
    result.picture = std::move(ready->picture);
    result.runs = std::move(ready->runs);
    result.object = std::move(ready->object);
    result.xml = std::move(ready->xml);
    result.text = std::move(ready->text);
    result.error = std::move(ready->error);
    return true;
}

void AssetManager::loadQueue(CompleteHandler onComplete, ErrorHandler onError,
                             ProgressHandler onProgress) {
    if (_disposed) {
        core::Log::warning(TAG, "loadQueue on a disposed asset manager is ignored");
        return;
    }
    // One session at a time: _loading is set until finish() or purge() clears it.
    if (_loading)
        throw std::logic_error("AssetManager: the queue is already being loaded");

    auto session = std::make_shared<Session>();
    session->onComplete = std::move(onComplete);
    session->onError = std::move(onError);
    session->onProgress = std::move(onProgress);

    std::vector<Result> work;
    for (auto& item : _queue) {
        if (!item.url) {
            for (auto& r : filesOf(item.path)) {
                if (r.file.empty())
                    r.file = item.reference;  // a file queued as itself is named as given
                work.push_back(std::move(r));
            }
            continue;
        }
        Result r;
        r.file = item.reference;
        r.url = true;
        r.name = AssetPaths::nameOf(r.file);
        r.kind = kindOf(AssetPaths::extensionOf(r.file));
        work.push_back(std::move(r));
    }
    // Emptied before the work starts, so whatever is queued during the load waits for the next
    // loadQueue().
    _queue.clear();

    session->total = work.size();
    _loading = session;
    // Jobs and downloads hold the manager weakly, so a load under way does not keep it alive.
    std::weak_ptr<AssetManager> weak = weak_from_this();
    // With no files there is no result to trigger finish(), so it is posted here; the handler is
    // reached through the main thread's queue as in any other load.
    if (work.empty()) {
        core::MainThread::post([weak, session] {
            auto self = weak.lock();
            if (self && !session->cancelled)
                self->finish(session);
        });
        return;
    }

    // Wraps the result in a shared pointer so that the posted function can be copied. Whether the
    // load still counts is asked when the function runs, because it may be cancelled in between.
    auto toMainThread = [weak, session](Result&& r) {
        auto shared = std::make_shared<Result>(std::move(r));
        core::MainThread::post([weak, session, shared] {
            auto self = weak.lock();
            if (self && !session->cancelled)
                self->onResult(session, std::move(*shared));
        });
    };
    // Taken here, on the main thread: a job that reached into the service context from the
    // worker could find it being reset under it (a test's end, the game's shutdown).
    const std::shared_ptr<PrefetchStore> prefetched =
        core::ServiceContext::current().get<PrefetchedFiles>().store;
    for (auto& r : work) {
        if (!r.url) {
            auto shared = std::make_shared<Result>(std::move(r));
            std::string description = "loading " + shared->file;
            DecodeWorker::shared().submit(
                [shared, toMainThread, prefetched] {
                    // A prefetch of the file ran before this job: the worker keeps their order.
                    if (!takePrefetched(*prefetched, *shared))
                        decodeOnWorker(*shared);
                    toMainThread(std::move(*shared));
                },
                std::move(description));
            continue;
        }
        if (r.kind == FileKind::Sound) {
            // Sent on as a failed result and not skipped, because it is counted in total: without
            // it done would stay one short and the load would never finish.
            r.error = "sounds load from files only";
            toMainThread(std::move(r));
            continue;
        }
        auto shared = std::make_shared<Result>(std::move(r));
        net::HttpRequest request;
        request.url = shared->file;
        net::HttpClient::device()->send(
            std::move(request), [shared, session, toMainThread](const net::HttpResponse& reply) {
                // The session has been given up, so nobody waits for this file to be counted.
                if (session->cancelled)
                    return;
                if (!reply.ok()) {
                    // The status is added only when it is not zero and the error text only when
                    // there is one, so a 404 without text ends in ", status 404)".
                    shared->error =
                        std::string("download failed (") + net::outcomeName(reply.outcome) +
                        (reply.status ? ", status " + std::to_string(reply.status) : "") +
                        (reply.error.empty() ? "" : ", " + reply.error) + ")";
                    toMainThread(std::move(*shared));
                    return;
                }
                shared->bytes.assign(reply.body.begin(), reply.body.end());
                shared->fetched = true;
                std::string description = "decoding " + shared->file;
                // The reply is decoded on the worker like a file, but the prefetch store is not
                // asked, as it holds no downloads.
                DecodeWorker::shared().submit(
                    [shared, toMainThread] {
                        decodeOnWorker(*shared);
                        toMainThread(std::move(*shared));
                    },
                    std::move(description));
            });
    }
}

void AssetManager::onResult(const std::shared_ptr<Session>& session, Result r) {
    // Counted before anything can fail. The steps then keep a fixed order: store, report an error,
    // report progress, finish.
    ++session->done;
    if (r.error.empty()) {
        switch (r.kind) {
            case FileKind::Picture:
                // A throw becomes this file's error and is reported below, so one bad picture does
                // not stop the rest of the load.
                try {
                    addTexture(r.name,
                               display::Texture::fromPixels(r.picture.width, r.picture.height,
                                                            std::move(r.picture.rgba), false, 1.0,
                                                            std::move(r.runs)));
                } catch (const std::exception& e) {
                    r.error = std::string("cannot make a texture (") + e.what() + ")";
                }
                break;
            case FileKind::Object:
                addObject(r.name, std::move(r.object));
                break;
            case FileKind::Xml:
                // An atlas needs its picture, and files may arrive in any order, so its
                // description is put aside until the last file is in. Other XML is ready to be
                // read at once.
                if (std::string_view(r.xml->document_element().name()) == "TextureAtlas")
                    session->atlasXmls.push_back(
                        {r.file, r.name, std::move(r.xml), std::move(r.text)});
                else
                    addXml(r.name, std::move(r.xml));
                break;
            case FileKind::Sound:
                try {
                    // The audio engine reads and decodes on this thread, so a long sound takes its
                    // time here.
                    auto sound = audio::AudioEngine::shared()->decode(r.name, r.path);
                    put(_sounds, "sound", r.name, std::move(sound));
                } catch (const std::exception& e) {
                    r.error = e.what();
                }
                break;
            case FileKind::Bytes:
                _bytes[r.name] = std::make_shared<std::vector<std::uint8_t>>(std::move(r.bytes));
                break;
        }
        if (_verbose && r.error.empty())
            core::Log::info(TAG, "loaded '" + r.name + "' from " + r.file);
    }
    if (!r.error.empty()) {
        AssetLoadError e{r.file, r.file + ": " + r.error};
        core::Log::warning(TAG, e.message);
        if (session->onError)
            guardedCall([&] { session->onError(e); });
        if (session->cancelled)
            return;  // the error handler purged or disposed
    }
    // Four files report 0.25, 0.5, 0.75 and 1.0. The 1.0 comes before the atlases are built, so
    // only onComplete says that everything is ready. An empty load does not pass here, which keeps
    // total above zero.
    if (session->onProgress) {
        guardedCall([&] {
            session->onProgress(static_cast<double>(session->done) /
                                static_cast<double>(session->total));
        });
        if (session->cancelled)
            return;
    }
    if (session->done == session->total)
        finish(session);
}

void AssetManager::buildAtlases(Session& session) {
    for (auto& a : session.atlasXmls) {
        pugi::xml_node root = a.xml->document_element();
        std::string imagePath = root.attribute("imagePath").as_string();
        // The atlas is stored under the name of the picture it cites; without an imagePath the XML
        // file's own name serves both to find the picture and to store the atlas.
        std::string name = imagePath.empty() ? a.name : AssetPaths::nameOf(imagePath);
        auto texture = _textures.find(name);
        std::string problem;
        if (texture == _textures.end()) {
            problem = "texture atlas '" + name + "' has no picture of that name";
        } else {
            try {
                addTextureAtlas(name,
                                display::TextureAtlas::create(texture->second, a.text, a.file));
                // Removed without dispose(), because the atlas draws from this same texture. If
                // creating the atlas throws, this line is not reached and the picture stays
                // available as a plain texture.
                _textures.erase(name);  // the atlas holds it now
            } catch (const std::exception& e) {
                problem = std::string("not a valid texture atlas (") + e.what() + ")";
            }
        }
        if (!problem.empty()) {
            AssetLoadError e{a.file, a.file + ": " + problem};
            core::Log::warning(TAG, e.message);
            if (session.onError)
                guardedCall([&] { session.onError(e); });
            // The handler purged the manager, and going on would put atlases into maps that were
            // just emptied.
            if (session.cancelled)
                return;
        }
    }
    session.atlasXmls.clear();
}

void AssetManager::finish(const std::shared_ptr<Session>& session) {
    // Comes first, so the atlases can be found by the time onComplete runs.
    buildAtlases(*session);
    if (session->cancelled)
        return;
    // Cleared before the handler is called, so onComplete can start the next load without meeting
    // the exception in loadQueue().
    _loading = nullptr;
    if (session->onComplete)
        guardedCall([&] { session->onComplete(); });
}

// 3. Reading --------------------------------------------------------------------------------

std::shared_ptr<display::TextureAtlas> AssetManager::getTextureAtlas(
    const std::string& name) const {
    auto it = _atlases.find(name);
    return it == _atlases.end() ? nullptr : it->second;
}

std::shared_ptr<display::Texture> AssetManager::getTexture(const std::string& name) const {
    // A texture of its own wins over an atlas region of the same name; among atlases the first in
    // the map's order that has the region is used.
    if (auto it = _textures.find(name); it != _textures.end())
        return it->second;
    for (const auto& [atlasName, atlas] : _atlases)
        if (atlas->hasRegion(name))
            return atlas->getTexture(name);
    return nullptr;
}

std::vector<std::string> AssetManager::getTextureNames(const std::string& prefix) const {
    std::vector<std::string> names;
    // The comparison is anchored at position 0, so it tests how a name begins, and an empty prefix
    // matches every name.
    for (const auto& [name, t] : _textures)
        if (name.rfind(prefix, 0) == 0)
            names.push_back(name);
    for (const auto& [atlasName, atlas] : _atlases)
        for (auto& n : atlas->getNames(prefix))
            names.push_back(std::move(n));
    // unique() removes only neighbours, so the sort has to come first. A name found both as a
    // texture and as a region is then listed once.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::vector<std::shared_ptr<display::Texture>> AssetManager::getTextures(
    const std::string& prefix) const {
    std::vector<std::shared_ptr<display::Texture>> out;
    // The order is that of the sorted names, compared as text: "run10" comes before "run2", so
    // frames of an animation need numbers of equal length.
    for (const auto& name : getTextureNames(prefix))
        out.push_back(getTexture(name));
    return out;
}

std::shared_ptr<nlohmann::json> AssetManager::getObject(const std::string& name) const {
    auto it = _objects.find(name);
    return it == _objects.end() ? nullptr : it->second;
}

std::shared_ptr<pugi::xml_document> AssetManager::getXml(const std::string& name) const {
    auto it = _xmls.find(name);
    return it == _xmls.end() ? nullptr : it->second;
}

std::shared_ptr<audio::Sound> AssetManager::getSound(const std::string& name) const {
    auto it = _sounds.find(name);
    return it == _sounds.end() ? nullptr : it->second;
}

std::shared_ptr<std::vector<std::uint8_t>> AssetManager::getBytes(const std::string& name) const {
    auto it = _bytes.find(name);
    return it == _bytes.end() ? nullptr : it->second;
}

void AssetManager::addTexture(const std::string& name, std::shared_ptr<display::Texture> texture) {
    // A texture that is replaced is disposed of even if others still hold it. Adding the same
    // object again is let through, since disposing would destroy the one being stored.
    if (auto it = _textures.find(name); it != _textures.end() && it->second != texture)
        it->second->dispose();
    put(_textures, "texture", name, std::move(texture));
}

void AssetManager::addTextureAtlas(const std::string& name,
                                   std::shared_ptr<display::TextureAtlas> atlas) {
    // The same rule as for textures: only a different atlas under this name is disposed of.
    if (auto it = _atlases.find(name); it != _atlases.end() && it->second != atlas)
        it->second->dispose();
    put(_atlases, "texture atlas", name, std::move(atlas));
}

void AssetManager::addObject(const std::string& name, std::shared_ptr<nlohmann::json> object) {
    // Objects need no disposal; whoever holds the old one keeps it through the shared pointer.
    put(_objects, "object", name, std::move(object));
}

void AssetManager::addXml(const std::string& name, std::shared_ptr<pugi::xml_document> xml) {
    put(_xmls, "XML", name, std::move(xml));
}

// 4. Removing and disposal -----------------------------------------------------------------

void AssetManager::removeTexture(const std::string& name, bool dispose) {
    auto it = _textures.find(name);
    if (it == _textures.end())
        return;
    // With dispose false only the manager's reference goes and other holders can keep drawing with
    // the texture. Regions inside atlases are not looked at.
    if (dispose)
        it->second->dispose();
    _textures.erase(it);
}

void AssetManager::removeTextureAtlas(const std::string& name, bool dispose) {
    auto it = _atlases.find(name);
    if (it == _atlases.end())
        return;
    if (dispose)
        it->second->dispose();
    _atlases.erase(it);
}

void AssetManager::removeObject(const std::string& name) {
    _objects.erase(name);
}
void AssetManager::removeXml(const std::string& name) {
    _xmls.erase(name);
}
void AssetManager::removeBytes(const std::string& name) {
    _bytes.erase(name);
}

void AssetManager::purge() {
    // The load is cancelled first, so results still on their way are dropped and cannot refill the
    // maps cleared below. Its remaining handlers, onComplete included, are not called.
    if (_loading) {
        _loading->cancelled = true;
        _loading = nullptr;
    }
    _queue.clear();
    // Disposed of one by one because others may hold shared pointers to them; clearing the maps
    // alone would then release nothing.
    for (auto& [n, t] : _textures)
        t->dispose();
    for (auto& [n, a] : _atlases)
        a->dispose();
    _textures.clear();
    _atlases.clear();
    _objects.clear();
    _xmls.clear();
    _sounds.clear();
    _bytes.clear();
}

void AssetManager::dispose() {
    if (_disposed)
        return;
    // A purged manager can be filled again, a disposed one cannot: once the flag is set, enqueue()
    // and loadQueue() return without doing anything to the queue.
    purge();
    _disposed = true;
}

}  // namespace platform::assets
