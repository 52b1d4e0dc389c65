#pragma once
// One build of a library from a parsed document and a loaded texture atlas.
#include <memory>

#include <nlohmann/json_fwd.hpp>

namespace platform::display {
class TextureAtlas;
}

namespace zentrope::display {

class LibraryLoaderSeparetly;
class LibraryZentrope;

class LoaderMySep {
public:
    // `contentScaleFactor` is the display's ratio of render pixels to stage units (1 for the
    // game's stage, which is as large as the viewport).
    LoaderMySep(LibraryLoaderSeparetly& front, const nlohmann::json* document,
                std::shared_ptr<platform::display::TextureAtlas> atlas, double mult,
                double contentScaleFactor = 1);

    // Reads the document, makes one creator per symbol and gives the finished library; fails
    // (handing out nothing) with "library.json no have library" without a document, with
    // "<symbol> no have texture" for an image the atlas lacks, and with the readers' errors.
    std::shared_ptr<LibraryZentrope> build();

private:
    LibraryLoaderSeparetly& _front;
    const nlohmann::json* _document;
    std::shared_ptr<platform::display::TextureAtlas> _atlas;
    double _mult;
    double _scaleFactor;
};

}  // namespace zentrope::display
