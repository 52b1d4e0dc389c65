#pragma once
// The level file packed with the application, read and parsed on a thread of its own while the
// window and its GL context are made: the level decoder's first use at start-up then takes it
// parsed instead of parsing every level on the main thread.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "project/managers/LevelFile.h"

namespace project::managers {

class PackedLevelsAhead {
public:
    struct Parsed {
        std::shared_ptr<LevelFile> file;  // null when the file is missing, too large or invalid
        std::string error;
    };

    PackedLevelsAhead() = delete;
    // Reads and parses a level file within LevelFile's limits; touches no service of the
    // process, so any thread may.
    static Parsed read(const std::filesystem::path& path);
    // Starts read() of the packed file on a thread of its own (main thread; nothing when one
    // was started already or the workers have stopped).
    static void start();
    // What the start gave when it was for this same file (waited for), once; nothing when no
    // start was made for it: the caller reads the file itself.
    static std::optional<Parsed> take(const std::filesystem::path& path);
};

}  // namespace project::managers
