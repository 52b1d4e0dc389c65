#pragma once
// The root of everything the game shows: a sprite of the display tree, scaled so that the
// logical stage is 384 x scale factor units high.
#include <memory>

#include "platform/display/Sprite.h"

class Game : public platform::display::Sprite {
public:
    static std::shared_ptr<Game> create() { return std::make_shared<Game>(); }

    // Scales the root by Main::scaleX and Main::scaleY, then hands over to the application hub
    // (Application::initialize).
    void launchApp();
};
