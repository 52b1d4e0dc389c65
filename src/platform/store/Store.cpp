#include "platform/store/Store.h"

#include <SDL.h>

#include <future>
#include <mutex>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/ServiceContext.h"
#include "platform/core/Workers.h"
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
    // The device store being opened on a thread of its own (openDeviceAhead); its future's end
    // joins that thread, so the state never goes before the opening has.
    std::future<std::shared_ptr<SqliteStore>> opening;
};
DeviceState& deviceState() {
    return core::ServiceContext::current().get<DeviceState>();
}

// The opening ahead, waited for and finished on this (the main) thread; null when none runs or
// it failed to hand a store over (the caller then opens one itself).
std::shared_ptr<SqliteStore> takeOpening(DeviceState& s) {
    if (!s.opening.valid())
        return nullptr;
    try {
        auto store = s.opening.get();
        if (store)
            store->finish();
        return store;
    } catch (const std::exception& e) {
        platform::core::Log::warning("store", std::string("opening the store ahead failed: ") +
                                                  e.what());
        return nullptr;
    }
}

// Waits for the opening ahead and closes what it opened.
void dropOpening(DeviceState& s) {
    if (!s.opening.valid())
        return;
    try {
        s.opening.get();
    } catch (const std::exception&) {
    }
}

// The game's end waits for an opening ahead that is still running, with the other workers.
void waitForOpening() {
    auto& s = deviceState();
    std::lock_guard lock(s.mutex);
    if (s.opening.valid())
        s.opening.wait();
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
        std::shared_ptr<Store> store = takeOpening(s);
        s.store = store ? std::move(store) : SqliteStore::create({*s.folder});
        s.storeIsDefault = true;
    }
    return s.store;
}

void Store::openDeviceAhead() {
    static const bool stopRegistered =
        (core::Workers::add("save store opening", &waitForOpening), true);
    (void)stopRegistered;
    auto& s = deviceState();
    std::lock_guard lock(s.mutex);
    if (s.store || s.opening.valid() || core::Workers::stopped())
        return;
    if (!s.folder)
        s.folder = systemDataFolder();
    try {
        s.opening = std::async(std::launch::async,
                               [folder = *s.folder] { return SqliteStore::begin({folder}); });
    } catch (const std::system_error&) {
        // No thread to spare: the first device() opens the store itself.
    }
}

void Store::setDevice(std::shared_ptr<Store> store) {
    auto& s = deviceState();
    std::lock_guard lock(s.mutex);
    dropOpening(s);  // a store installed now replaces the one opened ahead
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
        dropOpening(s);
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
