#pragma once
// The file methods of a shim VFS that only pass the call on to the base VFS's file. A shim's
// file is its own record followed by the base VFS's file; Real finds that file from the shim's.
// A shim takes table() and replaces the methods it changes.
#include <sqlite3.h>

namespace support::store {

template <sqlite3_file* (*Real)(sqlite3_file*)>
struct ForwardingFile {
    static int xClose(sqlite3_file* f) {
        return Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK;
    }
    static int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
        return Real(f)->pMethods->xRead(Real(f), b, n, o);
    }
    static int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        return Real(f)->pMethods->xWrite(Real(f), b, n, o);
    }
    static int xTruncate(sqlite3_file* f, sqlite3_int64 s) {
        return Real(f)->pMethods->xTruncate(Real(f), s);
    }
    static int xSync(sqlite3_file* f, int flags) {
        return Real(f)->pMethods->xSync(Real(f), flags);
    }
    static int xFileSize(sqlite3_file* f, sqlite3_int64* s) {
        return Real(f)->pMethods->xFileSize(Real(f), s);
    }
    static int xLock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
    static int xUnlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
    static int xCheckReservedLock(sqlite3_file* f, int* r) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), r);
    }
    static int xFileControl(sqlite3_file* f, int op, void* a) {
        return Real(f)->pMethods->xFileControl(Real(f), op, a);
    }
    static int xSectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
    static int xDeviceCharacteristics(sqlite3_file* f) {
        return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    }
    static int xShmMap(sqlite3_file* f, int i, int sz, int ext, void volatile** p) {
        return Real(f)->pMethods->xShmMap(Real(f), i, sz, ext, p);
    }
    static int xShmLock(sqlite3_file* f, int o, int n, int fl) {
        return Real(f)->pMethods->xShmLock(Real(f), o, n, fl);
    }
    static void xShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
    static int xShmUnmap(sqlite3_file* f, int d) {
        return Real(f)->pMethods->xShmUnmap(Real(f), d);
    }
    static int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
        return Real(f)->pMethods->xFetch(Real(f), o, n, p);
    }
    static int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) {
        return Real(f)->pMethods->xUnfetch(Real(f), o, p);
    }

    // Version 3 of the method table, every method forwarded.
    static sqlite3_io_methods table() {
        return {3,
                xClose,
                xRead,
                xWrite,
                xTruncate,
                xSync,
                xFileSize,
                xLock,
                xUnlock,
                xCheckReservedLock,
                xFileControl,
                xSectorSize,
                xDeviceCharacteristics,
                xShmMap,
                xShmLock,
                xShmBarrier,
                xShmUnmap,
                xFetch,
                xUnfetch};
    }
};

}  // namespace support::store
