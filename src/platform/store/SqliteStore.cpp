/*
 * Opens one SQLite connection, checks the file behind it and moves encoded records between its
 * rows and JSON maps through statements prepared once. Opening has two steps: connectFirst() just
 * notes a result code and a reason, and finish() turns them into a second try after moving a
 * damaged file, or into an unavailable store. After that a null _db marks the unavailable store,
 * and load(), save() and keepAside() test it before touching a statement. load() and a committed
 * save() leave the row's bytes in _stored, which save() compares with to skip a needless write.
 */
#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <ctime>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/store/RecordError.h"
#include "platform/store/ValueCodec.h"

namespace platform::store {

namespace fs = std::filesystem;
using platform::core::Log;

namespace {

constexpr const char* TAG = "store";

// One transaction: a new database waits for one commit's sync, not one per table.
constexpr const char* SCHEMA =
    "BEGIN;"
    "CREATE TABLE IF NOT EXISTS records ("
    " name TEXT PRIMARY KEY NOT NULL, format INTEGER NOT NULL, data BLOB NOT NULL,"
    " saved_ms INTEGER NOT NULL);"
    // Rows that could not be read and were given up by a caller that started over: kept for
    // diagnosis, never read by the game.
    "CREATE TABLE IF NOT EXISTS unreadable_records ("
    " name TEXT NOT NULL, format INTEGER NOT NULL, data BLOB NOT NULL, kept_ms INTEGER NOT NULL);"
    "COMMIT;";

// Extended result codes keep the primary code in their low byte: 267 (SQLITE_CORRUPT_VTAB) masks
// to 11, SQLITE_CORRUPT. Other failures, such as a locked file, say nothing about the contents and
// must not get the file moved away.
bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Whole seconds in UTC: 1500 gives 19700101-000001. Two calls within one second give the same
// text, so moveAside() has to make the name unique itself.
std::string utcStamp(std::int64_t ms) {
    const std::time_t t = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

std::shared_ptr<SqliteStore> SqliteStore::create(Options options) {
    auto store = begin(std::move(options));
    store->finish();
    return store;
}

std::shared_ptr<SqliteStore> SqliteStore::begin(Options options) {
    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<SqliteStore> store(new SqliteStore(std::move(options)));
    store->connectFirst();
    return store;
}

// _path is built from the member _options, since the parameter has been moved from by then; this
// relies on _options being declared before _path.
SqliteStore::SqliteStore(Options options)
    : _options(std::move(options)), _path(_options.folder / _options.fileName) {}

SqliteStore::~SqliteStore() {
    disconnect();
}

// ---- opening ----------------------------------------------------------------------------

void SqliteStore::connectFirst() {
    std::error_code ec;
    fs::create_directories(_options.folder, ec);
    // The outcome is judged by whether the folder exists now, not by the error code of the
    // creation.
    if (!fs::is_directory(_options.folder, ec)) {
        _firstResult = SQLITE_CANTOPEN;
        _firstReason = "the data folder " + _options.folder.string() + " cannot be made";
        _folderMissing = true;
        return;
    }
    _firstResult = connect(_firstReason);
}

void SqliteStore::finish() {
    // _firstResult keeps its value, so a second run after damage would move the new, good database
    // aside as well.
    if (_finished)
        return;
    _finished = true;
    if (_folderMissing) {
        _unavailableReason = _firstReason;
        Log::error(TAG, "save store unavailable: " + _unavailableReason);
        return;
    }
    std::string reason = _firstReason;
    int rc = _firstResult;
    if (isDamage(rc)) {
        // The connection is closed before its file is renamed, and connect() needs _db free for
        // the new handle.
        disconnect();
        moveAside(reason);
        // If the move failed, the damaged file is still in place; this attempt then reports it and
        // the store ends up unavailable.
        rc = connect(reason);
    }
    if (rc != SQLITE_OK) {
        // A failed connect() can leave an open handle behind. Closing it sets _db to null, which
        // is what isAvailable() reads.
        disconnect();
        _unavailableReason = "cannot open " + _path.string() + ": " + reason;
        Log::error(TAG, "save store unavailable: " + _unavailableReason);
    }
}

// Returns SQLITE_OK with every statement prepared, or an error code with the reason filled in.
// After an error the handle and some statements may still exist, and the caller releases them with
// disconnect().
int SqliteStore::connect(std::string& reason) {
    const char* vfs = _options.vfs.empty() ? nullptr : _options.vfs.c_str();
    // SQLite does not read the contents here; a file that is not a database shows itself at the
    // first statement run below.
    int rc = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
    if (rc != SQLITE_OK) {
        // SQLite normally hands out a handle even when opening fails, and it holds the detailed
        // message; without one, only the code's general text is left.
        reason = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        return rc;
    }
    sqlite3_extended_result_codes(_db, 1);
    // A lock held by another connection is waited for, up to two seconds, before a statement fails
    // as busy.
    sqlite3_busy_timeout(_db, 2000);
    auto step = [&](const char* sql) {
        std::string error;
        if (exec(sql, error))
            return SQLITE_OK;
        reason = error;
        return sqlite3_extended_errcode(_db);
    };
    // WAL with FULL syncs every commit; neither a process kill nor a power cut loses a
    // committed transaction.
    if ((rc = step("PRAGMA journal_mode=WAL")) != SQLITE_OK)
        return rc;
    if ((rc = step(_options.sync == Sync::Full ? "PRAGMA synchronous=FULL"
                                               : "PRAGMA synchronous=NORMAL")) != SQLITE_OK)
        return rc;

    // quick_check gives one row saying "ok", or a description of the first problem, as the
    // argument 1 stops it there. It skips comparing indexes with their tables, which makes it
    // faster than a full integrity check.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(_db, "PRAGMA quick_check(1)", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            const std::string verdict = text ? text : "";
            // A bad verdict arrives as an ordinary row, so it is turned into SQLITE_CORRUPT here
            // for isDamage() to recognise it.
            rc = verdict == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
            if (rc != SQLITE_OK)
                reason = "integrity check: " + verdict;
        } else {
            reason = lastError();
        }
    } else {
        reason = lastError();
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_OK)
        return rc;

