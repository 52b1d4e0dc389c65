#pragma once
// An SQLite VFS over the system's default one that simulates losing power. Every write,
// truncation and sync is recorded per file; syncs do not reach the real disk (durability is
// simulated, so they cost nothing). At a chosen moment the power goes: that operation and
// everything after it is refused, nothing more reaches the files. powerCut() then puts every
// file back as a machine would find it after a restart: the content as of its last sync, plus
// (when torn) a random subset of the later writes as 512-byte sectors applied in random order.
// A file created and never synced is gone. The process then opens the files as the cut left
// them. Open a SqliteStore with Options::vfs = CrashVfs::NAME.
//
// File creation and deletion count as durable at once (only content is simulated); the
// shared-memory index is not a durable file and is left as it was.
#include <cstdint>
#include <random>
#include <string>

namespace support::store {

class CrashVfs {
public:
    static constexpr const char* NAME = "gf-crash";
    static constexpr int SECTOR = 512;

    // Where the operation that met the cut went.
    enum class CutAt { Idle, JournalWrite, JournalSync, DatabaseWrite, DatabaseSync, Other };

    CrashVfs() = delete;
    // Registers the VFS once (not as the default).
    static void install();
    // Forgets every file and the pending cut; the files on disk are taken as durable.
    static void reset();

    // Operations (writes, truncations, syncs) that reached the VFS since the last reset.
    static std::int64_t operations();
    // Cuts the power when the operation count reaches n (counted from the last reset); a
    // negative n disarms.
    static void cutAtOperation(std::int64_t n);
    // Cuts the power now, between operations.
    static void cutNow();
    static bool isCut();
    static CutAt cutAt();

    // After a cut (or instead of one, for a cut at this moment), with every connection
    // closed: rewrites the files as the cut left them and powers up again. Returns the
    // number of unsynced writes that were lost in full.
    static std::int64_t powerCut(std::mt19937_64& random, bool torn);
};

}  // namespace support::store
