#pragma once
// A save store in memory, a scripted HTTP client for the cloud writer, design units at scale
// factor 4 and a fresh application object: the ground of the save store's and the error
// capture's tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/core/Clock.h"
#include "platform/core/MainThread.h"
#include "platform/net/HttpClient.h"
#include "platform/store/Record.h"
#include "project/app/Application.h"
#include "project/cloud/ParseDB.h"
#include "project/data/AppData.h"
#include "project/error/ErrorCollectionQuestion.h"
#include "project/error/ErrorDescription.h"
#include "project/localization/Language.h"
#include "support/net/FakeHttpClient.h"
#include "support/store/MemoryStore.h"
#include "platform/core/ServiceContext.h"

namespace support::appdata {

class AppDataFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        orrinFramework::util::DeviceAdapt::setScaleFactor(4);
        clock = std::make_shared<platform::core::ManualClock>();
        platform::core::Clock::setDevice(clock);
        http = support::net::FakeHttpClient::create();
        platform::net::HttpClient::setDevice(http);
        store = support::store::MemoryStore::create();
    }
    void TearDown() override {
        platform::core::ServiceContext::resetForTests();
    }

    // A save store over the memory store, initialised and made the application's.
    std::shared_ptr<project::data::AppData> start() {
        auto data = std::make_shared<project::data::AppData>(store);
        project::app::Application::instance().data = data;
        data->initialize();
        return data;
    }
    // What a restart reads: a new store object over the last flushed copy.
    std::shared_ptr<project::data::AppData> restart() {
        auto stored = store->stored(project::data::AppData::RECORD_NAME);
        store = support::store::MemoryStore::create();
        if (stored)
            store->putStored(project::data::AppData::RECORD_NAME, *stored);
        project::app::Application::resetInstance();
        return start();
    }
    nlohmann::json stored() const {
        return store->stored(project::data::AppData::RECORD_NAME).value_or(nlohmann::json());
    }
    int flushes() const { return store->flushCount(project::data::AppData::RECORD_NAME); }

    // The error rows posted so far, by class ("Errors" or "NativeCrashes").
    std::vector<nlohmann::json> posted(const std::string& className) const {
        std::vector<nlohmann::json> rows;
        for (const auto& s : http->sent()) {
            if (s.request.method != platform::net::Method::Post)
                continue;
            const auto& url = s.request.url;
            const std::string tail = "classes/" + className;
            if (url.size() >= tail.size() &&
                url.compare(url.size() - tail.size(), tail.size(), tail) == 0)
                rows.push_back(nlohmann::json::parse(s.request.body.value_or("{}")));
        }
        return rows;
    }
    // Every posted row fails (no reply).
    void failPosts() {
        http->respond(platform::net::Method::Post, "", support::net::FakeHttpClient::ioError());
    }
    void acceptPosts() {
        http->respond(platform::net::Method::Post, "",
                      support::net::FakeHttpClient::ok(R"({"objectId":"x1"})", 201));
    }
    void deliver() { http->poll(); }

    std::shared_ptr<platform::core::ManualClock> clock;
    std::shared_ptr<support::net::FakeHttpClient> http;
    std::shared_ptr<support::store::MemoryStore> store;
};

}  // namespace support::appdata
