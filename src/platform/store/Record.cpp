/*
 * Holds a named record's values in memory as a JSON object and marks them unflushed when they may
 * have changed; flush passes the whole object to the store.
 */
#include "platform/store/Record.h"

#include "platform/store/Store.h"

namespace platform::store {

Record::Record(std::string name, nlohmann::json values, std::weak_ptr<Store> store)
    : _name(std::move(name)), _values(std::move(values)), _store(std::move(store)) {
    // Lookup and erasing by key need an object, so null or an array is replaced by an empty one.
    if (!_values.is_object())
        _values = nlohmann::json::object();
}

const nlohmann::json* Record::find(const std::string& key) const {
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &*it;
}

nlohmann::json Record::value(const std::string& key, nlohmann::json fallback) const {
    auto it = _values.find(key);
    return it == _values.end() ? std::move(fallback) : *it;
}

void Record::set(const std::string& key, nlohmann::json value) {
    _values[key] = std::move(value);
    _unflushed = true;
}

nlohmann::json* Record::edit(const std::string& key) {
    auto it = _values.find(key);
    if (it == _values.end())
        return nullptr;
    // Writes through the returned pointer go unseen, so the mark is set in advance. After a flush,
    // call edit again before writing.
    _unflushed = true;
    return &*it;
}

bool Record::remove(const std::string& key) {
    const bool had = _values.erase(key) > 0;
    _unflushed = _unflushed || had;
    return had;
}

void Record::clear() {
    if (!_values.empty())
        _unflushed = true;
    _values = nlohmann::json::object();
}

std::vector<std::string> Record::keys() const {
    std::vector<std::string> out;
    out.reserve(_values.size());
    for (const auto& [key, unused] : _values.items())
        out.push_back(key);
    return out;
}

FlushResult Record::flush() {
    auto store = _store.lock();
    if (!store) {
        _unflushed = true;
        return FlushResult::failure("record '" + _name + "' outlived its store");
    }
    auto result = store->save(_name, _values);
    // A failed save keeps the mark, so the changes still count as unwritten.
    _unflushed = !result.ok;
    return result;
}

}  // namespace platform::store
