#pragma once
// The fixture of the tests against the local cloud back end. Each test starts from a fresh
// service context, pointed at the back end (skipped, with the reason, where it cannot run), at
// the device scale of 4, on a device of its own (fresh device and installation ids) with a
// fresh save record in memory as the application's. A subclass that extends SetUp returns at
// once when IsSkipped().
//
// Sections: set-up and tear-down; ids; the save record and a new install; waiting for the
// cloud; rows read with the master key.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "support/device/FakeDeviceFacts.h"
#include "support/game/LocalBackend.h"

namespace project::cloud {
class CloudManager;
}
namespace project::data {
class AppData;
}
namespace support::store {
class MemoryStore;
}

namespace support::game {

// "prefix-" and 16 random hex digits: no other run of the suite picks it.
std::string freshId(const std::string& prefix);

class LocalBackendTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static LocalBackend& backend() { return LocalBackend::shared(); }

    // ---- ids ------------------------------------------------------------------------------
    static std::string freshId(const std::string& prefix) { return support::game::freshId(prefix); }

    // ---- the save record and a new install -----------------------------------------------
    // A new save record on that store (a new empty one when none), the application's,
    // initialized. The store it is on stays in `store`.
    void newRecord(std::shared_ptr<support::store::MemoryStore> on = nullptr);

    // A fresh install on this device: the application, the cloud database and client and the
    // publisher's record forgotten, a new installation id and save record (with keepStore the
    // same installation again on the same save store), and a cloud manager of its own.
    void reinstall(bool keepStore = false);

    // ---- waiting for the cloud ------------------------------------------------------------
    // Starts a request with a callback and waits for its value; none (and a failure) when no
    // answer comes in time.
    template <typename F>
    static std::optional<nlohmann::json> await(F start) {
        std::optional<nlohmann::json> got;
        start([&](const nlohmann::json& v) { got = v; });
        EXPECT_TRUE(LocalBackend::pumpUntil([&] { return got.has_value(); })) << "no answer";
        return got;
    }
    // A new cloud player made by this installation, kept as the record's player; its id.
    std::string newPlayer();
    // Runs the cloud manager's jobs and the requests in flight to their end.
    void settle();

    // ---- rows read with the master key ----------------------------------------------------
    // The rows of a class that point at the player.
    static nlohmann::json rows(const std::string& className, const std::string& playerId);
    // The player's row, or null.
    static nlohmann::json player(const std::string& id);

    std::shared_ptr<support::device::FakeDeviceFacts> facts;
    std::shared_ptr<support::store::MemoryStore> store;
    std::shared_ptr<project::data::AppData> data;
    std::shared_ptr<project::cloud::CloudManager> cloud;  // made by reinstall()
};

}  // namespace support::game
