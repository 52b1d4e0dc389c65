// The cloud client against the local back end (started for the run when none is there):
//   BM_GetOnePlayerRow        one GET of a Player row by id, request to reply
//   BM_Upload4297LevelRows    4297 LevelData rows as 86 batches sent at once, to the last reply
//                             (goal: at most 10 s)
//   BM_ReadScoreReply         client CPU for a recorded 4298-row score reply: read (the
//                             rows' fields the merge needs) and hand over (goal: at most 20 ms)
#include <benchmark/benchmark.h>

#include <chrono>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/device/DeviceFacts.h"
#include "project/app/Application.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/Parse.h"
#include "project/cloud/ParseDB.h"
#include "project/data/AppData.h"
#include "support/device/FakeDeviceFacts.h"
#include "support/game/LocalBackend.h"
#include "support/net/FakeHttpClient.h"
#include "support/store/MemoryStore.h"

using nlohmann::json;
using project::cloud::Parse;
using project::cloud::ParseDB;
using support::game::LocalBackend;

namespace {

// Each network benchmark makes a game with a player through gameWithPlayer(), starts its requests
// and pumps on this thread until the callbacks have come. The Application and Parse's HTTP client
// are shared by the whole process, so setup replaces the former, and the score reply benchmark
// swaps the latter for a fake that replays a recorded body. The merge benchmark builds its reply
// and record in memory and needs no back end; the others skip with an error without one.
std::shared_ptr<project::data::AppData> gameWithPlayer() {
    orrinFramework::util::DeviceAdapt::setScaleFactor(4);
    auto& backend = LocalBackend::shared();
    backend.useForGame();
    static auto facts = [] {
        auto f = std::make_shared<support::device::FakeDeviceFacts>();
        // The clock's count sets the installation of this run apart from that of earlier runs. The
        // facts are static, so all games made within one run share it.
        f->installation = "bench-" + std::to_string(std::chrono::steady_clock::now()
                                                        .time_since_epoch()
                                                        .count());
        return f;
    }();
    platform::device::DeviceFacts::setShared(facts);
    project::app::Application::resetInstance();
    auto data = std::make_shared<project::data::AppData>(support::store::MemoryStore::create());
    project::app::Application::instance().data = data;
    data->initialize();
    std::optional<json> reply;
    ParseDB::instance().createNewPlayer([&](const json& r) { reply = r; });
    // The reply arrives through a callback, so the id can be stored only after pumping. A reply
    // that is not an object leaves the player id unset here.
    LocalBackend::pumpUntil([&] { return reply.has_value(); });
    if (reply && reply->is_object())
        data->setPlayerId(reply->value("objectId", ""));
    return data;
}

// True means that the error is already reported and the caller must return at once: SkipWithError
// does not leave the function by itself.
bool skipWithoutBackend(benchmark::State& state) {
    if (LocalBackend::shared().available())
        return false;
    state.SkipWithError(("no local back end: " + LocalBackend::shared().unavailableReason()).c_str());
    return true;
}

void BM_GetOnePlayerRow(benchmark::State& state) {
    if (skipWithoutBackend(state))
        return;
    auto data = gameWithPlayer();
    const std::string id = data->playerId();
    for (auto _ : state) {
        bool done = false;
        // Success and failure both set done, so a refused request ends the wait too and is timed
        // like an answered one.
        Parse::Get("Player", nullptr, {{"objectId", id}}, [&](const json&) { done = true; },
                   [&](const auto&) { done = true; });
        LocalBackend::pumpUntil([&] { return done; });
    }
}
// Nearly all of the time is spent waiting for the server, so wall time is the useful figure here,
// not CPU time.
BENCHMARK(BM_GetOnePlayerRow)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)
    ->ReportAggregatesOnly(true)->UseRealTime();

json uploadRequests(int rows) {
    json requests = json::array();
    for (int i = 0; i < rows; ++i)
        requests.push_back(ParseDB::createBatchRequestForLevelData("", i, 1000 + i, 1 + i % 3));
    return requests;
}

