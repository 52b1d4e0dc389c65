#pragma once
// A zip archive read from memory with libzip: its entries in the archive's order, each read
// whole. Every fault of the archive fails with a ZentropeError naming it.
//
// Limits (a library holds a document, a few atlas pictures and small files): the archive's own
// size, its number of entries, the size each entry claims and the sum of those claims are
// checked when it is opened, before anything is unpacked; an entry is unpacked in pieces, so
// memory follows what it really holds, never more than it claims.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zentrope::zip {

class ZipArchive {
public:
    static constexpr std::size_t MAX_ARCHIVE_BYTES = 64u << 20;
    static constexpr std::size_t MAX_ENTRIES = 1024;
    static constexpr std::uint64_t MAX_ENTRY_BYTES = 32u << 20;
    static constexpr std::uint64_t MAX_TOTAL_BYTES = 128u << 20;

    struct Entry {
        std::string name;
        std::vector<std::uint8_t> bytes;
    };

    // Fails with "Zip archive could not be read: <reason>" when the bytes are no archive or the
    // archive lies beyond a limit.
    explicit ZipArchive(std::vector<std::uint8_t> bytes);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    std::size_t size() const { return _count; }
    // The entry at `index`; fails with "Zip entry <index> could not be read: <reason>" on a
    // damaged entry (a bad checksum, a cut-off stream, more bytes than it claims).
    Entry read(std::size_t index) const;
    // The archive's size in bytes.
    std::size_t byteSize() const { return _bytes.size(); }

private:
    std::vector<std::uint8_t> _bytes;
    struct Handle;
    std::unique_ptr<Handle> _handle;
    std::size_t _count = 0;
};

}  // namespace zentrope::zip
