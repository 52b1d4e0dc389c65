/*
 * Keeps one folder path per service context and hands it out, created on disk. A path given to set
 * is used as it stands; otherwise the first get works out the system's folder and stores it, so
 * later calls skip that lookup. Both methods work under the same mutex.
 */
#include "platform/device/DataFolder.h"

#include <SDL.h>

#include <mutex>
#include <optional>

#include "platform/core/Log.h"
#include "platform/core/ServiceContext.h"

namespace platform::device {

namespace {
struct State {
    std::mutex mutex;
    std::optional<std::filesystem::path> folder;
};
State& state() {
    return core::ServiceContext::current().get<State>();
}
std::filesystem::path systemFolder() {
    // SDL allocates this string for the caller, so it is copied into a path before SDL_free
    // releases it.
    if (char* pref = SDL_GetPrefPath("Glimmerfall", "Glimmerfall2")) {
        std::filesystem::path p(pref);
        SDL_free(pref);
        return p;
    }
    core::Log::error("device", std::string("no user data folder (") + SDL_GetError() +
                                   "); using ./glimmerfall2-data");
    return std::filesystem::current_path() / "glimmerfall2-data";
}
}  // namespace

void DataFolder::set(std::filesystem::path folder) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.folder = std::move(folder);
}

std::filesystem::path DataFolder::get() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.folder)
        s.folder = systemFolder();
    std::error_code ec;
    // Runs on every get, so a folder deleted meanwhile is made again. A failure is only logged and
    // the path is still returned.
    std::filesystem::create_directories(*s.folder, ec);
    if (ec)
        core::Log::error("device", "cannot make " + s.folder->string() + ": " + ec.message());
    return *s.folder;
}

}  // namespace platform::device