void BM_Upload4297LevelRows(benchmark::State& state) {
    if (skipWithoutBackend(state))
        return;
    for (auto _ : state) {
        // Making the player and building 4297 JSON requests stay outside the measurement; only
        // sending and waiting are timed.
        state.PauseTiming();
        auto data = gameWithPlayer();
        json requests = uploadRequests(4297);
        state.ResumeTiming();
        ParseDB::instance().runBatchRequests(requests);
        // runBatchRequests() is given no callback here, so the end is seen from the client having
        // no request pending.
        LocalBackend::pumpUntil([] { return Parse::httpClient()->pending() == 0; }, 120);
    }
    // A fixed number, not a count: 4297 rows in batches of 50 make 85 full ones and a last one of
    // 47. It has to follow a change of the row count.
    state.counters["batches"] = 86;
}
BENCHMARK(BM_Upload4297LevelRows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ReadScoreReply(benchmark::State& state) {
    if (skipWithoutBackend(state))
        return;
    // Record the real reply of a full score read once.
    auto data = gameWithPlayer();
    ParseDB::instance().runBatchRequests(uploadRequests(4298));
    LocalBackend::pumpUntil([] { return Parse::httpClient()->pending() == 0; }, 120);
    std::string recorded;
    {
        auto request = platform::net::HttpRequest::of(
            platform::net::Method::Get, Parse::baseUrl() + "classes/LevelData");
        request.header("X-Parse-Application-Id", LocalBackend::shared().applicationId())
            .header("X-Parse-Installation-Id", "reader")
            .param("limit", "4299")
            .param("where", json{{"playerId", ParseDB::playerPointer()}}.dump());
        bool done = false;
        Parse::httpClient()->send(std::move(request), [&](const platform::net::HttpResponse& r) {
            recorded = r.body;
            done = true;
        });
        LocalBackend::pumpUntil([&] { return done; });
    }
    auto fake = support::net::FakeHttpClient::create();
    fake->respond(platform::net::Method::Get, "", support::net::FakeHttpClient::ok(recorded));
    // The fake goes in only now, because the upload and the recording above needed the real
    // client.
    Parse::setHttpClient(fake);
    std::size_t rows = 0;
    for (auto _ : state) {
        ParseDB::instance().getAllCloudScoresByPlayerId(data->playerId(), [&](const json& r) {
            rows = r.is_object() && r.contains("results") ? r["results"].size() : 0;
        });
        // The fake hands its reply over during poll(), on this thread, so reading the rows falls
        // inside the timed pass without any network.
        fake->poll();
    }
    Parse::setHttpClient(nullptr);
    // Guards the figure: a reply that was cut short or not understood would look fast. The count
    // checked is that of the last pass.
    if (rows != 4298)
        state.SkipWithError(("the reply handed over " + std::to_string(rows) + " rows").c_str());
    state.counters["rows"] = double(rows);
    state.counters["bytes"] = double(recorded.size());
}
BENCHMARK(BM_ReadScoreReply)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);


// ---- the save synchronisation ---------------------------------------------------------------
//   BM_MergeFullRecord        client CPU of the score merge of a full record: 4297 levels with
//                             scores and stars against a parsed reply of 4298 rows (goal: at
//                             most 3 ms)
//   BM_SyncUpToDatePlayer     a whole sync of an up-to-date player against the local back end:
//                             fetch, merge, score read, update (goal: at most 1 s)
//   BM_FirstUpload4297Levels  the first upload of 4297 scored levels, to the last batch's reply
void BM_MergeFullRecord(benchmark::State& state) {
    const int levels = 4297;
    json rows = json::array();
    // The bound is inclusive, giving 4298 rows against 4297 local entries.
    for (int i = 0; i <= levels; ++i)
        rows.push_back({{"objectId", "r" + std::to_string(100000 + i)},
                        {"num", i},
                        {"score", 1000 + (i * 7) % 500},
                        {"stars", i % 4}});
    const json reply = {{"results", rows}};
    std::vector<std::int32_t> baseScores(levels), baseStars(levels);
    for (int i = 0; i < levels; ++i) {
        // The different factors let each side win at times: at index 1 the row has 1007 and the
        // record 1013, at index 39 it is 1273 against 1007. The stars are shifted by one for the
        // same effect.
        baseScores[std::size_t(i)] = 1000 + (i * 13) % 500;
        baseStars[std::size_t(i)] = (i + 1) % 4;
    }
    std::size_t requests = 0;
    for (auto _ : state) {
        // Fresh copies give every pass the same starting record, whatever the merge does to them.
        // The copying is part of the measured time.
        auto scores = baseScores;
        auto stars = baseStars;
        auto merged = project::cloud::CloudManager::mergeScores(reply, scores, stars);
        requests = merged.uploads.size();
        benchmark::DoNotOptimize(merged);
    }
    state.counters["uploads"] = double(requests);
}
BENCHMARK(BM_MergeFullRecord)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Gives every level a score of 1000 to 1899 and 1 to 3 stars, so none is left at zero; index 901
// gets 1001 and 2 stars.
void scoreAll(project::data::AppData& data) {
    for (std::size_t i = 0; i < data.scores.size(); ++i) {
        data.scores[i] = 1000 + int(i % 900);
        data.stars[i] = 1 + int(i % 3);
    }
}

void BM_SyncUpToDatePlayer(benchmark::State& state) {
    if (skipWithoutBackend(state))
        return;
    auto data = gameWithPlayer();
    scoreAll(*data);
    auto cloud = std::make_shared<project::cloud::CloudManager>();
    project::app::Application::instance().cloudManager = cloud;
    cloud->sync();  // the first sync uploads everything
    // This upload must be over before the loop starts, or the first timed sync would meet a busy
    // manager.
    LocalBackend::pumpUntil([&] { return !cloud->isBusy(); }, 120);
    for (auto _ : state) {
        cloud->sync();
        LocalBackend::pumpUntil([&] { return !cloud->isBusy(); }, 60);
    }
    project::app::Application::instance().cloudManager.reset();
}
BENCHMARK(BM_SyncUpToDatePlayer)->Unit(benchmark::kMillisecond)->Iterations(10)
    ->Repetitions(3)->ReportAggregatesOnly(true)->UseRealTime();

void BM_FirstUpload4297Levels(benchmark::State& state) {
    if (skipWithoutBackend(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        auto data = gameWithPlayer();
        scoreAll(*data);
        bool done = false;
        state.ResumeTiming();
        // The upload is called directly and not through sync(), so fetching and merging are not in
        // the time.
        project::cloud::CloudManager::updateCloudLevelScores(json::array(), false,
                                                             [&] { done = true; });
        LocalBackend::pumpUntil([&] { return done; }, 120);
    }
}
BENCHMARK(BM_FirstUpload4297Levels)->Unit(benchmark::kMillisecond)->Iterations(3)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
