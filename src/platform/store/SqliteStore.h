#pragma once
// The device's save store: every record is one row of one SQLite database file in the data
// folder, its values in the ValueCodec encoding. A flush is one transaction, written with
// synchronous=FULL in WAL mode, so a process killed at any moment leaves the last completed
// flush intact. A file that is damaged or not a database is moved aside at opening (renamed
// with a time-stamp suffix, logged) and an empty store takes its place: the game always starts.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/store/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform::store {

class SqliteStore final : public Store {
public:
    // How much each commit waits for the disk. Full syncs the write-ahead log at every commit,
    // so a flush that returned success survives a power cut; Normal syncs only at checkpoints
    // and may lose recent flushes when the power goes (kept to measure that difference).
    enum class Sync { Full, Normal };

    struct Options {
        std::filesystem::path folder;
        std::string fileName = "save.sqlite";
        // SQLite VFS to open the file with; empty for SQLite's default. Tests name a
        // fault-injecting one.
        std::string vfs = {};
        Sync sync = Sync::Full;
    };

    static std::shared_ptr<SqliteStore> create(Options options);
    // create() in two halves, for a store opened on another thread while the main thread goes
    // on: begin() makes the folder and opens the database (log mode, integrity check, tables)
    // and reaches no process-wide service (no log, no clock), so any thread may run it;
    // finish(), on the main thread, moves a damaged file aside and opens again, and reports a
    // store that cannot be opened. Records are opened only after finish(); it runs once.
    static std::shared_ptr<SqliteStore> begin(Options options);
    void finish();
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // A flush whose encoding equals the row as last read or committed here succeeds at once.
    FlushResult save(const std::string& name, const nlohmann::json& values) override;

    // False when the database could not be opened at all (the folder is not writable, ...):
    // records then open empty and every flush fails with unavailableReason().
    bool isAvailable() const { return _db != nullptr; }
    const std::string& unavailableReason() const { return _unavailableReason; }
    const std::filesystem::path& path() const { return _path; }
    // Where a damaged database file was moved at opening, if one was.
    const std::optional<std::filesystem::path>& movedAsideTo() const { return _movedAsideTo; }

protected:
    std::optional<nlohmann::json> load(const std::string& name) override;
    void keepAside(const std::string& name) override;

private:
    explicit SqliteStore(Options options);
    void connectFirst();
    int connect(std::string& reason);
    void disconnect();
    void moveAside(const std::string& reason);
    bool exec(const char* sql, std::string& error);
    std::string lastError() const;

    Options _options;
    std::filesystem::path _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _keep = nullptr;
    std::string _unavailableReason;
    std::optional<std::filesystem::path> _movedAsideTo;
    // What begin() found, for finish() to act on.
    int _firstResult = 0;
    std::string _firstReason;
    bool _folderMissing = false;
    bool _finished = false;
    // The encoded row of each record as this store last read or committed it: a flush of the
    // same bytes has nothing to commit (and no sync to wait for).
    std::map<std::string, std::string, std::less<>> _stored;
};

}  // namespace platform::store
