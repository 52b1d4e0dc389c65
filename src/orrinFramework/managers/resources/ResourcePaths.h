#pragma once
// The local path rule of feature loads, and the fence around it: a descriptor may name files of
// the application directory and of application storage only.
//
// - "{0}" becomes the scale factor (2 or 4).
// - A path that holds the storage folder's address is a file address as it stands; any other
//   path ("app:/" optional) is resolved inside the application directory.
// - Whatever the path says (".." steps, an absolute address, a symbolic link on the way), the
//   file it reaches must lie inside one of the two folders; a folder stands for every file
//   below it, and each of those files is held to the same rule.
#include <filesystem>
#include <string>
#include <vector>

namespace orrinFramework::managers::resources {

class ResourcePaths {
public:
    ResourcePaths() = delete;

    // The message of a refused path: "RM: path outside the application and storage folders: "
    // followed by the path as given.
    static std::string refusalMessage(const std::string& path);

    static std::string withScaleFactor(std::string path, int scaleFactor);
    // The address of a local path after the rule; fails with the refusal message when it leads
    // outside both folders.
    static std::filesystem::path resolveLocal(const std::string& path, int scaleFactor);
    // Whether `file`, with every link on its way followed, lies inside the application
    // directory or application storage.
    static bool isInsideAllowedFolders(const std::filesystem::path& file);

    struct Expanded {
        std::vector<std::filesystem::path> files;    // to load
        std::vector<std::filesystem::path> refused;  // links out of the folders
    };
    // A folder's files (sorted), each held to the rule; a file (or a missing path) alone.
    static Expanded expand(const std::filesystem::path& resolved);
};

}  // namespace orrinFramework::managers::resources
