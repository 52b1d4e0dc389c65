/*
 * Runs child steps through their completed events. addController() subscribes and starts a child;
 * its event reaches onChildCompleted(), which finds it by address and has removeController()
 * unsubscribe and dispose it. A subclass ends its own step with complete(), which only dispatches;
 * disposal is left to the holder.
 */
#include "project/abstract/viewControllers/BaseViewController.h"

#include <algorithm>

namespace project::abstract::viewControllers {

using orrinFramework::util::EventSender;

BaseViewController::BaseViewController()
    : _completed(EventSender::create(static_cast<interfaces::IViewController*>(this))) {}

BaseViewController::~BaseViewController() = default;

bool BaseViewController::addController(
    const std::shared_ptr<interfaces::IViewController>& controller) {
    if (!controller)
        return false;
    // Kept and listened to before start(), so a child that completes inside start() is already
    // found and removed; the result is still true.
    _children.push_back(controller);
    controller->completed()->addListener(this, &BaseViewController::onChildCompleted);
    controller->start();
    return true;
}

void BaseViewController::removeController(
    const std::shared_ptr<interfaces::IViewController>& controller) {
    if (!controller)
        return;
    auto it = std::find(_children.begin(), _children.end(), controller);
    if (it == _children.end())
        return;
    const auto child = *it;  // kept alive through its own dispose
    _children.erase(it);
    child->completed()->removeListener(this, &BaseViewController::onChildCompleted);
    child->dispose();
}

void BaseViewController::onChildCompleted(const EventSender::Sender& sender) {
    auto* step = sender.as<interfaces::IViewController>();
    if (!step)
        return;
    auto it = std::find_if(_children.begin(), _children.end(),
                           [step](const auto& child) { return child.get() == step; });
    // This passes a reference into _children, so removeController() must use its own copy once the
    // element is erased.
    if (it != _children.end())
        removeController(*it);
}

void BaseViewController::onCompleted() {
    _completed->dispatch();
}

void BaseViewController::dispose() {
    // Ended before the children are disposed, so their teardown can't announce this step.
    _completed->destroy();
    while (!_children.empty()) {
        const auto child = _children.back();
        _children.pop_back();
        child->completed()->removeListener(this, &BaseViewController::onChildCompleted);
        child->dispose();
    }
    _disposed = true;
}

}  // namespace project::abstract::viewControllers
