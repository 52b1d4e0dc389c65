// A library document as the asset manager reads it, built into a library over an atlas that
// has every image symbol it names, then every symbol made once: each step ends in a value or
// the library's error, within the document's limits.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/BoundedJson.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/TextureAtlas.h"
#include "zentrope/display/LibraryImpl.h"
#include "zentrope/display/LibraryLoaderSeparetly.h"
#include "zentrope/mold/LibraryMold.h"
#include "zentrope/mold/ZentropeError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zentrope;
    static const auto picture = platform::display::Texture::fromColor(64, 64, 0xffffff);
    std::string error;
    auto document = platform::core::BoundedJson::parse(
        std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!document)
        return 0;
    try {
        // The atlas the game would load beside the document: one region per image symbol.
        auto atlas = platform::display::TextureAtlas::create(picture);
        auto mold = mold::LibraryMold::fromJSON(*document);
        for (const auto& group : mold.textureGroups)
            for (const auto& a : group.atlases)
                for (const auto& t : a.textures)
                    atlas->addRegion(t.symbol, {0, 0, 8, 8});
        auto front = display::LibraryLoaderSeparetly::loadLibrary(&*document, atlas);
        auto library = std::dynamic_pointer_cast<display::LibraryImpl>(front->library());
        if (!library)
            return 0;
        auto make = [&](const std::vector<std::string>& ids) {
            for (const auto& id : ids) {
                try {
                    library->createDisplayObject(id)->dispose();
                } catch (const mold::ZentropeError&) {
                }
            }
        };
        make(library->movieSymbols());
        make(library->imageSymbols());
        make(library->staticMovieSymbols());
        library->dispose();
    } catch (const mold::ZentropeError&) {
    }
    return 0;
}
