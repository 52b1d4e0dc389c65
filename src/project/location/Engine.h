#pragma once
// The per-frame element list of a level. Each step calls step() of every element in list order
// (an element added meanwhile is stepped in the same pass, after the others), then destroys the
// elements that set shouldDestroy and were not disposed yet, then drops every flagged element.
// The list is walked twice and filtered once per frame; it is never searched or sorted.
#include <memory>
#include <vector>

#include "project/abstract/Controller.h"

namespace project::location {

class Engine : public abstract::Controller {
public:
    using Element = std::shared_ptr<abstract::Controller>;

    // Appends without a check for duplicates. An element handed to a destroyed engine is
    // destroyed at once: a level being torn down takes no new work.
    void addElement(Element element);
    void start() { _paused = false; }
    void stop() { _paused = true; }
    bool isPaused() const { return _paused; }
    bool isRunning() const { return !_paused; }

    const std::vector<Element>& elements() const { return _elements; }

    void step() override;
    // Destroys every element not yet disposed, in list order, then empties the list.
    void destroy() override;

private:
    bool _paused = false;
    std::vector<Element> _elements;
};

}  // namespace project::location
