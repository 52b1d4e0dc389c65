/*
 * Turns a list of descriptors into one queue of files in an asset manager and, once that queue has
 * ended, into built animation libraries. loadResources queues the files and makes one pending
 * action per library; onAssetsLoaded runs those actions, whose handlers come back through
 * onLibraryBuilt and checkResolved. The list of pending actions ties the two halves together: it
 * stays filled until each build is resolved, and only then does the final event go out.
 * Descriptors must be set before loadResources, and destroy is final, since a later load returns
 * at once.
 */
#include "orrinFramework/managers/resources/SpecialResourceManager.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "orrinFramework/abstract/LogRules.h"
#include "orrinFramework/managers/resources/ResourcePaths.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/assets/AssetManager.h"
#include "platform/assets/AssetPaths.h"

namespace orrinFramework::managers::resources {

using ::platform::assets::AssetLoadError;
using ::platform::assets::AssetManager;
using ::platform::assets::AssetPaths;

// 1. Making and loading --------------------------------------------------------------------------

std::shared_ptr<SpecialResourceManager> SpecialResourceManager::create(
    LibraryLoadAction::Builder builder) {
    // The callbacks of a load rely on weak_from_this, which works only for an object owned by a
    // shared_ptr; on an object made otherwise they would find nothing to lock and do nothing.
    return std::make_shared<SpecialResourceManager>(std::move(builder));
}

// The events exist from construction on, so listeners can be added before loadResources, which may
// report errors before it returns.
SpecialResourceManager::SpecialResourceManager(LibraryLoadAction::Builder builder)
    : completeAssetsLoadEvent(util::EventSender::create(this)),
      completeResourcesLoadEvent(util::EventSender::create(this)),
      errorLoadingEvent(util::EventSender::create(this)),
      _builder(std::move(builder)) {}

SpecialResourceManager::~SpecialResourceManager() {
    destroy();
}

// Replaces the list, never appends. loadResources reads it only while queueing, so a change made
// afterwards waits for another call.
void SpecialResourceManager::setResourceLibrary(std::vector<ResourceLoadLibrary> descriptors) {
    _resourceLibrary = std::move(descriptors);
}

void SpecialResourceManager::loadResources() {
    if (_destroyed)
        return;
    // Made before the check for an empty list, so assetManager() is non-null even after that
    // error.
    _assetManager = AssetManager::create();
    _assetManager->setVerbose(abstract::LogRules::debugAssetManagers);
    if (_resourceLibrary.empty()) {
        reportError("_resourceLibrary, must contain some values", nullptr);
        return;
    }
    // This manager owns the actions and the actions own these handlers, so a shared pointer here
    // would close a cycle and keep the manager alive for good.
    std::weak_ptr<SpecialResourceManager> weak = weak_from_this();
    for (const auto& d : _resourceLibrary) {
        // An unset atlas path and an empty one both mean that the descriptor has no atlas.
        if (d.atlasPath && !d.atlasPath->empty())
            queueLocal(*d.atlasPath);
        if (d.otherResources)
            for (const auto& r : *d.otherResources)
                queueLocal(r);
        if (d.zentropeLibraries) {
            for (const auto& lib : *d.zentropeLibraries) {
                auto action = std::make_shared<LibraryLoadAction>();
                action->atlasName = lib.atlasName;
                action->zentropeLibraryName = lib.name;
                action->assetManager = _assetManager;
                action->builder = _builder;
                action->zentropeLoadedHandler = [weak](const std::string& name, auto library) {
                    if (auto self = weak.lock())
                        self->onLibraryBuilt(name, std::move(library));
                };
                // Each action asks for the check over the whole list, as no single action knows
                // whether it is the last.
                action->callbackForResolveCheck = [weak] {
                    if (auto self = weak.lock())
                        self->checkResolved();
                };
                _screenResourcesActions.push_back(std::move(action));
                queueLocal(lib.path);
            }
        }
        if (d.serverResources) {
            for (const auto& s : *d.serverResources) {
                // An address that is no URL is a local path and keeps to the local fence.
                if (AssetPaths::isUrl(s.url))
                    _assetManager->enqueue(s.url);
                else
                    queueLocal(s.url);
            }
        }
    }
    // Started after the loop, so one queue, and one completion, covers all descriptors.
    _assetManager->loadQueue(
        [weak] {
            if (auto self = weak.lock())
                self->onAssetsLoaded();
        },
        [weak](const AssetLoadError& e) {
            if (auto self = weak.lock())
                self->reportError(e.message, &e.file);
        });
}

// One path may queue several files: for a folder of three files, one of them a link leading
// outside, two are queued and one error is raised.
void SpecialResourceManager::queueLocal(const std::string& path) {
    std::filesystem::path resolved;
    try {
        resolved = ResourcePaths::resolveLocal(path, util::DeviceAdapt::scaleFactor());
    } catch (const std::invalid_argument& e) {
        // Reports the path as the descriptor spells it, with "{0}" still in place; refused links
        // below are reported by their resolved address.
        reportError(e.what(), &path);
        return;
    }
    auto expanded = ResourcePaths::expand(resolved);
    for (const auto& f : expanded.refused) {
        const std::string file = f.string();
        reportError(ResourcePaths::refusalMessage(file), &file);
    }
    for (const auto& f : expanded.files)
        _assetManager->enqueue(f.string());
}

void SpecialResourceManager::reportError(const std::string& error, const std::string* asset) {
    // The "asset" key is present even without a file, so listeners can read it without testing for
    // it.
    nlohmann::json arg = {{"error", error}, {"asset", nullptr}};
    if (asset)
        arg["asset"] = *asset;
    errorLoadingEvent->dispatch(arg);
}

// Completion: every file is in; build the libraries, the last made first.
void SpecialResourceManager::onAssetsLoaded() {
    // A listener may destroy the manager here, hence the test that follows; the locked pointer in
    // the calling lambda keeps the object itself alive meanwhile.
    completeAssetsLoadEvent->dispatch();
    if (_destroyed)
        return;
    if (_screenResourcesActions.empty()) {
        completeResourcesLoadEvent->dispatch();
        return;
    }
    const double mult = util::DeviceAdapt::multiply();
    // A copy: the last build's resolve check empties the list.
    auto actions = _screenResourcesActions;
    // Actions made as A, B, C load as C, B, A, so the completion event is normally raised from
    // inside A's load.
    for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
        (*it)->load(mult);
        // A listener called during a build may have destroyed the manager; the remaining builds
        // are then dropped.
        if (_destroyed)
            return;
    }
}

