#pragma once
// Makes the images of one image symbol: an atlas region with a pivot.
#include <memory>
#include <string>

#include "platform/display/Point.h"
#include "zentrope/display/SymbolCreator.h"

namespace platform::display {
class Texture;
}

namespace zentrope::display {

class ImageCreator : public SymbolCreator {
public:
    ImageCreator(std::shared_ptr<platform::display::Texture> texture,
                 platform::display::Point origin, std::string symbol);

    // A new image: not touchable, default style, white, pivot at the origin, named after the
    // symbol. Each image draws from a region of its own, so that releasing one image's texture
    // (a baked static movie does) leaves the symbol and its other images whole.
    std::shared_ptr<platform::display::DisplayObject> create(LibraryZentrope& library) override;

    const std::shared_ptr<platform::display::Texture>& texture() const { return _texture; }
    const platform::display::Point& origin() const { return _origin; }
    const std::string& symbol() const { return _symbol; }

private:
    std::shared_ptr<platform::display::Texture> _texture;
    platform::display::Point _origin;
    std::string _symbol;
};

}  // namespace zentrope::display
