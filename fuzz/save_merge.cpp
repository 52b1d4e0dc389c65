// The save merge against any cloud player row and score rows, with requests answered or failed
// as the input says: the merge may take the cloud's progress but never lowers the local one,
// and a server gift is credited exactly once over two syncs (the second without failures).
//
// Input (read in order): the local record (highest level, scores and stars of the first levels,
// the booster stocks), the player row's fields (each a value of any JSON type: a whole number in
// or out of range, a real, a text, a boolean, null, or left out), the score rows, then one byte
// per request of the first sync (answered or failed).
//
// Speed: each input runs two whole syncs, and every write of the save record (about six a sync)
// is the code under test; the store keeps no copy and the record is encoded once at the end of
// each input, as the device would store it, instead of at every flush.
#include <fuzzer/FuzzedDataProvider.h>

#include <iterator>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/ServiceContext.h"
#include "DIZeroroRezor.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/core/Clock.h"
#include "platform/core/TimeZone.h"
#include "platform/device/DeviceFacts.h"
#include "platform/net/HttpClient.h"
#include "platform/store/Store.h"
#include "platform/store/ValueCodec.h"
#include "project/app/Application.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/Parse.h"
#include "project/cloud/ParseDB.h"
#include "project/data/AppData.h"
#include "support/device/FakeDeviceFacts.h"
#include "support/game/ModelBackend.h"
#include "support/net/FakeHttpClient.h"

