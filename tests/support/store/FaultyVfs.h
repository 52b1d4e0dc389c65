#pragma once
// An SQLite VFS over the system's default one that fails writes or syncs on request, for
// I/O-error tests of the save store: open a SqliteStore with Options::vfs = FaultyVfs::NAME.
// The switches apply to every file opened through this VFS.
namespace support::store {

class FaultyVfs {
public:
    static constexpr const char* NAME = "gf-faulty";

    FaultyVfs() = delete;
    // Registers the VFS once (not as the default).
    static void install();
    static void failWrites(bool on);
    static void failSyncs(bool on);
    // Lets `allowed` more syncs through, then fails every one after them.
    static void failSyncsAfter(long allowed);
    // Clears the switches and the counts.
    static void reset();
    // Writes and syncs that reached the real file system through this VFS since the last reset.
    static long writes();
    static long syncs();
};

}  // namespace support::store
