#include "orrinFramework/managers/resources/ResourceLoadLibrary.h"

#include "platform/core/BoundedJson.h"
#include "zentrope/mold/Require.h"
#include "zentrope/mold/ZentropeError.h"

namespace orrinFramework::managers::resources {

namespace read = zentrope::mold::read;
using zentrope::mold::ZentropeError;

namespace {

const nlohmann::json* optionalList(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null())
        return nullptr;
    if (!it->is_array())
        throw ZentropeError(std::string("Field '") + key + "' is not a list in " +
                            platform::core::BoundedJson::excerpt(o));
    return &*it;
}

}  // namespace

ZentropeLibraryLoaderData ZentropeLibraryLoaderData::fromJSON(const nlohmann::json& o) {
    ZentropeLibraryLoaderData d;
    d.path = read::text(o, "path");
    d.name = read::text(o, "name");
    d.atlasName = read::text(o, "atlasName");
    return d;
}

ServerLibraryLoaderData ServerLibraryLoaderData::fromJSON(const nlohmann::json& o) {
    ServerLibraryLoaderData d;
    d.url = read::text(o, "url");
    d.name = read::text(o, "name");
    return d;
}

ResourceLoadLibrary ResourceLoadLibrary::fromJSON(const nlohmann::json& o) {
    if (!o.is_object())
        throw ZentropeError("A resource descriptor is an object, not " +
                            platform::core::BoundedJson::excerpt(o));
    ResourceLoadLibrary r;
    r.atlasPath = read::optText(o, "atlasPath");
    r.screenName = read::optText(o, "screenName");
    r.objectName = read::optText(o, "objectName");
    if (const auto* list = optionalList(o, "otherResources")) {
        r.otherResources.emplace();
        for (const auto& item : *list) {
            if (!item.is_string())
                throw ZentropeError("Field 'otherResources' holds a value that is not a text in " +
                                    platform::core::BoundedJson::excerpt(o));
            r.otherResources->push_back(item.get<std::string>());
        }
    }
    if (const auto* list = optionalList(o, "serverResources")) {
        r.serverResources.emplace();
        for (const auto& item : *list)
            r.serverResources->push_back(ServerLibraryLoaderData::fromJSON(item));
    }
    if (const auto* list = optionalList(o, "zentropeLibraries")) {
        r.zentropeLibraries.emplace();
        for (const auto& item : *list)
            r.zentropeLibraries->push_back(ZentropeLibraryLoaderData::fromJSON(item));
    }
    return r;
}

ResourceLoadLibrary ResourceLoadLibrary::screenWithZentropeLibByName(const std::string& name) {
    return fromJSON(
        {{"atlasPath", "assets/{0}x/" + name},
         {"screenName", name},
         {"zentropeLibraries",
          {{{"name", name}, {"path", "assets/" + name + ".json"}, {"atlasName", name}}}}});
}

}  // namespace orrinFramework::managers::resources