namespace {

using nlohmann::json;
using project::cloud::CloudManager;

constexpr int LEVELS = 48;

// A text as a cloud reply can hold one: valid UTF-8 (a reply's JSON is), short.
std::string text(FuzzedDataProvider& in, std::size_t most) {
    static const char* const PIECES[] = {
        "a", "Z", "0", " ", "\"", "\\", "\xC3\xA9", "\xF0\x9F\x98\x80", "7", "-"};
    std::string out;
    const std::size_t n = in.ConsumeIntegralInRange<std::size_t>(0, most);
    for (std::size_t i = 0; i < n; ++i)
        out += PIECES[in.ConsumeIntegralInRange<std::size_t>(0, std::size(PIECES) - 1)];
    return out;
}

// A value of any shape; whole numbers in [lo, hi] most of the time.
json anyValue(FuzzedDataProvider& in, std::int64_t lo, std::int64_t hi) {
    switch (in.ConsumeIntegralInRange<int>(0, 9)) {
        case 0:
            return nullptr;
        case 1:
            return in.ConsumeBool();
        case 2:
            return text(in, 6);
        case 3:
            return in.ConsumeIntegral<std::int64_t>();
        case 4:
            return double(in.ConsumeIntegralInRange<std::int64_t>(lo, hi)) + 0.5;
        case 5:
            return -in.ConsumeIntegralInRange<std::int64_t>(1, 1000);
        case 6:
            return double(in.ConsumeIntegralInRange<std::int64_t>(lo, hi));  // whole real
        default:
            return in.ConsumeIntegralInRange<std::int64_t>(lo, hi);
    }
}

// What the merge counts as a number in [lo, hi]: finite, whole, in range.
bool wholeIn(const json& row, const char* key, std::int64_t lo, std::int64_t hi,
             std::int64_t& out) {
    auto it = row.find(key);
    if (it == row.end() || !it->is_number())
        return false;
    const double v = it->get<double>();
    if (!std::isfinite(v) || v != std::floor(v) || v < double(lo) || v > double(hi))
        return false;
    out = std::int64_t(v);
    return true;
}

std::array<std::int32_t, 5> stocks(const project::data::AppData& d) {
    return {d.bomb1Count(), d.bomb2Count(), d.bomb3Count(), d.hammerCount(), d.timeCount()};
}

// A store that keeps nothing: nothing here reads a stored copy back, and the program encodes
// the record itself once per input.
class CountingStore final : public platform::store::Store {
public:
    platform::store::FlushResult save(const std::string&, const nlohmann::json&) override {
        ++flushes;
        return platform::store::FlushResult::success();
    }
    int flushes = 0;

protected:
    std::optional<nlohmann::json> load(const std::string&) override { return std::nullopt; }
};

// Answers every request from the model (or fails it when `fail` says so) until none is left.
template <class Fail>
void serve(support::net::FakeHttpClient& http, support::game::ModelBackend& model, Fail fail) {
    for (int round = 0; round < 200; ++round) {
        auto ids = http.waiting();
        if (ids.empty() && http.pending() == 0)
            return;
        for (auto id : ids)
            for (const auto& s : http.sent())
                if (s.id == id) {
                    http.complete(id, fail() ? support::net::FakeHttpClient::ioError()
                                             : model.answer(s.request));
                    break;
                }
        http.poll();
    }
    std::abort();  // the sync never settles
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const bool ready = [] {
        orrinFramework::util::DeviceAdapt::setScaleFactor(4);
        platform::core::Clock::setDevice(std::make_shared<platform::core::ManualClock>());
        platform::core::TimeZone::setFixed(0);
        return true;
    }();
    (void)ready;
    FuzzedDataProvider in(bytes, size);

    project::app::Application::resetInstance();
    project::cloud::ParseDB::resetInstance();
    platform::core::ServiceContext::reset<project::cloud::Parse>();
    platform::core::ServiceContext::reset<DIZeroroRezor>();
    auto facts = std::make_shared<support::device::FakeDeviceFacts>();
    platform::device::DeviceFacts::setShared(facts);
    auto http = support::net::FakeHttpClient::create();
    platform::net::HttpClient::setDevice(http);
    auto store = std::make_shared<CountingStore>();
    auto data = std::make_shared<project::data::AppData>(store);
    auto& app = project::app::Application::instance();
    app.data = data;
    data->initialize();
    auto cloud = std::make_shared<CloudManager>();
    app.cloudManager = cloud;

    // The local record.
    data->setMaxDoneLevel(in.ConsumeIntegralInRange<std::int32_t>(0, LEVELS));
    for (int i = 0; i < LEVELS; ++i) {
        data->scores[i] = in.ConsumeIntegralInRange<std::int32_t>(0, 5000);
        data->stars[i] = in.ConsumeIntegralInRange<std::int32_t>(0, 3);
    }
    data->setBomb1Count(in.ConsumeIntegralInRange<std::int32_t>(0, 50));
    data->setBomb2Count(in.ConsumeIntegralInRange<std::int32_t>(0, 50));
    data->setBomb3Count(in.ConsumeIntegralInRange<std::int32_t>(0, 50));
    data->setHammerCount(in.ConsumeIntegralInRange<std::int32_t>(0, 50));
    data->setTimeCount(in.ConsumeIntegralInRange<std::int32_t>(0, 50));
    const auto startStocks = stocks(*data);
    const auto startScores = data->scores;
    const auto startStars = data->stars;
    const std::int32_t startLevel = data->maxDoneLevel();

    // The player row, bound to this install.
    json row = json::object();
    const auto field = [&](const char* key, std::int64_t lo, std::int64_t hi) {
        if (in.ConsumeBool())
            row[key] = anyValue(in, lo, hi);
    };
    field("maxDoneLevel", 0, LEVELS + 20);
    for (const char* gift : CloudManager::GIFT_FIELDS)
        field(gift, 0, 30);
    field("sessionsCount", 0, 100);
    field("IAPs", 0, 10);
    if (in.ConsumeBool())
        row["nickname"] = text(in, 40);
    if (in.ConsumeBool())
        row["SmartDailyBonusDate"] = {{"fullYear", anyValue(in, 1960, 2100)},
                                      {"month", anyValue(in, -1, 12)},
                                      {"date", anyValue(in, 0, 32)}};
    field("SmartDailyBonusIndex", 0, 10);
    support::game::ModelBackend model;
    const std::string playerId = model.addPlayer(row);
    data->setPlayerId(playerId);
    data->deviceId = model.addDevice(facts->device, playerId);
    const json shownRow = model.players[playerId];

    // The score rows.
    const int rows = in.ConsumeIntegralInRange<int>(0, 24);
    std::vector<json> cloudRows;
    for (int r = 0; r < rows; ++r) {
        const std::string id = model.addScore(playerId, 0, 0, 0);
        json& s = model.levelData[id];
        s["num"] = anyValue(in, -2, LEVELS + 2);
        s["score"] = anyValue(in, 0, 8000);
        s["stars"] = anyValue(in, 0, 4);
        cloudRows.push_back(s);
    }

    // The first sync, each request answered or failed as the input says, then a second one
    // without failures.
    cloud->sync(in.ConsumeBool());
    serve(*http, model,
          [&] { return in.remaining_bytes() > 0 && in.ConsumeIntegral<std::uint8_t>() % 4 == 0; });
    const auto afterFirst = stocks(*data);
    cloud->sync();
    serve(*http, model, [] { return false; });

    // Never below the local start, and at least the cloud's valid values after the clean sync.
    if (data->maxDoneLevel() < startLevel)
        std::abort();
    std::int64_t level = 0;
    if (wholeIn(shownRow, "maxDoneLevel", 0, std::numeric_limits<std::int32_t>::max(), level) &&
        data->maxDoneLevel() < std::min<std::int64_t>(level, data->maxLevelCount()))
        std::abort();
    for (int i = 0; i < LEVELS; ++i)
        if (data->scores[i] < startScores[i] || data->stars[i] < startStars[i])
            std::abort();
    for (const auto& s : cloudRows) {
        std::int64_t num = 0, score = 0, star = 0;
        if (wholeIn(s, "num", 0, std::int64_t(data->scores.size()) - 1, num) &&
            wholeIn(s, "score", 0, CloudManager::MAX_SCORE, score) &&
            wholeIn(s, "stars", 0, CloudManager::MAX_STARS, star) &&
            (data->scores[std::size_t(num)] < score || data->stars[std::size_t(num)] < star))
            std::abort();
    }
    // Each gift exactly once: a valid one in full, a damaged one not at all.
    const auto end = stocks(*data);
    for (std::size_t i = 0; i < 5; ++i) {
        std::int64_t gift = 0;
        if (!wholeIn(shownRow, CloudManager::GIFT_FIELDS[i], 1, CloudManager::MAX_GIFT, gift))
            gift = 0;
        if (end[i] != startStocks[i] + gift || afterFirst[i] > end[i])
            std::abort();
    }

    // What the device would store of the record after the syncs.
    if (store->flushes > 0) {
        try {
            (void)platform::store::ValueCodec::encode(data->sharedObject->values());
        } catch (const std::exception&) {
            std::abort();
        }
    }

    app.cloudManager.reset();
    cloud.reset();
    project::app::Application::resetInstance();
    project::cloud::ParseDB::resetInstance();
    platform::core::ServiceContext::reset<project::cloud::Parse>();
    platform::net::HttpClient::setDevice(nullptr);
    platform::device::DeviceFacts::setShared(nullptr);
    return 0;
}
