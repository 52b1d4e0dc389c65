/*
 * Disposes a display subtree from the leaves upward and passes the pivot helpers straight on to
 * Transform.
 */
#include "orrinFramework/util/GraphUtils.h"

#include "orrinFramework/util/Transform.h"

namespace orrinFramework::util {

void GraphUtils::deepDispose(platform::display::DisplayObjectContainer* container) {
    if (!container)
        return;
    // Keep the container alive while its own parent lets it go.
    auto keep = container->self();
    for (int i = container->numChildren() - 1; i >= 0; --i) {
        // If handling one child also takes siblings out, the index may be past the end: with 5
        // children cut to 2, i = 3 and i = 2 are skipped and i = 1 is next.
        if (i >= container->numChildren())
            continue;
        std::shared_ptr<platform::display::DisplayObject> child = container->getChildAt(i);
        if (auto* inner = dynamic_cast<platform::display::DisplayObjectContainer*>(child.get()))
            deepDispose(inner);
        else
            container->removeChild(child.get(), true);
    }
    container->removeFromParent();
    container->dispose();
}

void GraphUtils::centerPivotAndCompensatePos(platform::display::DisplayObject& object) {
    Transform::centerPivotAndCompensatePos(object);
}

platform::display::Point GraphUtils::getTechnicalCenter(const platform::display::DisplayObject& o) {
    return Transform::getTechnicalCenter(o);
}

}  // namespace orrinFramework::util
