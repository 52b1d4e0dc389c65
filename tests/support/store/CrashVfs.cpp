/*
 * Keeps two versions of each named file: the real one, which receives writes immediately, and an
 * in-memory image of what a disk would hold after losing power. The write and truncate methods
 * queue their changes on the file's record, and a sync folds the queue into the image. Once the
 * cut strikes, the methods refuse further changes until powerCut() rebuilds the real files from
 * the images. The records, the operation counter and the cut state are globals shared by all
 * connections, without a lock of their own.
 */
#include "support/store/CrashVfs.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "support/store/ForwardingFile.h"

namespace support::store {

namespace {

// One write or truncation that has not been synced yet.
struct Op {
    bool truncate = false;
    std::int64_t offset = 0;  // the new size for a truncation
    std::string bytes;
};

// What is known about one path. After a restart the file may hold the durable bytes plus whichever
// pending operations happened to survive.
struct Tracked {
    // Stays false for a file created through this VFS until its first sync; powerCut() removes
    // such a file.
    bool durableExists = false;
    std::string durable;  // the content as of the last sync
    std::vector<Op> pending;
    // Tells track() whether the path still names the same file as before.
    ino_t inode = 0;
    // Number of open handles; while it is above zero the record must not be replaced.
    int opened = 0;
};

enum class Kind { Database, Journal, Other };

sqlite3_vfs* gBase = nullptr;
sqlite3_vfs gVfs;
std::map<std::string, std::shared_ptr<Tracked>> gFiles;
// Counts writes, truncations and syncs together, and stands still once the power is off.
std::int64_t gOps = 0;
std::int64_t gCutAtOp = -1;
bool gCut = false;
CrashVfs::CutAt gCutAt = CrashVfs::CutAt::Idle;

// SQLite hands over raw memory for this struct, so no constructor or destructor runs and the
// members must be plain. The base must come first, because SQLite's file pointer is cast straight
// to File.
struct File {
    sqlite3_file base;
    sqlite3_file* real;  // the base VFS's file, placed right after this struct
    Tracked* tracked;    // null for files without a name (temporary ones)
    Kind kind;
    // A heap-allocated owner that keeps the record alive for this handle even after gFiles has
    // dropped it, by a delete for example.
    std::shared_ptr<Tracked>* holder;
};

File* file(sqlite3_file* f) {
    return reinterpret_cast<File*>(f);
}
sqlite3_file* real(sqlite3_file* f) {
    return file(f)->real;
}

// Replays one operation on an image. A write past the end fills the gap with zeros: two bytes at
// offset 5 of a 3-byte image give 7 bytes, with zeros at 3 and 4.
void apply(std::string& image, const Op& op) {
    if (op.truncate) {
        image.resize(static_cast<std::size_t>(op.offset));
        return;
    }
    const auto end = static_cast<std::size_t>(op.offset) + op.bytes.size();
    if (image.size() < end)
        image.resize(end, '\0');
    std::memcpy(image.data() + op.offset, op.bytes.data(), op.bytes.size());
}

// Counts an operation; true when the power is (now) off and the operation must be refused.
bool meetsCut(Kind kind, bool sync) {
    if (gCut)
        return true;
    // With gCutAtOp at 3, two operations pass and the third is refused. The count is at least 1
    // here, so -1 never matches.
    if (++gOps != gCutAtOp)
        return false;
    gCut = true;
    switch (kind) {
        case Kind::Database:
            gCutAt = sync ? CrashVfs::CutAt::DatabaseSync : CrashVfs::CutAt::DatabaseWrite;
            break;
        case Kind::Journal:
            gCutAt = sync ? CrashVfs::CutAt::JournalSync : CrashVfs::CutAt::JournalWrite;
            break;
        case Kind::Other:
            gCutAt = CrashVfs::CutAt::Other;
            break;
    }
    return true;
}

using Forward = ForwardingFile<real>;

// The holder goes last: the record may have no other owner, and its handle count is still needed
// just before.
int xClose(sqlite3_file* f) {
    const int rc = Forward::xClose(f);
    if (file(f)->tracked)
        --file(f)->tracked->opened;
    delete file(f)->holder;
    file(f)->holder = nullptr;
    return rc;
}
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    if (meetsCut(file(f)->kind, false))
        return SQLITE_IOERR_WRITE;
    const int rc = Forward::xWrite(f, b, n, o);
    // Queued after the base write succeeded, so a failed write leaves no trace in the simulated
    // disk.
    if (rc == SQLITE_OK && file(f)->tracked)
        file(f)->tracked->pending.push_back(
            {false, o, std::string(static_cast<const char*>(b), static_cast<std::size_t>(n))});
    return rc;
}
int xTruncate(sqlite3_file* f, sqlite3_int64 s) {
    if (meetsCut(file(f)->kind, false))
        return SQLITE_IOERR_TRUNCATE;
    const int rc = Forward::xTruncate(f, s);
    if (rc == SQLITE_OK && file(f)->tracked)
        file(f)->tracked->pending.push_back({true, s, {}});
    return rc;
}
int xSync(sqlite3_file* f, int) {
    if (meetsCut(file(f)->kind, true))
        return SQLITE_IOERR_FSYNC;
    // The real file already holds every write; only the simulated disk moves on.
    if (Tracked* t = file(f)->tracked) {
        // Applied in the order issued, so where writes overlap the later one wins.
        for (const Op& op : t->pending)
            apply(t->durable, op);
        t->pending.clear();
        t->durableExists = true;
    }
    return SQLITE_OK;
}
int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
    // No memory-mapped pages: every change must pass through xWrite to be recorded.
    (void)f;
    (void)o;
    (void)n;
    *p = nullptr;
    return SQLITE_OK;
}
int xUnfetch(sqlite3_file*, sqlite3_int64, void*) {
    return SQLITE_OK;
}

