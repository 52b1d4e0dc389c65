#pragma once
// The display demo (--demo display): images from an atlas drawn in code, texts, and buttons
// that react to taps, on a stage scaled the way the game scales its own. It shows that the
// runtime, the display tree, the clock and input work together before the game exists.
#include <memory>

#include "platform/app/CommandLine.h"

namespace platform::display {
class TextureAtlas;
class Sprite;
}  // namespace platform::display

namespace platform::app {
class Runtime;
}

namespace platform::app::demo {

class DisplayDemo {
public:
    DisplayDemo() = delete;

    // Builds the scene on the runtime's stage and keeps it laid out on resizes.
    static void start(Runtime& runtime, const LaunchOptions& options);

    // Four 64 x 64 shapes, each its own colour ("ball", "diamond", "tree", "star").
    static std::shared_ptr<display::TextureAtlas> makeShapesAtlas();
    // 4 when the viewport is taller than 1400 pixels, else 2.
    static int scaleFactorFor(int viewportHeight);
    // The demo root under the stage (null before start): a 768 units high scene scaled to the
    // logical stage (384 x factor high) and from there to the viewport.
    static std::shared_ptr<display::Sprite> root();
    // Taps counted by the demo's counter button.
    static int tapCount();
};

}  // namespace platform::app::demo
