#include "project/managers/PackedLevelsAhead.h"

#include <fstream>
#include <future>
#include <iterator>
#include <system_error>

#include "platform/assets/AssetPaths.h"
#include "platform/core/ServiceContext.h"
#include "platform/core/Workers.h"
#include "project/managers/LevelsDecodingManager.h"

namespace project::managers {

namespace {

// The parse started ahead. Its future's end joins the thread, so the slot never goes before
// the parse has.
struct Ahead {
    std::filesystem::path path;
    std::future<PackedLevelsAhead::Parsed> parsed;
};

Ahead& ahead() {
    return platform::core::ServiceContext::current().get<Ahead>();
}

// The game's end waits for a parse that still runs, with the other workers.
void waitForAhead() {
    if (auto& a = ahead(); a.parsed.valid())
        a.parsed.wait();
}

}  // namespace

PackedLevelsAhead::Parsed PackedLevelsAhead::read(const std::filesystem::path& path) {
    Parsed r;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        r.error = "no level file at " + path.string();
        return r;
    }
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
    static const bool stopRegistered =
        (platform::core::Workers::add("packed level file parsing", &waitForAhead), true);
    (void)stopRegistered;
    auto& a = ahead();
    if (a.parsed.valid() || platform::core::Workers::stopped())
        return;
    a.path = platform::assets::AssetPaths::applicationDirectory() /
             LevelsDecodingManager::PACKED_FILE;
    try {
        a.parsed = std::async(std::launch::async, &PackedLevelsAhead::read, a.path);
    } catch (const std::system_error&) {
        // No thread to spare: the decoder reads the file itself.
    }
}

std::optional<PackedLevelsAhead::Parsed> PackedLevelsAhead::take(
    const std::filesystem::path& path) {
    auto& a = ahead();
    if (!a.parsed.valid())
        return std::nullopt;
    const bool same = a.path == path;
    try {
        auto parsed = a.parsed.get();
        if (same)
            return parsed;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

}  // namespace project::managers
