/*
 * Turns a plain JSON object into a typed descriptor and throws on a value of the wrong kind. The
 * outer reader goes through the keys it knows, ignores others and leaves inner objects to their
 * own readers. Small helpers tell absent, null and wrong values apart, so the readers themselves
 * stay a plain list of fields.
 */
#include "orrinFramework/managers/resources/ResourceLoadLibrary.h"

#include <stdexcept>

#include "platform/core/BoundedJson.h"

namespace orrinFramework::managers::resources {

namespace {

// Every fault of a descriptor names the field and quotes the object as a short excerpt.
[[noreturn]] void fail(const std::string& what, const nlohmann::json& o) {
    throw std::runtime_error(what + " in " + platform::core::BoundedJson::excerpt(o));
}

// Absent and null both give nothing, while another kind of value, such as 5, throws. An empty text
// counts as a value.
std::optional<std::string> optText(const nlohmann::json& o, const char* key) {
    if (!o.is_object())
        return std::nullopt;
    auto it = o.find(key);
    if (it == o.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        fail(std::string("Field '") + key + "' is not a text", o);
    return it->get<std::string>();
}

// Null is a fault here: {"path": null} passes the first test, gets nothing from optText() and ends
// as "is not a text", while a missing key ends as "not present".
std::string text(const nlohmann::json& o, const char* key) {
    if (!o.is_object() || !o.contains(key))
        fail(std::string("Required field '") + key + "' not present", o);
    if (auto t = optText(o, key))
        return *t;
    fail(std::string("Field '") + key + "' is not a text", o);
}

// The result points into o, so it is good only while o lives unchanged.
const nlohmann::json* optionalList(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null())
        return nullptr;
    if (!it->is_array())
        fail(std::string("Field '") + key + "' is not a list", o);
    return &*it;
}

}  // namespace

ZentropeLibraryLoaderData ZentropeLibraryLoaderData::fromJSON(const nlohmann::json& o) {
    ZentropeLibraryLoaderData d;
    d.path = text(o, "path");
    d.name = text(o, "name");
    d.atlasName = text(o, "atlasName");
    return d;
}

ServerLibraryLoaderData ServerLibraryLoaderData::fromJSON(const nlohmann::json& o) {
    ServerLibraryLoaderData d;
    d.url = text(o, "url");
    d.name = text(o, "name");
    return d;
}

ResourceLoadLibrary ResourceLoadLibrary::fromJSON(const nlohmann::json& o) {
    if (!o.is_object())
        throw std::runtime_error("A resource descriptor is an object, not " +
                                 platform::core::BoundedJson::excerpt(o));
    ResourceLoadLibrary r;
    r.atlasPath = optText(o, "atlasPath");
    r.screenName = optText(o, "screenName");
    r.objectName = optText(o, "objectName");
    if (const auto* list = optionalList(o, "otherResources")) {
        // Made before the loop so that an empty list differs from an absent one: [] gives an empty
        // vector, a missing key or null gives no vector.
        r.otherResources.emplace();
        for (const auto& item : *list) {
            if (!item.is_string())
                fail("Field 'otherResources' holds a value that is not a text", o);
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
        // One bad entry throws out of the whole read, so a partly filled descriptor is not
        // returned.
        for (const auto& item : *list)
            r.zentropeLibraries->push_back(ZentropeLibraryLoaderData::fromJSON(item));
    }
    return r;
}

// For the name "map" the atlas folder is assets/{0}x/map and the library file assets/map.json. The
// library path holds no {0}, so it is the same at each scale factor.
ResourceLoadLibrary ResourceLoadLibrary::screenWithZentropeLibByName(const std::string& name) {
    return fromJSON(
        {{"atlasPath", "assets/{0}x/" + name},
         {"screenName", name},
         {"zentropeLibraries",
          {{{"name", name}, {"path", "assets/" + name + ".json"}, {"atlasName", name}}}}});
}

}  // namespace orrinFramework::managers::resources
