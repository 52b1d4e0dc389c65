#include "project/location/Engine.h"

#include <algorithm>

namespace project::location {

void Engine::addElement(Element element) {
    if (!element)
        return;
    if (isDisposed) {
        element->destroy();
        return;
    }
    _elements.push_back(std::move(element));
}

void Engine::step() {
    if (_paused || isDisposed)
        return;
    // An element may end the level from its step; keep this engine alive to the end of it.
    const auto self = weak_from_this().lock();
    // The length is read again before each element: what an element adds runs in this pass.
    for (std::size_t k = 0; k < _elements.size(); ++k) {
        const Element element = _elements[k];
        if (!element->isDisposed)
            element->step();
    }
    for (std::size_t k = 0; k < _elements.size(); ++k) {
        const Element element = _elements[k];
        if (element->shouldDestroy() && !element->isDisposed)
            element->destroy();
    }
    std::erase_if(_elements, [](const Element& e) { return e->shouldDestroy(); });
}

void Engine::destroy() {
    if (isDisposed)
        return;
    // Mark first, so that elements added by a destroy() below are destroyed at once.
    isDisposed = true;
    const auto elements = std::move(_elements);
    _elements.clear();
    for (const auto& element : elements)
        if (!element->isDisposed)
            element->destroy();
    _paused = true;
    Controller::destroy();
}

}  // namespace project::location
