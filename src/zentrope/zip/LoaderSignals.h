#pragma once
// What the zip library loader's signals carry, one record per signal.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::assets {
struct DecodedPicture;
}

namespace zentrope::zip {

// urlLoadProgressed: bytes of the archive read so far, of its whole size.
struct LoadProgress {
    std::uint64_t bytesLoaded = 0;
    std::uint64_t bytesTotal = 0;
};

// fileLoaded (an entry the library does not use) and atfAtlasLoaded.
struct LoadedFile {
    std::string name;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
};

// pngAtlasLoaded: an atlas picture, decoded.
struct LoadedPngAtlas {
    std::string atlas;  // the atlas's file name in the archive
    std::shared_ptr<const ::platform::assets::DecodedPicture> image;
};

}  // namespace zentrope::zip
