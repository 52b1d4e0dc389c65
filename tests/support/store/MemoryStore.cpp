/*
 * Keeps each record as encoded text in a map, next to per-name counts of saves and failures. A
 * save counts the attempt first, then fails if a failure is injected, and otherwise encodes the
 * values and replaces the stored text, so a failed save leaves the previous copy in place. Readers
 * decode that text on each call, so a preset unreadable record goes unnoticed until it is read.
 */
#include "support/store/MemoryStore.h"

#include "platform/store/RecordError.h"
#include "platform/store/ValueCodec.h"

namespace support::store {

using platform::store::FlushResult;
using platform::store::ValueCodec;

FlushResult MemoryStore::save(const std::string& name, const nlohmann::json& values) {
    ++_flushes[name];
    if (_failing || _failNext > 0) {
        // The countdown also runs while _failing is set: after failNextFlushes(2) and
        // setFailing(true), two saves use it up, and clearing the flag then leaves no failure
        // pending.
        if (_failNext > 0)
            --_failNext;
        ++_failed[name];
        return FlushResult::failure(_failMessage);
    }
    try {
        // C++17 evaluates the right side of an assignment first, so if encode throws, no empty
        // entry for name is left in _disk.
        _disk[name] = ValueCodec::encode(values);
    } catch (const std::exception& e) {
        ++_failed[name];
        return FlushResult::failure("record '" + name + "' not saved: " + e.what());
    }
    return FlushResult::success();
}

void MemoryStore::setFailing(bool failing, std::string message) {
    _failing = failing;
    _failMessage = std::move(message);
}

void MemoryStore::failNextFlushes(int count, std::string message) {
    _failNext = count;
    _failMessage = std::move(message);
}

std::optional<nlohmann::json> MemoryStore::stored(const std::string& name) const {
    auto it = _disk.find(name);
    if (it == _disk.end())
        return std::nullopt;
    return ValueCodec::decode(it->second);
}

void MemoryStore::putStored(const std::string& name, const nlohmann::json& values) {
    _disk[name] = ValueCodec::encode(values);
}

void MemoryStore::putUnreadable(const std::string& name) {
    _disk[name] = "m\x01\x01k?";
}

int MemoryStore::flushCount(const std::string& name) const {
    auto it = _flushes.find(name);
    return it == _flushes.end() ? 0 : it->second;
}

int MemoryStore::failedFlushCount(const std::string& name) const {
    auto it = _failed.find(name);
    return it == _failed.end() ? 0 : it->second;
}

std::optional<nlohmann::json> MemoryStore::load(const std::string& name) {
    auto it = _disk.find(name);
    if (it == _disk.end())
        return std::nullopt;
    try {
        return ValueCodec::decode(it->second);
    } catch (const platform::store::RecordError& e) {
        throw platform::store::RecordError("record '" + name + "' does not decode: " + e.what());
    }
}

}  // namespace support::store
