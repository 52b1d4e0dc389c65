#pragma once
// The board engine of a level: each frame it steps its elements, then destroys and drops those
// that asked to be destroyed. The board's own steps (swaps, matches, falls, refills) arrive with
// the board subsystem as elements of this engine.
#include <memory>
#include <vector>

#include "project/abstract/Controller.h"

namespace project::location {

class Engine : public abstract::Controller {
public:
    void start() { _running = true; }
    void stop() { _running = false; }
    bool isRunning() const { return _running; }

    void addElement(std::shared_ptr<abstract::Controller> element);
    const std::vector<std::shared_ptr<abstract::Controller>>& elements() const { return _elements; }

    // One frame: nothing while stopped.
    void step() override;
    void destroy() override;

private:
    bool _running = false;
    std::vector<std::shared_ptr<abstract::Controller>> _elements;
};

}  // namespace project::location
