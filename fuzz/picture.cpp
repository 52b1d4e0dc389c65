// PNG and JPEG bytes as the asset manager and the zip loader decode them: pixels or an error,
// never more pixels than the decoder's limit.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/assets/PictureDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::assets::DecodedPicture;
    using platform::assets::PictureDecoder;
    DecodedPicture picture;
    std::string error;
    if (PictureDecoder::decode(std::vector<std::uint8_t>(data, data + size), picture, error)) {
        const auto pixels = static_cast<std::uint64_t>(picture.width) * picture.height;
        if (pixels > PictureDecoder::MAX_PIXELS || picture.rgba.size() != pixels * 4)
            std::abort();
    }
    return 0;
}
