/*
 * Tests the SQLite save store against real files: one store object writes, and another opened on
 * the same folder reads, which plays the part of a restart. A fixture supplies the folder, a
 * faulty VFS counts writes and syncs and makes them fail, and raw SQLite calls inspect or spoil
 * the file without going through the store. Tests of the device store share its static folder and
 * instance, so they release it with setDevice(nullptr) when done. The last test kills a child
 * process in the middle of its flushes and checks what it left behind.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <thread>

#include "StoreTestSupport.h"
#include "platform/core/Log.h"
#include "platform/store/Date.h"
#include "platform/store/RecordError.h"
#include "platform/store/SqliteStore.h"
#include "support/store/FaultyVfs.h"
#include "support/store/MemoryStore.h"

using nlohmann::json;
using platform::core::Log;
using platform::core::LogLevel;
using platform::store::makeDate;
using platform::store::RecordError;
using platform::store::SqliteStore;
using platform::store::Store;
using storetest::identical;
using support::store::FaultyVfs;

namespace fs = std::filesystem;

namespace {

// The folder belongs to the fixture object, so stores opened one after another within a test meet
// the same database file.
class SqliteStoreTest : public ::testing::Test {
protected:
    // The log sink and the VFS faults are static. Without this, a test that stops at a failed
    // ASSERT would leave them set for the next one.
    void TearDown() override {
        Log::setSink(nullptr);
        FaultyVfs::reset();
    }
    // Each call makes a separate store on the same file. A second store opened while the first
    // still lives sees what was committed, not the first one's unflushed changes.
    std::shared_ptr<SqliteStore> openStore(std::string vfs = {}) {
        return SqliteStore::create({_dir.path(), "save.sqlite", std::move(vfs)});
    }
    fs::path dbPath() const { return _dir.path() / "save.sqlite"; }
    void captureLog() {
        // Each call starts a new list, so lines from an earlier loop round cannot satisfy a later
        // check. The sink holds its own pointer to the list and not to the fixture.
        _lines = std::make_shared<std::vector<std::string>>();
        auto lines = _lines;
        Log::setSink([lines](LogLevel, std::string_view tag, std::string_view m) {
            lines->push_back(std::string(tag) + ": " + std::string(m));
        });
    }
    // Runs a statement on the database file behind the store's back.
    void rawExec(const std::string& sql, const std::string& blob = {}) {
        sqlite3* db = nullptr;
        // A failed ASSERT returns from this helper only; the calling test runs on.
        ASSERT_EQ(sqlite3_open(dbPath().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        // Parameter 1 is bound only when bytes are given. SQLITE_TRANSIENT makes SQLite take its
        // own copy of them.
        if (!blob.empty())
            sqlite3_bind_blob(st, 1, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) {
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    int rawCount(const std::string& sql) {
        sqlite3* db = nullptr;
        sqlite3_open(dbPath().c_str(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        // Without a row the result is -1, so a failure cannot pass for a count of 0. A statement
        // that did not prepare leaves st null, which sqlite3_step answers with an error, and that
        // gives -1 as well.
        int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        sqlite3_close(db);
        return n;
    }

    storetest::TempDir _dir;
    std::shared_ptr<std::vector<std::string>> _lines;
};

// Gathers values that storage easily loses: 0.0 has to stay a floating-point number, NaN has no
// form in JSON text, null must differ from an absent key, and an empty array from an empty object.
// The long list and the nested object add size and depth.
json sampleValues() {
    json scores = json::array();
    for (int i = 0; i < 4297; ++i)
        scores.push_back(i % 7);
    return {
        {"wasPlay", true},
        {"maxDoneLevel", 41},
        {"lastShare", 0.0},
        {"lastSmartDailyBonusTimestamp", std::numeric_limits<double>::quiet_NaN()},
        {"lastSmartDailyBonusDate", makeDate(2010)},
        {"deviceToken", nullptr},
        {"userName", "Frost"},
        {"scores", scores},
        {"awards", json::array()},
        {"potSaveData", json::object()},
        {"levelUp",
         {{"chest", {{"level", 45}, {"opened", false}}}, {"keys", json::array({1, 2.5, "x"})}}},
    };
}

}  // namespace

TEST_F(SqliteStoreTest, EveryTypeSurvivesAFlushAndARestart) {
    {
        // The inner scope ends the store and the record before the second open, so the values
        // compared below come from the file.
        auto store = openStore();
        ASSERT_TRUE(store->isAvailable()) << store->unavailableReason();
        auto record = store->open("game_g_f_l_6");
        EXPECT_EQ(record->size(), 0u);
        const json values = sampleValues();
        for (const auto& [k, v] : values.items())
            record->set(k, v);
        EXPECT_TRUE(record->hasUnflushedChanges());
        auto result = record->flush();
        ASSERT_TRUE(result) << result.error;
        EXPECT_FALSE(record->hasUnflushedChanges());
    }
    // The store is a temporary that is gone after this statement; the record still answers from
    // the values it holds in memory.
    auto again = openStore()->open("game_g_f_l_6");
    // The == of json would fail here because NaN is not equal to itself, and it would also let an
    // integer 0 pass for 0.0.
    EXPECT_TRUE(identical(again->values(), sampleValues())) << again->values().dump();
}

TEST_F(SqliteStoreTest, AbsentIsNotNullAndRecordsAreSeparate) {
    {
        auto store = openStore();
        auto game = store->open("game_g_f_l_6");
        auto publisher = store->open("qbdata_glimmerfall2");
        game->set("deviceToken", nullptr);
        publisher->set("firstlaunch", true);
        ASSERT_TRUE(game->flush());
        ASSERT_TRUE(publisher->flush());
    }
    auto store = openStore();
    auto game = store->open("game_g_f_l_6");
    // A stored null counts as present: has is true, find points at a null, and value returns that
    // null. The fallback is given only for a key that is missing.
    EXPECT_TRUE(game->has("deviceToken"));
    ASSERT_NE(game->find("deviceToken"), nullptr);
    EXPECT_TRUE(game->find("deviceToken")->is_null());
    EXPECT_FALSE(game->has("installDateTime"));
    EXPECT_EQ(game->find("installDateTime"), nullptr);
    EXPECT_EQ(game->value("installDateTime", "fallback"), "fallback");
    EXPECT_TRUE(game->value("deviceToken", "fallback").is_null());
    EXPECT_FALSE(game->has("firstlaunch"));
    EXPECT_EQ(store->open("qbdata_glimmerfall2")->value("firstlaunch"), true);
}

TEST_F(SqliteStoreTest, SameNameGivesTheSameRecordAndRemovalsAreSaved) {
    auto store = openStore();
    auto a = store->open("r");
    auto b = store->open("r");
    // This compares pointers: both opens give one object, so a change made through a is also seen
    // through b.
    EXPECT_EQ(a, b);
    a->set("keep", 1);
    a->set("drop", 2);
    ASSERT_TRUE(a->flush());
    EXPECT_TRUE(a->remove("drop"));
    // The key is already gone, and removing an absent key reports false.
    EXPECT_FALSE(a->remove("drop"));
    ASSERT_TRUE(a->flush());
    store.reset();
    auto back = openStore()->open("r");
    EXPECT_EQ(back->keys(), std::vector<std::string>{"keep"});
}

TEST_F(SqliteStoreTest, ARecordThatOutlivesItsStoreReportsFailure) {
    // The store dies at the end of this statement, because the record does not keep it alive. The
    // flush below has to notice that and return an error, with the change still marked as
    // unflushed.
    auto record = openStore()->open("r");
    record->set("k", 1);
    auto result = record->flush();
    EXPECT_FALSE(result);
    EXPECT_TRUE(record->hasUnflushedChanges());
}

TEST_F(SqliteStoreTest, FailedFlushIsReportedKeepsChangesAndLeavesTheLastFlushIntact) {
    // SQLite looks a VFS up by name when a database is opened, so it has to be registered before
    // the first store that names it.
    FaultyVfs::install();
    struct Fault {
        const char* name;
        void (*arm)(bool);
    } faults[] = {{"write", FaultyVfs::failWrites}, {"sync", FaultyVfs::failSyncs}};
    // Grows through both rounds so that no value repeats: the write round stores 1 and then 101,
    // the sync round 102 and then 202. A value left over from an earlier step can therefore not
    // pass a check.
    int generation = 0;
    for (const auto& fault : faults) {
        auto store = openStore(FaultyVfs::NAME);
        ASSERT_TRUE(store->isAvailable()) << store->unavailableReason();
        auto record = store->open("r");
        record->set("generation", ++generation);
        ASSERT_TRUE(record->flush()) << fault.name;

        record->set("generation", generation + 100);
        fault.arm(true);
        auto failed = record->flush();
        // Disarmed before the checks, since the same store has to flush successfully further down.
        fault.arm(false);
        EXPECT_FALSE(failed) << fault.name;
        EXPECT_NE(failed.error.find("not saved"), std::string::npos) << failed.error;
        EXPECT_TRUE(record->hasUnflushedChanges());
        // The record in memory keeps the new value although the file still has the old one.
        EXPECT_EQ(record->value("generation"), generation + 100);

        // A restart now sees the last completed flush.
        EXPECT_EQ(openStore()->open("r")->value("generation"), generation) << fault.name;

        // The next flush succeeds and carries the kept change.
        ASSERT_TRUE(record->flush()) << fault.name;
        EXPECT_FALSE(record->hasUnflushedChanges());
        store.reset();
        record.reset();
        EXPECT_EQ(openStore()->open("r")->value("generation"), generation + 100) << fault.name;
        generation += 100;
    }
}

TEST_F(SqliteStoreTest, AFlushOfWhatIsStoredAlreadyWritesNothing) {
    FaultyVfs::install();
    {
        auto store = openStore(FaultyVfs::NAME);
        auto record = store->open("r");
        record->set("level", 7);
        record->set("names", nlohmann::json::array({"a", "b"}));
        ASSERT_TRUE(record->flush());
        // Taken after the first flush and compared for equality, so a single write by the repeated
        // flush would fail the test.
        const long written = FaultyVfs::writes();
        record->set("level", 7);  // the same values again
        ASSERT_TRUE(record->flush());
        EXPECT_EQ(FaultyVfs::writes(), written);
        EXPECT_FALSE(record->hasUnflushedChanges());

        // A change is written; a failed write is retried by the next flush of the same values.
        record->set("level", 8);
        // The failed flush must not make the store take 8 for stored. If it did, the next flush
        // would see no difference, skip the write and report success with 7 still in the file.
        FaultyVfs::failWrites(true);
        EXPECT_FALSE(record->flush());
        FaultyVfs::failWrites(false);
        ASSERT_TRUE(record->flush());
        EXPECT_GT(FaultyVfs::writes(), written);
    }
    EXPECT_EQ(openStore()->open("r")->value("level"), 8);
    {
        // What a restart read is what is stored: flushed unchanged, nothing is written.
        auto store = openStore(FaultyVfs::NAME);
        auto record = store->open("r");
        // Counted after the open, so that anything opening may write is left out of the
        // comparison.
        const long written = FaultyVfs::writes();
        ASSERT_TRUE(record->flush());
        EXPECT_EQ(FaultyVfs::writes(), written);
        record->set("names", nlohmann::json::array({"a"}));
        ASSERT_TRUE(record->flush());
        EXPECT_GT(FaultyVfs::writes(), written);
    }
    EXPECT_EQ(openStore()->open("r")->value("names"), nlohmann::json::array({"a"}));
}

TEST_F(SqliteStoreTest, UnstorableValueFailsTheFlushNotTheGame) {
    auto store = openStore();
    auto record = store->open("r");
    record->set("ok", 1);
    ASSERT_TRUE(record->flush());
    // Binary json is a value the store cannot encode. The flush fails as a whole, and its error
    // names the key so that the culprit can be found.
    record->set("picture", json::binary({1, 2}));
    auto result = record->flush();
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("picture"), std::string::npos) << result.error;
    store.reset();
    // Only the earlier flush is in the file; the failed one left no part of itself there.
    EXPECT_EQ(openStore()->open("r")->keys(), std::vector<std::string>{"ok"});
}

TEST_F(SqliteStoreTest, UnusableFolderOpensEmptyRecordsAndEveryFlushFails) {
    // A regular file where the folder should be: refused even to root.
    const fs::path blocker = _dir.path() / "blocker";
    std::ofstream(blocker) << "x";
    captureLog();
    // The folder would lie below a regular file, so it cannot be created.
    auto store = SqliteStore::create({blocker / "data"});
    EXPECT_FALSE(store->isAvailable());
    // An unavailable store still hands out a working empty record. The caller needs no separate
    // path for this case and learns of the problem from the flush result.
    auto record = store->open("game_g_f_l_6");
    EXPECT_EQ(record->size(), 0u);
    record->set("wasPlay", true);
    auto result = record->flush();
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("unavailable"), std::string::npos) << result.error;
    ASSERT_FALSE(_lines->empty());
    EXPECT_NE(_lines->front().find("unavailable"), std::string::npos) << _lines->front();
}

TEST_F(SqliteStoreTest, DamagedOrForeignFileIsMovedAsideAndAnEmptyStoreStarts) {
    // Each way of spoiling acts on the closed database file of a store that held one record. All
    // of them must end the same way: the file is moved aside and an empty store takes its place.
    struct Damage {
        const char* name;
        void (*spoil)(const fs::path&);
    } damages[] = {
        {"not a database",
         [](const fs::path& p) {
             std::ofstream(p, std::ios::binary | std::ios::trunc) << std::string(5000, 'G');
         }},
        {"pages overwritten",
         [](const fs::path& p) {
             // Opened for both input and output because output alone would truncate the file.
             std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
             const auto size = fs::file_size(p);
             f.seekp(100);  // keep the header, spoil every page behind it
             f << std::string(size - 100, '\xA5');
         }},
        {"cut short", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
    };
    for (const auto& d : damages) {
        {
            auto store = openStore();
            auto r = store->open("r");
            r->set("progress", 42);
            ASSERT_TRUE(r->flush());
        }  // closing checkpoints the log into the main file
        // Spoiled only after the store has closed, so no open connection can write its own pages
        // back over the damage.
        d.spoil(dbPath());
        captureLog();
        auto store = openStore();
        ASSERT_TRUE(store->isAvailable()) << d.name << ": " << store->unavailableReason();
        // Being available is not enough here: the path shows that the old file was kept under
        // another name and not simply replaced.
        ASSERT_TRUE(store->movedAsideTo().has_value()) << d.name;
        EXPECT_TRUE(fs::exists(*store->movedAsideTo())) << d.name;
        EXPECT_NE(store->movedAsideTo()->filename().string().find("save.sqlite.damaged-"),
                  std::string::npos);
        bool logged = false;
        for (const auto& l : *_lines)
            logged = logged || l.find("moved it aside") != std::string::npos;
        EXPECT_TRUE(logged) << d.name;
        auto record = store->open("r");
        // The 42 stored before the damage must not show up, and the new file has to take flushes
        // and survive a reopening.
        EXPECT_EQ(record->size(), 0u) << d.name;
        record->set("fresh", true);
        EXPECT_TRUE(record->flush()) << d.name;
        store.reset();
        EXPECT_EQ(openStore()->open("r")->value("fresh"), true) << d.name;
        // Removes this round's new database so that the next round begins without one. The copies
        // moved aside stay in the folder.
        fs::remove(dbPath());
    }
}

TEST_F(SqliteStoreTest, UnreadableRecordIsReportedAndNotOverwrittenUntilTheCallerFlushesAFreshOne) {
    // The queries below look for these same five bytes, written there as x'6d01016b5a'.
    const std::string bad("m\x01\x01kZ", 5);
    { openStore(); }
    // Opening and closing a store above made the table. The rows go in by raw SQL so that their
    // content is bytes the store cannot decode.
    rawExec("INSERT INTO records (name, format, data, saved_ms) VALUES ('game', 1, ?1, 0)", bad);
    // This row differs from the one above in its format number too: 9 instead of 1. It must be
    // refused with the same exception type.
    rawExec("INSERT INTO records (name, format, data, saved_ms) VALUES ('future', 9, x'6d00', 0)");
    {
        auto store = openStore();
        try {
            store->open("game");
            FAIL() << "an unreadable record opened";
        } catch (const RecordError& e) {
            EXPECT_NE(std::string(e.what()).find("'game' does not decode: unknown value type"),
                      std::string::npos)
                << e.what();
        }
        EXPECT_THROW(store->open("future"), RecordError);
        // Failing again on a second try: nothing was cached or rewritten.
        EXPECT_THROW(store->open("game"), RecordError);
    }
    // The failed opens must leave the stored bytes as they were, so that nothing is lost before
    // the caller decides.
    EXPECT_EQ(rawCount("SELECT count(*) FROM records WHERE name = 'game' AND data = x'6d01016b5a'"),
              1);
    {
        auto store = openStore();
        auto fresh = store->openFresh("game");
        EXPECT_EQ(fresh->size(), 0u);
        // From now on the fresh record is the one that open returns for this name, so the
        // exception no longer occurs even though the old bytes are still in the table.
        EXPECT_EQ(store->open("game"), fresh);
        EXPECT_EQ(
            rawCount("SELECT count(*) FROM records WHERE name = 'game' AND data = x'6d01016b5a'"),
            1);
        fresh->set("wasPlay", true);
        ASSERT_TRUE(fresh->flush());
    }
    EXPECT_EQ(openStore()->open("game")->value("wasPlay"), true);
    // The flush that replaced the row also kept the unreadable one, in a table of its own.
    EXPECT_EQ(rawCount("SELECT count(*) FROM unreadable_records WHERE name = 'game'"), 1);
}

TEST_F(SqliteStoreTest, DeviceStoreUsesTheDataFolderSetBeforeFirstUse) {
    Store::setDataFolder(_dir.path() / "device");
    auto record = Store::device()->open("r");
    record->set("k", 1);
    ASSERT_TRUE(record->flush());
    EXPECT_TRUE(fs::exists(_dir.path() / "device" / "save.sqlite"));
    EXPECT_EQ(Store::dataFolder(), _dir.path() / "device");
    // Releases the store opened here; the next device() call then opens one for the folder set at
    // that time.
    Store::setDevice(nullptr);
}

namespace {

// Syncs that making a database costs through the counting VFS: the log mode switched to WAL,
// FULL syncs, then `sql` (one statement or a transaction of several).
long syncsToMake(const fs::path& file, const char* sql) {
    // Clears the counters, so the result covers this one database.
    FaultyVfs::reset();
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              FaultyVfs::NAME),
              SQLITE_OK);
    // In WAL mode SQLite syncs the log at every commit only with FULL. With a lower setting one
    // commit and two could cost the same.
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    // Read before closing, because closing the last connection checkpoints the log and may sync
    // again.
    const long syncs = FaultyVfs::syncs();
    sqlite3_close(db);
    return syncs;
}

}  // namespace

TEST_F(SqliteStoreTest, ANewDatabaseMakesItsTablesInOneCommitAndKeepsThemAcrossRestarts) {
    FaultyVfs::install();
    const long oneCommit = syncsToMake(_dir.path() / "one.sqlite", "CREATE TABLE t (x)");
    const long twoCommits =
        syncsToMake(_dir.path() / "two.sqlite", "CREATE TABLE t (x); CREATE TABLE u (y)");
    // Checks the measure itself: if two commits cost no more syncs than one, the comparison below
    // would prove nothing.
    ASSERT_GT(twoCommits, oneCommit);  // each autocommitted table waits for the disk

    FaultyVfs::reset();
    auto store = openStore(FaultyVfs::NAME);
    ASSERT_TRUE(store->isAvailable()) << store->unavailableReason();
    // The store makes two tables, yet may spend only the syncs of one commit, so both must be made
    // in a single transaction.
    EXPECT_EQ(FaultyVfs::syncs(), oneCommit);
    EXPECT_EQ(rawCount("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                       "('records', 'unreadable_records')"),
              2);
    auto record = store->open("game_g_f_l_6");
    record->set("maxDoneLevel", 3);
    ASSERT_TRUE(record->flush());
    store.reset();

    // An existing database is opened without a commit: its tables are there.
    FaultyVfs::reset();
    store = openStore(FaultyVfs::NAME);
    ASSERT_TRUE(store->isAvailable()) << store->unavailableReason();
    // Not a single sync is allowed when the tables exist already, so the opening must not commit
    // anything.
    EXPECT_EQ(FaultyVfs::syncs(), 0);
    EXPECT_EQ(store->open("game_g_f_l_6")->value("maxDoneLevel"), 3);
}

TEST_F(SqliteStoreTest, AFailureWhileANewDatabaseIsMadeIsReportedAndTheNextStartMakesItWhole) {
    FaultyVfs::install();
    FaultyVfs::reset();
    // A trial run without faults, to learn how many syncs making a database takes. The loop below
    // then fails at each of them in turn.
    auto made = openStore(FaultyVfs::NAME);
    const long syncs = FaultyVfs::syncs();  // the making, not the closing's checkpoint
    made.reset();
    ASSERT_GT(syncs, 1);
    // The first `allowed` syncs succeed and the following one fails. With three syncs the rounds
    // would use 0, 1 and 2, which covers every point at which the making can break off.
    for (long allowed = 0; allowed < syncs; ++allowed) {
        // A folder of its own for each round, so that what one failure leaves behind cannot affect
        // another.
        const fs::path folder = _dir.path() / ("fail-" + std::to_string(allowed));
        FaultyVfs::reset();
        FaultyVfs::failSyncsAfter(allowed);
        captureLog();
        {
            auto store = SqliteStore::create({folder, "save.sqlite", FaultyVfs::NAME});
            EXPECT_FALSE(store->isAvailable()) << "sync " << allowed << " failed";
            EXPECT_FALSE(store->unavailableReason().empty());
            // The record has to be usable even now, with the failure shown again by its flush.
            auto record = store->open("game_g_f_l_6");
            record->set("wasPlay", true);
            EXPECT_FALSE(record->flush()) << "sync " << allowed << " failed";
            bool reported = false;
            for (const auto& l : *_lines)
                reported = reported || l.find("save store unavailable") != std::string::npos;
            EXPECT_TRUE(reported) << "sync " << allowed << " failed";
        }
        // The fault is lifted but the folder stays, so the next store meets whatever the broken
        // attempt left there and has to complete it.
        FaultyVfs::reset();
        Log::setSink(nullptr);
        {
            auto store = SqliteStore::create({folder, "save.sqlite", FaultyVfs::NAME});
            ASSERT_TRUE(store->isAvailable()) << allowed << ": " << store->unavailableReason();
            auto record = store->open("game_g_f_l_6");
            record->set("wasPlay", true);
            EXPECT_TRUE(record->flush()) << "after sync " << allowed << " failed";
        }
        // Read once more through the default VFS. Only the folder is given, so this also relies on
        // the default file name being save.sqlite.
        EXPECT_EQ(SqliteStore::create({folder})->open("game_g_f_l_6")->value("wasPlay"), true)
            << "after sync " << allowed << " failed";
    }
}

TEST_F(SqliteStoreTest, TheDeviceStoreOpenedAheadIsTheOneDeviceGives) {
    const fs::path folder = _dir.path() / "device";
    Store::setDataFolder(folder);
    // Starts the opening without waiting for it, which is why the test polls the file below.
    Store::openDeviceAhead();
    // The database and its tables are made without a device() call waiting for them.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Gives -1 while the file is missing or cannot be read yet. It opens read-only so that the
    // polling cannot create the database itself.
    auto tables = [&] {
        sqlite3* db = nullptr;
        int n = -1;
        if (sqlite3_open_v2((folder / "save.sqlite").c_str(), &db, SQLITE_OPEN_READONLY,
                            nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'",
                                   -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                n = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
        }
        // Closed even when the open failed, since SQLite usually hands out a handle in that case
        // too.
        sqlite3_close(db);
        return n;
    };
    // The deadline turns an opening that never finishes into a failed check instead of a test that
    // hangs.
    while (tables() != 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(tables(), 2);
    auto device = Store::device();
    auto sqlite = std::dynamic_pointer_cast<SqliteStore>(device);
    ASSERT_TRUE(sqlite);
    ASSERT_TRUE(sqlite->isAvailable()) << sqlite->unavailableReason();
    EXPECT_EQ(sqlite->path(), folder / "save.sqlite");
    auto record = device->open("r");
    record->set("k", 1);
    ASSERT_TRUE(record->flush());
    // Once the store is open, asking again opens nothing new.
    Store::openDeviceAhead();
    EXPECT_EQ(Store::device(), device);
    EXPECT_EQ(Store::device()->open("r"), record);
    Store::setDevice(nullptr);
    // The local pointers still hold the first store, so this is a second one beside it, reading
    // the value from the file.
    EXPECT_EQ(SqliteStore::create({folder})->open("r")->value("k"), 1);
}

TEST_F(SqliteStoreTest, WhatIsSetWhileTheStoreOpensAheadHolds) {
    // Each case changes the setting after an opening for the folder "first" has begun. Whether
    // that opening is still running or already finished, the later setting has to win.
    struct Case {
        const char* name;
        // Changes the device store's setting after the opening ahead has started; returns the
        // store device() must give, or null for a SqliteStore in the folder "second".
        std::shared_ptr<Store> (*change)(const fs::path& root);
    } cases[] = {
        {"another data folder",
         [](const fs::path& root) -> std::shared_ptr<Store> {
             Store::setDataFolder(root / "second");
             return nullptr;
         }},
        {"an installed store",
         [](const fs::path&) -> std::shared_ptr<Store> {
             auto memory = support::store::MemoryStore::create();
             Store::setDevice(memory);
             return memory;
         }},
    };
    for (const auto& c : cases) {
        const fs::path root = _dir.path() / c.name;
        // Releases the store of the round before; with one still open, asking to open ahead would
        // start nothing.
        Store::setDevice(nullptr);
        Store::setDataFolder(root / "first");
        Store::openDeviceAhead();
        const auto expected = c.change(root);
        auto device = Store::device();
        if (expected) {
            // Compares pointers: device() must return the installed store itself and not the one
            // that was being opened.
            EXPECT_EQ(device, expected) << c.name;
        } else {
            auto sqlite = std::dynamic_pointer_cast<SqliteStore>(device);
            ASSERT_TRUE(sqlite) << c.name;
            EXPECT_EQ(sqlite->path(), root / "second" / "save.sqlite") << c.name;
            EXPECT_TRUE(sqlite->isAvailable()) << c.name;
        }
        auto record = device->open("r");
        record->set("case", c.name);
        EXPECT_TRUE(record->flush()) << c.name;
        Store::setDevice(nullptr);
    }
}

TEST_F(SqliteStoreTest, WhatTheOpeningAheadFindsWrongIsReportedByTheFirstDeviceCall) {
    // One case can be recovered from and the other cannot. In both, the problem arises during the
    // opening ahead and must be in the log by the time device() returns.
    struct Case {
        const char* name;
        // Spoils a place under root and returns the data folder to open there.
        fs::path (*prepare)(const fs::path& root);
        // Serves twice: as the expected state of the store and as the expected result of a flush,
        // so a store that is not available may not claim to have saved.
        bool available;
        const char* logged;
    } cases[] = {
        {"damaged file",
         [](const fs::path& root) {
             fs::create_directories(root / "data");
             std::ofstream(root / "data" / "save.sqlite", std::ios::binary)
                 << std::string(5000, 'G');
             return root / "data";
         },
         true, "moved it aside"},
        {"unusable folder",
         [](const fs::path& root) {
             fs::create_directories(root);
             std::ofstream(root / "blocker") << "x";  // a file where the folder should be
             return root / "blocker" / "data";
         },
         false, "save store unavailable"},
    };
    for (const auto& c : cases) {
        const fs::path folder = c.prepare(_dir.path() / c.name);
        Store::setDevice(nullptr);
        Store::setDataFolder(folder);
        // The sink has to be in place before the opening starts, or a line logged early would be
        // missed.
        captureLog();
        Store::openDeviceAhead();
        auto sqlite = std::dynamic_pointer_cast<SqliteStore>(Store::device());
        ASSERT_TRUE(sqlite) << c.name;
        EXPECT_EQ(sqlite->isAvailable(), c.available) << c.name;
        bool logged = false;
        for (const auto& l : *_lines)
            logged = logged || l.find(c.logged) != std::string::npos;
        EXPECT_TRUE(logged) << c.name;
        auto record = sqlite->open("r");
        record->set("k", 1);
        EXPECT_EQ(static_cast<bool>(record->flush()), c.available) << c.name;
        Log::setSink(nullptr);
        Store::setDevice(nullptr);
    }
}

// A child process flushes generation after generation and is killed at random moments; every
// time, the record read back is one whole generation, at least the last one reported done.
TEST_F(SqliteStoreTest, KilledDuringFlushesLeavesTheLastCompletedFlush) {
    // The fixed seed repeats the same delays in each run, though where a kill lands still depends
    // on how the processes are scheduled.
    std::mt19937 rng(20261226);
    std::int64_t lastStored = 0;
    for (int round = 0; round < 20; ++round) {
        // Carries the number of each completed flush from the child to the parent. What was
        // written to it stays readable after the child is killed.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            // Opened after the fork, because an SQLite connection must not be carried from one
            // process into another.
            auto store = openStore();
            auto record = store->open("game_g_f_l_6");
            // Continues from what the round before left in the file, or from 0 in the first round,
            // so the numbers rise through the whole test.
            std::int64_t g = record->value("generation", 0).get<std::int64_t>();
            json list = json::array();
            for (int i = 0; i < 4297; ++i)
                list.push_back(0);
            for (;;) {
                ++g;
                // Every element gets the generation number, so a list mixed from two flushes would
                // show.
                for (auto& v : list)
                    v = g;
                record->set("generation", g);
                record->set("scores", list);
                record->set("text", "generation " + std::to_string(g));
                record->set(
                    "nested",
                    {{"g", g}, {"half", static_cast<double>(g) / 2}, {"when", makeDate(g)}});
                // The number is sent only after its flush has succeeded, which makes it a lower
                // bound for what must be stored. Leaving by _exit skips the fixture's destructors,
                // which must not run in the child while the parent uses the folder.
                if (!record->flush())
                    _exit(3);
                if (write(fds[1], &g, sizeof g) != sizeof g)
                    _exit(4);
            }
        }
        // The parent gives up its copy of the writing end; otherwise the reading loop below would
        // wait forever, since the pipe would never report its end.
        close(fds[1]);
        std::int64_t reported = 0, g = 0;
        // Blocks until one flush is done, so that the kill lands in the flushing loop and not in
        // the child's start-up.
        ASSERT_EQ(read(fds[0], &g, sizeof g),
                  static_cast<ssize_t>(sizeof g));  // the child is flushing
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<>(0, 30000)(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, and its file locks with it, before the database is
        // opened again.
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself, status " << status;
        reported = g;
        // Reads the numbers still in the pipe. They were sent in rising order, so the last one is
        // the newest flush known to be complete.
        while (read(fds[0], &g, sizeof g) == static_cast<ssize_t>(sizeof g))
            reported = g;
        close(fds[0]);

        auto record = openStore()->open("game_g_f_l_6");
        const auto stored = record->value("generation").get<std::int64_t>();
        EXPECT_GE(stored, reported) << "round " << round;
        // The kill may fall between a commit and its report. If 57 was the last number reported,
        // the file may hold 57 or 58, but not 59, because that flush begins only after 58 has been
        // reported.
        EXPECT_LE(stored, reported + 1) << "round " << round;
        // A later round may not fall behind an earlier one, even if recovery after a kill had to
        // discard an unfinished flush.
        EXPECT_GE(stored, lastStored);
        const json& scores = *record->find("scores");
        ASSERT_EQ(scores.size(), 4297u);
        // Together with the text and the nested object this shows that all keys come from one
        // flush, not some from the generation before.
        for (const auto& v : scores)
            ASSERT_EQ(v.get<std::int64_t>(), stored) << "round " << round;
        EXPECT_EQ(record->value("text"), "generation " + std::to_string(stored));
        EXPECT_TRUE(identical(record->value("nested"), {{"g", stored},
                                                        {"half", static_cast<double>(stored) / 2},
                                                        {"when", makeDate(stored)}}));
        lastStored = stored;
    }
    // Each round completes at least one new generation, so 20 rounds give at least 20. More than
    // that shows that some round got past its first flush.
    EXPECT_GT(lastStored, 20);
}
