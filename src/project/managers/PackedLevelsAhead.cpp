/*
 * Moves the loading of the packed level file onto work started ahead, keyed by the file's path.
 * start() hands read() over for one path, and take() collects the result by path, so both sides
 * must build the path alike. read() itself shares no state and reports failures as text in the
 * result.
 */
#include "project/managers/PackedLevelsAhead.h"

#include <fstream>
#include <iterator>

#include "platform/assets/AssetPaths.h"
#include "platform/core/WorkStartedAhead.h"
#include "project/managers/LevelsDecodingManager.h"

namespace project::managers {

namespace {

// The parse start() began, for the level file it was started for.
struct ParseAhead {
    using Key = std::filesystem::path;
    using Result = PackedLevelsAhead::Parsed;
    static constexpr const char* NAME = "packed level file parsing";
};
using Parse = platform::core::WorkStartedAhead<ParseAhead>;

}  // namespace

PackedLevelsAhead::Parsed PackedLevelsAhead::read(const std::filesystem::path& path) {
    Parsed r;
    std::error_code ec;
    // The error_code overload reports a missing file through ec instead of throwing.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        r.error = "no level file at " + path.string();
        return r;
    }
    // Checked before loading, so an oversized file is refused without being pulled into memory.
    if (size > LevelFile::MAX_FILE_BYTES) {
        r.error = path.string() + " has " + std::to_string(size) + " bytes (at most " +
                  std::to_string(LevelFile::MAX_FILE_BYTES) + ")";
        return r;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        r.error = "cannot read " + path.string();
        return r;
    }
    const std::string text(std::istreambuf_iterator<char>(in), {});
    r.file = LevelFile::parse(text, &r.error);
    return r;
}

void PackedLevelsAhead::start() {
    // Where the start is refused (no thread to spare, the game ending), the decoder reads it.
    Parse::start(
        platform::assets::AssetPaths::applicationDirectory() / LevelsDecodingManager::PACKED_FILE,
        &PackedLevelsAhead::read);
}

std::optional<PackedLevelsAhead::Parsed> PackedLevelsAhead::take(
    const std::filesystem::path& path) {
    // An exception here becomes an empty result, which sends the caller to its own read of the
    // file.
    try {
        return Parse::take(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace project::managers
