// Decoding pictures: the size a header claims is checked against the limits before anything
// is decoded, and only PNG and JPEG are read.
#include "platform/assets/PictureDecoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/app/TempDir.h"
#include "support/assets/AssetFixtures.h"

using platform::assets::DecodedPicture;
using platform::assets::PictureDecoder;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes fileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes the low `bytes` bytes of v, the most significant first, over what is already at `at`. For
// v = 8193 (0x2001) and four bytes that gives 00 00 20 01. The vector never grows, so at + bytes
// must lie within it.
void putBigEndian(Bytes& b, std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * (bytes - 1 - i)));
}

// A real 8 x 8 PNG whose header then claims w x h.
Bytes pngClaiming(const Bytes& real, std::uint32_t w, std::uint32_t h) {
    Bytes b = real;
    // A PNG starts with an 8-byte signature, then the header chunk's length and type at 4 bytes
    // each, so width is at 16 and height at 20. The chunk's checksum is not recomputed here.
    putBigEndian(b, 16, w, 4);
    putBigEndian(b, 20, h, 4);
    return b;
}

// A real PNG whose first chunk after the header claims `length` bytes.
Bytes chunkClaiming(const Bytes& real, std::uint32_t length) {
    Bytes b = real;
    // The header chunk ends at 8 + 4 + 4 + 13 + 4 = 33, which is where the next chunk's length
    // field begins.
    putBigEndian(b, 33, length, 4);
    return b;
}

// The start of a JPEG: SOI, an APP0 segment, then a baseline frame header of w x h.
Bytes jpegHeader(std::uint16_t w, std::uint16_t h) {
    Bytes b = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F',  'I',  'F',  0,    1,    1,
               0,    0,    1,    0,    1,    0,    0,   0xFF, 0xC0, 0x00, 0x11, 0x08, 0,
               0,    0,    0,    0x03, 1,    0x22, 0,   2,    0x11, 1,    3,    0x11, 1};
    // The APP0 length of 16 covers bytes 4 to 19, so the frame marker is at 20 and the size
    // follows its length and precision at 25. JPEG stores the height before the width.
    putBigEndian(b, 25, h, 2);
    putBigEndian(b, 27, w, 2);
    return b;
}

}  // namespace

TEST(PictureDecoder, HeadersAreCheckedBeforeDecoding) {
    support::app::TempDir dir{"gf_pictures"};
    support::assets::writePng(dir.path() / "p.png", 8, 8, 0x336699);
    const Bytes jpeg = jpegHeader(8, 8);
    const Bytes real = fileBytes(dir.path() / "p.png");
    Bytes garbledBody = real;
    // The signature and header stay intact, so the size check passes and the failure has to come
    // from the chunks behind it.
    for (std::size_t i = 33; i < garbledBody.size(); ++i)
        garbledBody[i] ^= 0x5A;
    Bytes damagedPixels = real;  // the first data chunk's bytes, not its length
    // Bytes 33 to 40 are the chunk's length and type. Changing only data leaves the chunk layout
    // adding up, so the refusal comes from decoding the pixels.
    for (std::size_t i = 41; i < 45; ++i)
        damagedPixels[i] ^= 0x5A;

    struct Case {
        const char* name;
        Bytes bytes;
        const char* error;  // the start of the message; "" decodes
    };
    // 8193 x 1 is few pixels, so only a limit on the side can refuse it, while 4097 x 4097 is
    // 16,785,409 pixels with shorter sides. The last 12 bytes of a PNG are its empty end chunk.
    // Twenty bytes of the JPEG keep exactly the start marker and APP0.
    const Case cases[] = {
        {"a real PNG", real, ""},
        {"PNG claiming 30000 x 30000", pngClaiming(real, 30000, 30000),
         "the picture claims 30000x30000 pixels, beyond the limit"},
        {"PNG claiming one side too long", pngClaiming(real, 8193, 1),
         "the picture claims 8193x1 pixels"},
        {"PNG claiming 4097 x 4097", pngClaiming(real, 4097, 4097),
         "the picture claims 4097x4097 pixels"},
        {"PNG claiming no width", pngClaiming(real, 0, 8), "the picture has no size"},
        {"PNG claiming 2^31 pixels wide", pngClaiming(real, 0x80000000u, 8),
         "not a PNG or JPEG picture"},
        {"PNG with a damaged body", garbledBody, "the picture's chunks do not fit its data"},
        {"PNG with damaged pixels", damagedPixels, "not a readable picture"},
        {"PNG whose chunk claims 2 GB", chunkClaiming(real, 0x7FFFFFF0u),
         "the picture's chunks do not fit its data"},
        {"PNG without its end chunk", Bytes(real.begin(), real.end() - 12),
         "the picture's chunks do not fit its data"},
        {"JPEG claiming 20000 x 20000", jpegHeader(20000, 20000),
         "the picture claims 20000x20000 pixels"},
        {"JPEG cut before its frame", Bytes(jpeg.begin(), jpeg.begin() + 20),
         "not a PNG or JPEG picture"},
        {"JPEG with a frame and nothing else", jpeg, "not a readable picture"},
        {"a BMP",
         {'B', 'M', 0x46, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0},
         "not a PNG or JPEG picture"},
        {"nothing", {}, "empty file"},
    };
    for (const auto& c : cases) {
        DecodedPicture picture;
        std::string error;
        const bool ok = PictureDecoder::decode(c.bytes, picture, error);
        if (*c.error == '\0') {
            EXPECT_TRUE(ok) << c.name << ": " << error;
            EXPECT_EQ(picture.width, 8) << c.name;
            EXPECT_EQ(picture.rgba.size(), 8u * 8u * 4u) << c.name;
        } else {
            EXPECT_FALSE(ok) << c.name;
            // rfind from position 0 can match only at the very start, so this is a prefix test and
            // rows may leave out the rest of a message.
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.name << ": " << error;
        }
    }
}
