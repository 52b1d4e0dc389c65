#pragma once
// The folder where this installation keeps its own files (ids, crash reports): the user data
// folder the system gives the application, or the folder of --data-dir.
#include <filesystem>

namespace platform::device {

class DataFolder {
public:
    DataFolder() = delete;
    // Replaces the system's folder (the app's --data-dir). Made on first use.
    static void set(std::filesystem::path folder);
    // The folder, made if missing; without a set folder SDL_GetPrefPath("Glimmerfall",
    // "Glimmerfall2"), else ./glimmerfall2-data when the system gives none.
    static std::filesystem::path get();
    // The set folder lives in the process's service context: its reset goes back to the
    // system's folder.
};

}  // namespace platform::device
