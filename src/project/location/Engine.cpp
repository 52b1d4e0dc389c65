#include "project/location/Engine.h"

#include "project/util/MathUtils.h"

namespace project::location {

void Engine::addElement(std::shared_ptr<abstract::Controller> element) {
    if (element)
        _elements.push_back(std::move(element));
}

void Engine::step() {
    if (!_running)
        return;
    // Elements added while stepping start on the next frame.
    const auto current = _elements;
    for (const auto& e : current)
        if (!e->isDisposed)
            e->step();
    for (const auto& e : _elements)
        if (e->shouldDestroy())
            e->destroy();
    std::erase_if(_elements, [](const auto& e) { return !util::MathUtils::removeEmpty(e); });
}

void Engine::destroy() {
    for (const auto& e : _elements)
        e->destroy();
    _elements.clear();
    _running = false;
    Controller::destroy();
}

}  // namespace project::location
