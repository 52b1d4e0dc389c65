#include "project/screen/Screen.h"

#include "project/app/AppLayers.h"

namespace project::screen {

void Screen::add() {
    auto layers = appLayers();
    createContent(layers ? layers->screen : nullptr);
}

void Screen::step() {
    const auto open = dialogs;  // a dialog may close while the others step
    for (const auto& d : open)
        if (!d->isDisposed)
            d->step();
}

void Screen::destroy() {
    if (isDisposed)
        return;
    if (auto layers = appLayers())
        layers->screen->removeChildren();
    for (const auto& d : dialogs)
        d->destroy();
    dialogs.clear();
    View::destroy();
}

}  // namespace project::screen