const sqlite3_io_methods gMethods = [] {
    auto methods = Forward::table();
    methods.xClose = xClose;
    methods.xWrite = xWrite;
    methods.xTruncate = xTruncate;
    methods.xSync = xSync;
    methods.xFetch = xFetch;
    methods.xUnfetch = xUnfetch;
    return methods;
}();

// Leaves inode untouched when the path cannot be examined.
bool statFile(const std::string& path, ino_t& inode) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    inode = st.st_ino;
    return true;
}

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The record of a file about to be opened. A file changed outside this VFS while no handle
// had it open (renamed aside, replaced) is taken as it now stands on disk, as durable.
std::shared_ptr<Tracked> track(const std::string& path) {
    auto& slot = gFiles[path];
    ino_t inode = 0;
    const bool exists = statFile(path, inode);
    // The record carries on while a handle is open or the inode is unchanged. Otherwise a new one
    // replaces it, and the old pending operations go with it.
    if (slot && (slot->opened > 0 || (exists && inode == slot->inode)))
        return slot;
    slot = std::make_shared<Tracked>();
    slot->durableExists = exists;
    slot->inode = inode;
    if (exists)
        slot->durable = readWhole(path);
    return slot;
}

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* fl = reinterpret_cast<File*>(f);
    fl->real = reinterpret_cast<sqlite3_file*>(fl + 1);
    fl->tracked = nullptr;
    fl->holder = nullptr;
    fl->kind = (flags & SQLITE_OPEN_MAIN_DB)                                 ? Kind::Database
               : (flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) != 0 ? Kind::Journal
                                                                             : Kind::Other;
    // Clears the base file's pMethods, which the forwarding xClose tests for null.
    std::memset(fl->real, 0, static_cast<std::size_t>(gBase->szOsFile));
    std::shared_ptr<Tracked> tracked;
    // Must come before the base open, which may create the file: looked up afterwards, a new file
    // would pass for one that already existed and was durable.
    if (name)
        tracked = track(name);
    int rc = gBase->xOpen(gBase, name, fl->real, flags, outFlags);
    // SQLite calls xClose only when pMethods is set, so leave it unset on failure.
    fl->base.pMethods = rc == SQLITE_OK ? &gMethods : nullptr;
    if (rc == SQLITE_OK && tracked) {
        // When this open has just created the file, track() found no inode to note. Without one,
        // the next open after a close would take the file for a foreign one and call its unsynced
        // content durable.
        if (!tracked->durableExists && tracked->opened == 0)
            statFile(name, tracked->inode);
        ++tracked->opened;
        fl->tracked = tracked.get();
        fl->holder = new std::shared_ptr<Tracked>(std::move(tracked));
    }
    return rc;
}

// Refused once the power is off, but not counted as an operation. Dropping the record lets a later
// file of the same name start afresh.
int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    if (gCut)
        return SQLITE_IOERR_DELETE;
    const int rc = gBase->xDelete(gBase, name, syncDir);
    if (rc == SQLITE_OK)
        gFiles.erase(name);
    return rc;
}

