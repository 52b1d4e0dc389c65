#pragma once
// A movie kind that an animation clock can hold, that takes a touchable flag and children.
#include <memory>

#include "platform/tween/Animatable.h"

namespace platform::display {
class DisplayObject;
}

namespace zentrope::display {

class BaseMovie : public platform::tween::Animatable {
public:
    virtual void setTouchable(bool value) = 0;
    virtual std::shared_ptr<platform::display::DisplayObject> addChild(
        std::shared_ptr<platform::display::DisplayObject> child) = 0;
};

}  // namespace zentrope::display
