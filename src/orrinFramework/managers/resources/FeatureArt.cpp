#include "orrinFramework/managers/resources/FeatureArt.h"

#include "orrinFramework/managers/resources/ResourceLoadLibrary.h"
#include "orrinFramework/managers/resources/SpecialResourceManager.h"
#include "platform/assets/AssetManager.h"
#include "platform/display/TextureAtlas.h"
#include "zentrope/display/LibraryZentrope.h"

namespace orrinFramework::managers::resources {

nlohmann::json FeatureArt::eventDescriptor(std::string_view name) {
    const std::string n(name);
    return {{"atlasPath", "assets/{0}x/events/" + n},
            {"objectName", n},
            {"zentropeLibraries",
             {{{"name", n}, {"path", "assets/events/" + n + "/" + n + ".json"}, {"atlasName", n}}}}};
}

std::shared_ptr<FeatureArt> FeatureArtSlot::get() {
    if (!_holder)
        _holder = FeatureArt::create(_descriptor, _name, _builder);
    return _holder;
}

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

bool FeatureArt::isLoading() const {
    return _manager && !_library;
}

void FeatureArt::request(std::function<void()> onReady) {
    if (_library) {
        if (onReady)
            onReady();
        return;
    }
    if (onReady)
        _waiting.push_back(std::move(onReady));
    if (_manager)
        return;
    _errors.clear();
    _manager = SpecialResourceManager::create(_builder);
    _manager->setResourceLibrary({ResourceLoadLibrary::fromJSON(_descriptor)});
    std::weak_ptr<FeatureArt> weak = weak_from_this();
    _manager->completeResourcesLoadEvent->addListener([weak] {
        if (auto self = weak.lock())
            self->onLoaded();
    });
    _manager->errorLoadingEvent->addListener(
        [weak](const util::EventSender::Sender&, const util::EventSender::Argument& a) {
            auto self = weak.lock();
            if (!self)
                return;
            if (const auto* j = std::any_cast<nlohmann::json>(&a))
                self->_errors.push_back(j->value("error", std::string()));
        });
    _manager->loadResources();
}

void FeatureArt::onLoaded() {
    if (!_manager)
        return;
    _atlas = _manager->assetManager()->getTextureAtlas(_name);
    _library = _manager->getZentropeLibraryByName(_name);
    if (!_library)
        return;
    auto waiting = std::move(_waiting);
    _waiting.clear();
    for (auto& f : waiting)
        f();
}

void FeatureArt::release() {
    _waiting.clear();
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