void writeWhole(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

void CrashVfs::install() {
    static std::once_flag once;
    std::call_once(once, [] {
        gBase = sqlite3_vfs_find(nullptr);
        gVfs = *gBase;
        gVfs.zName = NAME;
        // SQLite allocates this many bytes per file, so there must be room for both File and the
        // base file behind it.
        gVfs.szOsFile = static_cast<int>(sizeof(File)) + gBase->szOsFile;
        gVfs.xOpen = xOpen;
        gVfs.xDelete = xDelete;
        gVfs.pNext = nullptr;
        sqlite3_vfs_register(&gVfs, 0);
    });
}

// Handles still open keep their old records, which powerCut() no longer visits, so close
// connections first.
void CrashVfs::reset() {
    gFiles.clear();
    gOps = 0;
    gCutAtOp = -1;
    gCut = false;
    gCutAt = CutAt::Idle;
}

std::int64_t CrashVfs::operations() {
    return gOps;
}
void CrashVfs::cutAtOperation(std::int64_t n) {
    gCutAtOp = n;
}
void CrashVfs::cutNow() {
    // A cut that has already struck keeps its recorded place.
    if (!gCut) {
        gCut = true;
        gCutAt = CutAt::Idle;
    }
}
bool CrashVfs::isCut() {
    return gCut;
}
CrashVfs::CutAt CrashVfs::cutAt() {
    return gCutAt;
}

// Works file by file: picks the surviving pieces of the unsynced operations, applies them to the
// durable image, then makes the real file match it. Without torn nothing survives, and no random
// numbers are drawn.
std::int64_t CrashVfs::powerCut(std::mt19937_64& random, bool torn) {
    std::int64_t lost = 0;
    for (auto it = gFiles.begin(); it != gFiles.end();) {
        Tracked& t = *it->second;
        std::vector<Op> kept;
        std::bernoulli_distribution keep(0.5);
        for (const Op& op : t.pending) {
            bool any = false;
            if (op.truncate) {
                if (torn && keep(random)) {
                    kept.push_back(op);
                    any = true;
                }
            } else {
                // Sector by sector of the disk: each either reached it whole or not at all.
                std::int64_t at = op.offset;
                const std::int64_t end = op.offset + static_cast<std::int64_t>(op.bytes.size());
                while (at < end) {
                    // Ends the piece at the next sector boundary or at the end of the write. 600
                    // bytes at offset 500 split into 500-512, 512-1024 and 1024-1100.
                    const std::int64_t next = std::min(end, (at / SECTOR + 1) * SECTOR);
                    if (torn && keep(random)) {
                        kept.push_back({false, at,
                                        op.bytes.substr(static_cast<std::size_t>(at - op.offset),
                                                        static_cast<std::size_t>(next - at))});
                        any = true;
                    }
                    at = next;
                }
            }
            // An operation with even one surviving piece does not count as lost.
            if (!any)
                ++lost;
        }
        // Unsynced writes may reach a disk in any order, so an older write can end up over a newer
        // one.
        std::shuffle(kept.begin(), kept.end(), random);
        std::error_code ec;
        if (!t.durableExists) {
            std::filesystem::remove(it->first, ec);
            it = gFiles.erase(it);
            continue;
        }
        // Looks at all pending truncations, not just the surviving ones: the real file has already
        // lost those bytes, so it must be rewritten whole.
        const bool truncated = std::any_of(t.pending.begin(), t.pending.end(),
                                           [](const Op& op) { return op.truncate; });
        for (const Op& op : kept)
            apply(t.durable, op);
        if (truncated) {
            writeWhole(it->first, t.durable);
        } else if (!t.pending.empty()) {
            // Only what was written since the last sync can differ from the simulated disk.
            std::fstream io(it->first, std::ios::binary | std::ios::in | std::ios::out);
            const auto size = static_cast<std::int64_t>(t.durable.size());
            for (const Op& op : t.pending) {
                // Bytes beyond the image are left to the resize below. With a 1000-byte image and
                // 300 bytes written at 900, 100 bytes are restored and the rest is cut off.
                const std::int64_t end =
                    std::min(size, op.offset + static_cast<std::int64_t>(op.bytes.size()));
                if (op.offset >= end)
                    continue;
                io.seekp(op.offset);
                io.write(t.durable.data() + op.offset, end - op.offset);
            }
            // Closing flushes the buffered bytes; flushed after the resize, they could lengthen
            // the file again.
            io.close();
            std::filesystem::resize_file(it->first, t.durable.size(), ec);
        }
        t.pending.clear();
        statFile(it->first, t.inode);
        ++it;
    }
    // gOps is not cleared, so a new cutAtOperation() still counts from the last reset().
    gCut = false;
    gCutAtOp = -1;
    gCutAt = CutAt::Idle;
    return lost;
}

}  // namespace support::store
