/*
 * Puts a thin layer between SQLite and the default VFS that can refuse writes, truncations and
 * syncs with I/O errors. Opening a file places the base VFS's file behind this one's own record
 * and installs a method table in which three methods consult global switches before forwarding.
 * The switches and counters are atomics, so a test can change them while another thread uses the
 * store.
 */
#include "support/store/FaultyVfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include "support/store/ForwardingFile.h"

namespace support::store {

namespace {

std::atomic<bool> gFailWrites{false};
std::atomic<bool> gFailSyncs{false};
std::atomic<long> gWrites{0};
std::atomic<long> gSyncs{0};
// Syncs still allowed before every further one fails; negative: no limit.
std::atomic<long> gSyncsLeft{-1};
sqlite3_vfs* gBase = nullptr;
sqlite3_vfs gVfs;

// The base must stay first, since SQLite's file pointer is cast to this struct.
struct File {
    sqlite3_file base;
    sqlite3_file* real;  // the base VFS's file, placed right after this struct
};

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

using Forward = ForwardingFile<real>;

int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    // Refused writes are not counted.
    if (gFailWrites)
        return SQLITE_IOERR_WRITE;
    ++gWrites;
    return Forward::xWrite(f, b, n, o);
}
// Obeys the write switch, but does not add to the write count.
int xTruncate(sqlite3_file* f, sqlite3_int64 s) {
    if (gFailWrites)
        return SQLITE_IOERR_TRUNCATE;
    return Forward::xTruncate(f, s);
}
int xSync(sqlite3_file* f, int flags) {
    if (gFailSyncs)
        return SQLITE_IOERR_FSYNC;
    if (gSyncsLeft == 0)
        return SQLITE_IOERR_FSYNC;
    // After failSyncsAfter(2), two syncs take the allowance from 2 to 0 and the third fails. A
    // negative value is left alone and so never runs out.
    if (gSyncsLeft > 0)
        --gSyncsLeft;
    ++gSyncs;
    return Forward::xSync(f, flags);
}

const sqlite3_io_methods gMethods = [] {
    auto methods = Forward::table();
    methods.xWrite = xWrite;
    methods.xTruncate = xTruncate;
    methods.xSync = xSync;
    return methods;
}();

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    std::memset(file->real, 0, static_cast<std::size_t>(gBase->szOsFile));
    int rc = gBase->xOpen(gBase, name, file->real, flags, outFlags);
    // SQLite calls xClose only when pMethods is set, so leave it unset on failure.
    file->base.pMethods = rc == SQLITE_OK ? &gMethods : nullptr;
    return rc;
}

}  // namespace

void FaultyVfs::install() {
    static std::once_flag once;
    std::call_once(once, [] {
        gBase = sqlite3_vfs_find(nullptr);
        gVfs = *gBase;
        gVfs.zName = NAME;
        // Room for this record and the base file that xOpen places directly after it.
        gVfs.szOsFile = static_cast<int>(sizeof(File)) + gBase->szOsFile;
        gVfs.xOpen = xOpen;
        gVfs.pNext = nullptr;
        sqlite3_vfs_register(&gVfs, 0);
    });
}

void FaultyVfs::failWrites(bool on) {
    gFailWrites = on;
}
void FaultyVfs::failSyncs(bool on) {
    gFailSyncs = on;
}
void FaultyVfs::failSyncsAfter(long allowed) {
    gSyncsLeft = allowed;
}
void FaultyVfs::reset() {
    gFailWrites = false;
    gFailSyncs = false;
    gSyncsLeft = -1;
    gWrites = 0;
    gSyncs = 0;
}
long FaultyVfs::writes() {
    return gWrites;
}
long FaultyVfs::syncs() {
    return gSyncs;
}

}  // namespace support::store
