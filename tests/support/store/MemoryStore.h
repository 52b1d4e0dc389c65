#pragma once
// A save store that lives in memory, for the game's tests: records go through the same value
// encoding as on the device (so what cannot be stored fails here too), flushes can be made to
// fail, and the "disk" copy can be inspected or preset.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/store/Store.h"

namespace support::store {

class MemoryStore final : public platform::store::Store {
public:
    static std::shared_ptr<MemoryStore> create() { return std::make_shared<MemoryStore>(); }

    platform::store::FlushResult save(const std::string& name,
                                      const nlohmann::json& values) override;

    // Every flush fails while set (with this message) ...
    void setFailing(bool failing, std::string message = "injected flush failure");
    // ... or just the next count flushes.
    void failNextFlushes(int count, std::string message = "injected flush failure");

    // The copy of the last successful flush of a record, as a restart would read it.
    std::optional<nlohmann::json> stored(const std::string& name) const;
    // Presets the stored copy of a record (before it is opened).
    void putStored(const std::string& name, const nlohmann::json& values);
    // Makes the stored copy of a record unreadable: open() then throws RecordError.
    void putUnreadable(const std::string& name);

    int flushCount(const std::string& name) const;  // attempts, failed ones included
    int failedFlushCount(const std::string& name) const;

protected:
    std::optional<nlohmann::json> load(const std::string& name) override;

private:
    std::map<std::string, std::string> _disk;  // encoded bytes, as the device would keep them
    std::map<std::string, int> _flushes;
    std::map<std::string, int> _failed;
    bool _failing = false;
    int _failNext = 0;
    std::string _failMessage;
};

}  // namespace support::store
