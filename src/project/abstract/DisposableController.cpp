#include "project/abstract/DisposableController.h"

#include <algorithm>

#include "orrinFramework/display/Free.h"
#include "orrinFramework/interfaces/IDestroyable.h"

namespace project::abstract {

using platform::display::DisplayObject;

void DisposableController::addForDisposal(const std::shared_ptr<DisplayObject>& object) {
    if (!object)
        return;
    if (!_disposableDisplayObjects)
        _disposableDisplayObjects = std::make_unique<std::vector<std::shared_ptr<DisplayObject>>>();
    _disposableDisplayObjects->push_back(object);
}

void DisposableController::addForDisposal(const std::shared_ptr<View>& view) {
    if (!view)
        return;
    if (!_disposableViews)
        _disposableViews = std::make_unique<std::vector<std::shared_ptr<View>>>();
    _disposableViews->push_back(view);
}

void DisposableController::removeFromDisposal(const std::shared_ptr<DisplayObject>& object) {
    if (!object || !_disposableDisplayObjects)
        return;
    auto& list = *_disposableDisplayObjects;
    if (auto it = std::find(list.begin(), list.end(), object); it != list.end())
        list.erase(it);
}

void DisposableController::removeFromDisposal(const std::shared_ptr<View>& view) {
    if (!view || !_disposableViews)
        return;
    auto& list = *_disposableViews;
    if (auto it = std::find(list.begin(), list.end(), view); it != list.end())
        list.erase(it);
}

void DisposableController::freeViewOC(const std::shared_ptr<View>& viewObject) {
    if (!viewObject)
        return;
    const auto keep = viewObject;
    keep->destroy();
    orrinFramework::display::free(keep->content);
}

void DisposableController::destroyDisposables() {
    if (auto list = std::move(_disposableDisplayObjects))
        for (const auto& object : *list) {
            if (!object)
                continue;
            if (auto* own = dynamic_cast<orrinFramework::interfaces::IDestroyable*>(object.get()))
                own->destroy();
            orrinFramework::display::free(object);
        }
    if (auto list = std::move(_disposableViews))
        for (const auto& view : *list)
            freeViewOC(view);
}

void DisposableController::destroy() {
    if (isDisposed)
        return;
    destroyDisposables();
    Controller::destroy();
}

}  // namespace project::abstract
