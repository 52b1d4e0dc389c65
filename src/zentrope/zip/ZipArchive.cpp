#include "zentrope/zip/ZipArchive.h"

#include <zip.h>

#include "zentrope/mold/ZentropeError.h"

namespace zentrope::zip {

using mold::ZentropeError;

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
    zip_error_t error;
    zip_error_init(&error);
    // The buffer stays ours: the source neither copies nor frees it.
    zip_source_t* source = zip_source_buffer_create(_bytes.data(), _bytes.size(), 0, &error);
    if (!source) {
        std::string why = describe(&error);
        zip_error_fini(&error);
        throw ZentropeError("Zip archive could not be read: " + why);
    }
    _handle->archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!_handle->archive) {
        zip_source_free(source);
        std::string why = describe(&error);
        zip_error_fini(&error);
        throw ZentropeError("Zip archive could not be read: " + why);
    }
    zip_error_fini(&error);
    zip_int64_t n = zip_get_num_entries(_handle->archive, 0);
    _count = n > 0 ? static_cast<std::size_t>(n) : 0;
}

ZipArchive::~ZipArchive() = default;

ZipArchive::Entry ZipArchive::read(std::size_t index) const {
    const auto i = static_cast<zip_uint64_t>(index);
    auto fail = [&](const std::string& why) -> ZentropeError {
        return ZentropeError("Zip entry " + std::to_string(index) + " could not be read: " + why);
    };
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(_handle->archive, i, 0, &st) != 0)
        throw fail(describe(zip_get_error(_handle->archive)));
    Entry entry;
    entry.name = st.name ? st.name : "";
    if (!(st.valid & ZIP_STAT_SIZE))
        throw fail("no size");
    FileGuard file{zip_fopen_index(_handle->archive, i, 0)};
    if (!file.file)
        throw fail(describe(zip_get_error(_handle->archive)));
    entry.bytes.resize(static_cast<std::size_t>(st.size));
    std::size_t done = 0;
    while (done < entry.bytes.size()) {
        zip_int64_t got =
            zip_fread(file.file, entry.bytes.data() + done, entry.bytes.size() - done);
        if (got < 0)
            throw fail(describe(zip_file_get_error(file.file)));
        if (got == 0)
            throw fail("the entry ends early");
        done += static_cast<std::size_t>(got);
    }
    // A short stream or a bad checksum shows at the end of the entry.
    std::uint8_t extra;
    if (zip_fread(file.file, &extra, 1) < 0)
        throw fail(describe(zip_file_get_error(file.file)));
    return entry;
}

}  // namespace zentrope::zip
