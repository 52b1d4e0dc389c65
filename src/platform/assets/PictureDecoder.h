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
    // False with `error` set when the bytes are not a picture SDL2_image can read.
    static bool decode(const std::vector<std::uint8_t>& bytes, DecodedPicture& out,
                       std::string& error);
    // Writes RGBA pixels as a PNG file (fixtures, screenshots). False with `error` on failure.
    static bool writePng(const std::string& path, int width, int height,
                         const std::vector<std::uint8_t>& rgba, std::string& error);
};

}  // namespace platform::assets
