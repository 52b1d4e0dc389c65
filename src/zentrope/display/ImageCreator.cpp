/*
 * Builds a named image with its pivot set from one stored texture; the library argument goes
 * unused because no other symbol is needed.
 */
#include "zentrope/display/ImageCreator.h"

#include "orrinFramework/util/ImageUtil.h"
#include "platform/display/Image.h"
#include "platform/display/Texture.h"

namespace zentrope::display {

ImageCreator::ImageCreator(std::shared_ptr<platform::display::Texture> texture,
                           platform::display::Point origin, std::string symbol)
    : _texture(std::move(texture)), _origin(origin), _symbol(std::move(symbol)) {}

std::shared_ptr<platform::display::DisplayObject> ImageCreator::create(LibraryZentrope&) {
    // The stored texture must not be null, as its frame is read here and handed on to the new
    // texture.
    auto own = platform::display::Texture::fromTexture(_texture, std::nullopt, _texture->frame());
    auto image = orrinFramework::util::ImageUtil::createSpecImage(own);
    image->setPivotX(_origin.x);
    image->setPivotY(_origin.y);
    image->setName(_symbol);
    return image;
}

}  // namespace zentrope::display
