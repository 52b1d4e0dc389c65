#pragma once
// Where queued assets come from: the application directory (the folder holding "assets/"
// beside the executable), application storage (the user data folder) and the network.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform::assets {

class AssetPaths {
public:
    AssetPaths() = delete;

    // The application directory. Defaults to the executable's folder; tests point it elsewhere.
    static std::filesystem::path applicationDirectory();
    static void setApplicationDirectory(std::filesystem::path directory);  // empty restores

    // Application storage. Set by the runtime from the data folder; defaults to the current
    // directory's "storage" folder until then.
    static std::filesystem::path storageDirectory();
    static void setStorageDirectory(std::filesystem::path directory);  // empty restores

    static bool isUrl(std::string_view reference);
    // "app:/x" and relative paths resolve against the application directory, "app-storage:/x"
    // against storage; absolute paths stand as they are.
    static std::filesystem::path resolve(std::string_view reference);

    // The name an item gets: the file name without folder and extension ("common" for
    // "assets/4x/common/common.png", "library" for a URL ".../library.json?v=2").
    static std::string nameOf(std::string_view reference);
    // The lower-case extension without the dot ("png"); empty when there is none.
    static std::string extensionOf(std::string_view reference);

    // Every file below `folder`, sub-folders included, sorted by path; hidden files skipped.
    static std::vector<std::filesystem::path> listFiles(const std::filesystem::path& folder);
};

}  // namespace platform::assets
