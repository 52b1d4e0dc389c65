#include "platform/store/Store.h"

#include <SDL.h>

#include <mutex>

#include "platform/core/Log.h"
#include "platform/core/ServiceContext.h"
#include "platform/core/WorkStartedAhead.h"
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
// The device store opened on a thread of its own (openDeviceAhead), for the folder it was
// started in.
struct OpeningAhead {
    using Key = std::filesystem::path;
    using Result = std::shared_ptr<SqliteStore>;
    static constexpr const char* NAME = "save store opening";
};
using Opening = core::WorkStartedAhead<OpeningAhead>;

struct DeviceState {
    std::mutex mutex;
    std::shared_ptr<Store> store;
    bool storeIsDefault = false;
    std::optional<std::filesystem::path> folder;
};
DeviceState& deviceState() {
    return core::ServiceContext::current().get<DeviceState>();
}

// The opening ahead in that folder, waited for and finished on this (the main) thread; null
// when none runs or it failed to hand a store over (the caller then opens one itself).
std::shared_ptr<SqliteStore> takeOpening(const std::filesystem::path& folder) {
    try {
        auto store = Opening::take(folder).value_or(nullptr);
        if (store)
            store->finish();
        return store;
    } catch (const std::exception& e) {
        platform::core::Log::warning("store",
                                     std::string("opening the store ahead failed: ") + e.what());
        return nullptr;
    }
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
        std::shared_ptr<Store> store = takeOpening(*s.folder);
        s.store = store ? std::move(store) : SqliteStore::create({*s.folder});
        s.storeIsDefault = true;
    }
    return s.store;
}

void Store::openDeviceAhead() {
    auto& s = deviceState();
    std::lock_guard lock(s.mutex);
    if (s.store)
        return;
    if (!s.folder)
        s.folder = systemDataFolder();
    // Where the start is refused (no thread to spare, the game ending), device() opens it.
    Opening::start(*s.folder, [](const std::filesystem::path& folder) {
        return SqliteStore::begin({folder});
    });
}

void Store::setDevice(std::shared_ptr<Store> store) {
    auto& s = deviceState();
    std::lock_guard lock(s.mutex);
    Opening::drop();  // a store installed now replaces the one opened ahead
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
    // A store opened ahead in another folder is closed again; the next device() opens this one.
    if (folder != s.folder)
        Opening::drop();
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
