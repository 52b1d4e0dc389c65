/*
 * Builds a quad sized from the texture's frame, or 100 by 100 without one.
 */
#include "platform/display/Image.h"

namespace platform::display {

Image::Image(std::shared_ptr<Texture> texture)
    : Quad(texture ? texture->frameWidth() : 100.0, texture ? texture->frameHeight() : 100.0) {
    Mesh::setTexture(std::move(texture));
    setupVertices();
}

}  // namespace platform::display
