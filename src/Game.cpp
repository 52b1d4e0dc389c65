/*
 * Scales the root before handing it on; a shared pointer must already own it.
 */
#include "Game.h"

#include "Main.h"
#include "project/app/Application.h"

void Game::launchApp() {
    setScaleX(Main::scaleX);
    setScaleY(Main::scaleY);
    project::app::Application::instance().initialize(
        std::static_pointer_cast<Game>(shared_from_this()));
}
