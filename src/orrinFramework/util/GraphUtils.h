#pragma once
// Recursive disposal of a display subtree and two pivot helpers.
#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Point.h"

namespace orrinFramework::util {

class GraphUtils {
public:
    GraphUtils() = delete;

    // Children from the last to the first (containers recursively, others removed and disposed),
    // then the container itself removed from its parent and disposed. Nothing for null.
    static void deepDispose(platform::display::DisplayObjectContainer* container);
    static void deepDispose(const std::shared_ptr<platform::display::DisplayObjectContainer>& c) {
        deepDispose(c.get());
    }
    // Removes all children without disposing them; gives back the sprite.
    template <class S>
    static std::shared_ptr<S> removeChildrenFromParent(std::shared_ptr<S> sprite) {
        if (sprite)
            while (sprite->numChildren() > 0)
                sprite->removeChildAt(0);
        return sprite;
    }
    static void centerPivotAndCompensatePos(platform::display::DisplayObject& object);
    static platform::display::Point getTechnicalCenter(const platform::display::DisplayObject& o);
};

}  // namespace orrinFramework::util