void SpecialResourceManager::onLibraryBuilt(
    const std::string& name, std::shared_ptr<zentrope::display::LibraryZentrope> library) {
    // Stored in build order, so of two descriptors' libraries with the same name the later
    // descriptor's is built first and wins the lookup.
    _zentropeLibraries.push_back({std::move(library), name});
}

void SpecialResourceManager::checkResolved() {
    bool all = std::all_of(_screenResourcesActions.begin(), _screenResourcesActions.end(),
                           [](const auto& a) { return a->wasResolved; });
    if (!all)
        return;
    // Emptied before the event, so listeners run when no build is pending any more.
    _screenResourcesActions.clear();
    completeResourcesLoadEvent->dispatch();
}

// 3. Reading what was loaded ---------------------------------------------------------------------

std::shared_ptr<zentrope::display::LibraryZentrope>
SpecialResourceManager::getZentropeLibraryByName(std::string_view name) const {
    return ZentropeNamedLibrary::getLibraryByName(_zentropeLibraries, name);
}

// 4. The end -------------------------------------------------------------------------------------

void SpecialResourceManager::destroy() {
    if (_destroyed)
        return;
    // Set first, so a nested destroy returns at once and a load in progress sees the end at its
    // next test.
    _destroyed = true;
    completeAssetsLoadEvent->destroy();
    completeResourcesLoadEvent->destroy();
    errorLoadingEvent->destroy();
    // Null when no load was ever started.
    if (_assetManager) {
        _assetManager->purge();
        _assetManager->dispose();
        _assetManager.reset();
    }
    _resourceLibrary.clear();
    // Drops only this manager's references; a caller that still holds a library keeps the object,
    // but its assets have been purged above.
    _zentropeLibraries.clear();
    _screenResourcesActions.clear();
}

}  // namespace orrinFramework::managers::resources
