#include "Game.h"

#include "Main.h"

void Game::launchApp() {
    setScaleX(Main::scaleX);
    setScaleY(Main::scaleY);
}
