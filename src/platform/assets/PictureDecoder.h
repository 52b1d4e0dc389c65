#pragma once
// PNG and JPEG bytes to straight RGBA pixels. Safe on any thread (the asset manager decodes on
// its worker).
#include <cstdint>
#include <string>
#include <vector>

namespace platform::assets {

struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
};

class PictureDecoder {
public:
    PictureDecoder() = delete;
    // Limits, checked on the picture's header before anything is decoded: a side of at most
    // MAX_SIDE pixels and at most MAX_PIXELS in all (64 MB of RGBA).
    static constexpr int MAX_SIDE = 8192;
    static constexpr std::uint64_t MAX_PIXELS = 4096ull * 4096ull;

    // False with `error` set when the bytes are not a PNG or JPEG picture SDL2_image can read,
    // when the header claims a size beyond the limits, or when a PNG's chunks do not fit its
    // data.
    static bool decode(const std::vector<std::uint8_t>& bytes, DecodedPicture& out,
                       std::string& error);
    // The size a PNG or JPEG header claims, or false when the bytes are neither (or the header
    // is cut short). `isPng` tells the two apart.
    static bool headerSize(const std::vector<std::uint8_t>& bytes, int& width, int& height,
                           bool& isPng);
    // Writes RGBA pixels as a PNG file (fixtures, screenshots). False with `error` on failure.
    static bool writePng(const std::string& path, int width, int height,
                         const std::vector<std::uint8_t>& rgba, std::string& error);
};

}  // namespace platform::assets
