// Cost of flushing the game's save record (84 keys, one of them a list of 4297 small integers)
// with durability on, against a bare SQLite upsert of the same bytes under the same settings.
// The database lives under the build folder (a real disk: /tmp may be a RAM file system where
// a sync costs nothing); GF_BENCH_DIR overrides it. Run with --benchmark_repetitions=10 to read
// medians.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <limits>

#include "platform/store/Date.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/ValueCodec.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Gives each benchmark its own directory, deleted with all it holds and made again on every call,
// so a run never starts from a database left by an earlier one. Anything kept under that name in
// GF_BENCH_DIR is lost.
fs::path benchDir(const char* name) {
    const char* env = std::getenv("GF_BENCH_DIR");
    fs::path dir = fs::path(env ? env : GF_BINARY_DIR "/bench-data") / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

json gameRecord() {
    json r = json::object();
    json stars = json::array();
    for (int i = 0; i < 4297; ++i)
        stars.push_back(i % 4);
    r["stars"] = stars;
    // NaN has no JSON number form (nlohmann's dump writes null), so this key and the date below
    // take the codec beyond plain JSON values.
    r["lastSmartDailyBonusTimestamp"] = std::numeric_limits<double>::quiet_NaN();
    r["lastSmartDailyBonusDate"] = platform::store::makeDate(2010);
    r["levelUp"] = {{"chest", {{"level", 45}, {"opened", false}}},
                    {"keys", json::array({1, 2, 3})}};
    r["userName"] = "Frost";
    // Bounded by the record's size, not by i: the five keys above leave room for 79 more, key0 to
    // key78. The kinds rotate, so key0 is the number 0, key1 is false, key2 is "v" and key4 is
    // true.
    for (int i = 0; static_cast<int>(r.size()) < 84; ++i) {
        r["key" + std::to_string(i)] = (i % 3 == 0)   ? json(i)
                                       : (i % 3 == 1) ? json(i % 2 == 0)
                                                      : json("v");
    }
    return r;
}

void BM_RecordFlush(benchmark::State& state) {
    auto dir = benchDir("record");
    auto store = platform::store::SqliteStore::create({dir});
    auto record = store->open("game_g_f_l_6");
    const json values = gameRecord();
    for (const auto& [k, v] : values.items())
        record->set(k, v);
    int n = 0;
    for (auto _ : state) {
        // The counter starts at 1 while key0 was filled with 0, so each flush follows a real
        // change of one small value in an otherwise unchanged record.
        record->set("key0", ++n);
        if (!record->flush())
            state.SkipWithError("flush failed");
    }
    // Measured after the timed loop, to show how large the record is beside the time its flush
    // took.
    state.counters["bytes"] =
        static_cast<double>(platform::store::ValueCodec::encode(record->values()).size());
}
// Waiting for a disk sync uses hardly any CPU time, so wall time is what has to be reported here
// and for the bare upsert.
BENCHMARK(BM_RecordFlush)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareUpsert(benchmark::State& state) {
    auto dir = benchDir("bare");
    const std::string bytes = platform::store::ValueCodec::encode(gameRecord());
    sqlite3* db = nullptr;
    sqlite3_open((dir / "bare.sqlite").c_str(), &db);
    // In WAL mode, synchronous=FULL syncs the log on every commit; NORMAL would leave that sync
    // out and make the comparison meaningless. No transaction is opened, so each upsert below
    // commits by itself.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                 "CREATE TABLE t (name TEXT PRIMARY KEY, data BLOB)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO t VALUES ('game_g_f_l_6', ?1)", -1, &st,
                       nullptr);
    for (auto _ : state) {
        // SQLITE_STATIC makes SQLite read the buffer in place without a copy, so bytes must stay
        // alive and unchanged while the statement uses it.
        sqlite3_bind_blob(st, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
        if (sqlite3_step(st) != SQLITE_DONE)
            state.SkipWithError("upsert failed");
        // A stepped statement has to be reset before it can be bound again; without this the next
        // bind is refused as misuse.
        sqlite3_reset(st);
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has
    // unfinalized statements.
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_BareUpsert)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EncodeOnly(benchmark::State& state) {
    const json record = gameRecord();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::store::ValueCodec::encode(record));
}
BENCHMARK(BM_EncodeOnly)->Unit(benchmark::kMicrosecond);

void BM_DecodeOnly(benchmark::State& state) {
    const std::string bytes = platform::store::ValueCodec::encode(gameRecord());
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::store::ValueCodec::decode(bytes));
}
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
