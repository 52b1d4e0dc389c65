/*
 * Tears down one display object in the order its kind needs, choosing between movie, plain mesh
 * batch and container by runtime casts, before the detach and dispose that all kinds share.
 */
#include "orrinFramework/display/Free.h"

#include "orrinFramework/display/IStaticMovie.h"
#include "orrinFramework/interfaces/IMovie.h"
#include "orrinFramework/util/GraphUtils.h"
#include "platform/display/MeshBatch.h"

namespace orrinFramework::display {

std::nullptr_t free(const std::shared_ptr<platform::display::DisplayObject>& object) {
    if (!object)
        return nullptr;
    auto keep = object;  // the caller may hold the only reference in the parent
    // The movie test comes first, so a movie that is also a container or a mesh batch takes only
    // this branch.
    if (auto* movie = dynamic_cast<interfaces::IMovie*>(object.get())) {
        movie->stop();
        if (auto e = movie->labelPassed())
            e->freeListeners();
        if (auto e = movie->completeEvent())
            e->freeListeners();
        // The movie interface does not imply a container, so children are disposed only if this
        // second cast succeeds.
        if (auto* c = dynamic_cast<platform::display::DisplayObjectContainer*>(object.get()))
            util::GraphUtils::deepDispose(c);
    } else if (auto* batch = dynamic_cast<platform::display::MeshBatch*>(object.get());
               batch && !dynamic_cast<IStaticMovie*>(object.get())) {
        batch->clear();
        if (const auto& t = batch->texture())
            t->dispose();
    } else if (auto* c = dynamic_cast<platform::display::DisplayObjectContainer*>(object.get())) {
        util::GraphUtils::deepDispose(c);
    }
    object->removeFromParent();
    object->dispose();
    return nullptr;
}

}  // namespace orrinFramework::display
