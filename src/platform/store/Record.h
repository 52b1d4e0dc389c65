#pragma once
// A named record of the save store: an in-memory map of text keys to typed values (see
// Date.h and ValueCodec.h for the types). Changes stay in memory until flush() writes the whole
// record durably; a failed flush keeps them, so a later flush can try again.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/store/FlushResult.h"

namespace platform::store {

class Store;

class Record {
public:
    Record(std::string name, nlohmann::json values, std::weak_ptr<Store> store);

    const std::string& name() const { return _name; }

    // A key holding null is present; an absent key is not.
    bool has(const std::string& key) const { return _values.contains(key); }
    // The stored value, or nullptr when the key is absent.
    const nlohmann::json* find(const std::string& key) const;
    // The stored value (null included), or the fallback when the key is absent.
    nlohmann::json value(const std::string& key, nlohmann::json fallback = nullptr) const;
    void set(const std::string& key, nlohmann::json value);
    // The stored value to change in place (nullptr when the key is absent); counts as a change.
    // For long lists: replacing one means building it anew and releasing the old one.
    nlohmann::json* edit(const std::string& key);
    // True when the key was present.
    bool remove(const std::string& key);
    void clear();

    std::size_t size() const { return _values.size(); }
    std::vector<std::string> keys() const;
    // Every key and value, as one map.
    const nlohmann::json& values() const { return _values; }

    // Writes the record as it stands now, synchronously, in one transaction. On failure the
    // stored copy stays as it was and this record keeps its changes.
    [[nodiscard]] FlushResult flush();
    // True after a change or a failed flush, until the next successful flush.
    bool hasUnflushedChanges() const { return _unflushed; }

private:
    std::string _name;
    nlohmann::json _values;
    std::weak_ptr<Store> _store;
    bool _unflushed = false;
};

}  // namespace platform::store
