#pragma once
// The plain container of the display tree.
#include <memory>

#include "platform/display/DisplayObjectContainer.h"

namespace platform::display {

class Sprite : public DisplayObjectContainer {
public:
    static std::shared_ptr<Sprite> create() { return std::make_shared<Sprite>(); }
};

}  // namespace platform::display
