#pragma once
// What a feature loads on demand, read from a plain object.
//
// Sections: 1. ZentropeLibraryLoaderData (one animation library)  2. ServerLibraryLoaderData
//           (one file from a server)  3. ResourceLoadLibrary (one descriptor)
//
// Keys of the descriptor are optional (an absent one leaves its field empty); the keys of the
// inner objects are mandatory and fail with "Required field '<key>' not present in <object>".
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace orrinFramework::managers::resources {

// 1. One animation library: its JSON file, the asset name of that file (its base name) and the
// asset name of its texture atlas.
struct ZentropeLibraryLoaderData {
    std::string path;
    std::string name;
    std::string atlasName;
    static ZentropeLibraryLoaderData fromJSON(const nlohmann::json& o);
};

// 2. A file address loaded unchanged, and a name carried along.
struct ServerLibraryLoaderData {
    std::string url;
    std::string name;
    static ServerLibraryLoaderData fromJSON(const nlohmann::json& o);
};

// 3. One descriptor.
class ResourceLoadLibrary {
public:
    // A folder or file of texture atlases; "{0}" stands for the scale factor.
    std::optional<std::string> atlasPath;
    // Carried along; the loader does not use them.
    std::optional<std::string> screenName;
    std::optional<std::string> objectName;
    std::optional<std::vector<ZentropeLibraryLoaderData>> zentropeLibraries;
    // Further files or folders.
    std::optional<std::vector<std::string>> otherResources;
    std::optional<std::vector<ServerLibraryLoaderData>> serverResources;

    // Fails on a value of the wrong kind as well as on a missing inner key.
    static ResourceLoadLibrary fromJSON(const nlohmann::json& o);
    // A screen's descriptor: its folder "assets/{0}x/<name>" and one library
    // "assets/<name>.json" on the atlas of that name.
    static ResourceLoadLibrary screenWithZentropeLibByName(const std::string& name);
};

}  // namespace orrinFramework::managers::resources
