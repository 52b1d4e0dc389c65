// Atlas XML over a small picture: a region list or a std::runtime_error, and every region it
// names lies inside the picture.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "platform/display/TextureAtlas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform::display;
    static const auto picture = Texture::fromColor(256, 128, 0x336699);
    std::string_view xml(reinterpret_cast<const char*>(data), size);
    try {
        TextureAtlas atlas(picture, xml, "fuzz");
        for (const auto& name : atlas.getNames()) {
            auto region = atlas.getRegion(name);
            if (!region || region->x < 0 || region->y < 0 || region->right() > 256 ||
                region->bottom() > 128)
                std::abort();
            atlas.getTexture(name);
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
