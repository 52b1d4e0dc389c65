#include "platform/store/Store.h"

#include <SDL.h>

#include <mutex>

#include "platform/core/Log.h"
#include "platform/core/ServiceContext.h"
#include "platform/store/SqliteStore.h"

namespace platform::store {

std::shared_ptr<Record> Store::open(const std::string& name) {
    if (auto it = _records.find(name); it != _records.end())
        return it->second;
    auto stored = load(name);
    auto record = std::make_shared<Record>(
        name, stored ? std::move(*stored) : nlohmann::json::object(), weak_from_this());
    _records[name] = record;
    return record;
}

std::shared_ptr<Record> Store::openFresh(const std::string& name) {
    keepAside(name);
    auto record = std::make_shared<Record>(name, nlohmann::json::object(), weak_from_this());
    _records[name] = record;
    return record;
}

// ---- the device store -------------------------------------------------------------------

namespace {
struct DeviceState {
    std::mutex mutex;
    std::shared_ptr<Store> store;
    bool storeIsDefault = false;
    std::optional<std::filesystem::path> folder;
};
DeviceState& deviceState() {
    return core::ServiceContext::current().get<DeviceState>();
}

std::filesystem::path systemDataFolder() {
    if (char* pref = SDL_GetPrefPath("Glimmerfall", "Glimmerfall2")) {
        std::filesystem::path p(pref);
        SDL_free(pref);
        return p;
    }
    platform::core::Log::error("store", std::string("no user data folder (") + SDL_GetError() +
                                            "); keeping saves in ./glimmerfall2-data");
    return std::filesystem::current_path() / "glimmerfall2-data";
}
}  // namespace

std::shared_ptr<Store> Store::device() {
    auto& s = deviceState();
    std::lock_guard lock(s.mutex);
    if (!s.store) {
        if (!s.folder)
            s.folder = systemDataFolder();
        s.store = SqliteStore::create({*s.folder});
        s.storeIsDefault = true;
    }
    return s.store;
}

void Store::setDevice(std::shared_ptr<Store> store) {
    auto& s = deviceState();
    std::lock_guard lock(s.mutex);
    s.store = std::move(store);
    s.storeIsDefault = false;
}

void Store::setDataFolder(std::filesystem::path folder) {
    auto& s = deviceState();
    std::lock_guard lock(s.mutex);
    if (s.store && s.storeIsDefault) {
        // Records already open keep writing to the old folder; new opens use the new one.
        platform::core::Log::warning("store", "data folder changed after the store was opened");
        s.store.reset();
    }
    s.folder = std::move(folder);
}

std::filesystem::path Store::dataFolder() {
    auto& s = deviceState();
    std::lock_guard lock(s.mutex);
    if (!s.folder)
        s.folder = systemDataFolder();
    return *s.folder;
}

}  // namespace platform::store
