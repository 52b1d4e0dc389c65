/*
 * Gathers the settings of a load on the calling thread, then runs a Loader inside an executor task
 * and hands back a future at once. load() and the path branch of loadFromAddress() return the
 * task's own future; the URL branch needs a separate promise, because its task is submitted only
 * when the HTTP reply arrives. The tasks hold this object through shared_from_this(), so setters
 * and loads need an instance owned by a shared_ptr, as create() makes.
 */
#include "zentrope/zip/LibraryLoader.h"

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "platform/app/Runtime.h"
#include "platform/assets/AssetPaths.h"
#include "platform/display/Stage.h"
#include "platform/net/HttpClient.h"
#include "zentrope/display/CreatorFactoryImpl.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/mold/ZentropeError.h"
#include "zentrope/zip/Executor.h"
#include "zentrope/zip/Loader.h"

namespace zentrope::zip {

using mold::ZentropeError;
using orrinFramework::util::EventSender;

std::shared_ptr<LibraryLoader> LibraryLoader::create() {
    return std::make_shared<LibraryLoader>();
}

// Each sender gets the plain pointer, since shared_from_this() does not work until construction
// has finished.
LibraryLoader::LibraryLoader()
    : urlLoadProgressed(EventSender::create(this)),
      fileLoaded(EventSender::create(this)),
      libraryMoldLoaded(EventSender::create(this)),
      atfAtlasLoaded(EventSender::create(this)),
      pngAtlasLoaded(EventSender::create(this)) {}

LibraryLoader::~LibraryLoader() = default;

// 2. Settings ------------------------------------------------------------------------------------

std::shared_ptr<LibraryLoader> LibraryLoader::setExecutor(std::shared_ptr<Executor> executor) {
    _executor = std::move(executor);
    return shared_from_this();
}

std::shared_ptr<LibraryLoader> LibraryLoader::setScaleFactor(double scaleFactor) {
    // Zero or a negative value is stored as it is; effectiveScaleFactor() then turns to the
    // display.
    _scaleFactor = scaleFactor;
    return shared_from_this();
}

std::shared_ptr<LibraryLoader> LibraryLoader::setGenerateMipMaps(bool generate) {
    _generateMipMaps = generate;
    return shared_from_this();
}

std::shared_ptr<LibraryLoader> LibraryLoader::setCreatorFactory(
    std::shared_ptr<display::CreatorFactory> f) {
    _creatorFactory = std::move(f);
    return shared_from_this();
}

std::shared_ptr<display::CreatorFactory> LibraryLoader::creatorFactory() {
    // Made on first use and kept, so later loads of this object share one factory. Setting null
    // brings a new standard one at the next call.
    if (!_creatorFactory)
        _creatorFactory = std::make_shared<display::CreatorFactoryImpl>();
    return _creatorFactory;
}

// A made executor is not stored in _executor: loads without a set one each get their own worker
// and may overlap, while loads on a set executor run one after another.
std::shared_ptr<Executor> LibraryLoader::executorForLoad() {
    return _executor ? _executor : Executor::create();
}

// A set 2 gives 2 whatever the display says; the default -1 gives the stage's content scale, or 1
// when there is no runtime or no stage yet.
double LibraryLoader::effectiveScaleFactor() const {
    if (_scaleFactor > 0)
        return _scaleFactor;
    if (auto* rt = ::platform::app::Runtime::current())
        if (rt->stage())
            return rt->stage()->contentScaleFactor();
    return 1;
}

// 4. Loading -------------------------------------------------------------------------------------

LibraryLoader::LibraryFuture LibraryLoader::load(
    std::vector<std::uint8_t> bytes, std::shared_ptr<platform::assets::AssetManager> assetManager,
    std::shared_ptr<const nlohmann::json> libraryJson) {
    // Scale and factory are settled here, before the task is queued, so a setter called later does
    // not change a load already started.
    Loader::Settings settings{effectiveScaleFactor(), _generateMipMaps, creatorFactory(),
                              std::move(assetManager), std::move(libraryJson)};
    auto executor = executorForLoad();
    auto self = shared_from_this();
    // The task holds its executor, so that a made one lives until the load ends without the
    // caller waiting for it.
    return executor->submit(
        [settings = std::move(settings), self, executor, bytes = std::move(bytes)]() mutable {
            Loader loader(std::move(settings), self);
            return loader.run(std::move(bytes));
        },
        "loading a zip library");
}

LibraryLoader::LibraryFuture LibraryLoader::loadFromAddress(const std::string& address) {
    Loader::Settings settings{effectiveScaleFactor(), _generateMipMaps, creatorFactory(), nullptr,
                              nullptr};
    auto executor = executorForLoad();
    auto self = shared_from_this();
    if (!::platform::assets::AssetPaths::isUrl(address)) {
        // Resolved before the task is queued; the error below still names the address as the
        // caller gave it.
        auto path = ::platform::assets::AssetPaths::resolve(address);
        return executor->submit(
            [settings = std::move(settings), self, executor, path, address]() mutable {
                // Opened inside the task, so a missing file reaches the caller through the future
                // and not as an exception from this call.
                std::ifstream in(path, std::ios::binary);
                if (!in)
                    throw ZentropeError("Zip archive could not be read: no file at " + address);
                // The extra parentheses around the first iterator keep this from being parsed as a
                // function declaration.
                std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                                std::istreambuf_iterator<char>());
                Loader loader(std::move(settings), self);
                return loader.run(std::move(bytes));
            },
            "loading the zip library " + address);
    }
    // The reply comes on the main thread; the archive is then read on the executor.
    auto promise = std::make_shared<std::promise<std::shared_ptr<display::LibraryZentrope>>>();
    LibraryFuture future = promise->get_future();
    ::platform::net::HttpClient::device()->send(
        ::platform::net::HttpRequest::of(::platform::net::Method::Get, address),
        [promise, executor, settings = std::move(settings), self,
         address](const ::platform::net::HttpResponse& reply) mutable {
            // A failed request ends the load here without an executor task. An HTTP error is told
            // by its number, such as "status 404", other failures by the client's own text.
            if (!reply.ok()) {
                std::string why = reply.outcome == ::platform::net::HttpOutcome::HttpError
                                      ? "status " + std::to_string(reply.status)
                                      : reply.error;
                promise->set_exception(std::make_exception_ptr(
                    ZentropeError("Zip archive could not be loaded from " + address + ": " + why)));
                return;
            }
            // The reply is only lent to this callback, so the body is copied for the task that
            // outlives it.
            std::vector<std::uint8_t> bytes(reply.body.begin(), reply.body.end());
            // The future returned here is dropped, which does not block, as it comes from a
            // packaged task and not from std::async.
            executor->submit(
                [promise, settings = std::move(settings), self, executor,
                 bytes = std::move(bytes)]() mutable {
                    // The caller waits on the promise, not on this task's future, so an exception
                    // must be caught and passed on here; left to the packaged task it would go
                    // unseen.
                    try {
                        Loader loader(std::move(settings), self);
                        promise->set_value(loader.run(std::move(bytes)));
                    } catch (...) {
                        promise->set_exception(std::current_exception());
                    }
                },
                "loading the zip library " + address);
        });
    return future;
}

LibraryLoader::LibraryFuture LibraryLoader::loadBytes(
    std::vector<std::uint8_t> bytes, std::shared_ptr<Executor> executor, double scaleFactor,
    std::shared_ptr<platform::assets::AssetManager> assetManager,
    std::shared_ptr<const nlohmann::json> libraryJson) {
    // This local reference ends on return; the submitted task's own reference keeps the object
    // alive for the load.
    auto loader = create();
    loader->setExecutor(std::move(executor));
    loader->setScaleFactor(scaleFactor);
    return loader->load(std::move(bytes), std::move(assetManager), std::move(libraryJson));
}

// Paths work here as well as URLs, since loadFromAddress() tells them apart.
LibraryLoader::LibraryFuture LibraryLoader::loadURL(const std::string& address,
                                                    std::shared_ptr<Executor> executor,
                                                    double scaleFactor) {
    auto loader = create();
    loader->setExecutor(std::move(executor));
    loader->setScaleFactor(scaleFactor);
    return loader->loadFromAddress(address);
}

}  // namespace zentrope::zip
