#pragma once
// The save store: named records kept on the device. Store is the interface the game sees;
// SqliteStore is the device's store and tests install an in-memory double with setDevice().
//
// Sections: opening records (cached per name), the device store and its data folder.
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/store/FlushResult.h"
#include "platform/store/Record.h"

namespace platform::store {

class Store : public std::enable_shared_from_this<Store> {
public:
    virtual ~Store() = default;

    // The record of that name, empty when nothing is stored under it. The same name gives the
    // same record object for the life of the store. Throws RecordError when the stored copy
    // cannot be read; the stored copy is left untouched and nothing is cached.
    std::shared_ptr<Record> open(const std::string& name);
    // An empty record in place of the stored one (for a caller that has decided to start over
    // after a RecordError). The stored copy is replaced only by this record's first successful
    // flush; the store may keep the unreadable bytes aside.
    std::shared_ptr<Record> openFresh(const std::string& name);

    // Writes values as the stored copy of the named record, durably, or reports why not.
    virtual FlushResult save(const std::string& name, const nlohmann::json& values) = 0;

    // ---- the device store ---------------------------------------------------------------
    // The store everybody uses: a SqliteStore in dataFolder(), made at first use, unless a test
    // installed another.
    static std::shared_ptr<Store> device();
    // Starts opening the device store on a thread of its own (the database file, its log mode
    // and tables, each waiting for the disk), so that the first device() finds it open instead
    // of waiting there; main thread, after setDataFolder(). Nothing happens when a store is
    // installed or open already. What the opening finds wrong is reported by that device().
    static void openDeviceAhead();
    static void setDevice(std::shared_ptr<Store> store);  // nullptr: back to the default
    // Where the device store keeps its file. Set it (the app's --data-dir) before the first
    // device(); by default the user data folder the system gives this application.
    static void setDataFolder(std::filesystem::path folder);
    static std::filesystem::path dataFolder();

protected:
    // The stored values of a record, or nothing when none are stored. Throws RecordError.
    virtual std::optional<nlohmann::json> load(const std::string& name) = 0;
    // Called by openFresh before the stored copy is given up; the default keeps nothing.
    virtual void keepAside(const std::string& name) { (void)name; }

private:
    std::map<std::string, std::shared_ptr<Record>> _records;
};

}  // namespace platform::store
