#pragma once
// A zip archive read from memory with libzip: its entries in the archive's order, each read
// whole. Every fault of the archive fails with a ZentropeError naming it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zentrope::zip {

class ZipArchive {
public:
    struct Entry {
        std::string name;
        std::vector<std::uint8_t> bytes;
    };

    // Fails with "Zip archive could not be read: <reason>" when the bytes are no archive.
    explicit ZipArchive(std::vector<std::uint8_t> bytes);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    std::size_t size() const { return _count; }
    // The entry at `index`; fails with "Zip entry <index> could not be read: <reason>" on a
    // damaged entry (a bad checksum, a cut-off stream).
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
