#pragma once
// A quad showing a texture at the texture's (untrimmed) size.
#include <memory>

#include "platform/display/Quad.h"

namespace platform::display {

class Image : public Quad {
public:
    explicit Image(std::shared_ptr<Texture> texture);
    static std::shared_ptr<Image> create(std::shared_ptr<Texture> texture) {
        return std::make_shared<Image>(std::move(texture));
    }
};

}  // namespace platform::display
