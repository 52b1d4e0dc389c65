/*
 * Loads a feature's atlas and animation library through one resource manager and tells the waiting
 * callers how it ended. A request is answered at once, joins the running load or starts a new one;
 * the manager's events and a timeout then lead to onLoaded() or fail(). The manager pointer marks
 * a load as begun and the library pointer marks it as finished, so the order in which they are set
 * and cleared matters. A slot makes the holder on demand and forgets it on release.
 */
#include "orrinFramework/managers/resources/FeatureArt.h"

#include "orrinFramework/managers/resources/ResourceLoadLibrary.h"
#include "orrinFramework/managers/resources/SpecialResourceManager.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/assets/AssetManager.h"
#include "platform/display/TextureAtlas.h"
#include "platform/tween/DelayedCall.h"
#include "zentrope/display/LibraryZentrope.h"

namespace orrinFramework::managers::resources {

nlohmann::json FeatureArt::eventDescriptor(std::string_view name) {
    const std::string n(name);
    return {
        {"atlasPath", "assets/{0}x/events/" + n},
        {"objectName", n},
        {"zentropeLibraries",
         {{{"name", n}, {"path", "assets/events/" + n + "/" + n + ".json"}, {"atlasName", n}}}}};
}

std::shared_ptr<FeatureArt> FeatureArtSlot::get() {
    if (!_holder)
        _holder = FeatureArt::create(_descriptor, _name, _builder);
    return _holder;
}

// The slot lets go of the holder before releasing it, so a get() made meanwhile builds a new one.
// Whoever still holds the old art has an emptied object.
void FeatureArtSlot::release() {
    if (auto h = _holder) {
        _holder.reset();
        h->release();
    }
}

std::shared_ptr<FeatureArt> FeatureArt::create(const nlohmann::json& descriptor, std::string name,
                                               LibraryLoadAction::Builder builder) {
    return std::make_shared<FeatureArt>(descriptor, std::move(name), std::move(builder));
}

FeatureArt::FeatureArt(const nlohmann::json& descriptor, std::string name,
                       LibraryLoadAction::Builder builder)
    : _descriptor(descriptor), _name(std::move(name)), _builder(std::move(builder)) {
    ResourceLoadLibrary::fromJSON(_descriptor);  // a bad descriptor fails here, not later
}

FeatureArt::~FeatureArt() {
    release();
}

// The manager stays after a successful load, so its presence alone does not mean that a load is
// running.
bool FeatureArt::isLoading() const {
    return _manager && !_library;
}

void FeatureArt::request(std::function<void()> onReady, Failure onFailed) {
    if (_library) {
        if (onReady)
            onReady();
        return;
    }
    // Callers queue before the test for a running load, so a second request shares that load and
    // hears how it ends.
    if (onReady || onFailed)
        _waiting.push_back({std::move(onReady), std::move(onFailed)});
    if (_manager)
        return;
    // Errors of a failed load stay readable until the next load starts here.
    _errors.clear();
    _manager = SpecialResourceManager::create(_builder);
    _manager->setResourceLibrary({ResourceLoadLibrary::fromJSON(_descriptor)});
    // The listeners hold the art weakly; a strong pointer in the manager's events could keep the
    // art alive after its owners let go.
    std::weak_ptr<FeatureArt> weak = weak_from_this();
    _manager->completeResourcesLoadEvent->addListener([weak] {
        if (auto self = weak.lock())
            self->onLoaded();
    });
    // A file that failed fails the whole art before its library is built on a missing atlas.
    _manager->completeAssetsLoadEvent->addListener([weak] {
        if (auto self = weak.lock(); self && !self->_errors.empty())
            self->fail(self->_errors.front(), true);
    });
    // An error is only noted here; the load fails at a later completion event or at the timeout. A
    // payload of another type, or one with an empty error text, is noted as "load error".
    _manager->errorLoadingEvent->addListener(
        [weak](const util::EventSender::Sender&, const util::EventSender::Argument& a) {
            auto self = weak.lock();
            if (!self)
                return;
            const auto* j = std::any_cast<nlohmann::json>(&a);
            std::string error = j ? j->value("error", std::string()) : std::string();
            self->_errors.push_back(error.empty() ? "load error" : error);
        });
    // Without a main clock the load has no time limit.
    if (const auto clock = motion::MainJuggler::shared())
        _timeout = clock->delayCall(
            [weak] {
                if (auto self = weak.lock(); self && self->_manager && !self->_library) {
                    // This call is already running, so its handle is dropped first and
                    // stopTimeout() finds nothing to take off the clock.
                    self->_timeout.reset();
                    self->fail("timed out", true);
                }
            },
            LOAD_TIMEOUT_SECONDS);
    // Comes last, so that events raised during the call already find the listeners and the
    // timeout.
    _manager->loadResources();
}

void FeatureArt::onLoaded() {
    // A completion that comes after fail() or release() finds no manager and is ignored.
    if (!_manager)
        return;
    stopTimeout();
    // Art with a missing piece is not shown half drawn.
    if (!_errors.empty()) {
        fail(_errors.front(), false);
        return;
    }
    _atlas = _manager->assetManager()->getTextureAtlas(_name);
    _library = _manager->getZentropeLibraryByName(_name);
    if (!_library) {
        fail("no library " + _name, false);
        return;
    }
    // The library is already set, so a request made from a callback is answered at once. The list
    // is taken out first, so a callback that calls release() cannot clear it during the walk.
    auto waiting = std::move(_waiting);
    _waiting.clear();
    for (auto& w : waiting)
        if (w.onReady)
            w.onReady();
}

void FeatureArt::fail(const std::string& error, bool destroyNow) {
    // Taken out first, so callers who queue later belong to the next load and are not failed by
    // this one.
    auto waiting = std::move(_waiting);
    _waiting.clear();
    stopTimeout();
    // Inside its final completion notice the manager goes on the next frame; it stops at once
    // when its files are in (before its builds) or when it is late.
    if (auto manager = std::move(_manager)) {
        _manager.reset();
        // The delayed call's own copy of the pointer keeps the manager alive until then. Without a
        // clock it is destroyed at once.
        const auto clock = motion::MainJuggler::shared();
        if (!destroyNow && clock)
            clock->delayCall([manager] { manager->destroy(); }, 0);
        else
            manager->destroy();
    }
    // The atlas can be here without a library when the lookup by name found no library.
    if (_atlas) {
        _atlas->dispose();
        _atlas.reset();
    }
    _library.reset();
    for (auto& w : waiting)
        if (w.onFailed)
            w.onFailed(error);
}

void FeatureArt::stopTimeout() {
    if (!_timeout)
        return;
    if (const auto clock = motion::MainJuggler::shared())
        clock->remove(_timeout.get());
    _timeout.reset();
}

// Waiting callers are dropped: neither their onReady nor their onFailed runs. A second call finds
// the pointers empty, so the destructor can follow an explicit release.
void FeatureArt::release() {
    _waiting.clear();
    stopTimeout();
    if (_manager) {
        _manager->destroy();
        _manager.reset();
    }
    if (_atlas) {
        _atlas->dispose();
        _atlas.reset();
    }
    if (_library) {
        _library->dispose();
        _library.reset();
    }
}

}  // namespace orrinFramework::managers::resources
