// A zip library as the loader reads it from bytes: a library or the loader's error, within the
// archive's and the pictures' limits; every symbol of a library that loads is made once.
#include <cstdint>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "zentrope/display/CreatorFactoryImpl.h"
#include "zentrope/display/LibraryImpl.h"
#include "zentrope/mold/ZentropeError.h"
#include "zentrope/zip/Loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zentrope;
    zip::Loader::Settings settings;
    settings.creatorFactory = std::make_shared<display::CreatorFactoryImpl>();
    zip::Loader loader(settings, nullptr);
    try {
        auto library = std::dynamic_pointer_cast<display::LibraryImpl>(
            loader.run(std::vector<std::uint8_t>(data, data + size)));
        if (!library)
            return 0;
        for (const auto& ids :
             {library->movieSymbols(), library->imageSymbols(), library->staticMovieSymbols()})
            for (const auto& id : ids) {
                try {
                    library->createDisplayObject(id)->dispose();
                } catch (const mold::ZentropeError&) {
                }
            }
        library->dispose();
    } catch (const mold::ZentropeError&) {
    }
    return 0;
}
