#pragma once
// Zip archives made by the tests with libzip, and the small atlas pictures that go in them.
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/PictureDecoder.h"

namespace zip_test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

inline Bytes readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A w x h PNG whose left half is red and right half blue, as bytes.
inline Bytes png(const std::filesystem::path& scratch, int w, int h) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = x < w / 2 ? 255 : 0;
            p[2] = x < w / 2 ? 0 : 255;
            p[3] = 255;
        }
    std::string error;
    if (!platform::assets::PictureDecoder::writePng(scratch.string(), w, h, rgba, error))
        throw std::runtime_error(error);
    return readFile(scratch);
}

// Entries in the given order; `stored` keeps them uncompressed (so tests can find and damage
// an entry's bytes).
inline Bytes makeZip(const std::filesystem::path& scratch,
                     const std::vector<std::pair<std::string, Bytes>>& entries,
                     bool stored = false) {
    int err = 0;
    zip_t* z = zip_open(scratch.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        throw std::runtime_error("zip_open failed");
    for (const auto& [name, bytes] : entries) {
        zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        zip_int64_t index = zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(src);
            zip_discard(z);
            throw std::runtime_error("zip_file_add failed");
        }
        if (stored)
            zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    if (zip_close(z) != 0) {
        zip_discard(z);
        throw std::runtime_error("zip_close failed");
    }
    return readFile(scratch);
}

}  // namespace zip_test