    if ((rc = step(SCHEMA)) != SQLITE_OK) {
        // A failed commit can leave its transaction open; nothing of it may stay.
        if (!sqlite3_get_autocommit(_db)) {
            std::string ignored;
            exec("ROLLBACK", ignored);
        }
        return rc;
    }
    // Prepared after the schema has run, because SQLite resolves table names when it compiles a
    // statement. Each goes straight into its member, so disconnect() also releases a partly
    // prepared set.
    struct {
        const char* sql;
        sqlite3_stmt** stmt;
    } statements[] = {
        {"SELECT format, data FROM records WHERE name = ?1", &_select},
        {"INSERT INTO records (name, format, data, saved_ms) VALUES (?1, ?2, ?3, ?4)"
         " ON CONFLICT(name) DO UPDATE SET format = excluded.format, data = excluded.data,"
         " saved_ms = excluded.saved_ms",
         &_upsert},
        {"INSERT INTO unreadable_records (name, format, data, kept_ms)"
         " SELECT name, format, data, ?2 FROM records WHERE name = ?1",
         &_keep},
    };
    for (auto& s : statements) {
        rc = sqlite3_prepare_v3(_db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
        if (rc != SQLITE_OK) {
            reason = lastError();
            return rc;
        }
    }
    return SQLITE_OK;
}

// Works from any half-open state, since finalizing a null statement does nothing. _stored must go
// too: it describes rows of the closed database, and save() would otherwise skip writing them to a
// new one.
void SqliteStore::disconnect() {
    for (auto** s : {&_select, &_upsert, &_keep}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (_db)
        sqlite3_close_v2(_db);
    _db = nullptr;
    _stored.clear();
}

void SqliteStore::moveAside(const std::string& reason) {
    const std::string base =
        _path.string() + ".damaged-" + utcStamp(platform::core::Clock::device().nowMs());
    fs::path target = base;
    std::error_code ec;
    // A second file damaged within the same second gets the ending "-2", the next "-3", so an
    // earlier copy is not overwritten.
    for (int n = 2; fs::exists(target, ec); ++n)
        target = base + "-" + std::to_string(n);
    fs::rename(_path, target, ec);
    if (ec) {
        Log::error(TAG, "save database " + _path.string() + " is damaged (" + reason +
                            ") and cannot be moved aside: " + ec.message());
        return;
    }
    // The write-ahead log belongs to the damaged file; the shared-memory index is rebuilt.
    for (const char* suffix : {"-wal", "-journal"}) {
        // SQLite finds these files by the database's name plus the suffix. Renaming them alike
        // keeps them with the damaged copy and away from the new database.
        const fs::path side = _path.string() + suffix;
        if (fs::exists(side, ec))
            fs::rename(side, target.string() + suffix, ec);
    }
    fs::remove(_path.string() + "-shm", ec);
    _movedAsideTo = target;
    Log::error(TAG, "save database " + _path.string() + " is damaged (" + reason +
                        "); moved it aside to " + target.string() + " and started an empty store");
}

// ---- reading and writing ----------------------------------------------------------------

std::optional<nlohmann::json> SqliteStore::load(const std::string& name) {
    if (!_db)
        return std::nullopt;
    // Parameters can be bound only while the statement is not in the middle of a run.
    sqlite3_reset(_select);
    sqlite3_bind_text(_select, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(_select);
    if (rc == SQLITE_DONE) {
        sqlite3_reset(_select);
        return std::nullopt;
    }
    if (rc != SQLITE_ROW) {
        // The message is taken before the reset, as a later SQLite call may replace it.
        const std::string error = lastError();
        sqlite3_reset(_select);
        throw RecordError("record '" + name + "' cannot be read: " + error);
    }
    const int format = sqlite3_column_int(_select, 0);
    const auto* data = static_cast<const char*>(sqlite3_column_blob(_select, 1));
    // The column's pointer is valid only until the reset, so the bytes are copied first. An empty
    // blob comes back as a null pointer.
    std::string bytes(data ? data : "",
                      static_cast<std::size_t>(sqlite3_column_bytes(_select, 1)));
    sqlite3_reset(_select);
    if (format != ValueCodec::FORMAT) {
        throw RecordError("record '" + name + "' is stored in format " + std::to_string(format) +
                          ", which this build does not read");
    }
    std::optional<nlohmann::json> values;
    try {
        values = ValueCodec::decode(bytes);
    } catch (const RecordError& e) {
        throw RecordError("record '" + name + "' does not decode: " + e.what());
    }
    // Reached only once the bytes have decoded, so a failed load adds nothing that save() could
    // take for an up-to-date row.
    _stored[name] = std::move(bytes);
    return values;
}

// load() serves as the test of readability. The copy is then made inside the database by one
// INSERT from SELECT, so the bytes are kept exactly as stored without passing through the decoder.
void SqliteStore::keepAside(const std::string& name) {
    if (!_db)
        return;
    try {
        load(name);
        return;  // readable (or absent): nothing worth keeping
    } catch (const RecordError&) {
    }
    sqlite3_reset(_keep);
    sqlite3_bind_text(_keep, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(_keep, 2, platform::core::Clock::device().nowMs());
    // A failure is only logged: the caller goes on with its fresh record either way.
    if (sqlite3_step(_keep) != SQLITE_DONE) {
        Log::warning(TAG,
                     "could not keep the unreadable record '" + name + "' aside: " + lastError());
    }
    sqlite3_reset(_keep);
}

FlushResult SqliteStore::save(const std::string& name, const nlohmann::json& values) {
    if (!_db)
        return FlushResult::failure("save store unavailable: " + _unavailableReason);
    std::string bytes;
    try {
        // Encoding comes before the transaction, so a value that cannot be stored leaves the
        // database untouched.
        bytes = ValueCodec::encode(values);
    } catch (const std::exception& e) {
        return FlushResult::failure("record '" + name + "' not saved: " + e.what());
    }
    // The JSON map keeps its keys sorted, so the order in which they were set does not change the
    // bytes.
    if (const auto it = _stored.find(name); it != _stored.end() && it->second == bytes)
        return FlushResult::success();
    auto fail = [&](const std::string& error) {
        // Autocommit is off only inside a transaction. A refused BEGIN has none to undo, and
        // SQLite ends some itself on severe errors; one left open would make the next BEGIN fail.
        if (!sqlite3_get_autocommit(_db)) {
            std::string ignored;
            exec("ROLLBACK", ignored);
        }
        return FlushResult::failure("record '" + name + "' not saved: " + error);
    };
    std::string error;
    // IMMEDIATE takes the write lock now, so waiting for another writer happens before any work is
    // done.
    if (!exec("BEGIN IMMEDIATE", error))
        return fail(error);
    sqlite3_reset(_upsert);
    sqlite3_bind_text(_upsert, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(_upsert, 2, ValueCodec::FORMAT);
    // SQLITE_STATIC avoids copying the record; bytes must stay unchanged until the bindings are
    // cleared below.
    sqlite3_bind_blob64(_upsert, 3, bytes.data(), bytes.size(), SQLITE_STATIC);
    sqlite3_bind_int64(_upsert, 4, platform::core::Clock::device().nowMs());
    const int rc = sqlite3_step(_upsert);
    if (rc != SQLITE_DONE)
        error = lastError();
    sqlite3_reset(_upsert);
    sqlite3_clear_bindings(_upsert);
    if (rc != SQLITE_DONE)
        return fail(error);
    if (!exec("COMMIT", error))
        return fail(error);
    // Remembered only after the commit. Any earlier, and retrying a failed flush would report
    // success without writing.
    _stored[name] = std::move(bytes);
    return FlushResult::success();
}

bool SqliteStore::exec(const char* sql, std::string& error) {
    char* message = nullptr;
    const int rc = sqlite3_exec(_db, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK)
        return true;
    error = message ? message : sqlite3_errstr(rc);
    error += " (code " + std::to_string(sqlite3_extended_errcode(_db)) + ")";
    // SQLite allocated the message, so SQLite frees it; null is accepted.
    sqlite3_free(message);
    return false;
}

// Describes the most recent failed call on the connection, so it is read before another call is
// made. Needs an open _db.
std::string SqliteStore::lastError() const {
    return std::string(sqlite3_errmsg(_db)) + " (code " +
           std::to_string(sqlite3_extended_errcode(_db)) + ")";
}

}  // namespace platform::store
