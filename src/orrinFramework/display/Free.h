#pragma once
// The standard disposal of one display object of any kind. Its null result lets the caller
// clear the field that held the object in the same statement:
//     _icon = orrinFramework::display::free(_icon);
#include <memory>

#include "platform/display/DisplayObject.h"

namespace orrinFramework::display {

// A movie is stopped and its two events lose their listeners, then it is deep-disposed; a mesh
// batch that is not a static movie is emptied and its texture released; a container is
// deep-disposed; in every case the object is then removed from its parent and disposed.
// Nothing happens for null. A movie leaves its clock by itself as it leaves the stage.
std::nullptr_t free(const std::shared_ptr<platform::display::DisplayObject>& object);
// free(nullptr) must not reach the C library's free.
inline std::nullptr_t free(std::nullptr_t) {
    return nullptr;
}

}  // namespace orrinFramework::display
