/*
 * Fills the root once, at construction; children added later draw on top, so inOrder() decides
 * which layer covers which.
 */
#include "project/app/AppLayers.h"

#include "platform/display/DisplayObjectContainer.h"
#include "project/app/Application.h"

namespace project::app {

AppLayers::AppLayers(platform::display::DisplayObjectContainer& root) {
    root.setAlpha(Application::MAX_ALPHA);
    for (const auto& layer : inOrder())
        root.addChild(layer);
}

}  // namespace project::app
