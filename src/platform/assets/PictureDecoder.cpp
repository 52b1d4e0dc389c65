/*
 * Turns PNG or JPEG bytes into tightly packed RGBA rows and writes such rows back out as a PNG.
 * Decoding first reads the claimed size from the raw header bytes, so the limits are applied
 * before SDL2_image allocates memory for pixels. Only then do the bytes go through the library,
 * and the resulting surface is compared with the header, converted to one pixel format and copied
 * out row by row. The one-time library setup is the only state that calls share.
 */
#include "platform/assets/PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <limits>
#include <mutex>

namespace platform::assets {

namespace {
// IMG_Init is not re-entrant; the loaders themselves are.
void initImageOnce() {
    // Threads that arrive together wait here until the first one has finished the setup, so none
    // starts loading halfway through it.
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

// Reads up to four bytes, most significant first: 00 00 01 00 gives 256. There is no bounds check,
// so the caller must have made sure that `at + bytes` lies within the data.
std::uint32_t bigEndian(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

// Every chunk (length, type, data, checksum) lies inside the bytes, up to the end chunk.
bool pngChunksFit(const std::vector<std::uint8_t>& b) {
    // Chunks start after the 8 signature bytes. Each takes 12 bytes besides its data: 4 for
    // length, 4 for type and 4 for checksum.
    std::size_t at = 8;
    while (at + 12 <= b.size()) {
        const std::uint32_t length = bigEndian(b, at, 4);
        // The loop condition keeps this subtraction from wrapping, whereas adding a huge length to
        // `at` could overflow a 32-bit size. With 100 bytes and `at` = 33, a chunk may hold at
        // most 55 bytes of data.
        if (length > b.size() - at - 12)
            return false;
        if (std::memcmp(b.data() + at + 4, "IEND", 4) == 0)
            return true;
        at += 12 + static_cast<std::size_t>(length);
    }
    // The data ran out before an end chunk, so a truncated file is refused.
    return false;
}

}  // namespace

bool PictureDecoder::headerSize(const std::vector<std::uint8_t>& bytes, int& width, int& height,
                                bool& isPng) {
    static constexpr std::uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes reach exactly to the end of the height: signature 8, length 4, type 4, width 4,
    // height 4.
    if (bytes.size() >= 24 && std::memcmp(bytes.data(), PNG_SIGNATURE, 8) == 0) {
        // The first chunk is the header: length, "IHDR", width, height.
        if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
            return false;
        const std::uint32_t w = bigEndian(bytes, 16, 4), h = bigEndian(bytes, 20, 4);
        // Larger values would turn negative as int. Zero passes here and is refused by decode().
        if (w > 0x7fffffff || h > 0x7fffffff)
            return false;
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        isPng = true;
        return true;
    }
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return false;
    // JPEG: walk the marker segments up to the first frame header (SOFn).
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xFF)
            return false;
        const std::uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA)  // end of image or scan before any frame
            return false;
        const std::uint32_t length = bigEndian(bytes, at + 2, 2);
        // The length counts its own two bytes, so a smaller value is malformed.
        if (length < 2)
            return false;
        // C4, C8 and CC lie within the range of frame markers but do not start a frame, so they
        // are skipped like other segments.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Length, precision, height and width take 2 + 1 + 2 + 2 = 7 bytes; with the marker in
            // front, the width ends at `at + 9`.
            if (length < 7 || at + 9 > bytes.size())
                return false;
            // JPEG stores the height before the width, the reverse of PNG.
            height = static_cast<int>(bigEndian(bytes, at + 5, 2));
            width = static_cast<int>(bigEndian(bytes, at + 7, 2));
            isPng = false;
            return true;
        }
        // The marker's two bytes are not part of the length: a segment at 2 with length 16 puts
        // the next marker at 20.
        at += 2 + length;
    }
    return false;
}

bool PictureDecoder::decode(const std::vector<std::uint8_t>& bytes, DecodedPicture& out,
                            std::string& error) {
    initImageOnce();
    if (bytes.empty()) {
        error = "empty file";
        return false;
    }
    int width = 0, height = 0;
    bool isPng = false;
    if (!headerSize(bytes, width, height, isPng)) {
        error = "not a PNG or JPEG picture";
        return false;
    }
    if (width <= 0 || height <= 0) {
        error = "the picture has no size";
        return false;
    }
    // The product is taken in 64 bits. 8192x2048 is exactly MAX_PIXELS and passes; 8192x2049 does
    // not.
    if (width > MAX_SIDE || height > MAX_SIDE ||
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > MAX_PIXELS) {
        error = "the picture claims " + std::to_string(width) + "x" + std::to_string(height) +
                " pixels, beyond the limit of " + std::to_string(MAX_SIDE) + " per side and " +
                std::to_string(MAX_PIXELS) + " in all";
        return false;
    }
    if (isPng && !pngChunksFit(bytes)) {
        // The PNG reader would skip a chunk's claimed length past the end of the data one empty
        // read at a time: minutes for a chunk that claims 2 GB.
        error = "the picture's chunks do not fit its data";
        return false;
    }
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "the file is too large";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    // The 1 hands `rw` over to the loader, which closes it on failure too.
    SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, isPng ? "PNG" : "JPG");
    if (!loaded) {
        error = std::string("not a readable picture (") + IMG_GetError() + ")";
        return false;
    }
    // The limits were checked against the header's size, so they hold for the surface only if both
    // agree.
    if (loaded->w != width || loaded->h != height) {
        SDL_FreeSurface(loaded);
        error = "the picture's pixels do not match its header";
        return false;
    }
    // RGBA32 names the order of bytes in memory, so red comes first whatever the machine's
    // endianness.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = std::string("cannot convert the picture (") + SDL_GetError() + ")";
        return false;
    }
    // `out` is first touched here, after the last failing return, so a failed decode leaves it as
    // it was.
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // A surface row can be padded (`pitch` above `w * 4`), so one copy of the whole block could
    // carry padding into the result.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool PictureDecoder::writePng(const std::string& path, int width, int height,
                              const std::vector<std::uint8_t>& rgba, std::string& error) {
    initImageOnce();
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        error = "no pixels to write";
        return false;
    }
    // The surface borrows the caller's pixels without copying; saving only reads them, and freeing
    // the surface leaves them alone.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height,
                                           32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        error = std::string("cannot write ") + path + " (" + IMG_GetError() + ")";
        return false;
    }
    return true;
}

}  // namespace platform::assets
