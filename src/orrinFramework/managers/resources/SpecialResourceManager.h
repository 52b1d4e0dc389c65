#pragma once
// Loads the art of an optional feature on demand, apart from the common and per-screen assets:
// texture atlases, other files, files from a server, and the feature's animation libraries,
// built from their JSON documents and atlases. Each manager loads once, into an asset manager
// of its own, and frees everything it loaded when it is destroyed.
//
// Sections: 1. making and loading  2. events  3. reading what was loaded  4. the end
//
// Loading (loadResources):
//   - a missing or empty descriptor list raises errorLoadingEvent with "_resourceLibrary, must
//     contain some values" and nothing more happens;
//   - each descriptor queues, in order, its atlas path, its other resources, each library's
//     JSON file (and a pending build), and its server files (URLs unchanged); local paths
//     follow ResourcePaths, and a path leading outside the application and storage folders is
//     refused through errorLoadingEvent (the rest still loads);
//   - a file that fails raises errorLoadingEvent; the queue goes on.
// Completion: completeAssetsLoadEvent; then, with no builds, completeResourcesLoadEvent; else
// the builds run from the last made to the first, at once, and completeResourcesLoadEvent
// follows when the last of them (the first made) is built. A build that cannot find its atlas
// fails with "RM: No atlas with name <name>" and the load never completes.
#include <memory>
#include <string_view>
#include <vector>

#include "orrinFramework/managers/resources/LibraryLoadAction.h"
#include "orrinFramework/managers/resources/ResourceLoadLibrary.h"
#include "orrinFramework/managers/resources/ZentropeNamedLibrary.h"
#include "orrinFramework/util/EventSender.h"

namespace platform::assets {
class AssetManager;
}

namespace orrinFramework::managers::resources {

class SpecialResourceManager : public std::enable_shared_from_this<SpecialResourceManager> {
public:
    // `builder` builds each animation library of the descriptors (the game hands it in).
    static std::shared_ptr<SpecialResourceManager> create(LibraryLoadAction::Builder builder);
    explicit SpecialResourceManager(LibraryLoadAction::Builder builder);
    ~SpecialResourceManager();
    SpecialResourceManager(const SpecialResourceManager&) = delete;
    SpecialResourceManager& operator=(const SpecialResourceManager&) = delete;

    // 1. Making and loading --------------------------------------------------------------------
    // What the next load takes.
    void setResourceLibrary(std::vector<ResourceLoadLibrary> descriptors);
    void loadResources();

    // 2. Events ----------------------------------------------------------------------------------
    // Every file has loaded; the libraries are not built yet. No argument.
    std::shared_ptr<util::EventSender> completeAssetsLoadEvent;
    // Every library is built (or there were none). No argument.
    std::shared_ptr<util::EventSender> completeResourcesLoadEvent;
    // Argument: a JSON object {"error": text, "asset": the failing file or null}.
    std::shared_ptr<util::EventSender> errorLoadingEvent;

    // 3. Reading what was loaded -----------------------------------------------------------------
    // The first built library of that name; null before completion or for an unknown name.
    std::shared_ptr<zentrope::display::LibraryZentrope> getZentropeLibraryByName(
        std::string_view name) const;
    // The load's asset manager (null before loadResources and after destroy); atlases are
    // taken from it by name.
    const std::shared_ptr<::platform::assets::AssetManager>& assetManager() const {
        return _assetManager;
    }

    // 4. The end ---------------------------------------------------------------------------------
    // Ends the events, purges and disposes the asset manager with everything it loaded, and
    // drops the lists. Idempotent.
    void destroy();
    bool isDestroyed() const { return _destroyed; }

private:
    void queueLocal(const std::string& path);
    void reportError(const std::string& error, const std::string* asset);
    void onAssetsLoaded();
    void onLibraryBuilt(const std::string& name,
                        std::shared_ptr<zentrope::display::LibraryZentrope> library);
    void checkResolved();

    std::shared_ptr<::platform::assets::AssetManager> _assetManager;
    std::vector<ResourceLoadLibrary> _resourceLibrary;
    std::vector<ZentropeNamedLibrary> _zentropeLibraries;
    std::vector<std::shared_ptr<LibraryLoadAction>> _screenResourcesActions;
    LibraryLoadAction::Builder _builder;
    bool _destroyed = false;
};

}  // namespace orrinFramework::managers::resources
