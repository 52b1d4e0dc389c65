// Any reply body and status from the cloud back end, through the REST client and the record
// writer's readers: each request ends in exactly one outcome, never a crash or a hang.
// Input: byte 0 picks the reader, byte 1 the HTTP status, the rest is the reply body.
// The score read keeps a part of each row: it must agree with the whole reply, read apart.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/ServiceContext.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/core/Clock.h"
#include "platform/net/HttpClient.h"
#include "project/app/Application.h"
#include "project/cloud/Parse.h"
#include "project/cloud/ParseDB.h"
#include "project/data/AppData.h"
#include "support/net/FakeHttpClient.h"
#include "support/store/MemoryStore.h"

namespace {

// Every kept row holds only the four fields the score merge reads, each as the whole reply has
// it; a `results` that is no list stays as it came.
void checkScoreRows(const nlohmann::json& whole, const nlohmann::json& handed) {
    if (!whole.is_object() || !whole.contains("results"))
        return;
    const auto& all = whole["results"];
    const auto& kept = handed.at("results");
    if (!all.is_array()) {
        if (kept != all)
            std::abort();
        return;
    }
    if (kept.size() != all.size())
        std::abort();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!all[i].is_object()) {
            if (kept[i] != all[i])
                std::abort();
            continue;
        }
        std::size_t present = 0;
        for (const char* k : {"objectId", "num", "score", "stars"})
            if (auto it = all[i].find(k); it != all[i].end()) {
                ++present;
                if (kept[i].at(k) != *it)
                    std::abort();
            }
        if (kept[i].size() != present)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using nlohmann::json;
    using project::cloud::Parse;
    using project::cloud::ParseDB;
    // The save data is made once: a fresh record flushes every level's entry, which cost more
    // than the request itself. The readers only take the player id from it, set again below.
    static const auto appData = [] {
        orrinFramework::util::DeviceAdapt::setScaleFactor(4);
        platform::core::Clock::setDevice(std::make_shared<platform::core::ManualClock>());
        auto made =
            std::make_shared<project::data::AppData>(support::store::MemoryStore::create());
        project::app::Application::instance().data = made;
        made->initialize();
        return made;
    }();
    if (size < 2)
        return 0;
    static const int STATUSES[] = {200, 201, 204, 400, 401, 403, 404, 500, 502};
    const int status = STATUSES[data[1] % (sizeof STATUSES / sizeof *STATUSES)];
    std::string body(reinterpret_cast<const char*>(data) + 2, size - 2);

    project::app::Application::resetInstance();
    ParseDB::resetInstance();
    platform::core::ServiceContext::reset<Parse>();
    auto http = support::net::FakeHttpClient::create();
    Parse::setHttpClient(http);
    project::app::Application::instance().data = appData;
    appData->setPlayerId("p1");

    auto reply = status < 300 ? support::net::FakeHttpClient::ok(body, status)
                              : support::net::FakeHttpClient::httpError(status, body);
    http->respond(platform::net::Method::Get, "", reply);
    http->respond(platform::net::Method::Post, "", reply);
    http->respond(platform::net::Method::Put, "", reply);

    int outcomes = 0;
    json handed;
    auto count = [&](const json& r) {
        ++outcomes;
        handed = r;
    };
    auto& db = ParseDB::instance();
    switch (data[0] % 8) {
        case 0:
            Parse::Get("X", nullptr, nullptr, count,
                       [&](const std::optional<project::cloud::ParseFailure>&) { ++outcomes; });
            break;
        case 1:
            db.findPlayer("p1", count);
            break;
        case 2:
            db.getTimeStamp(count);
            break;
        case 3:
            db.updatePlayer({}, count);
            break;
        case 4:
            db.removeAllDataFromParseClass("Errors", "p1", count);
            break;
        case 5:
            db.getAllCloudScoresByPlayerId("p1", count);
            break;
        case 6:
            db.IFAInDBReceivedEvent->addListener([&] { ++outcomes; });
            db.isDeviceIFAinDB();
            break;
        default:
            db.runBatchRequests(json::array({ParseDB::createBatchRequestForLevelData("", 1, 2, 3)}),
                                count);
            break;
    }
    for (int i = 0; i < 4 && http->pending() > 0; ++i)
        http->poll();
    // The device lookup answers at once (null) when the device has no id.
    if (outcomes != 1)
        std::abort();
    if (data[0] % 8 == 5 && status < 300)
        checkScoreRows(Parse::parseReply(body), handed);
    project::app::Application::resetInstance();
    ParseDB::resetInstance();
    platform::core::ServiceContext::reset<Parse>();
    return 0;
}
