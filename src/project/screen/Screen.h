#pragma once
// The base of every full-stage screen: its content hangs on the screen layer, the looper steps
// it once a frame, and it is destroyed when the next screen replaces it.
//
// This is the part the application shell's frame loop and first screen rely on: name, add,
// step, destroy and the open dialogs stepped with the screen. Dialog ownership by class, the
// touch lock and the snowfall arrive with the screen framework.
#include <memory>
#include <string>
#include <vector>

#include "project/abstract/View.h"

namespace project::screen {

class Screen : public abstract::View {
public:
    explicit Screen(std::string name) : name(std::move(name)) {}

    // One of the screen names; the resource manager picks the screen's assets by it.
    const std::string name;
    // Open dialogs over this screen, oldest first.
    std::vector<std::shared_ptr<abstract::View>> dialogs;

    // Called once when the screen's assets are loaded: makes the content on the screen layer.
    // Subclasses call the base first.
    virtual void add();
    // One frame: the open dialogs, in order.
    void step() override;
    // Empties the screen layer, destroys the dialogs, then the view teardown.
    void destroy() override;
};

}  // namespace project::screen
