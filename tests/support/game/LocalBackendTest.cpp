/*
 * Gives each test its own device, installation and save record against the shared back end, and
 * can replace them in the middle of a test to act as a new install. The parts are tied together
 * through process-wide objects (service context, application, device facts), so set-up and
 * tear-down both reset the context. Tests then drive the cloud code, wait by polling, and check
 * the stored rows with the master key.
 */
#include "support/game/LocalBackendTest.h"

#include <cstdio>
#include <random>

#include "DIZeroroRezor.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/core/ServiceContext.h"
#include "platform/device/DeviceFacts.h"
#include "platform/net/HttpClient.h"
#include "project/app/Application.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/Parse.h"
#include "project/cloud/ParseDB.h"
#include "project/data/AppData.h"
#include "support/store/MemoryStore.h"

namespace support::game {

void LocalBackendTest::SetUp() {
    platform::core::ServiceContext::resetForTests();
    // The skip returns from SetUp at once, leaving facts, store and data null. TearDown still runs
    // and copes with that.
    if (const auto why = backend().useForGameOrWhyNot(); !why.empty())
        GTEST_SKIP() << why;
    orrinFramework::util::DeviceAdapt::setScaleFactor(4);
    facts = std::make_shared<support::device::FakeDeviceFacts>();
    facts->device = freshId("dev");
    facts->installation = freshId("inst");
    platform::device::DeviceFacts::setShared(facts);
    newRecord();
}

void LocalBackendTest::TearDown() {
    cloud.reset();
    data.reset();
    platform::device::DeviceFacts::setShared(nullptr);
    platform::core::ServiceContext::resetForTests();
}

std::string freshId(const std::string& prefix) {
    // One generator, seeded once per process, serves all calls. The 16 digits and the closing zero
    // need 17 of the 20 bytes.
    static std::mt19937_64 rng{std::random_device{}()};
    char digits[20];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(rng()));
    return prefix + "-" + digits;
}

void LocalBackendTest::newRecord(std::shared_ptr<support::store::MemoryStore> on) {
    store = on ? std::move(on) : support::store::MemoryStore::create();
    data = std::make_shared<project::data::AppData>(store);
    project::app::Application::instance().data = data;
    data->initialize();
}

void LocalBackendTest::reinstall(bool keepStore) {
    // The store is held here because newRecord() overwrites the member. A null pointer makes it
    // create an empty store.
    auto kept = keepStore ? store : nullptr;
    project::app::Application::resetInstance();
    project::cloud::ParseDB::resetInstance();
    platform::core::ServiceContext::reset<project::cloud::Parse>();
    platform::core::ServiceContext::reset<DIZeroroRezor>();
    // The device id stays the same in both cases; only the installation id changes, as when an app
    // is installed again on one device.
    if (!keepStore)
        facts->installation = freshId("inst");
    platform::device::DeviceFacts::setShared(facts);
    newRecord(std::move(kept));
    cloud = std::make_shared<project::cloud::CloudManager>();
    project::app::Application::instance().cloudManager = cloud;
}

// Both conditions are needed: a manager can be busy with no request pending, and a request can be
// sent without the manager. The assertion leaves only this method, so the calling test runs on
// after a timeout.
void LocalBackendTest::settle() {
    ASSERT_TRUE(LocalBackend::pumpUntil([&] {
        return (!cloud || !cloud->isBusy()) && project::cloud::Parse::httpClient()->pending() == 0;
    }));
}

nlohmann::json LocalBackendTest::rows(const std::string& className, const std::string& playerId) {
    // The column holds a pointer object, so the filter has to be a pointer too and not the bare
    // id.
    return backend().rows(className,
                          {{"playerId", project::cloud::ParseDB::pointer("Player", playerId)}});
}

nlohmann::json LocalBackendTest::player(const std::string& id) {
    const nlohmann::json found = backend().rows("Player", {{"objectId", id}});
    return found.empty() ? nlohmann::json(nullptr) : found[0];
}

std::string LocalBackendTest::newPlayer() {
    const auto reply =
        await([](auto cb) { project::cloud::ParseDB::instance().createNewPlayer(cb); });
    // No answer, or one without an objectId, gives "" and fails the expectation below, yet the
    // record's player id is still set to it.
    const std::string id = reply && reply->is_object() ? reply->value("objectId", "") : "";
    EXPECT_FALSE(id.empty()) << (reply ? reply->dump() : "no answer");
    data->setPlayerId(id);
    return id;
}

}  // namespace support::game
