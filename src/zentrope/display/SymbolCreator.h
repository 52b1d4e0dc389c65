#pragma once
// Makes new display objects of one symbol of a library.
#include <memory>

namespace platform::display {
class DisplayObject;
}

namespace zentrope::display {

class LibraryZentrope;

class SymbolCreator {
public:
    virtual ~SymbolCreator() = default;
    // `library` is the library that asks; a movie creates its key frames' symbols through it.
    virtual std::shared_ptr<platform::display::DisplayObject> create(LibraryZentrope& library) = 0;
};

}  // namespace zentrope::display
