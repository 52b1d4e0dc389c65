/*
 * Hands the turn from one queued opener to the next. The class of the element whose turn it is
 * stays remembered until a dialog of that class is removed, the opener discards it, or the queue
 * is cleared. That class, the waiting list and the pause flag, together with the current screen's
 * own dialogs, decide whether a new element opens at once or waits.
 */
#include "project/screen/levelPack/DialogsQueue.h"

#include <stdexcept>

#include "project/app/Application.h"
#include "project/dialog/Dialog.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"

namespace project::screen::levelPack {

using orrinFramework::util::EventSender;

DialogsQueue::DialogsQueue(std::shared_ptr<EventSender> staticEventSender)
    : _eventSenderReference(std::move(staticEventSender)) {
    // The callback reaches the queue through a weak pointer to a cell holding its address, so it
    // finds nothing once the queue is gone or destroy has nulled the cell.
    if (_eventSenderReference)
        _listener = _eventSenderReference->addListener(
            [alive = std::weak_ptr<DialogsQueue*>(_alive)](const EventSender::Sender& s,
                                                           const EventSender::Argument& a) {
                if (const auto queue = alive.lock(); queue && *queue)
                    (*queue)->onAnyDialogRemoved(s, a);
            });
}

DialogsQueue::~DialogsQueue() {
    destroy();
}

void DialogsQueue::launch() {
    _wasLaunched = true;
    // A dialog already open holds the queue back; its removal notice starts the first element
    // instead.
    if (!isAnyDialogOpened())
        runNextElement();
}

void DialogsQueue::addDialogToQueue(std::function<void()> opener, dialog::DialogClass dialogClass,
                                    bool firstPriority) {
    // An empty class is refused because an empty _openedDialogClass means that no element has the
    // turn.
    if (!opener || dialogClass.empty())
        throw std::logic_error(EMPTY_ELEMENT_ERROR);
    if (_wasLaunched && _dialogsQueue.empty() && !_isSkippingNext && !isAnyDialogOpened()) {
        opener();
        _openedDialogClass = std::move(dialogClass);
        return;
    }
    DialogQueueElement element{std::move(opener), std::move(dialogClass)};
    if (firstPriority)
        _dialogsQueue.push_front(std::move(element));
    else
        _dialogsQueue.push_back(std::move(element));
}

void DialogsQueue::resume() {
    _isSkippingNext = false;
    if (!isAnyDialogOpened())
        runNextElement();
}

void DialogsQueue::discardCurrentDialog(const dialog::DialogClass& dialogClass) {
    if (!(dialogClass == _openedDialogClass))
        throw std::logic_error("DialogsQueue: Cant discard dialog " + dialogClass.name() +
                               " as its not first on queue");
    // When an opener calls this, the next opener runs nested inside it: B's starts before A's has
    // returned.
    _openedDialogClass = {};
    runNextElement();
}

void DialogsQueue::clear() {
    _isSkippingNext = false;
    _openedDialogClass = {};
    _dialogsQueue.clear();
}

void DialogsQueue::destroy() {
    _openedDialogClass = {};
    _dialogsQueue.clear();
    if (_eventSenderReference && _listener)
        _eventSenderReference->removeListener(*_listener);
    _listener.reset();
    _eventSenderReference.reset();
    *_alive = nullptr;
}

bool DialogsQueue::isDialogQueued(const dialog::DialogClass& dialogClass) const {
    for (const auto& element : _dialogsQueue)
        if (element.baseClass == dialogClass)
            return true;
    return false;
}

bool DialogsQueue::isAnyDialogOpened() const {
    if (!_openedDialogClass.empty())
        return true;
    const auto& screens = app::Application::instance().screenManager;
    const auto screen = screens ? screens->currentScreen : nullptr;
    return screen && !screen->dialogs.empty();
}

void DialogsQueue::runNextElement() {
    if (_dialogsQueue.empty())
        return;
    auto element = std::move(_dialogsQueue.front());
    _dialogsQueue.pop_front();
    // Set before the opener runs, because an opener that decides to open nothing calls
    // discardCurrentDialog, which throws unless its class is the opened one.
    _openedDialogClass = element.baseClass;
    auto opener = std::move(element.opener);
    // The opener may add to the queue, clear it, or even end the map that owns it.
    opener();
}

void DialogsQueue::onAnyDialogRemoved(const EventSender::Sender&,
                                      const EventSender::Argument& argument) {
    const auto* removed = std::any_cast<std::shared_ptr<dialog::Dialog>>(&argument);
    if (!removed || !*removed)
        throw std::logic_error(EMPTY_DIALOG_ERROR);
    if (!_openedDialogClass.empty() && _openedDialogClass.isInstance(**removed))
        _openedDialogClass = {};
    // If dialog A closes under a pause and opens B, A's notice only clears the flag, and B's
    // notice later runs the next element.
    if (_isSkippingNext) {
        _isSkippingNext = false;
        return;
    }
    if (_dialogsQueue.empty())
        return;
    runNextElement();
}

}  // namespace project::screen::levelPack
