#pragma once
// Opens the publisher utility's record in a memory store, as its start-up does, for tests of
// code that reads it (the policy acceptance, the push token).
#include <memory>

#include "DIZeroroRezor.h"
#include "orrinFramework/device/NativeDisplayService.h"
#include "platform/store/Record.h"
#include "project/config/Config.h"
#include "support/store/MemoryStore.h"

namespace support::game {

inline std::shared_ptr<platform::store::Record> openPublisherRecord() {
    DIZeroroRezor::setStore(support::store::MemoryStore::create());
    orrinFramework::device::NativeScreen screen{1024, 768};
    DIZeroroRezor::init(&screen, &project::config::Config::CONFIG());
    return DIZeroroRezor::saveRecord();
}

inline void acceptPolicy() {
    auto r = DIZeroroRezor::saveRecord();
    if (!r)
        r = openPublisherRecord();
    r->set("pptosAccepted", true);
}

}  // namespace support::game
