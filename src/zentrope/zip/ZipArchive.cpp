/*
 * Opens a zip archive over a buffer it owns and unpacks single entries on request. The constructor
 * checks the limits against the archive's directory without unpacking, and read checks the entry's
 * size again, then compares what really comes out with what was claimed. libzip reports failures
 * through error objects or return codes; both are turned into ZentropeError here. The libzip
 * handles are held by small owners, so a throw at any point still closes them.
 */
#include "zentrope/zip/ZipArchive.h"

#include <zip.h>

#include <algorithm>

#include "zentrope/mold/ZentropeError.h"

namespace zentrope::zip {

using mold::ZentropeError;

// Discarding closes the archive without writing anything back. The handle is declared after _bytes
// and so is destroyed before the buffer libzip reads from.
struct ZipArchive::Handle {
    zip_t* archive = nullptr;
    ~Handle() {
        if (archive)
            zip_discard(archive);
    }
};

namespace {

std::string describe(zip_error_t* error) {
    const char* s = zip_error_strerror(error);
    return s ? s : "unknown error";
}

// Reads through a file handle, closing it on every path.
struct FileGuard {
    zip_file_t* file;
    ~FileGuard() {
        if (file)
            zip_fclose(file);
    }
};

}  // namespace

ZipArchive::ZipArchive(std::vector<std::uint8_t> bytes)
    : _bytes(std::move(bytes)), _handle(std::make_unique<Handle>()) {
    auto refuse = [](const std::string& why) {
        return ZentropeError("Zip archive could not be read: " + why);
    };
    if (_bytes.size() > MAX_ARCHIVE_BYTES)
        throw refuse("it is " + std::to_string(_bytes.size()) + " bytes, more than the limit of " +
                     std::to_string(MAX_ARCHIVE_BYTES));
    zip_error_t error;
    zip_error_init(&error);
    // The buffer stays ours: the source neither copies nor frees it.
    zip_source_t* source = zip_source_buffer_create(_bytes.data(), _bytes.size(), 0, &error);
    if (!source) {
        // The text is copied first, since it may belong to the error object that zip_error_fini
        // clears.
        std::string why = describe(&error);
        zip_error_fini(&error);
        throw refuse(why);
    }
    _handle->archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!_handle->archive) {
        // A failed open leaves the source with the caller; after a successful one the archive owns
        // it and frees it.
        zip_source_free(source);
        std::string why = describe(&error);
        zip_error_fini(&error);
        throw refuse(why);
    }
    zip_error_fini(&error);
    zip_int64_t n = zip_get_num_entries(_handle->archive, 0);
    // A negative count means an error and is taken as an empty archive.
    _count = n > 0 ? static_cast<std::size_t>(n) : 0;
    if (_count > MAX_ENTRIES)
        throw refuse("it has " + std::to_string(_count) + " entries, more than the limit of " +
                     std::to_string(MAX_ENTRIES));
    std::uint64_t claimed = 0;
    for (std::size_t i = 0; i < _count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(_handle->archive, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            continue;  // reading the entry reports it
        if (st.size > MAX_ENTRY_BYTES)
            throw refuse("entry " + std::to_string(i) + " claims " + std::to_string(st.size) +
                         " bytes, more than the limit of " + std::to_string(MAX_ENTRY_BYTES));
        // Each size is at most 32 MiB here and there are at most 1024 of them, so the sum cannot
        // overflow. Four entries of 32 MiB make exactly 128 MiB and pass; any further byte is
        // refused.
        claimed += st.size;
        if (claimed > MAX_TOTAL_BYTES)
            throw refuse("its entries claim more than " + std::to_string(MAX_TOTAL_BYTES) +
                         " bytes in all");
    }
}

// Defined here, where Handle is complete, as the unique_ptr needs for deleting it.
ZipArchive::~ZipArchive() = default;

ZipArchive::Entry ZipArchive::read(std::size_t index) const {
    const auto i = static_cast<zip_uint64_t>(index);
    auto fail = [&](const std::string& why) -> ZentropeError {
        return ZentropeError("Zip entry " + std::to_string(index) + " could not be read: " + why);
    };
    zip_stat_t st;
    zip_stat_init(&st);
    // The index is not compared with size(): libzip refuses one out of range, and that becomes the
    // error thrown.
    if (zip_stat_index(_handle->archive, i, 0, &st) != 0)
        throw fail(describe(zip_get_error(_handle->archive)));
    Entry entry;
    entry.name = st.name ? st.name : "";
    if (!(st.valid & ZIP_STAT_SIZE))
        throw fail("no size");
    if (st.size > MAX_ENTRY_BYTES)
        throw fail("it claims more than " + std::to_string(MAX_ENTRY_BYTES) + " bytes");
    FileGuard file{zip_fopen_index(_handle->archive, i, 0)};
    if (!file.file)
        throw fail(describe(zip_get_error(_handle->archive)));
    // In pieces: the claimed size is an upper bound, not a promise of data.
    constexpr std::size_t PIECE = 256 * 1024;
    const auto size = static_cast<std::size_t>(st.size);
    while (entry.bytes.size() < size) {
        const std::size_t done = entry.bytes.size();
        // An entry of 600 KiB is asked for as 256, 256 and 88 KiB when every read is filled.
        const std::size_t want = std::min(PIECE, size - done);
        entry.bytes.resize(done + want);
        zip_int64_t got = zip_fread(file.file, entry.bytes.data() + done, want);
        if (got < 0)
            throw fail(describe(zip_file_get_error(file.file)));
        if (got == 0)
            throw fail("the entry ends early");
        // A read may give less than asked; cutting back to what came keeps bytes.size() equal to
        // the data read, which the loop uses as its position.
        entry.bytes.resize(done + static_cast<std::size_t>(got));
    }
    // A short stream or a bad checksum shows at the end of the entry.
    std::uint8_t extra;
    // An empty entry skips the loop but still gets this read.
    const zip_int64_t more = zip_fread(file.file, &extra, 1);
    if (more < 0)
        throw fail(describe(zip_file_get_error(file.file)));
    if (more > 0)
        throw fail("it holds more than the " + std::to_string(size) + " bytes it claims");
    return entry;
}

}  // namespace zentrope::zip
