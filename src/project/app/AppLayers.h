#pragma once
// The six display layers under the root, bottom to top: screen, dialog, upPath, gate,
// gameBlocker, cheat. Made once by the application and kept for the whole run.
#include <array>
#include <memory>

#include "platform/display/Sprite.h"

namespace platform::display {
class DisplayObjectContainer;
}

namespace project::app {

class AppLayers {
public:
    // Sets the root's alpha to Application::MAX_ALPHA and adds the layers to it in order.
    explicit AppLayers(platform::display::DisplayObjectContainer& root);

    // The current screen's content and the level's board layers.
    const std::shared_ptr<platform::display::Sprite> screen = platform::display::Sprite::create();
    // Open dialogs, and the few effects a screen shows over them.
    const std::shared_ptr<platform::display::Sprite> dialog = platform::display::Sprite::create();
    // Overlays that must cover dialogs.
    const std::shared_ptr<platform::display::Sprite> upPath = platform::display::Sprite::create();
    // The gate that covers screen changes.
    const std::shared_ptr<platform::display::Sprite> gate = platform::display::Sprite::create();
    const std::shared_ptr<platform::display::Sprite> gameBlocker =
        platform::display::Sprite::create();
    // The developer cheat panel.
    const std::shared_ptr<platform::display::Sprite> cheat = platform::display::Sprite::create();

    // Bottom to top.
    std::array<std::shared_ptr<platform::display::Sprite>, 6> inOrder() const {
        return {screen, dialog, upPath, gate, gameBlocker, cheat};
    }
};

}  // namespace project::app
