#pragma once
// The level map's queue of start-up dialogs: each element opens its dialog only once the one
// before it has gone, so that many dialogs asked for at entry never pile up.
//
// The queue does not know the dialogs: it keeps opener functions, each with the dialog class it
// stands for, and moves on whenever any dialog is removed (the static removal event of Dialog),
// whoever opened it. Nothing opens before launch(). A pause (skipNext) swallows the next removal
// notice: a dialog that opens a follow-up by itself when it closes sets it, so that only the
// follow-up's removal moves the queue on; work that must end first sets it and calls resume().
//
// Errors are program errors (std::logic_error), never shown to the player.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "orrinFramework/util/EventSender.h"
#include "project/dialog/DialogClass.h"

namespace project::screen::levelPack {

// One waiting element: what opens the dialog (or hands the turn on) and the class it stands for.
struct DialogQueueElement {
    std::function<void()> opener;
    dialog::DialogClass baseClass;
};

class DialogsQueue {
public:
    static constexpr const char* EMPTY_ELEMENT_ERROR =
        "empty DialogsQueue.addDialogToQueue opener or class";
    static constexpr const char* EMPTY_DIALOG_ERROR =
        "empty DialogsQueue.onAnyDialogRemoved dialog";

    // Listens to the static removal event (the map passes Dialog::onAnyDialogRemovedEvent); its
    // argument is the removed dialog.
    explicit DialogsQueue(std::shared_ptr<orrinFramework::util::EventSender> staticEventSender);
    ~DialogsQueue();
    DialogsQueue(const DialogsQueue&) = delete;
    DialogsQueue& operator=(const DialogsQueue&) = delete;

    // From now on elements open; the first at once when no dialog is open.
    void launch();
    // Opens at once when launched, empty, not paused and no dialog is open; otherwise stores the
    // element, at the front with firstPriority (the last such element added stands first).
    void addDialogToQueue(std::function<void()> opener, dialog::DialogClass dialogClass,
                          bool firstPriority = false);
    void skipNext() { _isSkippingNext = true; }
    void resume();
    // A resume() for late replies: does nothing once the queue is destroyed or gone.
    std::function<void()> lateResume() {
        return [alive = std::weak_ptr<DialogsQueue*>(_alive)] {
            if (auto a = alive.lock(); a && *a)
                (*a)->resume();
        };
    }
    // The opener of dialogClass decided to open nothing: the turn goes to the next element.
    void discardCurrentDialog(const dialog::DialogClass& dialogClass);
    // Drops the pause, the opened class and every waiting element; stays launched.
    void clear();
    // Drops everything and stops listening; harmless twice.
    void destroy();

    // A waiting element stands for exactly that class (the open one has left the list).
    bool isDialogQueued(const dialog::DialogClass& dialogClass) const;
    bool wasLaunched() const { return _wasLaunched; }
    bool isPaused() const { return _isSkippingNext; }
    std::size_t size() const { return _dialogsQueue.size(); }
    const dialog::DialogClass& openedDialogClass() const { return _openedDialogClass; }

private:
    // The queue's own opened class, or any dialog open on the current screen.
    bool isAnyDialogOpened() const;
    void runNextElement();
    void onAnyDialogRemoved(const orrinFramework::util::EventSender::Sender& sender,
                            const orrinFramework::util::EventSender::Argument& argument);

    bool _wasLaunched = false;
    bool _isSkippingNext = false;
    std::shared_ptr<orrinFramework::util::EventSender> _eventSenderReference;
    std::optional<orrinFramework::util::EventSender::Listener> _listener;
    // Cleared by destroy(): a notice already under way when the queue goes finds no queue.
    std::shared_ptr<DialogsQueue*> _alive = std::make_shared<DialogsQueue*>(this);
    dialog::DialogClass _openedDialogClass;
    std::deque<DialogQueueElement> _dialogsQueue;
};

}  // namespace project::screen::levelPack
